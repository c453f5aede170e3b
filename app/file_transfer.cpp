/*
 * Runs one file transfer at a time over the connected port. The protocols are spoken by outside
 * programs that are started with three pipes: received bytes go through Take and ToEngineQueue to
 * the engine's input, its output goes through PumpToPort to the port, and its error output is read
 * for progress and messages. A raw send has no engine; RawStep reads the file and paces it. Begin
 * checks and starts, a timer's Tick watches the port, the engine and the cancel, and Finish ends
 * the transfer and reports it.
 */
#include "app/file_transfer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/byte_string.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/translation.h"
#include "link/serial_port.h"

// Handed to posix_spawn, so that the engine gets the program's own environment.
extern char** environ;

namespace {

constexpr int TickMs = 10;             // pacing, reaping and the port's state
constexpr int64_t ChangeMs = 100;      // OnChange at most this often
constexpr int64_t KillAfterMs = 2000;  // an engine that ignores SIGTERM this long gets SIGKILL
constexpr size_t MaxMessages = 200;
constexpr size_t MaxLine = 512;
// Also the mark for a short read in PumpToPort: fewer bytes than this mean the pipe was emptied.
constexpr size_t EngineRead = 16384;

// Caption is for messages. Name is what ParseProtocol compares with, after lowering the case of
// its input, so it must be written in lower case.
struct TProtocolRow {
  TTransferProtocol Protocol;
  const char* Caption;
  const char* Name;
};

constexpr TProtocolRow Protocols[TransferProtocolCount] = {
    {TTransferProtocol::Xmodem, "XMODEM", "xmodem"},
    {TTransferProtocol::Xmodem1K, "XMODEM-1K", "xmodem-1k"},
    {TTransferProtocol::Ymodem, "YMODEM", "ymodem"},
    {TTransferProtocol::Zmodem, "ZMODEM", "zmodem"},
    {TTransferProtocol::Kermit, "Kermit", "kermit"},
    {TTransferProtocol::Raw, "raw", "raw"},
};

std::string Lower(std::string s) {
  // Through unsigned char, because tolower is undefined for negative values, which a plain char
  // can hold for bytes above 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Seconds(int64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", double(ms) / 1000.0);
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a.bin" gives ".", "/a.bin" gives "/" and "/tmp/a.bin" gives "/tmp". The root needs its own
// case, as the part before its slash is empty.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name an engine cannot take for an option.
std::string AsArgument(const std::string& name) {
  // "-k.bin" becomes "./-k.bin", which is the same file because the engine is started in the
  // file's folder.
  return !name.empty() && name[0] == '-' ? "./" + name : name;
}

// The number after `label` in line, or -1.
int64_t NumberAfter(const std::string& line, const char* label) {
  // For "Bytes Sent:   1280/4096" with the label "Bytes Sent:" the spaces are skipped and 1280 is
  // returned; the slash ends the number.
  const size_t at = line.find(label);
  if (at == std::string::npos) return -1;
  size_t i = at + std::strlen(label);
  while (i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return -1;
  int64_t n = 0;
  // The limit is tested before the next digit is added, so n stays far below the end of int64_t
  // however many digits the line has.
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])) &&
         n < (int64_t(1) << 50))
    n = n * 10 + (line[i++] - '0');
  return n;
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// The files of a folder with their sizes and change times, to tell what a
// receive wrote.
std::vector<std::pair<std::string, int64_t>> FolderFiles(const std::string& folder) {
  // Returns pairs of name and one number mixed from change time and size. A folder that cannot be
  // opened gives an empty list, and anything that is not a regular file is left out.
  std::vector<std::pair<std::string, int64_t>> files;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return files;
  while (dirent* e = readdir(dir)) {
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    // Time in nanoseconds plus seven times the size: a file that grows by one byte within the same
    // time stamp still changes the number by 7.
    files.emplace_back(e->d_name, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec +
                                      int64_t(st.st_size) * 7);
  }
  closedir(dir);
  // Finish looks pairs up with binary_search, which needs this order.
  std::sort(files.begin(), files.end());
  return files;
}

// Returns -1 when the file cannot be looked up, which keeps it apart from an empty file.
int64_t FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? int64_t(st.st_size) : -1;
}

// How far the engine has read the file it sends (its descriptor's position).
int64_t ReadPosition(pid_t pid, const std::string& file) {
  // Walks the engine's open descriptors under /proc, finds the one whose link is the file, and
  // reads "pos:" from its fdinfo entry. The file must be given as a resolved absolute path, since
  // that is what the links hold. Returns -1 when the engine does not have the file open or its
  // entries cannot be read.
  char dirName[64];
  std::snprintf(dirName, sizeof dirName, "/proc/%d/fd", int(pid));
  DIR* dir = opendir(dirName);
  if (!dir) return -1;
  int64_t pos = -1;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    char link[4096];
    const std::string entry = std::string(dirName) + "/" + e->d_name;
    const ssize_t n = readlink(entry.c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    // readlink writes no ending zero, which is why one byte of the buffer was held back.
    link[n] = 0;
    if (file != link) continue;
    const std::string info =
        "/proc/" + std::to_string(int(pid)) + "/fdinfo/" + std::string(e->d_name);
    if (FILE* f = std::fopen(info.c_str(), "r")) {
      long long p = 0;
      if (std::fscanf(f, "pos: %lld", &p) == 1) pos = p;
      std::fclose(f);
    }
    break;
  }
  closedir(dir);
  return pos;
}

}  // namespace

const char* ProtocolCaption(TTransferProtocol protocol) {
  for (const TProtocolRow& row : Protocols)
    if (row.Protocol == protocol) return row.Caption;
  return "";
}

// protocol is written only when a name matches; on false the caller's variable is as it was.
bool ParseProtocol(const std::string& text, TTransferProtocol& protocol) {
  const std::string name = Lower(text);
  for (const TProtocolRow& row : Protocols)
    if (name == row.Name) {
      protocol = row.Protocol;
      return true;
    }
  return false;
}

// Gives the program, its arguments and the package to name when it is missing. file is a bare name
// without a folder, because Spawn starts the engine in the right folder. An empty Program stands
// for a raw send, and Begin then looks for no program and starts none.
TEngineCommand EngineCommand(TTransferProtocol protocol, bool sending, const std::string& file) {
  const std::string name = AsArgument(file);
  TEngineCommand c;
  c.Package = protocol == TTransferProtocol::Kermit ? "gkermit" : "lrzsz";
  switch (protocol) {
    case TTransferProtocol::Xmodem:
    case TTransferProtocol::Xmodem1K:
      if (sending) {
        c.Program = "sx";
        c.Args = {"-v"};
        // The only difference between the two when sending; both use the same receiving command.
        if (protocol == TTransferProtocol::Xmodem1K) c.Args.push_back("-k");
      } else {
        // The CRC form: a sender of either block size answers it.
        c.Program = "rx";
        c.Args = {"-vv", "-c"};
      }
      c.Args.push_back(name);
      break;
    case TTransferProtocol::Ymodem:
    case TTransferProtocol::Zmodem: {
      const bool y = protocol == TTransferProtocol::Ymodem;
      c.Program = sending ? (y ? "sb" : "sz") : (y ? "rb" : "rz");
      c.Args = {sending ? "-v" : "-vv"};
      // A file of the same name is kept: the new one gets a name of its own.
      if (sending)
        c.Args.push_back(name);
      else
        c.Args.push_back("-E");
      break;
    }
    case TTransferProtocol::Kermit:
      // -X: the packets on standard input and output; -i: the bytes as they are.
      c.Program = "gkermit";
      c.Args = {"-X", "-i"};
      if (sending) {
        c.Args.push_back("-s");
        c.Args.push_back(name);
      } else {
        c.Args.push_back("-r");
      }
      break;
    case TTransferProtocol::Raw: c.Package = ""; break;
  }
  return c;
}

// Searches as a shell does and returns the full path, or an empty string when nothing fits. A name
// with a slash is not searched for but tested as it stands.
std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos)
    return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty entry in PATH means the current folder: in ":/bin" the first entry has start 0 and
    // end 0 and becomes ".".
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    const std::string candidate = dir + "/" + program;
    struct stat st;
    // A folder can have the execute bit as well, so the candidate must also be a regular file.
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

// Finds the six header bytes in a stream. Matched keeps the place between calls, so a header split
// over two reads is still seen. One call may go past several headers and still returns a single
// true.
bool TZmodemStartWatch::Feed(const uint8_t* bytes, int32_t count) {
  static constexpr uint8_t Header[6] = {'*', '*', 0x18, 'B', '0', '0'};
  bool seen = false;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    if (b == Header[Matched]) {
      if (++Matched == 6) {
        Matched = 0;
        seen = true;
      }
    } else {
      // On a mismatch the byte may itself begin a header. After "**" a third star keeps Matched at
      // 2, because the last two stars still fit; after a longer match a star counts as the first
      // one, and any other byte starts over.
      Matched = b == '*' ? (Matched == 2 ? 2 : 1) : 0;
    }
  }
  return seen;
}

TFileTransfer::TFileTransfer() {
  // A write to the pipe of an engine that has ended must fail, not end the program.
  ::signal(SIGPIPE, SIG_IGN);
  Timer = new QTimer(this);
  Timer->setTimerType(Qt::PreciseTimer);
  Timer->setInterval(TickMs);
  connect(Timer, &QTimer::timeout, this, &TFileTransfer::Tick);
}

TFileTransfer::~TFileTransfer() {
  // The wait cannot hang on an engine that ignores signals, since SIGKILL cannot be ignored. It
  // also collects the child, so no zombie is left while the program runs on.
  if (Engine > 0 && !EngineDone) {
    kill(Engine, SIGKILL);
    waitpid(Engine, nullptr, 0);
  }
  DropNotifiers();
  CloseFd(ToEngine);
  CloseFd(FromEngine);
  CloseFd(EngineErrors);
  CloseFd(RawFile);
}

std::string TFileTransfer::StartSend(TTransferProtocol protocol, const std::string& file) {
  // The engine will run in the file's own folder, which is what lets Begin pass it the bare name.
  return Begin(protocol, true, file, FolderOf(file), {});
}

std::string TFileTransfer::StartReceive(TTransferProtocol protocol, const std::string& folder,
                                        const std::string& xmodemName) {
  if (protocol == TTransferProtocol::Raw)
    return FramedMessage({TText::translate("FileTransfer", "A raw transfer can only send")});
  return Begin(protocol, false, {}, folder, xmodemName);
}

// Returns an empty string when the transfer runs, else the framed text to show. The checks come
// first, so a refused start leaves the results of the last transfer in place; from the assignment
// of Protocol on they are overwritten.
std::string TFileTransfer::Begin(TTransferProtocol protocol, bool sending, const std::string& path,
                                 const std::string& folder, const std::string& xmodemName) {
  // Active alone is not enough: after a closed port the transfer is over while its engine may
  // still be ending, and a new one would take over its process number and pipes.
  if (Active || (Engine > 0 && !EngineDone))
    return FramedMessage({TText::translate("FileTransfer", "A file transfer is running")});
  if (!PortOnline())
    return FramedMessage(
        {TText::translate("FileTransfer", "Not connected: connect to the device first")});
  // XMODEM carries no file name, so the receiver has to be told one. For YMODEM, ZMODEM and Kermit
  // the sender supplies the name, and none is passed.
  const TEngineCommand command = EngineCommand(
      protocol, sending,
      sending ? BaseName(path)
              : (protocol == TTransferProtocol::Xmodem || protocol == TTransferProtocol::Xmodem1K
                     ? (xmodemName.empty() ? std::string("xmodem.bin") : xmodemName)
                     : std::string()));
  std::string program;
  if (!command.Program.empty()) {
    program = FindProgram(command.Program);
    if (program.empty())
      return FramedMessage(
          {Filled(TText::translate("FileTransfer", "%1 needs %2, which is not installed"),
                  {ProtocolCaption(protocol), command.Program}),
           Filled(TText::translate("FileTransfer",
                                   "install the Debian package %1: sudo apt install %1"),
                  {command.Package})});
  }
  int64_t total = -1;
  if (sending) {
    // O_NONBLOCK matters for a named pipe: without it open would wait for a writer. The test for a
    // regular file then refuses it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      const int error = fd < 0 ? errno : EINVAL;
      if (fd >= 0) close(fd);
      return FramedMessage({Filled(TText::translate("FileTransfer", "Cannot send %1"), {path}),
                            "- " + (error == EINVAL ? TText::translate("FileTransfer", "not a file")
                                                    : std::string(std::strerror(error)))});
    }
    total = st.st_size;
    // A raw send reads from this descriptor until Finish closes it. An engine opens the file
    // itself, so here it was opened only for the check and the size.
    if (protocol == TTransferProtocol::Raw)
      RawFile = fd;
    else
      close(fd);
  } else {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
      return FramedMessage(
          {Filled(TText::translate("FileTransfer", "Cannot receive into %1"), {folder}),
           TText::translate("FileTransfer", "- not a folder")});
    if (access(folder.c_str(), W_OK | X_OK) != 0)
      return FramedMessage(
          {Filled(TText::translate("FileTransfer", "Cannot receive into %1"), {folder}),
           std::string("- ") + std::strerror(errno)});
  }

  Protocol = protocol;
  Sending = sending;
  SendPath = path;
  Folder = folder;
  FileName = sending ? BaseName(path) : xmodemName;
  EngineName = command.Program;
  Done = 0;
  Total = total;
  Messages.clear();
  MessageCount = 0;
  CurrentLine.clear();
  ErrorText.clear();
  EndLine.clear();
  Succeeded = false;
  WireIn = WireOut = RawSent = 0;
  ToEngineQueue.clear();
  ToPort.clear();
  ToPortPos = 0;
  Cancelling = false;
  EngineDone = false;
  EngineStatus = 0;
  KillAt = 0;
  // Kept to notice a reconnect: if the port comes back with another handle, this transfer does not
  // go on with it.
  PortHandle = Port.PortHandle;
  // Gives each transfer its number, by which the delayed cancels of an older one know that they
  // are out of date.
  ++Serial;
  // Taken before the engine starts, as Finish tells the received files by comparing with this
  // list.
  if (!sending) FolderBefore = FolderFiles(folder);

  if (!command.Program.empty()) {
    const std::string failure = Spawn(command, program, folder);
    // Active is still false here, so a failed start needs no Finish.
    if (!failure.empty()) return failure;
  }
  StartTime = LastChange = NowMs();
  EndTime = 0;
  Active = true;
  // Makes the first Tick that is due report progress even if no byte has moved yet.
  Stale = true;
  Timer->start();
  return {};
}

// Starts the engine with its standard input, output and error on three pipes, in the given folder,
// and sets up the notifiers for our ends. On failure the descriptors opened so far are closed and
// the text to show is returned; Engine and the pipe members are set only after success.
std::string TFileTransfer::Spawn(const TEngineCommand& command, const std::string& path,
                                 const std::string& folder) {
  int in[2], out[2], err[2];
  // Close-on-exec covers the pipe's own descriptors; the copies that dup2 puts on 0, 1 and 2 in
  // the engine do not inherit the flag and stay open.
  if (pipe2(in, O_CLOEXEC) != 0)
    return FramedMessage(
        {Filled(TText::translate("FileTransfer", "Cannot start %1"), {command.Program})});
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]);
    return FramedMessage(
        {Filled(TText::translate("FileTransfer", "Cannot start %1"), {command.Program})});
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    return FramedMessage(
        {Filled(TText::translate("FileTransfer", "Cannot start %1"), {command.Program})});
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  // The engine holds nothing of ours beyond its three pipes: it talks to the
  // port through us only, and keeps no other descriptor (a device's) open.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, and this program ignores SIGPIPE, so the engine
  // gets the default actions back.
  for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGALRM})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A group of its own: Ctrl+C in the shell that started the terminal is ours to handle.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  std::vector<std::string> argv{command.Program};
  argv.insert(argv.end(), command.Args.begin(), command.Args.end());
  // Points into the strings of argv, which must not be changed or go away before posix_spawn has
  // returned.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The engine's ends must be closed on our side. If out[1] stayed open here, reading FromEngine
  // would never report its end, and Tick waits for that before it finishes.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  if (error != 0) {
    close(in[1]), close(out[0]), close(err[0]);
    return FramedMessage({Filled(TText::translate("FileTransfer", "Cannot start %1"), {path}),
                          std::string("- ") + std::strerror(error)});
  }
  Engine = pid;
  ToEngine = in[1];
  FromEngine = out[0];
  EngineErrors = err[0];
  // Our ends only: all three are served from the event loop, which a blocking read or write would
  // stop.
  SetNonBlocking(ToEngine);
  SetNonBlocking(FromEngine);
  SetNonBlocking(EngineErrors);
  OutputWatch = new QSocketNotifier(FromEngine, QSocketNotifier::Read, this);
  connect(OutputWatch, &QSocketNotifier::activated, this, &TFileTransfer::EngineOutput);
  ErrorWatch = new QSocketNotifier(EngineErrors, QSocketNotifier::Read, this);
  connect(ErrorWatch, &QSocketNotifier::activated, this, &TFileTransfer::EngineMessages);
  InputWatch = new QSocketNotifier(ToEngine, QSocketNotifier::Write, this);
  // A pipe with room is writable all the time, so this watch would fire without pause.
  // FlushToEngine turns it on only when the pipe is full.
  InputWatch->setEnabled(false);
  connect(InputWatch, &QSocketNotifier::activated, this, &TFileTransfer::WriteToEngine);
  return {};
}

int32_t TFileTransfer::Room() const {
  // Once the engine's input is closed, full room is reported so that the port goes on being read;
  // Take then counts the bytes and drops them.
  if (!Active || ToEngine < 0) return Active ? ToEngineLimit : 0;  // an engine gone: discard
  return ToEngineLimit - int32_t(ToEngineQueue.size());
}

// Entry point for bytes received from the port. During a transfer they go to the engine; otherwise
// they are only watched for a ZMODEM start, if that is switched on.
void TFileTransfer::Take(const uint8_t* bytes, int32_t count) {
  if (!Diverting()) {
    // The call is queued, so that the transfer is not started in the middle of handling these
    // bytes. Both conditions are tested again on arrival, as either may have changed by then.
    if (ZmodemAutoStart && ZmodemWatch.Feed(bytes, count) && OnZmodemStart)
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (OnZmodemStart && !Active) OnZmodemStart();
          },
          Qt::QueuedConnection);
    return;
  }
  // Counted before the test below, so WireIn includes bytes that are dropped.
  WireIn += count;
  Stale = true;
  if (ToEngine < 0 || Cancelling) return;  // nobody reads them any more
  ToEngineQueue.insert(ToEngineQueue.end(), bytes, bytes + count);
  FlushToEngine();
}

void TFileTransfer::FlushToEngine() {
  // Written now when the pipe has room; the rest when it has.
  uint8_t block[16384];
  while (!ToEngineQueue.empty()) {
    const size_t n = std::min(ToEngineQueue.size(), sizeof block);
    std::copy_n(ToEngineQueue.begin(), n, block);
    const ssize_t w = write(ToEngine, block, n);
    if (w > 0) {
      // The pipe may take less than was offered; just the part it took leaves the queue, and the
      // loop tries the rest.
      ToEngineQueue.erase(ToEngineQueue.begin(), ToEngineQueue.begin() + w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (InputWatch) InputWatch->setEnabled(true);
    } else {
      // The engine closed its input: what it did not take is discarded.
      ToEngineQueue.clear();
      if (InputWatch) InputWatch->setEnabled(false);
      CloseFd(ToEngine);
    }
    break;
  }
}

// Runs when the engine's pipe can take more. If the engine has closed its input, the flush closes
// ToEngine and Room becomes the full limit, so OnRoom is called in that case too and the port does
// not stay paused.
void TFileTransfer::WriteToEngine() {
  const bool wasFull = Room() <= 0;
  FlushToEngine();
  if (ToEngineQueue.empty() && InputWatch) InputWatch->setEnabled(false);
  // The port's readable watch paused while the engine had no room.
  if (wasFull && Room() > 0 && OnRoom) OnRoom();
}

// Moves engine output to the port until one side has no more to give. True means there is no need
// to wait for the port: the pipe is empty or closed, the transfer is being cancelled, or the port
// is gone. False means the port took nothing, and ToPort from ToPortPos on is kept for the next
// call.
bool TFileTransfer::PumpToPort() {
  if (!PortOnline() || Port.PortHandle != PortHandle) return true;
  // Bytes already waiting in the port's queue go first, so that the order on the line is kept.
  DrainTxQueue();
  bool drained = false;
  for (;;) {
    if (ToPortPos >= ToPort.size()) {
      ToPort.clear();
      ToPortPos = 0;
      // Read again only when the last block is fully written, so at most one block is held here.
      if (FromEngine < 0 || Cancelling || drained) return true;
      ToPort.resize(EngineRead);
      const ssize_t n = read(FromEngine, ToPort.data(), EngineRead);
      if (n > 0) {
        ToPort.resize(size_t(n));
        // A short read emptied the pipe: once it is written, the watch
        // tells of more, with no read that finds nothing on the way.
        drained = size_t(n) < EngineRead;
      } else {
        ToPort.clear();
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
          // The engine closed its output: it has ended or is ending.
          if (OutputWatch) {
            // Removed before the descriptor is closed, since a notifier must not watch a closed
            // one. deleteLater is needed because this can run inside the notifier's own signal.
            OutputWatch->setEnabled(false);
            OutputWatch->deleteLater();
            OutputWatch = nullptr;
          }
          CloseFd(FromEngine);
        }
        return true;
      }
    }
    while (ToPortPos < ToPort.size()) {
      const int32_t taken =
          SendRunToPort(ToPort.data() + ToPortPos, int32_t(ToPort.size() - ToPortPos));
      // Nothing taken while online means full. If the port went offline during the write, there is
      // nothing to wait for.
      if (taken == 0) return !PortOnline();
      ToPortPos += size_t(taken);
      WireOut += taken;
      Stale = true;
    }
  }
}

// When PumpToPort reports a full port, this swaps watches: the engine's output is no longer
// watched and the port's readiness to write is. PortWritable swaps them back once everything has
// gone out.
void TFileTransfer::EngineOutput() {
  if (PumpToPort()) return;
  // The port is full: the engine waits (its pipe fills) until the port has room.
  if (OutputWatch) OutputWatch->setEnabled(false);
  if (!PortWatch && PortOnline() && Port.PortHandle == PortHandle) {
    PortWatch = new QSocketNotifier(PortHandle, QSocketNotifier::Write, this);
    connect(PortWatch, &QSocketNotifier::activated, this, &TFileTransfer::PortWritable);
  }
  if (PortWatch) PortWatch->setEnabled(true);
}

void TFileTransfer::PortWritable() {
  if (!PumpToPort()) return;
  if (TxQueue.Count > 0) return;  // the port's own queue first
  if (PortWatch) PortWatch->setEnabled(false);
  if (OutputWatch) OutputWatch->setEnabled(true);
}

// Removes the watch on the port's descriptor, which has to happen before that is closed. The
// transfer itself is ended by Tick when it sees the port offline.
void TFileTransfer::PortClosing() {
  if (PortWatch) {
    PortWatch->setEnabled(false);
    PortWatch->deleteLater();
    PortWatch = nullptr;
  }
}

// Splits the engine's error output into lines. A carriage return ends a progress line that the
// next one replaces, and a line feed ends a message that is kept. For "10%", CR, "20%", CR, LF the
// line feed finds ErrorText empty and takes CurrentLine, so one message "20%" is stored.
void TFileTransfer::EngineMessages() {
  char buffer[4096];
  // At most 16 KB in one call, so that a talkative engine does not hold up the event loop; the
  // notifier fires again for the rest.
  for (int rounds = 0; rounds < 4; ++rounds) {
    const ssize_t n = read(EngineErrors, buffer, sizeof buffer);
    if (n <= 0) {
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
        if (ErrorWatch) {
          ErrorWatch->setEnabled(false);
          ErrorWatch->deleteLater();
          ErrorWatch = nullptr;
        }
        CloseFd(EngineErrors);
      }
      return;
    }
    for (ssize_t i = 0; i < n; ++i) {
      const char c = buffer[i];
      if (c == '\r' || c == '\n') {
        while (!ErrorText.empty() && ErrorText.back() == ' ') ErrorText.pop_back();
        if (c == '\r') {
          if (!ErrorText.empty()) {
            CurrentLine = ErrorText;
            ParseProgress(ErrorText);
          }
        } else {
          const std::string line = ErrorText.empty() ? CurrentLine : ErrorText;
          if (!line.empty()) {
            ParseProgress(line);
            Messages.push_back(line);
            ++MessageCount;
            // Drops the oldest message and keeps the newest 200. MessageCount goes on counting
            // past that.
            if (Messages.size() > MaxMessages) Messages.erase(Messages.begin());
          }
          CurrentLine.clear();
        }
        ErrorText.clear();
        Stale = true;
      } else if (ErrorText.size() < MaxLine && static_cast<unsigned char>(c) >= 0x20) {
        // Control characters are left out, and what exceeds 512 bytes in one line is dropped until
        // the line ends.
        ErrorText += c;
      }
    }
  }
}

void TFileTransfer::ParseProgress(const std::string& line) {
  int64_t n;
  if (Sending) {
    if ((n = NumberAfter(line, "Bytes Sent:")) >= 0)
      Done = n;
    else if ((n = NumberAfter(line, "sectors/kbytes sent:")) >= 0)
      Done = n * 128;
  } else {
    const size_t at = line.find("Receiving: ");
    // 11 is the length of "Receiving: ". The engine's name for the file replaces the present one,
    // and NoteProgress then looks for the file under it.
    if (at != std::string::npos && line.size() > at + 11) FileName = BaseName(line.substr(at + 11));
    if ((n = NumberAfter(line, "Bytes received:")) >= 0) Done = std::max(Done, n);
  }
  // Padding of the last block can push the count past the file's size.
  if (Total >= 0 && Done > Total) Done = Total;
}

// Brings Done up to date from outside the engine's messages: bytes handed over for a raw send, the
// engine's position in the file for another send, and the size of the growing file for a receive.
// Where an engine is involved, Done only rises here.
void TFileTransfer::NoteProgress() {
  if (Sending) {
    if (Raw()) {
      Done = RawSent;
    } else if (Engine > 0 && !EngineDone) {
      char real[4096];
      // Resolved first, because ReadPosition compares with links under /proc, which hold no
      // symbolic links or relative parts.
      if (realpath(SendPath.c_str(), real)) {
        const int64_t pos = ReadPosition(Engine, real);
        if (pos > Done) Done = pos;
      }
    }
  } else {
    int64_t size = -1;
    if (!FileName.empty()) size = FileSize(Folder + "/" + FileName);
    // While no file can be found under that name, the bytes received stand in for its size. They
    // include the protocol's own bytes.
    Done = std::max(Done, size >= 0 ? size : WireIn);
  }
  if (Total >= 0 && Done > Total) Done = Total;
}

// Sends as much of the file as the line could have carried since the start, less what has gone
// already. Falling behind is made up on later ticks, because the sum starts from StartTime and not
// from the last step.
void TFileTransfer::RawStep() {
  if (!PortOnline() || Cancelling) return;
  DrainTxQueue();
  if (TxQueue.Count > 0) return;  // the port has not taken the last piece yet
  const TLineSetting& line = Port.PortLine;
  // Bits per byte on the line: a start bit, the data bits, perhaps parity, and the stop bits. 8N1
  // gives 1 + 8 + 0 + 1 = 10, so 9600 baud is 960 bytes a second, and after 500 ms 480 bytes are
  // due.
  const int bits = 1 + line.DataBits + (line.Parity != 0 ? 1 : 0) + (line.StopBits == 2 ? 2 : 1);
  const int64_t rate = std::max<int64_t>(1, Port.PortBaud / bits);
  // One block more than the time allows, so that the very first step already has something to
  // send.
  const int64_t due = (NowMs() - StartTime) * rate / 1000 + ByteString::Capacity;
  // Limits one step to 64 KB after a long pause, so that the event loop gets its turn.
  int64_t allowance = std::min<int64_t>(due - RawSent, 65536);
  while (allowance > 0) {
    ByteString s;
    // Reads at RawSent rather than at the descriptor's own position: bytes the port did not take
    // are simply read again next time.
    const ssize_t n =
        pread(RawFile, s.Data, size_t(std::min<int64_t>(allowance, ByteString::Capacity)), RawSent);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Finish(false, Filled(TText::translate("FileTransfer", "cannot read %1: %2"),
                           {SendPath, std::strerror(errno)}));
      return;
    }
    if (n == 0) {
      Finish(true, {});
      return;
    }
    s.Len = int32_t(n);
    const int32_t taken = SendToPortCount(s);
    RawSent += taken;
    WireOut += taken;
    allowance -= taken;
    Stale = true;
    // The port is full; the next tick goes on from RawSent.
    if (taken < n) break;
  }
}

// Runs every 10 ms while a transfer or its engine exists. The engine's end is collected first, so
// the tests below see it in the same tick. A lost port, the end of a raw file and the end of the
// engine each lead to Finish, and the function returns right after it.
void TFileTransfer::Tick() {
  if (Engine > 0 && !EngineDone) Reap();
  if (!Active) {
    // After Finish the timer goes on as long as the engine has not been collected; Reap needs
    // these ticks.
    if (Engine <= 0 || EngineDone) Timer->stop();
    return;
  }
  if (!PortOnline() || Port.PortHandle != PortHandle) {
    Signal(SIGTERM);
    Finish(false, Sending
                      ? Filled(TText::translate("FileTransfer",
                                                "the port closed: %1 not sent (%2 bytes done)"),
                               {FileName, std::to_string(Done)})
                      : Filled(TText::translate("FileTransfer",
                                                "the port closed: %1 not received (%2 bytes done)"),
                               {FileName, std::to_string(Done)}));
    return;
  }
  if (Raw()) {
    RawStep();
    if (!Active) return;
  }
  if (KillAt != 0 && NowMs() >= KillAt) {
    Signal(SIGKILL);
    KillAt = 0;
  }
  // The engine has ended and everything it wrote is on its way to the port.
  if (!Raw() && EngineDone && FromEngine < 0 && ToPortPos >= ToPort.size()) {
    while (EngineErrors >= 0) EngineMessages();
    // Text the engine wrote last without a line end would otherwise be missing from the messages.
    if (!ErrorText.empty()) {
      Messages.push_back(ErrorText);
      ++MessageCount;
    }
    if (Cancelling) {
      Finish(false, {});
    } else if (WIFEXITED(EngineStatus) && WEXITSTATUS(EngineStatus) == 0) {
      Finish(true, {});
    } else {
      // Searches from the newest message back for one that is no progress count, since that most
      // likely says why the engine gave up. Its exit status or signal is added in brackets.
      std::string reason;
      for (auto it = Messages.rbegin(); it != Messages.rend() && reason.empty(); ++it)
        if (it->find("Bytes Sent:") == std::string::npos &&
            it->find("Bytes received:") == std::string::npos)
          reason = *it;
      const std::string how =
          WIFSIGNALED(EngineStatus)
              ? Filled(TText::translate("FileTransfer", "%1 was ended by signal %2"),
                       {EngineName, std::to_string(WTERMSIG(EngineStatus))})
              : Filled(TText::translate("FileTransfer", "%1 ended with status %2"),
                       {EngineName, std::to_string(WEXITSTATUS(EngineStatus))});
      Finish(false, reason.empty() ? how : reason + " (" + how + ")");
    }
    return;
  }
  // A late read of what the engine wrote last, when the port has room now.
  if (ToPortPos < ToPort.size() && !PortWatch) EngineOutput();
  const int64_t now = NowMs();
  // Stale and the time limit together mean that OnChange is called only when something has moved,
  // and not for each block.
  if (Stale && now - LastChange >= ChangeMs) {
    NoteProgress();
    Stale = false;
    LastChange = now;
    if (OnChange) OnChange();
  }
}

// Looks without waiting whether the engine has ended. EngineDone marks the process number as used
// up: from then on no signal is sent to it, and Begin may start a new engine.
void TFileTransfer::Reap() {
  int status = 0;
  const pid_t r = waitpid(Engine, &status, WNOHANG);
  if (r == Engine || (r < 0 && errno == ECHILD)) {
    EngineDone = true;
    EngineStatus = r == Engine ? status : 0;
    KillAt = 0;
    // What it wrote before it ended still goes to the port.
    if (Active && !Cancelling && FromEngine >= 0) EngineOutput();
    // Output of a cancelled or finished transfer is not wanted. For a cancel, closing FromEngine
    // is also what lets Tick see the end and call Finish.
    if (!Active || Cancelling) CloseFd(FromEngine);
    if (!Active) CloseFd(EngineErrors);
  }
}

void TFileTransfer::Signal(int signal) {
  if (Engine > 0 && !EngineDone) {
    kill(Engine, signal);
    // Only the first mild signal sets the time limit, so later ones do not put it off.
    if (signal != SIGKILL && KillAt == 0) KillAt = NowMs() + KillAfterMs;
  }
}

// Drops what is queued both ways, asks the engine to end and sends the cancel bytes to the device.
// A raw send has no protocol on the other side to cancel, so it is finished at once. With an
// engine, Finish comes from Tick after the engine has ended.
void TFileTransfer::Cancel() {
  if (!Active || Cancelling) return;
  Cancelling = true;
  ToPort.clear();
  ToPortPos = 0;
  ToEngineQueue.clear();
  if (OutputWatch) OutputWatch->setEnabled(false);
  if (Raw()) {
    Finish(false, {});
    return;
  }
  Signal(SIGTERM);
  // The protocols' cancel: eight CANs, then backspaces to wipe them from a
  // device that shows them. A receiver sees them only where a block would
  // start, and the first may land inside one (the port still carries what
  // the engine wrote last), and a receiver that found a bad block may
  // discard what comes until the line has been quiet a while: they go
  // again, with pauses between, over the next four seconds.
  SendCancel();
  const int64_t serial = Serial;
  for (int ms : {300, 1000, 2500, 4000})
    QTimer::singleShot(ms, this, [this, serial] {
      // Finish does not change Serial, so the repeats still go out after the engine has ended.
      // Once a new transfer has begun, the numbers differ and an old cancel cannot break into it.
      if (Serial == serial) SendCancel();
    });
  Stale = true;
}

void TFileTransfer::SendCancel() {
  ByteString cancel;
  for (int i = 0; i < 8; ++i) cancel.Data[i] = 0x18;
  for (int i = 8; i < 18; ++i) cancel.Data[i] = 0x08;
  cancel.Len = 18;
  // Behind what the engine wrote last, which may fill the port's queue to
  // its limit: the cancel may use the room kept for replies.
  if (PortOnline() && Port.PortHandle == PortHandle) SendReplyToPort(cancel);
}

// Uses EndTime, so it is valid only after Finish has set it.
std::string TFileTransfer::SummaryLine() const {
  const int64_t ms = EndTime - StartTime;
  if (Sending)
    return Filled(TText::translate("FileTransfer", "sent %1, %2 bytes in %3"),
                  {FileName, std::to_string(Done), Seconds(ms)});
  return Filled(TText::translate("FileTransfer", "received %1, %2 bytes in %3"),
                {FileName.empty() ? TText::translate("FileTransfer", "nothing") : FileName,
                 std::to_string(Done), Seconds(ms)});
}

// Ends the transfer once; further calls return at the top. ok says whether it succeeded, and line
// is the reason when it did not, which a cancel replaces with its own text.
void TFileTransfer::Finish(bool ok, const std::string& line) {
  if (!Active) return;
  EndTime = NowMs();
  Active = false;
  Succeeded = ok;
  if (!Sending) {
    // What the engine wrote into the folder.
    const auto after = FolderFiles(Folder);
    // Files that are new or changed since Begin count as received. There may be several, as a
    // YMODEM or ZMODEM sender can send a batch; their names are joined with commas and their sizes
    // added.
    std::vector<std::string> names;
    int64_t bytes = 0;
    for (const auto& file : after)
      if (!std::binary_search(FolderBefore.begin(), FolderBefore.end(), file)) {
        names.push_back(file.first);
        bytes += std::max<int64_t>(0, FileSize(Folder + "/" + file.first));
      }
    if (!names.empty()) {
      FileName.clear();
      for (const std::string& n : names) FileName += (FileName.empty() ? "" : ", ") + n;
      Done = bytes;
    } else if (ok) {
      // The engine ended well but no file changed, so the count from the line must not be reported
      // as received data.
      Done = 0;
    }
  } else if (ok) {
    // The engine's last progress line may stop short of the end, but success means the whole file
    // went.
    Done = Total;
  } else {
    NoteProgress();
  }
  if (ok)
    EndLine = SummaryLine();
  else if (Cancelling)
    EndLine = Filled(TText::translate("FileTransfer", "cancelled: %1, %2 bytes in %3"),
                     {FileName, std::to_string(Done), Seconds(EndTime - StartTime)});
  else
    EndLine = line;
  // Reset only now, because EndLine above depends on it.
  Cancelling = false;
  DropNotifiers();
  CloseFd(ToEngine);
  CloseFd(RawFile);
  // If the engine still runs, its output pipes stay open until Reap has seen it end and closes
  // them.
  if (EngineDone) {
    CloseFd(FromEngine);
    CloseFd(EngineErrors);
  }
  ToEngineQueue.clear();
  ToPort.clear();
  ToPortPos = 0;
  if (Engine <= 0 || EngineDone) Timer->stop();
  // Called last, when the state is settled, so that the receivers can read the final values or
  // start something new.
  if (OnChange) OnChange();
  if (OnFinish) OnFinish();
}

void TFileTransfer::DropNotifiers() {
  for (QSocketNotifier** n : {&OutputWatch, &ErrorWatch, &InputWatch, &PortWatch})
    if (*n) {
      (*n)->setEnabled(false);
      (*n)->deleteLater();
      *n = nullptr;
    }
}

// Takes the member by reference and sets it to -1, so a second call does nothing and cannot close
// a descriptor that has since been given out again.
void TFileTransfer::CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}
