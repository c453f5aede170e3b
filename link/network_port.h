#pragma once
// Ports on other machines: a raw TCP stream, plain Telnet, or Telnet with the
// COM-port option (RFC 2217), which also carries the rate, the line settings,
// the modem lines and breaks. The Telnet protocol is libtelnet's. Name lookup
// and connect run on a worker of their own (TConnectJob), never on the
// interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/port_address.h"
#include "link/port_device.h"

struct telnet_t;
union telnet_event_t;

// The longest a connect may take, name lookup included.
constexpr int64_t ConnectLimitMs = 5000;

// A socket error as the connect's reason: "connection refused", "no route to
// host", "timed out", "connection closed by the server", else the system's text.
std::string ConnectReason(int error);

// One connect attempt, on a thread of its own. Handle() becomes readable when
// it has ended; the interface thread then takes the socket or the reason.
class TConnectJob {
 public:
  TConnectJob(const std::string& host, uint16_t port);
  ~TConnectJob();  // an unfinished attempt is left to end on its own
  TConnectJob(const TConnectJob&) = delete;
  TConnectJob& operator=(const TConnectJob&) = delete;

  int Handle() const;  // readable once the attempt has ended
  bool Done() const;
  // The connected socket (non-blocking), or -1 with failure set to the reason
  // ("connection refused", "no route to host", "name not found", "timed out").
  int Take(std::string& failure);

  struct TShared;

 private:
  std::shared_ptr<TShared> Shared;
};

class TNetworkPort : public TPortDevice {
 public:
  // Takes over a connected socket; for RFC 2217 asks the far port for baud and line.
  TNetworkPort(int socket, TPortKind kind, int32_t baud, const TLineSetting& line, bool purge,
               int64_t now);
  ~TNetworkPort() override;
  TNetworkPort(const TNetworkPort&) = delete;
  TNetworkPort& operator=(const TNetworkPort&) = delete;

  int Handle() const override { return Socket; }
  ssize_t Read(uint8_t* bytes, size_t count) override;
  ssize_t Write(const uint8_t* bytes, size_t count) override;
  bool HungUp() override;
  int ModemBits(int& bits) override;
  int ModemRequest(unsigned long request, int value) override;
  void Service(int64_t now) override;
  bool LineAnswer(int32_t& baud, TLineSetting& line) override;
  // The SET-CONTROL answers the far side has sent, in order (RFC 2217).
  const std::vector<uint8_t>& ControlAnswers() const { return Controls; }

  // How long the far side may take to answer the line settings before what
  // it has not answered counts as taken.
  static constexpr int64_t AnswerLimitMs = 2000;
  // The length of a break.
  static constexpr int64_t BreakMs = 250;

 private:
  static void Event(telnet_t* telnet, telnet_event_t* event, void* self);
  void OnEvent(telnet_event_t* event);
  void ComPort(const uint8_t* data, size_t size);  // a COM-port answer or notice
  void Command(uint8_t command, const uint8_t* value, size_t size);
  void Control(uint8_t value) { Command(5, &value, 1); }
  bool Flush();  // protocol and payload bytes waiting for the socket; true when none wait

  int Socket = -1;
  TPortKind Kind;
  telnet_t* Telnet = nullptr;  // null for raw TCP
  std::vector<uint8_t> Out;    // bytes for the socket it had no room for
  uint8_t* ReadTo = nullptr;   // where received payload goes during telnet_recv
  size_t ReadCount = 0;        // payload bytes put there
  bool Closed = false;         // the far side closed the connection
  int Error = 0;               // the socket's error, 0 none
  bool Suspended = false;      // the far side asked us to stop sending (flow-control suspend)
  // RFC 2217 state.
  int32_t AskedBaud;
  TLineSetting AskedLine;
  int32_t TakenBaud;
  TLineSetting TakenLine;
  unsigned Answered = 0;          // bit per answer: 1 baud, 2 data, 4 parity, 8 stop, 16 flow
  bool ComPortOn = false;         // the server agreed to the COM-port option
  bool Purge;                     // ask the far port to discard what it holds on connect
  int64_t Started;                // when the connection was made
  int ModemState = 0;             // the last NOTIFY-MODEMSTATE, as TIOCM bits
  int LocalLines = 0;             // DTR and RTS as last set, as TIOCM bits
  int64_t BreakEnd = 0;           // when the running break ends; 0 none
  std::vector<uint8_t> Controls;  // SET-CONTROL answers received (the last 64)
};
