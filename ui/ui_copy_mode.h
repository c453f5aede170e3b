#pragma once
// Copy mode on the main window: the copy view Memo1 laid over the screen
// with a snapshot of its text, the popup menu away meanwhile.
class TForm1;

void EnterCopyMode(TForm1& form);
void LeaveCopyMode(TForm1& form);
