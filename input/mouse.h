#pragma once
// Mouse reporting: left-button presses and releases over the screen become
// the reports a device asked for with MouseMode; the wheel always sends
// cursor-key sequences. The window hands its panel's mouse events here with
// panel-relative pixel coordinates.
#include <cstdint>
#include <string>

#include "common/byte_string.h"
#include "input/key_codes.h"

struct TMouseState {
  int32_t MouseCol = -1;  // cell column of the last computed pointer position; 1..80 valid
  int32_t MouseRow = -1;  // cell row of the last computed pointer position; 1..24 valid
};

extern TMouseState Mouse;

// Which control a mouse event came from.
enum class TMouseSender {
  Panel1,    // the screen panel: x, y are its pixels
  VTcursor,  // the text cursor label: the cell is the cursor's
  Other,     // anything else: only a console line
};

enum class TMouseButton { Left, Right, Middle, Other };

// The three panel handlers. senderName names the control in the console line
// written for an unexpected sender.
void MouseMoveAt(TMouseSender sender, const std::string& senderName, double x, double y);
void MouseDownAt(TMouseSender sender, const std::string& senderName, TMouseButton button,
                 TShiftState shift, double x, double y);
void MouseUpAt(TMouseSender sender, const std::string& senderName, TMouseButton button,
               TShiftState shift, double x, double y);
// The wheel, outside copy mode: one cursor-key sequence per event. Returns
// true: the event is handled.
bool MouseWheelTurned(TShiftState shift, int delta);

// The reports for mode, modifier code m (4 Shift + 8 Alt + 16 Ctrl) and a
// valid cell; empty where the mode reports nothing.
ByteString MousePressReport(uint32_t mode, int m, int col, int row);
ByteString MouseReleaseReport(uint32_t mode, int m, int col, int row);
