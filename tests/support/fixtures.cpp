/*
 * Puts the program's global records into a known state, drives the receive path one byte at a time
 * and turns the outcome into strings that tests can compare. A test resets first, feeds bytes next
 * and then reads the result back, mostly through the shadow grid, because these helpers keep no
 * terminal state of their own. ReceivePathState starts from ScreenDump and adds what the grid
 * cannot show. The two capture classes each take over a process-wide handler for their lifetime,
 * so two captures of one kind must not overlap.
 */
#include "support/fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "app/all_records.h"
#include "app/settings_file.h"
#include "common/bell_state.h"
#include "common/clock.h"
#include "common/log_sink.h"
#include "common/message_box.h"
#include "common/mouse_mode.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

void ResetAllState() {
  DriveClock(1000000);
  ResetAllRecords();
  // A window written by an earlier test must not hand its settings on.
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the reset.
  std::filesystem::remove(SettingsPath, ignored);
}

MessageCapture::MessageCapture() {
  // The handler holds this object's address, so it must be taken out before Texts is destroyed.
  SetMessageHandler([this](const std::string& t) { Texts.push_back(t); });
}
MessageCapture::~MessageCapture() { SetMessageHandler({}); }

namespace {
// Qt accepts only a plain function pointer, so the lambda cannot capture its object and finds it
// here.
QtMessageCapture* ActiveQtCapture = nullptr;   // the capture Qt's messages go to
QtMessageHandler PreviousQtHandler = nullptr;  // restored when it ends
}  // namespace

QtMessageCapture::QtMessageCapture() {
  // Set before the handler goes in, and cleared only after it is out, so the handler never meets a
  // null pointer.
  ActiveQtCapture = this;
  PreviousQtHandler =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        ActiveQtCapture->Texts.push_back(text.toStdString());
      });
}
QtMessageCapture::~QtMessageCapture() {
  qInstallMessageHandler(PreviousQtHandler);
  ActiveQtCapture = nullptr;
}
bool QtMessageCapture::Has(std::string_view text) const {
  for (const std::string& t : Texts)
    if (t.find(text) != std::string::npos) return true;
  return false;
}

void Feed(std::string_view bytes) {
  for (char c : bytes) ProcessRingByte(static_cast<uint8_t>(c));
}

std::string ScreenLine(int row) {
  // Cells are addressed from 1, column first, and a row is read as ScreenCols adjacent bytes. A
  // blank row comes back as an empty string.
  std::string line(reinterpret_cast<const char*>(&ShadowCell(1, row)), ScreenCols);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string ScreenDump() {
  std::string out;
  for (int r = 1; r <= ScreenRows; ++r) {
    std::string line(reinterpret_cast<const char*>(&ShadowCell(1, r)), ScreenCols);
    out += line + "\n";
  }
  out += "cursor=" + std::to_string(ScreenState.CursorRow) + "," +
         std::to_string(ScreenState.CursorCol) + "\n";
  return out;
}

std::string ReceivePathState() {
  std::string out = ScreenDump();
  const TScreenState& s = ScreenState;
  const TSavedCursor& sc = VtDecoder.SavedCursor;
  // The cast gives the mixed field types one list type, and the space after each number keeps 1,
  // 23 apart from 12, 3.
  for (int64_t v : {int64_t(s.LastByte),
                    int64_t(s.ForeColour),
                    int64_t(s.BackColour),
                    int64_t(s.FontStyle),
                    int64_t(s.Dim),
                    int64_t(s.Reverse),
                    int64_t(s.InsertMode),
                    int64_t(s.CursorVisible),
                    int64_t(s.ScrollTop),
                    int64_t(s.ScrollBottom),
                    int64_t(MouseMode),
                    int64_t(sc.Col),
                    int64_t(sc.Row),
                    int64_t(sc.ForeColour),
                    int64_t(sc.BackColour),
                    int64_t(sc.FontStyle),
                    int64_t(sc.Dim),
                    int64_t(sc.Reverse),
                    int64_t(PendingBells.load()),
                    int64_t(TextCursor.CursorMoved),
                    int64_t(TextCursor.Shown),
                    int64_t(VtDecoder.EscapeActive),
                    int64_t(GraphicsDecoder.CommandActive),
                    int64_t(GraphicsDecoder.SkipLineFeed),
                    int64_t(GraphicsLayer.Visible),
                    int64_t(GraphicsLayer.PenColour),
                    int64_t(GraphicsLayer.PenWidth),
                    int64_t(GraphicsLayer.CurrentPosition.x()),
                    int64_t(GraphicsLayer.CurrentPosition.y())})
    out += std::to_string(v) + " ";
  // A log position of -1 means that no log is open.
  out += "esc[" + VtDecoder.EscapeBuffer.Str() + "] dle[" + GraphicsDecoder.CommandBuffer.Str() +
         "] log " + std::to_string(Log.LogFile ? std::ftell(Log.LogFile) : -1) + "\n";
  for (int r = 1; r <= ScreenRows; ++r)
    for (int c = 1; c <= ScreenCols; ++c) {
      const TCellPicture p = TextLayerCell(c, r);
      // Copying the members into an array keeps padding bytes out of the comparison.
      const uint32_t fields[4] = {p.Glyph, p.Text, p.Background, p.Style};
      out.append(reinterpret_cast<const char*>(fields), sizeof fields);
    }
  const QImage& g = GraphicsLayer.Bitmap;
  // The pixels go in as a hash to keep the string short. Such hashes are comparable only within
  // one run of the program.
  out += " layer " + std::to_string(std::hash<std::string_view>{}(std::string_view(
                         reinterpret_cast<const char*>(g.constBits()), size_t(g.sizeInBytes()))));
  return out;
}

std::string MakeDeviceNode(const std::string& dir, const char* name, int major, int minor) {
  const std::string path = dir + "/" + name;
  if (mknod(path.c_str(), S_IFCHR | 0600, makedev(unsigned(major), unsigned(minor))) != 0)
    return {};
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // unlink can overwrite errno, and the caller needs the reason why open failed.
    const int error = errno;
    unlink(path.c_str());
    errno = error;
    return {};
  }
  close(fd);
  return path;
}
