#include "app/script_engine.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

#include "app/file_transfer.h"
#include "app/paste_engine.h"
#include "app/send_text.h"
#include "common/paste_state.h"
#include "common/translation.h"
#include "input/keyboard.h"
#include "link/serial_port.h"
#include "link/traffic_monitor.h"
#include "terminal/screen.h"

namespace {

// Taken out of the standard libraries: what starts other programs, ends this
// one, reads the window's standard input (the window would wait), loads
// native code or bytecode, or switches off the instruction limit.
const char* const Prelude = R"lua(
local load, loadfile, traceback = load, loadfile, debug.traceback
os.execute, os.exit, io.popen = nil, nil, nil
package.loadlib, package.cpath = nil, ""
package.searchers[3], package.searchers[4] = nil, nil
debug = { traceback = traceback }
local function no_stdin(name)
  return function() error(name .. ": a script has no standard input", 2) end
end
io.read, io.stdin = no_stdin("io.read"), nil
local lines = io.lines
io.lines = function(file, ...)
  if file == nil then error("io.lines: a script has no standard input", 2) end
  return lines(file, ...)
end
function load(chunk, name, mode, env) return load(chunk, name, "t", env) end
function loadfile(name, mode, env)
  if name == nil then error("loadfile: a script has no standard input", 2) end
  return loadfile(name, "t", env)
end
function dofile(name)
  if name == nil then error("dofile: a script has no standard input", 2) end
  local f = assert(loadfile(name, "t"))
  return f()
end
)lua";

}  // namespace

// The longest run of plain text every match of a Lua pattern holds: a
// buffer without it cannot match, whatever the rest of the pattern. Empty
// when the pattern has none (or is one this reading does not follow).
std::string RequiredText(std::string_view p) {
  std::string best, run;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  size_t i = !p.empty() && p[0] == '^' ? 1 : 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '(' || c == ')') {  // captures take no text
      ++i;
      continue;
    }
    if (c == '$' && i + 1 == p.size()) break;
    bool literal = true;
    char ch = c;
    size_t next = i + 1;
    if (c == '%') {
      if (i + 1 >= p.size()) return {};
      const char d = p[i + 1];
      if (d == 'b' || d == 'f') return {};  // balances and frontiers: not followed here
      literal = !std::isalnum(static_cast<unsigned char>(d));
      ch = d;
      next = i + 2;
    } else if (c == '.') {
      literal = false;
    } else if (c == '[') {  // a set, ended as the matcher ends it
      size_t j = i + 1;
      if (j < p.size() && p[j] == '^') ++j;
      do {
        if (j >= p.size()) return {};
        if (p[j++] == '%') ++j;
      } while (j >= p.size() || p[j] != ']');
      literal = false;
      next = j + 1;
    }
    const char q = next < p.size() ? p[next] : 0;
    if (q == '*' || q == '?' || q == '-') {  // may be absent
      endRun();
      i = next + 1;
      continue;
    }
    if (literal)
      run += ch;
    else
      endRun();
    if (q == '+') {  // there at least once; what follows need not touch it
      endRun();
      ++next;
    }
    i = next;
  }
  endRun();
  return best;
}

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadableFile(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode) && ::access(path, R_OK) == 0;
}

}  // namespace

TScriptEngine::TScriptEngine(TScriptHost host)
    : Host(std::move(host)),
      Context(std::make_unique<QObject>()),
      Timer(std::make_unique<QTimer>()),
      ScanTimer(std::make_unique<QTimer>()) {
  Timer->setSingleShot(true);
  Timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(Timer.get(), &QTimer::timeout, Context.get(), [this] { TimerFired(); });
  ScanTimer->setSingleShot(true);
  QObject::connect(ScanTimer.get(), &QTimer::timeout, Context.get(), [this] {
    if (!Running() || InLua || Waiting != TWait::Expect) return;
    MatchNow();
    if (!Matched) return;
    Matched = false;
    Resume(ResumeError.empty() ? PushValues(Script) : 0);
  });
}

TScriptEngine::~TScriptEngine() {
  Host = {};  // nobody to tell any more
  if (Running()) Finish(ScriptStopped, {});
}

TScriptEngine* TScriptEngine::Of(lua_State* T) {
  return *static_cast<TScriptEngine**>(lua_getextraspace(T));
}

void* TScriptEngine::Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
  auto* e = static_cast<TScriptEngine*>(ud);
  const size_t had = block ? oldSize : 0;
  if (newSize == 0) {
    std::free(block);
    e->MemoryUsed -= had;
    return nullptr;
  }
  // Only the script's own work is refused: what the engine itself hands it
  // (a match, the screen) is small and must not fail outside a protected call.
  if (e->InLua && newSize > had && e->MemoryUsed - had + newSize > MemoryLimit) return nullptr;
  void* grown = std::realloc(block, newSize);
  if (grown) e->MemoryUsed = e->MemoryUsed - had + newSize;
  return grown;
}

// Every 1000 instructions: a script past the limit is stopped where it is.
void TScriptEngine::CountHook(lua_State* T, lua_Debug* ar) {
  TScriptEngine* e = Of(T);
  e->Instructions += 1000;
  if (e->Instructions < InstructionLimit) return;
  lua_getinfo(T, "Sl", ar);
  char where[LUA_IDSIZE + 24];
  std::snprintf(where, sizeof where, "%s:%d", ar->short_src, ar->currentline);
  e->RunAwayWhere = where;
  // A yield from a hook cannot be caught by the script's pcall; where it
  // cannot yield (inside a C function's callback) it is an error there.
  if (T == e->Script && lua_isyieldable(T)) {
    e->Waiting = TWait::RunAway;
    lua_yield(T, 0);
    return;
  }
  {  // the text is gone before lua_error jumps out of this frame
    const std::string text =
        Filled(TText::translate("ScriptEngine", "the script ran %1 instructions without waiting"),
               {std::to_string(InstructionLimit)});
    luaL_where(T, 1);
    lua_pushlstring(T, text.data(), text.size());
  }
  lua_concat(T, 2);
  lua_error(T);
}

int TScriptEngine::Continue(lua_State* T, int, intptr_t) {
  TScriptEngine* e = Of(T);
  if (!e->ResumeError.empty()) {
    e->ErrorText = std::move(e->ResumeError);
    e->ResumeError.clear();
    return luaL_error(T, "%s", e->ErrorText.c_str());
  }
  return e->ResumeCount;
}

int TScriptEngine::Next(lua_State* T, TNext next, int count) {
  switch (next) {
    case TNext::Raise: return luaL_error(T, "%s", ErrorText.c_str());
    case TNext::Yield: return lua_yieldk(T, 0, 0, &TScriptEngine::Continue);
    case TNext::Return: break;
  }
  return count;
}

#define VANTREL_SCRIPT_FUNCTION(name, call) \
  int TScriptEngine::name(lua_State* T) {   \
    TScriptEngine* e = Of(T);               \
    int count = 0;                          \
    const TNext next = e->call;             \
    return e->Next(T, next, count);         \
  }
VANTREL_SCRIPT_FUNCTION(LuaSend, DoSend(T, count))
VANTREL_SCRIPT_FUNCTION(LuaExpect, DoExpect(T, count))
VANTREL_SCRIPT_FUNCTION(LuaWait, DoWait(T, count))
VANTREL_SCRIPT_FUNCTION(LuaScreen, DoScreen(T, count))
VANTREL_SCRIPT_FUNCTION(LuaPaste, DoPaste(T, count))
VANTREL_SCRIPT_FUNCTION(LuaSendFile, DoSendFile(T, count))
VANTREL_SCRIPT_FUNCTION(LuaDtr, DoModemLine(T, count, "dtr", TIOCM_DTR))
VANTREL_SCRIPT_FUNCTION(LuaRts, DoModemLine(T, count, "rts", TIOCM_RTS))
VANTREL_SCRIPT_FUNCTION(LuaBrk, DoBrk(T, count))
VANTREL_SCRIPT_FUNCTION(LuaLog, DoLog(T, count))
VANTREL_SCRIPT_FUNCTION(LuaScreenshot, DoScreenshot(T, count))
VANTREL_SCRIPT_FUNCTION(LuaExit, DoExit(T, count))
#undef VANTREL_SCRIPT_FUNCTION

bool TScriptEngine::FromScript(lua_State* T, const char* name) {
  if (T == Script) return true;
  ErrorText = Filled(
      TText::translate("ScriptEngine",
                       "%1: call it from the script itself, not from a coroutine of its own"),
      {name});
  return false;
}

bool TScriptEngine::Online(const char* name) {
  if (PortOnline()) return true;
  ErrorText = Filled(TText::translate("ScriptEngine", "%1: the port is offline"), {name});
  return false;
}

// ---- the script's functions ---------------------------------------------------

TScriptEngine::TNext TScriptEngine::DoSend(lua_State* T, int&) {
  size_t length = 0;
  const char* text = luaL_checklstring(T, 1, &length);
  if (!FromScript(T, "send")) return TNext::Raise;
  const TSendText parsed = ParseSendText(std::string_view(text, length), false);
  if (!parsed.Ok) {
    ErrorText = "send: " + parsed.Error;
    return TNext::Raise;
  }
  if (parsed.Bytes.empty()) return TNext::Return;
  PendingSend = parsed.Bytes;
  const TNext next = SendPending();
  if (next == TNext::Yield) {
    Waiting = TWait::Send;
    Timer->start(PollMs);
  }
  return next;
}

TScriptEngine::TNext TScriptEngine::SendPending() {
  if (!PortOnline()) {
    if (Host.ReconnectWaiting && Host.ReconnectWaiting()) return TNext::Yield;
    ErrorText = Filled(TText::translate("ScriptEngine", "%1: the port is offline"), {"send"});
    return TNext::Raise;
  }
  // A file transfer's engine alone talks to the device: bytes of ours would
  // break its packets.
  if (Host.TransferBusy && Host.TransferBusy()) return TNext::Yield;
  const TSendResult result = DeliverSendText(PendingSend);
  switch (result) {
    case TSendResult::Sent:
    case TSendResult::Echoed:
    case TSendResult::Empty: PendingSend.clear(); return TNext::Return;
    case TSendResult::Pasting:
    case TSendResult::DeviceFull: break;  // whole or not at all: later
    case TSendResult::TooLong:            // never fits: waiting would not help
    case TSendResult::LinkLost:
      ErrorText = "send: " + SendResultText(result);
      PendingSend.clear();
      return TNext::Raise;
  }
  return TNext::Yield;
}

TScriptEngine::TNext TScriptEngine::DoExpect(lua_State* T, int& count) {
  size_t length = 0;
  const char* pattern = luaL_checklstring(T, 1, &length);
  const lua_Integer timeout = luaL_optinteger(T, 2, -1);
  if (!FromScript(T, "expect")) return TNext::Raise;
  Pattern.assign(pattern, length);
  PatternText = RequiredText(Pattern);
  ScannedSize = SIZE_MAX;
  Matched = false;
  switch (Match(T)) {
    case TMatch::Found: count = PushValues(T); return TNext::Return;
    case TMatch::Failed: return TNext::Raise;
    case TMatch::None: break;
  }
  if (timeout == 0) {
    lua_pushnil(T);
    count = 1;
    return TNext::Return;
  }
  Waiting = TWait::Expect;
  if (timeout > 0) Timer->start(int(timeout > 86400000 ? 86400000 : timeout));
  return TNext::Yield;
}

TScriptEngine::TNext TScriptEngine::DoWait(lua_State* T, int&) {
  const lua_Integer ms = luaL_checkinteger(T, 1);
  if (!FromScript(T, "wait")) return TNext::Raise;
  if (ms < 0) {
    ErrorText = TText::translate("ScriptEngine", "wait: a time below 0 ms");
    return TNext::Raise;
  }
  Waiting = TWait::Timer;
  Timer->start(int(ms > 86400000 ? 86400000 : ms));
  return TNext::Yield;
}

TScriptEngine::TNext TScriptEngine::DoScreen(lua_State* T, int& count) {
  std::string& text = ScreenText;  // a member: the push may raise an error
  text.clear();
  text.reserve(ScreenRows * (ScreenCols + 1));
  uint8_t row[ScreenCols];
  for (int32_t r = 1; r <= ScreenRows; ++r) {
    ScreenRowGlyphs(r, row);
    int32_t n = ScreenCols;
    while (n > 0 && row[n - 1] == ' ') --n;
    text.append(reinterpret_cast<const char*>(row), size_t(n));
    if (r < ScreenRows) text += '\n';
  }
  lua_pushlstring(T, text.data(), text.size());
  count = 1;
  return TNext::Return;
}

TScriptEngine::TNext TScriptEngine::DoPaste(lua_State* T, int&) {
  const char* path = luaL_checkstring(T, 1);
  if (!FromScript(T, "paste") || !Online("paste")) return TNext::Raise;
  // Refused here rather than by the engine's box, so the script hears of it.
  if (!ReadableFile(path)) {
    ErrorText = Filled(TText::translate("ScriptEngine", "%1: cannot read %2"), {"paste", path});
    return TNext::Raise;
  }
  PastePath = path;
  Waiting = TWait::PasteQueued;
  if (!DeviceBusy()) {  // else after the paste or transfer that runs
    PreparePasteFromFile(PastePath);
    Waiting = TWait::Pasting;
  }
  Timer->start(PollMs);
  return TNext::Yield;
}

// Mistakes of the call (a protocol that does not exist, a file it cannot
// read, offline) are errors, as paste's are; a transfer that cannot start
// (its engine not installed) or does not complete returns nil and the reason.
TScriptEngine::TNext TScriptEngine::DoSendFile(lua_State* T, int& count) {
  const char* word = luaL_checkstring(T, 1);
  const char* path = luaL_checkstring(T, 2);
  if (!FromScript(T, "send_file")) return TNext::Raise;
  if (!ParseProtocol(word, SendProtocol)) {
    ErrorText =
        Filled(TText::translate("ScriptEngine",
                                "send_file: no protocol \"%1\" (xmodem, xmodem-1k, ymodem, zmodem, "
                                "kermit or raw)"),
               {word});
    return TNext::Raise;
  }
  if (!Online("send_file")) return TNext::Raise;
  if (!ReadableFile(path)) {
    ErrorText = Filled(TText::translate("ScriptEngine", "%1: cannot read %2"), {"send_file", path});
    return TNext::Raise;
  }
  SendPath = path;
  if (DeviceBusy()) {  // after the paste or transfer that runs
    Waiting = TWait::TransferQueued;
    Timer->start(PollMs);
    return TNext::Yield;
  }
  if (!StartTransfer(T)) {
    count = 2;
    return TNext::Return;
  }
  return TNext::Yield;
}

bool TScriptEngine::DeviceBusy() const {
  return PasteInProgress() || PastePreparing() || (Host.TransferBusy && Host.TransferBusy());
}

bool TScriptEngine::StartTransfer(lua_State* T) {
  // Waiting first: a transfer that ends at once has its end seen.
  Waiting = TWait::Transferring;
  SendWhy = Host.SendFile ? Host.SendFile(SendProtocol, SendPath)
                          : TText::translate("ScriptEngine", "no window to send it from");
  if (SendWhy.empty()) return true;
  Waiting = TWait::None;
  lua_pushnil(T);
  lua_pushlstring(T, SendWhy.data(), SendWhy.size());  // a member: the push may raise an error
  return false;
}

void TScriptEngine::TransferEnded(bool ok, const std::string& line) {
  if (!Running() || Waiting != TWait::Transferring) return;
  // While it ran, the device's bytes went to the engine, not to the screen:
  // what the screen got before the end (the prompt before the transfer, the
  // receiver's first requests) would answer the next expect too early, so
  // that one sees what came after. A raw send leaves the screen its bytes.
  if (SendProtocol != TTransferProtocol::Raw) {
    Received.clear();
    ScannedSize = SIZE_MAX;
  }
  SendOk = ok;
  SendEndLine = line;
  Waiting = TWait::TransferDone;
  Timer->start(0);  // resumed from the event loop, not inside the transfer's end
}

TScriptEngine::TNext TScriptEngine::DoModemLine(lua_State* T, int& count, const char* name,
                                                int line) {
  luaL_checkany(T, 1);
  const bool on = lua_isnumber(T, 1) ? lua_tonumber(T, 1) != 0 : lua_toboolean(T, 1) != 0;
  if (!Online(name)) return TNext::Raise;
  const unsigned long request = on ? TIOCMBIS : TIOCMBIC;
  const int result = ModemRequest(Port.PortHandle, request, line);
  if (Port.Monitor)
    Port.Monitor->RecordEvent(line == TIOCM_DTR
                                  ? (on ? TTrafficEvent::DtrRaised : TTrafficEvent::DtrDropped)
                                  : (on ? TTrafficEvent::RtsRaised : TTrafficEvent::RtsDropped),
                              result != 0);
  lua_pushboolean(T, result == 0);
  count = 1;
  return TNext::Return;
}

TScriptEngine::TNext TScriptEngine::DoBrk(lua_State* T, int& count) {
  const lua_Integer ms = luaL_optinteger(T, 1, 250);
  if (!FromScript(T, "brk") || !Online("brk")) return TNext::Raise;
  if (ms < 1 || ms > 10000) {
    ErrorText = TText::translate("ScriptEngine", "brk: a break lasts 1 to 10000 ms");
    return TNext::Raise;
  }
  // The line is held in break for ms by the script's timer, never by a
  // waiting call (TCSBRK would hold the window for a quarter second).
  const int result = ModemRequest(Port.PortHandle, TIOCSBRK, 0);
  if (Port.Monitor) Port.Monitor->RecordEvent(TTrafficEvent::Break, result != 0);
  if (result != 0) {
    lua_pushboolean(T, 0);
    count = 1;
    return TNext::Return;
  }
  Waiting = TWait::Break;
  Timer->start(int(ms));
  return TNext::Yield;
}

TScriptEngine::TNext TScriptEngine::DoLog(lua_State* T, int&) {
  std::string& line = LogLine;  // a member: tostring may raise an error
  line.clear();
  const int n = lua_gettop(T);
  for (int i = 1; i <= n; ++i) {
    size_t length = 0;
    const char* s = luaL_tolstring(T, i, &length);
    if (i > 1) line += '\t';
    line.append(s, length);
    lua_pop(T, 1);
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (Host.Log) Host.Log(line);
  // A line costs far more than an instruction: a script that logs many in a
  // row lets the window have its turn every LogsPerTurn of them.
  if (++LogsSinceResume >= LogsPerTurn && T == Script && lua_isyieldable(T)) {
    Waiting = TWait::Timer;
    Timer->start(0);
    return TNext::Yield;
  }
  return TNext::Return;
}

TScriptEngine::TNext TScriptEngine::DoScreenshot(lua_State* T, int& count) {
  const char* path = luaL_checkstring(T, 1);
  std::string& why = ScreenshotWhy;  // a member: the push may raise an error
  why = TText::translate("ScriptEngine", "no window to take it from");
  if (Host.SaveScreenshot && Host.SaveScreenshot(path, why)) {
    lua_pushboolean(T, 1);
    count = 1;
    return TNext::Return;
  }
  lua_pushnil(T);
  lua_pushlstring(T, why.data(), why.size());
  count = 2;
  return TNext::Return;
}

TScriptEngine::TNext TScriptEngine::DoExit(lua_State* T, int&) {
  const lua_Integer code = luaL_optinteger(T, 1, 0);
  if (!FromScript(T, "exit")) return TNext::Raise;
  if (code < 0 || code > 255) {
    ErrorText = TText::translate("ScriptEngine", "exit: a code from 0 to 255");
    return TNext::Raise;
  }
  ExitCode = int(code);
  Waiting = TWait::Exit;
  return TNext::Yield;
}

int TScriptEngine::LuaRefused(lua_State* T) {
  return luaL_error(T, "%s", lua_tostring(T, lua_upvalueindex(1)));
}

// ---- running -------------------------------------------------------------------

void TScriptEngine::OpenLibraries() {
  luaL_openlibs(Main);
  if (luaL_dostring(Main, Prelude) != LUA_OK) lua_pop(Main, 1);
  lua_getglobal(Main, "string");
  lua_getfield(Main, -1, "find");
  FindRef = luaL_ref(Main, LUA_REGISTRYINDEX);
  lua_pop(Main, 1);
  static const luaL_Reg functions[] = {{"send", LuaSend},
                                       {"expect", LuaExpect},
                                       {"wait", LuaWait},
                                       {"screen", LuaScreen},
                                       {"paste", LuaPaste},
                                       {"send_file", LuaSendFile},
                                       {"dtr", LuaDtr},
                                       {"rts", LuaRts},
                                       {"brk", LuaBrk},
                                       {"log", LuaLog},
                                       {"screenshot", LuaScreenshot},
                                       {"exit", LuaExit},
                                       {nullptr, nullptr}};
  lua_pushglobaltable(Main);
  luaL_setfuncs(Main, functions, 0);
  lua_pop(Main, 1);
}

bool TScriptEngine::Start(const std::string& path) {
  if (Running()) return false;
  Main = lua_newstate(&TScriptEngine::Allocate, this);
  if (!Main) {
    const std::string failure =
        Filled(TText::translate("ScriptEngine", "%1: not enough memory for a script"), {path});
    std::fprintf(stderr, "Vantrel64: %s\n", failure.c_str());
    if (Host.Ended) Host.Ended(ScriptFailed, failure);
    return true;
  }
  *static_cast<TScriptEngine**>(lua_getextraspace(Main)) = this;
  ScriptPath = path;
  ScriptName = BaseName(path);
  Instructions = 0;
  StopAsked = false;
  Waiting = TWait::None;
  ExitCode = 0;
  Received.clear();
  Pattern.clear();
  Matched = false;
  WakeQueued = false;
  PendingSend.clear();
  OpenLibraries();
  // arg[0] is the script's path, as the stand-alone interpreter gives it.
  lua_createtable(Main, 0, 1);
  lua_pushlstring(Main, path.data(), path.size());
  lua_rawseti(Main, -2, 0);
  lua_setglobal(Main, "arg");
  Script = lua_newthread(Main);
  luaL_ref(Main, LUA_REGISTRYINDEX);  // kept for the script's life
  lua_sethook(Script, &TScriptEngine::CountHook, LUA_MASKCOUNT, 1000);
  if (luaL_loadfilex(Script, path.c_str(), "t") != LUA_OK) {
    const std::string failure = lua_tostring(Script, -1);
    Finish(ScriptFailed, failure);
    return true;
  }
  ScreenState.TextTap = this;
  if (Host.Changed) Host.Changed();
  Resume(0);
  return true;
}

void TScriptEngine::Stop() {
  if (!Running()) return;
  if (InLua) {
    StopAsked = true;
    return;
  }
  Finish(ScriptStopped, {});
}

void TScriptEngine::Resume(int count) {
  if (!Running() || InLua) return;
  Timer->stop();
  ScanTimer->stop();
  Waiting = TWait::None;
  Instructions = 0;
  LogsSinceResume = 0;
  ResumeCount = count;
  InLua = true;
  int results = 0;
  const int status = lua_resume(Script, Main, count, &results);
  InLua = false;
  if (StopAsked) {
    Finish(ScriptStopped, {});
    return;
  }
  if (status == LUA_YIELD) {
    lua_pop(Script, results);
    if (Waiting == TWait::Exit)
      Finish(ExitCode, {});
    else if (Waiting == TWait::RunAway)
      Finish(ScriptFailed,
             RunAwayWhere + ": " +
                 Filled(TText::translate(
                            "ScriptEngine",
                            "the script ran %1 instructions without waiting and was stopped"),
                        {std::to_string(InstructionLimit)}));
    else if (Waiting == TWait::None)  // coroutine.yield() from the script itself
      QMetaObject::invokeMethod(
          Context.get(), [this] { Resume(0); }, Qt::QueuedConnection);
    return;
  }
  if (status == LUA_OK) {
    Finish(0, {});
    return;
  }
  if (status == LUA_ERRMEM) {  // no position: the script's name instead
    Finish(ScriptFailed, ScriptPath + ": " +
                             Filled(TText::translate("ScriptEngine",
                                                     "not enough memory (a script may hold %1 MB)"),
                                    {std::to_string(MemoryLimit >> 20)}));
    return;
  }
  size_t length = 0;
  const char* message = luaL_tolstring(Script, -1, &length);
  Finish(ScriptFailed, std::string(message, length));
}

void TScriptEngine::ResumeWithError(const std::string& message) {
  ResumeError = message;
  Resume(0);
}

void TScriptEngine::Finish(int status, const std::string& failure) {
  Timer->stop();
  ScanTimer->stop();
  // A script stopped in the middle of a break does not leave the line in it.
  if (Waiting == TWait::Break && PortOnline()) ModemRequest(Port.PortHandle, TIOCCBRK, 0);
  ResumeError.clear();
  if (ScreenState.TextTap == this) ScreenState.TextTap = nullptr;
  if (Main) lua_close(Main);
  Main = Script = nullptr;
  MemoryUsed = 0;
  Waiting = TWait::None;
  Received.clear();
  Received.shrink_to_fit();
  Results.clear();
  PendingSend.clear();
  if (!failure.empty())
    std::fprintf(stderr, "Vantrel64: %s\n",
                 Filled(TText::translate("ScriptEngine", "script %1"), {failure}).c_str());
  if (Host.Changed) Host.Changed();
  if (Host.Ended) Host.Ended(status, failure);
}

// ---- expect ----------------------------------------------------------------------

// string.find(Received, Pattern), protected: a bad pattern or a lack of
// memory is an error of the match, never of the window. A pattern that
// starts with plain text is tried only where that text stands (found by
// memmem), anchored there: the same leftmost match, without the matcher's
// step at every byte of a buffer that a flood keeps full.
int TScriptEngine::FindStep(lua_State* T) {
  TScriptEngine* e = Of(T);
  const std::string& text = e->Received;
  const std::string& pattern = e->Pattern;
  const std::string& needed = e->PatternText;
  if (!needed.empty() && !memmem(text.data(), text.size(), needed.data(), needed.size())) {
    lua_pushnil(T);  // no match can be without it
    return 1;
  }
  size_t prefix = 0;
  while (prefix < pattern.size() && !std::strchr("^$*+?.([%-", pattern[prefix])) ++prefix;
  // A letter a quantifier follows is not sure to be there.
  if (prefix < pattern.size() && std::strchr("*?-+", pattern[prefix])) --prefix;
  lua_rawgeti(T, LUA_REGISTRYINDEX, e->FindRef);
  lua_pushlstring(T, text.data(), text.size());
  if (prefix == 0 || prefix == pattern.size()) {  // none, or all plain: find's own fast path
    lua_pushlstring(T, pattern.data(), pattern.size());
    lua_call(T, 2, LUA_MULTRET);
    return lua_gettop(T);
  }
  lua_pushstring(T, "^");
  lua_pushlstring(T, pattern.data(), pattern.size());
  lua_concat(T, 2);  // find, text, anchored pattern
  for (size_t from = 0; from + prefix <= text.size();) {
    const void* at = memmem(text.data() + from, text.size() - from, pattern.data(), prefix);
    if (!at) break;
    const size_t start = size_t(static_cast<const char*>(at) - text.data());
    const int base = lua_gettop(T);
    lua_pushvalue(T, 1);
    lua_pushvalue(T, 2);
    lua_pushvalue(T, 3);
    lua_pushinteger(T, lua_Integer(start + 1));
    lua_call(T, 3, LUA_MULTRET);
    if (!lua_isnil(T, base + 1)) {
      lua_rotate(T, 1, -3);  // the results first, then drop find, text and pattern
      lua_settop(T, lua_gettop(T) - 3);
      return lua_gettop(T);
    }
    lua_settop(T, base);
    from = start + 1;
  }
  lua_settop(T, 0);
  lua_pushnil(T);
  return 1;
}

TScriptEngine::TMatch TScriptEngine::Match(lua_State* T) {
  if (Received.size() == ScannedSize) return TMatch::None;  // nothing new since
  const int base = lua_gettop(T);
  lua_pushcfunction(T, &TScriptEngine::FindStep);
  if (lua_pcall(T, 0, LUA_MULTRET, 0) != LUA_OK) {
    const char* why = lua_tostring(T, -1);
    ErrorText = std::string("expect: ") +
                (why ? why : TText::translate("ScriptEngine", "error in the pattern"));
    lua_settop(T, base);
    return TMatch::Failed;
  }
  const int n = lua_gettop(T) - base;
  if (n < 2 || lua_isnil(T, base + 1)) {
    lua_settop(T, base);
    ScannedSize = Received.size();
    return TMatch::None;
  }
  const size_t first = size_t(lua_tointeger(T, base + 1));
  const size_t last = size_t(lua_tointeger(T, base + 2));
  Results.clear();
  Results.emplace_back();
  Results.back().Text = Received.substr(first - 1, last + 1 - first);
  for (int i = base + 3; i <= base + n; ++i) {
    Results.emplace_back();
    TValue& v = Results.back();
    if (lua_type(T, i) == LUA_TNUMBER) {
      v.IsNumber = true;
      v.Number = lua_tointeger(T, i);
    } else {
      size_t length = 0;
      const char* text = lua_tolstring(T, i, &length);
      v.Text.assign(text, length);
    }
  }
  lua_settop(T, base);
  Received.erase(0, last);
  ScannedSize = SIZE_MAX;
  return TMatch::Found;
}

int TScriptEngine::PushValues(lua_State* T) {
  for (const TValue& v : Results)
    if (v.IsNumber)
      lua_pushinteger(T, lua_Integer(v.Number));
    else
      lua_pushlstring(T, v.Text.data(), v.Text.size());
  const int n = int(Results.size());
  Results.clear();
  return n;
}

void TScriptEngine::TakeScreenText(const uint8_t* bytes, int32_t count) {
  Received.append(reinterpret_cast<const char*>(bytes), size_t(count));
  const bool waiting = Waiting == TWait::Expect && !Matched;
  if (waiting && !WakeQueued) {
    WakeQueued = true;
    QMetaObject::invokeMethod(
        Context.get(), [this] { Wake(); }, Qt::QueuedConnection);
  }
  if (Received.size() < 2 * KeptBytes) return;
  // Full: a waiting expect looks at all of it before the oldest goes.
  if (waiting && !InLua) MatchNow();
  if (Received.size() > KeptBytes) {
    Received.erase(0, Received.size() - KeptBytes);
    ScannedSize = SIZE_MAX;
  }
}

void TScriptEngine::MatchNow() {
  if (Matched) return;
  switch (Match(Main)) {
    case TMatch::Found: Matched = true; break;
    case TMatch::Failed:
      Matched = true;
      Results.clear();
      ResumeError = ErrorText;
      break;
    case TMatch::None: break;
  }
}

void TScriptEngine::Wake() {
  WakeQueued = false;
  if (!Running() || InLua || Waiting != TWait::Expect) return;
  // Each look goes over all that is kept: a large buffer is looked at again
  // once what came since is a third of it, or LazyScanMs after the first
  // text it did not look at, so a flood costs a few looks per byte at most
  // while the usual short answer is matched at once.
  const size_t fresh = ScannedSize == SIZE_MAX ? Received.size() : Received.size() - ScannedSize;
  if (!Matched && Received.size() > EagerScanBytes && fresh * 3 < Received.size()) {
    if (!ScanTimer->isActive()) ScanTimer->start(LazyScanMs);
    return;
  }
  ScanTimer->stop();
  MatchNow();
  if (!Matched) return;
  Matched = false;
  // A failed match leaves ResumeError for Continue to raise.
  Resume(ResumeError.empty() ? PushValues(Script) : 0);
}

// ---- the timer ---------------------------------------------------------------------

void TScriptEngine::TimerFired() {
  if (!Running() || InLua) return;
  switch (Waiting) {
    case TWait::Expect:
      // Text that came just now counts before the time limit does.
      MatchNow();
      if (Matched) {
        Wake();
        return;
      }
      lua_pushnil(Script);
      Resume(1);
      return;
    case TWait::Timer: Resume(0); return;
    case TWait::Send:
      switch (SendPending()) {
        case TNext::Return: Resume(0); return;
        case TNext::Raise: ResumeWithError(ErrorText); return;
        case TNext::Yield: Timer->start(PollMs); return;
      }
      return;
    case TWait::PasteQueued:
      if (!PortOnline()) {
        ResumeWithError(
            Filled(TText::translate("ScriptEngine", "%1: the port is offline"), {"paste"}));
        return;
      }
      if (!DeviceBusy()) {
        PreparePasteFromFile(PastePath);
        Waiting = TWait::Pasting;
      }
      Timer->start(PollMs);
      return;
    case TWait::Pasting:
      if (PasteInProgress() || PastePreparing()) {
        Timer->start(PollMs);
        return;
      }
      lua_pushboolean(Script, PortOnline());
      Resume(1);
      return;
    case TWait::TransferQueued:
      if (!PortOnline()) {
        ResumeWithError(
            Filled(TText::translate("ScriptEngine", "%1: the port is offline"), {"send_file"}));
        return;
      }
      if (DeviceBusy()) {
        Timer->start(PollMs);
        return;
      }
      if (!StartTransfer(Script)) Resume(2);
      return;
    case TWait::TransferDone:
      if (SendOk) {
        lua_pushboolean(Script, 1);
        Resume(1);
        return;
      }
      lua_pushnil(Script);
      lua_pushlstring(Script, SendEndLine.data(), SendEndLine.size());
      Resume(2);
      return;
    case TWait::Break: {
      if (PortOnline()) ModemRequest(Port.PortHandle, TIOCCBRK, 0);
      lua_pushboolean(Script, 1);
      Resume(1);
      return;
    }
    case TWait::None:
    case TWait::Transferring:
    case TWait::Exit:
    case TWait::RunAway: return;
  }
}
