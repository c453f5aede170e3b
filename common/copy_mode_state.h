#pragma once
// Whether copy mode is on: the keyboard and the wheel read it.
struct TCopyMode {
  bool On = false;               // the copy view Memo1 is shown over the screen
  bool LeaveKeyPressed = false;  // Enter or Escape went down since copy mode began
};

extern TCopyMode CopyMode;
