#include "app/paste_engine.h"

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "common/byte_string.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/ring_state.h"
#include "common/text_file.h"
#include "common/translation.h"
#include "decoders/console_decoder.h"
#include "decoders/vt_decoder.h"
#include "link/housekeeping.h"
#include "link/serial_port.h"

namespace {

constexpr uint8_t TAB = 0x09, LF = 0x0A, CR = 0x0D, SUB = 0x1A;

// Line-mode bursts: at most 160 bytes, 40 above 120000 baud.
constexpr int BurstLimit = 160;
constexpr int FastBurstLimit = 40;
constexpr int32_t FastBaud = 120000;

constexpr size_t ReadChunk = 64 * 1024;

// One source being read and cleaned by a worker thread, so that neither a
// large file nor a slow disk holds up the interface thread.
struct TPasteJob {
  std::string Path;  // the file; empty for clipboard text
  std::string Text;  // clipboard text in; the cleaned text out
  TPasteFileResult Result = TPasteFileResult::Ok;
  int Error = 0;                       // errno of an unreadable file
  std::atomic<bool> Cancelled{false};  // CancelPaste came first: discard
  std::atomic<bool> Done{false};       // the worker has finished
};

// How long shut-down waits for a worker still reading (a file on a server
// that stopped answering): then it is left to end with the process.
constexpr auto ShutDownWait = std::chrono::milliseconds(500);

struct TPastePreparation {
  // The source being prepared, if any; shared with its worker, so that a
  // worker given up on (cancelled, or at shut-down) keeps what it works on.
  std::shared_ptr<TPasteJob> Job;
  std::thread Worker;  // runs Job
  // The worker is no longer waited for; it ends on its own.
  void Abandon() {
    if (Job) Job->Cancelled = true;
    if (Worker.joinable()) Worker.detach();
    Job.reset();
  }
  ~TPastePreparation() {
    if (!Job) return;
    Job->Cancelled = true;
    const auto until = std::chrono::steady_clock::now() + ShutDownWait;
    while (!Job->Done.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (Job->Done.load(std::memory_order_acquire))
      Worker.join();
    else
      Abandon();
  }
};

TPastePreparation Preparation;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A box from inside a timer handler would stop that timer while it is open:
// it is shown after the handler returns.
void ShowMessageLater(const std::string& text) {
  if (QCoreApplication* app = QCoreApplication::instance())
    QMetaObject::invokeMethod(
        app, [text] { ShowMessage(text); }, Qt::QueuedConnection);
  else
    ShowMessage(text);
}

void RunJob(TPasteJob& job) {
  if (job.Path.empty()) {
    // Clipboard text beyond the limit could overflow PasteLength.
    if (int64_t(job.Text.size()) > MaxPasteSourceBytes)
      job.Result = TPasteFileResult::TooLarge;
    else
      job.Text = CleanPasteText(job.Text);
  } else {
    std::string cleaned;
    job.Result = ReadPasteFile(job.Path, cleaned, &job.Cancelled, &job.Error);
    job.Text = std::move(cleaned);
  }
  job.Done.store(true, std::memory_order_release);
}

void StartPreparation(std::shared_ptr<TPasteJob> job) {
  if (PasteInProgress() || Preparation.Job) return;
  Preparation.Job = job;
  Preparation.Worker = std::thread([job] { RunJob(*job); });
}

// Takes a finished source: the paste is pending from now on, or the file's
// failure is reported.
void TakePrepared(bool now) {
  if (!Preparation.Job) return;
  if (!now && !Preparation.Job->Done.load(std::memory_order_acquire)) return;
  Preparation.Worker.join();
  const std::shared_ptr<TPasteJob> job = std::move(Preparation.Job);
  if (job->Cancelled) return;
  const std::string name = BaseName(job->Path);
  switch (job->Result) {
    case TPasteFileResult::Unreadable:
      ShowMessageLater(FramedMessage({TText::translate("PasteEngine", "Could not read file:"), name,
                                      FileFailureReason(job->Error)}));
      return;
    case TPasteFileResult::TooLarge:
      ShowMessageLater(
          job->Path.empty()
              ? FramedMessage(
                    {TText::translate("PasteEngine", "Clipboard text too large to paste")})
              : FramedMessage({TText::translate("PasteEngine", "File too large to paste:"), name}));
      return;
    case TPasteFileResult::Ok: break;
  }
  if (job->Text.empty()) return;
  Paste.PasteText = std::move(job->Text);
  // Console mode: a device that asked for bracketed paste gets the text
  // between the two markers, so that it takes it as pasted, not typed.
  if (RxRing.Console && RxRing.Console->BracketedPaste())
    Paste.PasteText = "\x1b[200~" + Paste.PasteText + "\x1b[201~";
  Paste.PasteLength = int32_t(Paste.PasteText.size());
  Paste.PastePos = 1;
}

// Giving back the pages of a large text takes milliseconds: done elsewhere.
constexpr size_t FreeAsideBytes = 1 << 20;

void ClearPaste() {
  Paste.PastePos = 0;
  Paste.PasteLength = 0;
  if (Paste.PasteText.capacity() >= FreeAsideBytes)
    std::thread([text = std::move(Paste.PasteText)]() mutable {
      std::string().swap(text);
    }).detach();
  std::string().swap(Paste.PasteText);
}

void EndPaste() {
  ClearPaste();
  Paste.LastPasteDuration = Elapsed(Housekeeping.FadeStartTime);
}

// Line mode: one burst, unless an echo is awaited (or, with a line wait,
// the wait after it: the tick is then timed for the moment it ends). With a
// per-byte delay the bursts are single bytes, one per tick, and the tick
// comes every CharDelayMs.
void SendBurst(int32_t& interval) {
  if (Elapsed(Port.LastRxTime) > 180) Paste.PendingLineEchoes = 0;  // device quiet
  if (Paste.PendingLineEchoes >= 1) return;
  if (Paste.LineEndAwaited) {  // quiet without the echo (an echo notes its own time)
    Paste.LineEndAwaited = false;
    Paste.LineEchoTime = NowMs();
  }
  if (Paste.LineWaitMs > 0) {
    const int64_t left = Paste.LineEchoTime + Paste.LineWaitMs - NowMs();
    if (left > 0) {
      interval = int32_t(left);
      return;
    }
    interval = PasteSendInterval;
  }
  const int limit = Paste.CharDelayMs > 0      ? 1
                    : Port.PortBaud > FastBaud ? FastBurstLimit
                                               : BurstLimit;
  if (Paste.CharDelayMs > 0) interval = Paste.CharDelayMs;
  ByteString burst;
  int32_t p = Paste.PastePos;
  uint8_t c;
  do {
    c = uint8_t(Paste.PasteText[size_t(p - 1)]);
    Paste.PasteLastByte = c;
    if (c == CR) ++Paste.PendingLineEchoes;
    burst.Append(c);
    ++p;
  } while (p <= Paste.PasteLength && c >= 32 && burst.Len < limit);
  // The port may take only the front of the burst; the rest goes next time,
  // from the first byte it did not take.
  if (!PortOnline()) return;
  const int32_t taken = SendToPortCount(burst);
  Paste.PastePos += taken;
  if (taken > 0 && c == CR) Paste.LineEndAwaited = true;
}

// Character mode: one byte, but after a CR only once the device has been
// quiet for 300 ms (or the line wait, when that is longer).
void SendCharacter(int32_t& interval) {
  interval = PasteSendInterval;
  const int64_t quiet = Paste.LineWaitMs > 300 ? Paste.LineWaitMs : 300;
  if (Paste.PasteLastByte == CR && Elapsed(Port.LastRxTime) < quiet) return;
  const uint8_t c = uint8_t(Paste.PasteText[size_t(Paste.PastePos - 1)]);
  Paste.PasteLastByte = c;
  if (c == CR) Paste.PasteHold = 2;
  ByteString one;
  one.Append(c);
  if (PortOnline() && SendToPortCount(one) > 0) ++Paste.PastePos;
}

}  // namespace

void TPasteCleaner::Feed(const uint8_t* bytes, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    uint8_t c = bytes[i] & 0x7F;
    const bool afterCR = PrevCR;
    PrevCR = c == CR;
    if (c >= 0x21) {  // the common case: text
      if (HeldSpaces) out.append(size_t(HeldSpaces), ' ');
      HeldSpaces = 0;
      out.push_back(char(c));
      continue;
    }
    if (c == ' ') {
      ++HeldSpaces;
      continue;
    }
    if (c == LF) {
      if (afterCR) continue;
      c = CR;
    }
    if (c == CR) {
      HeldSpaces = 0;  // no line ends in spaces
    } else if (c == TAB || c == SUB) {
      if (HeldSpaces) out.append(size_t(HeldSpaces), ' ');
      HeldSpaces = 0;
    } else {
      continue;  // other control bytes are dropped
    }
    out.push_back(char(c));
  }
}

void TPasteCleaner::Finish(std::string&) { HeldSpaces = 0; }

void TPasteLineJoiner::Feed(const uint8_t* bytes, size_t count, TPasteCleaner& cleaner,
                            std::string& out) {
  static constexpr uint8_t lineEnd = LF;
  const std::string_view piece(reinterpret_cast<const char*>(bytes), count);
  size_t pos = 0;
  while (pos < piece.size()) {
    bool ended;
    const std::string_view line = Lines.Next(piece, pos, ended);
    cleaner.Feed(reinterpret_cast<const uint8_t*>(line.data()), line.size(), out);
    if (ended) {
      cleaner.Feed(&lineEnd, 1, out);
      InLine = false;
    } else if (!line.empty()) {
      InLine = true;
    }
  }
}

void TPasteLineJoiner::Finish(TPasteCleaner& cleaner, std::string& out) {
  static constexpr uint8_t lineEnd = LF;
  if (InLine) cleaner.Feed(&lineEnd, 1, out);  // the last line has its LF too
  InLine = false;
  cleaner.Finish(out);
}

std::string CleanPasteText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  TPasteCleaner cleaner;
  cleaner.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size(), out);
  cleaner.Finish(out);
  return out;
}

std::string CleanPasteFile(std::string_view fileBytes) {
  std::string out;
  out.reserve(fileBytes.size() + 1);
  TPasteCleaner cleaner;
  TPasteLineJoiner joiner;
  joiner.Feed(reinterpret_cast<const uint8_t*>(fileBytes.data()), fileBytes.size(), cleaner, out);
  joiner.Finish(cleaner, out);
  return out;
}

TPasteFileResult ReadPasteFile(const std::string& path, std::string& cleaned,
                               const std::atomic<bool>* cancelled, int* error) {
  cleaned.clear();
  TTextFileReader file;
  if (!file.Open(path)) {
    if (error) *error = file.Error();
    return TPasteFileResult::Unreadable;
  }
  if (file.Size() > MaxPasteSourceBytes) return TPasteFileResult::TooLarge;
  cleaned.reserve(size_t(file.Size()) + 1);  // the text never grows by more than one LF
  TPasteCleaner cleaner;
  TPasteLineJoiner joiner;
  const std::unique_ptr<uint8_t[]> chunk(new uint8_t[ReadChunk]);
  int64_t total = 0;
  TPasteFileResult result = TPasteFileResult::Ok;
  for (;;) {
    if (cancelled && cancelled->load(std::memory_order_relaxed)) break;
    const ssize_t n = file.Read(chunk.get(), ReadChunk);
    if (n < 0) {
      result = TPasteFileResult::Unreadable;
      if (error) *error = file.Error();
      break;
    }
    if (n == 0) break;
    total += n;
    if (total > MaxPasteSourceBytes) {  // a file that grows while it is read
      result = TPasteFileResult::TooLarge;
      break;
    }
    joiner.Feed(chunk.get(), size_t(n), cleaner, cleaned);
  }
  if (result != TPasteFileResult::Ok) {
    std::string().swap(cleaned);
    return result;
  }
  joiner.Finish(cleaner, cleaned);
  return result;
}

void PreparePasteFromText(std::string text) {
  auto job = std::make_shared<TPasteJob>();
  job->Text = std::move(text);
  StartPreparation(std::move(job));
}

void PreparePasteFromFile(const std::string& path) {
  if (path.empty()) return;
  auto job = std::make_shared<TPasteJob>();
  job->Path = path;
  StartPreparation(std::move(job));
}

bool PastePreparing() { return Preparation.Job != nullptr; }

int64_t PasteLineWaitEnd() {
  if (Paste.LineWaitMs <= 0 || Paste.PastePos == 0 || Paste.LineEndAwaited ||
      Paste.LineEchoTime == 0)
    return 0;
  const int64_t end = Paste.LineEchoTime + Paste.LineWaitMs;
  return end > NowMs() ? end : 0;
}

void WaitPastePrepared() { TakePrepared(true); }

void CancelPaste() {
  // A worker still reading is not waited for: the next paste can start now.
  if (Preparation.Job && !Preparation.Job->Done.load(std::memory_order_acquire))
    Preparation.Abandon();
  else if (Preparation.Job)
    Preparation.Job->Cancelled = true;
  ClearPaste();
}

void PasteTick(int32_t& interval) {
  TakePrepared(false);
  if (Paste.PastePos == 0 && interval != PasteIdleInterval) interval = PasteIdleInterval;
  if (Paste.PastePos != 0 && !PortOnline()) EndPaste();
  if (Paste.PastePos == 0) return;
  if (Paste.PastePos == 1) {  // nothing sent yet
    interval = PasteSendInterval;
    VtDecoder.LastSequenceTime = Housekeeping.FadeStartTime = NowMs();
    Paste.PasteLastByte = 0;
    Paste.LineEndAwaited = false;
    Paste.LineEchoTime = 0;
  }
  if (Paste.PasteHold > 0) {
    --Paste.PasteHold;
    return;
  }
  if (Elapsed(VtDecoder.LastSequenceTime) > 1000)
    SendBurst(interval);
  else
    SendCharacter(interval);
  if (Paste.PastePos > Paste.PasteLength) EndPaste();
}
