#pragma once
// The one serial device the terminal talks to, on the Linux terminal interface.
#include <termios.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/byte_string.h"
#include "link/line_setting.h"
#include "link/network_port.h"
#include "link/port_device.h"

class TTrafficMonitor;

enum class TPortState { Offline, Online };

struct TSerialPort {
  TPortState PortState = TPortState::Offline;  // device open and configured
  int PortHandle = -1;                  // open file descriptor; -1 after a failed open or a close
  std::string PortName;                 // path of the current connection
  int32_t PortBaud = 0;                 // requested rate of the current connection; 0 offline
  std::string LastPortName;             // path of the last successful connection
  int32_t LastBaud = 0;                 // rate of the last successful connection
  bool ReadBusy = false;                // ReadPort is running
  bool WriteBusy = false;               // SendToPort is running
  int64_t LastRxTime = 0;               // last read that returned data
  int64_t LastTxTime = 0;               // last write that sent data
  int64_t ConnectTime = 0;              // last successful OpenPort
  bool ModemLinesUnsupported = false;   // the open device cannot report its modem lines (a pty)
  std::string LockFile;                 // the UUCP lock file made for the open device; empty none
  std::unique_ptr<TPortDevice> Device;  // the open port, whatever its kind; null offline
  // A network port being connected (the link is still offline meanwhile).
  std::unique_ptr<TConnectJob> Connecting;  // the attempt; null: none
  std::string ConnectingName;               // its port name
  TPortKind ConnectingKind = TPortKind::Device;
  int32_t ConnectingBaud = 0;        // the rate and line to ask of the far port
  TLineSetting ConnectingLine;       //
  bool ConnectingKeepInput = false;  // a reconnect: what the far port holds is kept
  bool ConnectingLoud = false;       // a failure gets its box (not a reconnect's retry)
  int64_t ConnectingSince = 0;       // when it began (the connect limit counts from here)
  std::string ConnectFailure;        // how the last quiet attempt failed
  bool LineAwaited = false;          // the far port has not answered the line yet
  bool LineLoud = false;             // what it refuses gets its box
  // Called just before the open descriptor is closed, so that a readable
  // watch on it (the window's) lets go first and never watches a closed
  // number, nor the file that number is given to next.
  std::function<void()> BeforeClose;
  TLineSetting PortLine;  // data bits, parity, stop bits, flow of the current connection
  TLineSetting LastLine;  // those of the last successful connection (as asked for)
  // What the port of the last open refused of the line asked for, as reason
  // lines of a box (empty: it took everything); OpenPort says it once.
  std::vector<std::string> LineRefused;
  // The recorder of the traffic monitor while its window is open (set and
  // cleared by the monitor window, cleared by the main window's shut-down);
  // null costs the read and send paths one test each.
  TTrafficMonitor* Monitor = nullptr;
  // What one read of the device brought beyond the chunk ReadPort handed out:
  // the kernel is asked for up to 64 KiB at a time, not 250 bytes (a
  // pseudo-terminal hands over as much as it holds, often several KiB).
  uint8_t ReadAhead[65536];
  int32_t ReadAheadPos = 0;  // next byte of ReadAhead to hand out
  int32_t ReadAheadLen = 0;  // bytes ReadAhead holds
};

extern TSerialPort Port;

// Replies owed to a device that has stopped reading (see ReplyRoom).
struct TReplyDrops {
  bool Stalled = false;      // the queue had no room for replies when last asked
  int64_t StalledSince = 0;  // when that began
  int64_t Count = 0;         // replies dropped on this connection
};

extern TReplyDrops ReplyDrops;

inline bool PortOnline() { return Port.PortState == TPortState::Online; }

// Bytes taken by SendToPort that the device has not taken yet. A device that
// stops reading fills its input buffer; what the kernel refuses waits here,
// in order, and leaves when the device has room again (DrainTxQueue), so the
// window never waits for the device and no byte is lost or doubled.
constexpr int32_t TxQueueSize = 65536;

struct TTxQueue {
  uint8_t Data[TxQueueSize];  // the queue storage, a ring
  int32_t Head = 0;           // index of the oldest waiting byte
  int32_t Count = 0;          // bytes waiting, 0..TxQueueSize
};

extern TTxQueue TxQueue;

// Room kept for the replies the terminal owes the device (ACK, reports):
// other sends fill the queue only up to TxQueueSize - TxReplyReserve, so a
// stalled device never keeps a reply from being queued.
constexpr int32_t TxReplyReserve = 4096;
// The most reply bytes one received byte can cause (a failed sequence handed
// back whole may hold that many ENQs).
constexpr int32_t MaxRepliesPerByte = 255;

// The rates a connection may ask for. The connect dialog's rates have their
// own termios speed codes; any other whole rate in this range is set exactly
// through termios2.
constexpr int32_t MinBaud = 50;
constexpr int32_t MaxBaud = 4000000;
bool ListedRate(int32_t baud);
inline bool UsableRate(int32_t baud) { return baud >= MinBaud && baud <= MaxBaud; }

// Opens and configures the device (flow: a TFlowCode); a failure takes the
// link offline and shows why.
void OpenPort(const std::string& name, int32_t baud, int32_t dataBits, int32_t parity,
              int32_t stopBits, int32_t flow = FlowNone);
// OpenPort without the box: the failure's message text, empty on success.
// keepInput leaves what the device sent before the open to be read (a
// device that came back), rather than discarding it.
std::string TryOpenPort(const std::string& name, int32_t baud, const TLineSetting& line,
                        bool keepInput);
// Whether the open device has hung up (an unplugged bridge, a vanished
// pseudo-terminal): its descriptor then stays readable with nothing to read.
bool PortHungUp();
// Reads at most 250 bytes, and never more than maxBytes (the room the caller
// has for them: 0 reads nothing but still notices a hang-up and waiting bytes).
// The device itself is read up to 64 KiB at a time (never more than maxBytes);
// the rest comes with the next calls, so a flood costs one system call per
// read-ahead, not per chunk.
bool ReadPort(ByteString& chunk, int32_t maxBytes);
// True when s was taken: written to the device, or its unwritten rest queued.
// A send is taken whole or not at all, so a reply is never cut; it is
// refused (false) while the queue cannot hold all of it. Never waits.
bool SendToPort(const ByteString& s);
// Like SendToPort, but returns how many bytes of s were taken: s.Len or 0,
// so a caller that can retry resumes from the first byte not taken.
int32_t SendToPortCount(const ByteString& s);
// A run of any length (an engine's output): written in one call as far as
// the device takes it, the rest queued as far as SendToPortCount would queue
// it. Returns the bytes taken, from the first; 0 offline or while full.
int32_t SendRunToPort(const uint8_t* bytes, int32_t count);
// SendToPort for a reply the terminal owes the device: may use the reserve.
bool SendReplyToPort(const ByteString& s);
// Whether the processing tick may take the next received byte: true while
// the queue can take every reply that byte may cause. While it cannot, the
// tick waits (the ring fills and the kernel holds the device back), so a
// device that reads at all gets every reply. But a device that has taken no
// byte for longer than ReplyStallLimitMs while the queue stayed full is not
// reading its replies; waiting on it could hold up a relay between it and
// the terminal for good (a bridge that writes blocking stops forwarding the
// device's output while the terminal reads none). Then this is true again,
// and the replies that do not fit are dropped and counted (ReplyDrops)
// until a byte leaves.
bool ReplyRoom();
constexpr int64_t ReplyStallLimitMs = 1000;
// Writes as much of the queue as the device takes now, without waiting; a
// write error takes the link down. True while bytes still wait.
bool DrainTxQueue();
void ClosePort();

// A network port's connect in progress: true from OpenPort until it is
// online or has failed.
bool PortConnecting();
// The descriptor that becomes readable when the connect has ended; -1 none.
int PortConnectHandle();
// Finishes a connect that has ended or passed the connect limit: online, or
// the failure (its box for OpenPort's, kept in ConnectFailure for a quiet
// one). Also the network port's timed work and its line answer. Called by the
// supervision tick, the housekeeping tick's drain and the connect watch.
void PortConnectStep();
// The modem lines of the open port as TIOCMGET bits: 0, or an errno.
int PortModemBits(int& bits);
// TIOCMBIS / TIOCMBIC with a line mask, or TCSBRK, on the open port.
int PortModemRequest(unsigned long request, int value);

// The raw line settings OpenPort applies: an all-zero record but for the
// control flags and the two speeds (and, for XON/XOFF, the input flags and
// the two flow characters). A rate without a speed code gets B38400 here;
// OpenPort then sets it exactly.
// The line a termios record runs: data bits, parity, stop bits, flow.
TLineSetting LineOfSettings(const termios& t);
termios LineSettings(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                     int32_t flow = FlowNone);

// The reason lines a failure box adds under its first line: "- " and the
// system's text for error, and for a permission error what to do about it.
std::vector<std::string> ReasonLines(int error);
