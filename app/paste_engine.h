#pragma once
// The paste engine: cleans clipboard text or a text file and feeds it to the
// device at a pace it can follow, one byte per tick while escape sequences
// come back, otherwise line by line, each line waiting for its echo.
// A paste is in progress exactly while PastePos != 0.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/paste_state.h"
#include "common/text_file.h"

// Timer3's intervals: idle, and while a paste is sending.
constexpr int32_t PasteIdleInterval = 300;
constexpr int32_t PasteSendInterval = 15;

// The largest paste source taken; a larger file is refused with a message
// (PasteLength is 32-bit, and the text is held whole while it is sent).
constexpr int64_t MaxPasteSourceBytes = int64_t(256) << 20;

// The cleaning, byte by byte with a few bits of state, so a source of any
// size streams through it: 7 bits; CR LF -> CR; LF -> CR; control bytes but
// TAB, CR and SUB dropped; no spaces before a CR or at the very end.
class TPasteCleaner {
 public:
  void Feed(const uint8_t* bytes, size_t count, std::string& out);
  // The end of the text: spaces still held back are trailing ones.
  void Finish(std::string& out);

 private:
  bool PrevCR = false;     // the previous 7-bit byte was CR
  int64_t HeldSpaces = 0;  // spaces not yet known to be followed by text
};

// A text file read as lines (a line ends at LF, CR or CR LF) and joined again
// with an LF after every line, the last one included; feeds the cleaner.
class TPasteLineJoiner {
 public:
  void Feed(const uint8_t* bytes, size_t count, TPasteCleaner& cleaner, std::string& out);
  void Finish(TPasteCleaner& cleaner, std::string& out);

 private:
  TLineSplitter Lines;  // where the lines of the pieces end
  bool InLine = false;  // bytes of a line without its end seen
};

// The whole cleaning in one call: of clipboard text, or of a file's bytes.
std::string CleanPasteText(std::string_view text);
std::string CleanPasteFile(std::string_view fileBytes);

// What reading a paste file gave.
enum class TPasteFileResult { Ok, Unreadable, TooLarge };
// Reads and cleans the file at path (blocking; the engine runs it on a worker
// thread). Memory: the cleaned text (at most the file's size + 1) and one
// 64 KiB read buffer. cancelled, when given, is polled between reads; error,
// when given, gets the errno of an Unreadable result.
TPasteFileResult ReadPasteFile(const std::string& path, std::string& cleaned,
                               const std::atomic<bool>* cancelled = nullptr, int* error = nullptr);

// PreparePaste: the text is cleaned (a file also read) off the interface
// thread; the next PasteTick after that starts the paste. Ignored while a
// paste runs or a source is being prepared. An empty result does nothing.
void PreparePasteFromText(std::string text);
void PreparePasteFromFile(const std::string& path);
// A source is being read or cleaned.
bool PastePreparing();
// Waits for the source being prepared and takes it as the tick would (tests
// and benchmarks).
void WaitPastePrepared();

// While the next line waits out the line wait after the last one's echo:
// the moment the wait ends, for which the paste tick is to be timed (0: no
// such wait runs).
int64_t PasteLineWaitEnd();

void CancelPaste();
// One tick of Timer3; interval is Timer3's interval, changed as the pacing
// asks.
void PasteTick(int32_t& interval);
