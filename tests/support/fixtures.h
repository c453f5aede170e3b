#pragma once
// Shared test helpers: resetting the global state records, capturing message
// boxes, feeding bytes through the receive path and dumping the screen.
#include <string>
#include <string_view>
#include <vector>

// Every state record back to its start value, the text and graphics layers
// set up at the default 10 x 19 cell and cleared, and the clock driven at 1000000.
void ResetAllState();

// A character device node (major, minor) made in the test's own folder dir,
// so that no test touches the machine's own nodes; opened once to be sure it
// works there. "" (errno set) where nodes cannot be made or opened: no root,
// a folder on a nodev mount.
std::string MakeDeviceNode(const std::string& dir, const char* name, int major, int minor);

// Records every message box text while alive.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  std::vector<std::string> Texts;
};

// Records every message Qt prints (its warnings and the like) while alive.
class QtMessageCapture {
 public:
  QtMessageCapture();
  ~QtMessageCapture();
  // Whether a recorded message contains text.
  bool Has(std::string_view text) const;
  std::vector<std::string> Texts;
};

// Feeds bytes through both decoders to the screen, as the processing tick does.
void Feed(std::string_view bytes);

// The screen as 24 lines of 80 characters from the shadow grid, then a line
// "cursor=<row>,<col>".
std::string ScreenDump();
// Everything received bytes can change, as text: the screen dump, the
// attributes, modes and region, the mouse mode, the saved cursor, the
// decoders' progress and buffers, the bell count, the cursor flags, the log
// position, every cell picture and the graphics layer's pen and pixels. The
// fast-lane tests compare it with byte-at-a-time processing.
std::string ReceivePathState();
// One row of the shadow grid with trailing spaces removed.
std::string ScreenLine(int row);
