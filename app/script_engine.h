#pragma once
// Lua 5.4 scripts that drive the device: send text, expect what comes back,
// wait, paste or send a file, set the modem lines. A script runs as a
// coroutine on the interface thread: a function that has to wait yields, and
// the text reaching the screen, the script's timer, the paste engine and the
// end of a file transfer resume it, so no call waits. A script that runs on
// without yielding is stopped after InstructionLimit instructions.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/screen_state.h"

struct lua_State;
struct lua_Debug;
enum class TTransferProtocol;

// What the window lends a script.
struct TScriptHost {
  // A log() line, after it went to standard output (null: standard output only).
  std::function<void(const std::string& line)> Log;
  // screenshot(path): saves the screen as a PNG picture; false with why.
  std::function<bool(const std::string& path, std::string& why)> SaveScreenshot;
  // The link is away and coming back (auto-reconnect waits): sends wait for it.
  std::function<bool()> ReconnectWaiting;
  // send_file: starts sending the file by the protocol the way "send file…"
  // does; why it could not start (one line), else empty. The window calls
  // TransferEnded at its end.
  std::function<std::string(TTransferProtocol protocol, const std::string& path)> SendFile;
  // A file transfer runs, or its engine is still ending: the device is the
  // engine's, so sends, pastes and send_file wait.
  std::function<bool()> TransferBusy;
  // The script started or ended (the caption names a running script).
  std::function<void()> Changed;
  // The script ended: its status (exit's code, ScriptFailed, ScriptStopped)
  // and, for a failure, "file:line: message" (also written to standard error).
  std::function<void(int status, const std::string& failure)> Ended;
};

// The options-file key --script FILE sets for its run.
constexpr const char* ScriptFileKey = "script.file";

// The longest run of plain text every match of the Lua pattern p holds
// ("" when it has none): a text without it cannot match.
std::string RequiredText(std::string_view p);

// Statuses of a script that did not end by exit(code) or by its last line (0).
constexpr int ScriptFailed = 1;   // an error, a script that never yields
constexpr int ScriptStopped = 2;  // "stop script", a time limit

class TScriptEngine final : public TScreenTextTap {
 public:
  explicit TScriptEngine(TScriptHost host);
  ~TScriptEngine();
  TScriptEngine(const TScriptEngine&) = delete;
  TScriptEngine& operator=(const TScriptEngine&) = delete;

  // Loads the script at path and runs it up to its first wait. A file that
  // cannot be read or compiled ends at once as a failure. False when a
  // script already runs (nothing changes).
  bool Start(const std::string& path);
  // Ends the running script with ScriptStopped.
  void Stop();
  bool Running() const { return Main != nullptr; }
  // An expect waits for text: the window reads what comes at once then,
  // rather than at its next frame.
  bool Expecting() const { return Waiting == TWait::Expect; }
  // The running script's file name, without its folder.
  const std::string& Name() const { return ScriptName; }

  // The screen's text as it comes (ScreenState.TextTap while running).
  void TakeScreenText(const uint8_t* bytes, int32_t count) override;
  // A file transfer has ended (called at every end, before the window shows
  // what the device sent after it): the send_file waiting for it returns.
  void TransferEnded(bool ok, const std::string& line);

  // Text received while no expect matched it is kept for the next one, up to
  // 2 * KeptBytes; then the oldest goes, KeptBytes staying, after a waiting
  // expect has looked at it. A match thus spans at most KeptBytes.
  static constexpr size_t KeptBytes = 64 * 1024;
  // Instructions a script may run between two waits.
  static constexpr int64_t InstructionLimit = 5000000;
  // log() lines a script writes before the window has its turn.
  static constexpr int LogsPerTurn = 200;
  // Memory a script's state may hold.
  static constexpr size_t MemoryLimit = size_t(256) << 20;
  // A waiting expect looks at a buffer of more than EagerScanBytes again
  // only once it grew by half, or LazyScanMs after the text it skipped.
  static constexpr size_t EagerScanBytes = 4096;
  static constexpr int LazyScanMs = 5;
  // How often a waiting send or paste looks again.
  static constexpr int PollMs = 15;

 private:
  enum class TWait {
    None,
    Expect,
    Timer,
    Send,
    PasteQueued,
    Pasting,
    TransferQueued,
    Transferring,
    TransferDone,
    Break,
    Exit,
    RunAway
  };
  enum class TMatch { None, Found, Failed };
  // What a function of the script does next: return Count values, raise
  // ErrorText or yield.
  enum class TNext { Return, Raise, Yield };
  struct TValue {
    bool IsNumber = false;  // a position capture
    int64_t Number = 0;
    std::string Text;
  };

  static TScriptEngine* Of(lua_State* T);
  static void* Allocate(void* ud, void* block, size_t oldSize, size_t newSize);
  static void CountHook(lua_State* T, lua_Debug* ar);
  static int Continue(lua_State* T, int status, intptr_t context);
  // The script's functions: each a thin call of its Do* below, so no C++
  // object lives in a frame that Lua's error or yield jumps over.
  static int LuaSend(lua_State* T);
  static int LuaExpect(lua_State* T);
  static int LuaWait(lua_State* T);
  static int LuaScreen(lua_State* T);
  static int LuaPaste(lua_State* T);
  static int LuaSendFile(lua_State* T);
  static int LuaDtr(lua_State* T);
  static int LuaRts(lua_State* T);
  static int LuaBrk(lua_State* T);
  static int LuaLog(lua_State* T);
  static int LuaScreenshot(lua_State* T);
  static int LuaExit(lua_State* T);
  static int LuaRefused(lua_State* T);
  int Next(lua_State* T, TNext next, int count);

  TNext DoSend(lua_State* T, int& count);
  TNext DoExpect(lua_State* T, int& count);
  TNext DoWait(lua_State* T, int& count);
  TNext DoScreen(lua_State* T, int& count);
  TNext DoPaste(lua_State* T, int& count);
  TNext DoSendFile(lua_State* T, int& count);
  TNext DoModemLine(lua_State* T, int& count, const char* name, int line);
  TNext DoBrk(lua_State* T, int& count);
  TNext DoLog(lua_State* T, int& count);
  TNext DoScreenshot(lua_State* T, int& count);
  TNext DoExit(lua_State* T, int& count);
  // Refuses a call from anywhere but the script's own coroutine, or while offline.
  bool FromScript(lua_State* T, const char* name);
  bool Online(const char* name);

  void OpenLibraries();
  static int FindStep(lua_State* T);
  TMatch Match(lua_State* T);
  // A waiting expect's match on what has come (Matched, Results or ResumeError).
  void MatchNow();
  int PushValues(lua_State* T);
  // Tries a waiting send again: sent, still waiting, or failed (ErrorText).
  TNext SendPending();
  // A paste or a file transfer has the device now.
  bool DeviceBusy() const;
  // Starts send_file's transfer: true when it runs, else false with the
  // reason pushed after a nil on T.
  bool StartTransfer(lua_State* T);
  void Resume(int count);
  void ResumeWithError(const std::string& message);
  void Wake();
  void TimerFired();
  void Finish(int status, const std::string& failure);

  TScriptHost Host;
  lua_State* Main = nullptr;    // the script's state; null while none runs
  lua_State* Script = nullptr;  // the coroutine the script runs in
  int FindRef = 0;              // the registry's string.find, whatever the script does to it
  std::string ScriptPath;       // as given to Start
  std::string ScriptName;       // its file name
  size_t MemoryUsed = 0;        // bytes the state holds
  int64_t Instructions = 0;     // run since the last resume
  int LogsSinceResume = 0;      // log() lines since the last resume
  bool InLua = false;           // the script is running now
  bool StopAsked = false;       // Stop came while it ran
  TWait Waiting = TWait::None;  // what the script waits for
  int ExitCode = 0;             // exit's code
  std::string ErrorText;        // the message a function raises
  std::string LogLine;          // log's line being put together
  std::string ScreenText;       // screen's text being put together
  std::string ScreenshotWhy;    // why screenshot failed
  std::string RunAwayWhere;     // "file:line" of a script that never yielded
  int ResumeCount = 0;          // values the resumed function returns
  std::string ResumeError;      // or the error it raises instead
  // expect
  std::string Received;           // text not yet matched
  std::string Pattern;            // the waiting expect's pattern
  std::string PatternText;        // plain text every match of it holds (RequiredText)
  size_t ScannedSize = SIZE_MAX;  // Received's size at the last failed match
  bool Matched = false;           // a match was found before the script could be resumed
  std::vector<TValue> Results;    // the match and its captures
  bool WakeQueued = false;        // a Wake is on its way
  // send, paste
  std::string PendingSend;  // bytes a waiting send still has to send
  std::string PastePath;    // the file a waiting paste sends (after the paste that runs)
  // send_file
  TTransferProtocol SendProtocol{};   // its protocol
  std::string SendPath;               // and file
  bool SendOk = false;                // how its transfer ended
  std::string SendEndLine;            // and the transfer's end line
  std::string SendWhy;                // why it could not start
  std::unique_ptr<QObject> Context;   // queued wakes and the timer live with it
  std::unique_ptr<QTimer> Timer;      // wait, expect's time limit, polls, break
  std::unique_ptr<QTimer> ScanTimer;  // a waiting expect's deferred look
};
