#pragma once
// Sending and receiving a file over the open port with the programs users
// already trust: lrzsz (sx sb sz rx rb rz) and gkermit, run as a child whose
// standard input and output are joined to the port through non-blocking
// pipes; "raw" sends the file's bytes unchanged, paced by the port's rate.
// While a transfer runs, the port read step hands the received bytes to the
// child instead of the ring (the traffic monitor still sees them); what the
// child writes goes through the port's write path as the port takes it.
// Everything is driven by the window's event loop; nothing here waits.
#include <sys/types.h>

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/ring_state.h"

// Options-file keys.
inline constexpr const char* ZmodemAutoStartKey = "transfer.zmodem-offer";
inline constexpr const char* ProtocolKey = "transfer.protocol";
inline constexpr const char* TransferFolderKey = "dialogs.send.folder";
inline constexpr const char* ReceiveFolderKey = "dialogs.receive.folder";
inline constexpr const char* SendFileKey = "transfer.send-file";  // --send-file, for the run

class QSocketNotifier;
class QTimer;

enum class TTransferProtocol { Xmodem, Xmodem1K, Ymodem, Zmodem, Kermit, Raw };
constexpr int TransferProtocolCount = 6;

// "XMODEM", "XMODEM-1K", "YMODEM", "ZMODEM", "Kermit", "raw".
const char* ProtocolCaption(TTransferProtocol protocol);
// The command line's names: xmodem, xmodem-1k, ymodem, zmodem, kermit, raw
// (any case). False for another text.
bool ParseProtocol(const std::string& text, TTransferProtocol& protocol);

// The engine a protocol runs: the program, its arguments before the file
// name (or none, receiving) and the Debian package that has it. Raw has none.
struct TEngineCommand {
  std::string Program;            // "sx"; empty for raw
  std::vector<std::string> Args;  // the whole argument list, the file name included
  const char* Package = "";       // "lrzsz", "gkermit"
};
// file: the file to send, or for an XMODEM receive the name to store it under.
TEngineCommand EngineCommand(TTransferProtocol protocol, bool sending, const std::string& file);
// The program's path through PATH; empty when it is not installed.
std::string FindProgram(const std::string& program);

// The ZMODEM sender's first header (ZRQINIT) in what a device sends:
// "**" ZDLE "B00". Fed piece by piece; it remembers a header split between
// pieces.
struct TZmodemStartWatch {
  int32_t Matched = 0;  // bytes of the header seen so far
  // True when the header ends within these bytes.
  bool Feed(const uint8_t* bytes, int32_t count);
};

class TFileTransfer : public QObject, public TReceiveHook {
  Q_OBJECT

 public:
  TFileTransfer();
  ~TFileTransfer() override;

  // Starts sending `file`. Returns the failure's message text (the engine is
  // not installed, the file cannot be read, offline, a transfer runs), else empty.
  std::string StartSend(TTransferProtocol protocol, const std::string& file);
  // Starts receiving into `folder`; XMODEM, which carries no name, stores
  // the file as `xmodemName` there. Raw cannot be received.
  std::string StartReceive(TTransferProtocol protocol, const std::string& folder,
                           const std::string& xmodemName = {});
  // Sends the protocol's cancel to the device and ends the engine.
  void Cancel();
  bool Running() const { return Active; }
  // The engine's process while it runs; -1 when none.
  pid_t EnginePid() const { return Engine > 0 && !EngineDone ? Engine : -1; }

  // What the progress window shows.
  TTransferProtocol Protocol = TTransferProtocol::Xmodem;
  bool Sending = true;
  std::string FileName;               // the file's name (receiving: once known)
  std::string EngineName;             // "sx"; empty for raw
  int64_t Done = 0;                   // bytes of the file done so far
  int64_t Total = -1;                 // bytes of the file; -1 while unknown
  int64_t StartTime = 0;              // clock time of the start
  int64_t EndTime = 0;                // and of the end
  std::vector<std::string> Messages;  // the engine's last lines from its standard error
  int64_t MessageCount = 0;           // lines it has written in all (the oldest are dropped)
  std::string CurrentLine;            // its line being rewritten (after a CR)
  std::string EndLine;     // how it ended: "sent blink.bin, 16384 bytes in 5.3 s" or why not
  bool Succeeded = false;  // it ended complete
  int64_t WireIn = 0;      // bytes the device sent to the engine
  int64_t WireOut = 0;     // bytes the engine sent to the device

  // Offer a receive when the device starts a ZMODEM send (off by default).
  bool ZmodemAutoStart = false;
  // Called on the event loop: progress or messages changed (at most every
  // 100 ms), the transfer ended, a ZMODEM send was seen, the engine has room
  // again for received bytes (the port's readable watch may resume).
  std::function<void()> OnChange, OnFinish, OnZmodemStart, OnRoom;

  // The port read step's hook (installed by the owner while Running() or
  // ZmodemAutoStart).
  bool Diverting() const override { return Active && !Raw(); }
  int32_t Room() const override;
  void Take(const uint8_t* bytes, int32_t count) override;
  // The port is about to close its descriptor: the watch on it lets go.
  void PortClosing();

  // The most received bytes held for the engine beyond its pipe.
  static constexpr int32_t ToEngineLimit = 256 * 1024;

 private:
  bool Raw() const { return Protocol == TTransferProtocol::Raw; }
  std::string Begin(TTransferProtocol protocol, bool sending, const std::string& path,
                    const std::string& folder, const std::string& xmodemName);
  std::string Spawn(const TEngineCommand& command, const std::string& path,
                    const std::string& folder);
  void EngineOutput();    // the engine's standard output is readable
  void EngineMessages();  // its standard error is readable
  void WriteToEngine();   // its standard input has room
  void FlushToEngine();   // received bytes into its standard input, as far as it takes them
  void PortWritable();    // the port has room for the engine's bytes
  bool PumpToPort();      // engine bytes to the port; false while the port is full
  void Tick();            // pacing (raw), progress, the port's state, reaping
  void RawStep();
  void Reap();
  void Finish(bool ok, const std::string& line);
  void ParseProgress(const std::string& line);
  void NoteProgress();
  void DropNotifiers();
  void CloseFd(int& fd);
  void Signal(int signal);
  void SendCancel();  // CANs and backspaces to the device
  std::string SummaryLine() const;

  bool Active = false;      // a transfer runs (until Finish)
  bool Cancelling = false;  // Cancel was asked; the engine is being ended
  bool EngineDone = false;  // the engine has been reaped
  int EngineStatus = 0;     // its wait status
  pid_t Engine = -1;        // the engine's process; -1 none
  int ToEngine = -1;        // our end of its standard input
  int FromEngine = -1;      // our end of its standard output
  int EngineErrors = -1;    // our end of its standard error
  int PortHandle = -1;      // the port descriptor the transfer began on
  QSocketNotifier* OutputWatch = nullptr;
  QSocketNotifier* ErrorWatch = nullptr;
  QSocketNotifier* InputWatch = nullptr;
  QSocketNotifier* PortWatch = nullptr;
  QTimer* Timer = nullptr;            // 10 ms while running
  std::deque<uint8_t> ToEngineQueue;  // received bytes the engine's pipe has not taken
  std::vector<uint8_t> ToPort;        // engine bytes the port has not taken
  size_t ToPortPos = 0;               // the first of them not yet taken
  std::string ErrorText;              // a partial line of the engine's standard error
  std::string SendPath;               // the file sent (also raw)
  std::string Folder;                 // the folder received into
  std::vector<std::pair<std::string, int64_t>> FolderBefore;  // its files at the start
  int RawFile = -1;                                           // raw: the file being sent
  int64_t RawSent = 0;                                        // raw: bytes given to the port
  int64_t LastChange = 0;                                     // when OnChange was last called
  int64_t KillAt = 0;  // when a still-running engine gets SIGKILL; 0 none
  bool Stale = false;  // something changed since OnChange
  TZmodemStartWatch ZmodemWatch;
  int64_t Serial = 0;  // counts the transfers begun: a late cancel burst is for its own
};
