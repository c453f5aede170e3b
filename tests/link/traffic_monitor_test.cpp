#include "link/traffic_monitor.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

class TrafficMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    setenv("TZ", "UTC", 1);
    tzset();
    Start = NowMs();
  }
  void TearDown() override { ResetAllState(); }

  void Rx(const std::string& s) {
    Monitor.Record(TTrafficKind::Received, reinterpret_cast<const uint8_t*>(s.data()),
                   int32_t(s.size()));
  }
  void Tx(const std::string& s) {
    Monitor.Record(TTrafficKind::Sent, reinterpret_cast<const uint8_t*>(s.data()),
                   int32_t(s.size()));
  }
  // Each line as "RX text" / "TX text" / "EV", with its start time in ms
  // after the clock's start.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int64_t n = Monitor.FirstNumber(); n < Monitor.EndNumber(); ++n) {
      const TTrafficLine& l = Monitor.Line(n);
      const char* kind = l.Kind == TTrafficKind::Received ? "RX"
                         : l.Kind == TTrafficKind::Sent   ? "TX"
                                                          : "EV";
      out.push_back(std::to_string(l.Time - Start) + " " + kind + " " +
                    std::string(reinterpret_cast<const char*>(l.Bytes),
                                l.Kind == TTrafficKind::Event ? 0 : l.Len));
    }
    return out;
  }

  TTrafficMonitor Monitor;
  int64_t Start = 0;
};

TEST_F(TrafficMonitor, NewLineOnDirectionGapAndEvery16Bytes) {
  Rx("hello");
  AdvanceClock(100);  // a gap of exactly the limit keeps the line
  Rx(" world");
  AdvanceClock(101);  // longer: a new line
  Rx("!");
  Tx("AT\r");  // the other direction
  AdvanceClock(5);
  Rx("0123456789abcdefXYZ");  // fills 16, then a new line at the same time
  Monitor.RecordEvent(TTrafficEvent::Break);
  Rx("z");  // after an event, a new line
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0 RX hello world", "201 RX !", "201 TX AT\r",
                                               "206 RX 0123456789abcdef", "206 RX XYZ", "206 EV ",
                                               "206 RX z"}));
}

TEST_F(TrafficMonitor, TheGapIsAChoice) {
  Monitor.GapMs = 10;
  Rx("a");
  AdvanceClock(11);
  Rx("b");
  AdvanceClock(10);
  Rx("c");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0 RX a", "11 RX bc"}));
  // The last line stays open (a view waits for it) until the gap has passed.
  EXPECT_TRUE(Monitor.Open(Monitor.EndNumber() - 1, NowMs() + 10));
  EXPECT_FALSE(Monitor.Open(Monitor.EndNumber() - 1, NowMs() + 11));
  EXPECT_FALSE(Monitor.Open(Monitor.FirstNumber(), NowMs()));
  Rx(std::string(14, 'd'));  // 16 bytes: complete at once
  EXPECT_FALSE(Monitor.Open(Monitor.EndNumber() - 1, NowMs()));
}

TEST_F(TrafficMonitor, KeepsOnlyTheNewestTrafficWithinItsLimit) {
  constexpr int64_t line = TTrafficMonitor::LineFootprint;
  Monitor.LimitBytes = 4 * line;
  for (int i = 0; i < 10; ++i) Rx(std::string(16, char('a' + i)));  // 10 lines of 16
  EXPECT_EQ(Monitor.HeldBytes(), 4 * line);
  EXPECT_EQ(Monitor.FirstNumber(), 6);
  EXPECT_EQ(Monitor.EndNumber(), 10);
  EXPECT_EQ(Monitor.Line(6).Bytes[0], 'g');
  Monitor.Clear();
  EXPECT_EQ(Monitor.HeldBytes(), 0);
  EXPECT_EQ(Monitor.FirstNumber(), Monitor.EndNumber());
  Rx(std::string(200, 'q'));  // one burst longer than the limit: whole lines go
  EXPECT_EQ(Monitor.HeldBytes(), 4 * line);
  EXPECT_EQ(Monitor.EndNumber() - Monitor.FirstNumber(), 4);
  EXPECT_EQ(Monitor.Line(Monitor.EndNumber() - 1).Len, 200 % 16);
}

// The limit bounds the memory the lines take, however few bytes each holds:
// the heap grows by no more than the limit while the recorder fills up and
// goes on recording, and by most of it (the limit is no mere guess).
TEST_F(TrafficMonitor, TheLimitBoundsTheMemoryHeld) {
  constexpr int64_t limit = 4 << 20;
  const auto heap = [] {
    const struct mallinfo2 m = mallinfo2();
    return int64_t(m.uordblks + m.hblkhd);
  };
  struct {
    const char* Name;
    int Bytes;  // per line; 0: an event
  } const cases[] = {{"full lines", 16}, {"one byte a line", 1}, {"events", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int64_t before = heap();
    int64_t most = 0;
    {
      TTrafficMonitor monitor;
      monitor.LimitBytes = limit;
      const std::string bytes(size_t(c.Bytes), 'x');
      // Three times what the limit holds, the directions taking turns so
      // every record starts a line.
      for (int64_t i = 0; i < 3 * limit / TTrafficMonitor::LineFootprint; ++i) {
        if (c.Bytes == 0)
          monitor.RecordEvent(TTrafficEvent::Break);
        else
          monitor.Record(i % 2 ? TTrafficKind::Sent : TTrafficKind::Received,
                         reinterpret_cast<const uint8_t*>(bytes.data()), c.Bytes);
        if (i % 1024 == 0 && heap() - before > most) most = heap() - before;
      }
      EXPECT_LE(monitor.HeldBytes(), limit);
      EXPECT_GT(monitor.HeldBytes(), limit - TTrafficMonitor::LineFootprint);
    }
    EXPECT_LE(most, limit);
    EXPECT_GE(most, limit * 9 / 10);
  }
}

TEST_F(TrafficMonitor, LinesAsTextWithTimeDirectionHexAndCharacters) {
  DriveClock(1798200000123);  // 2026-12-25 12:00:00.123 UTC
  Monitor.ConnectTime = NowMs() - 61500;
  Rx("OK\r\n");
  Tx(std::string("\x1b[6n"));
  Monitor.RecordEvent(TTrafficEvent::DtrDropped, true);
  Rx("\x1f ~\x7f");  // the printable range's edges
  const TTrafficLine& rx = Monitor.Line(Monitor.FirstNumber());
  EXPECT_EQ(FormatTrafficLine(rx, TTrafficTimeMode::TimeOfDay),
            "12:00:00.123 RX  4F 4B 0D 0A" + std::string(37, ' ') + " OK..");
  EXPECT_EQ(FormatTrafficLine(rx, TTrafficTimeMode::SinceConnect),
            "      61.500 RX  4F 4B 0D 0A" + std::string(37, ' ') + " OK..");
  EXPECT_EQ(FormatTrafficLine(Monitor.Line(Monitor.FirstNumber() + 1), TTrafficTimeMode::TimeOfDay),
            "12:00:00.123 TX  1B 5B 36 6E" + std::string(37, ' ') + " .[6n");
  EXPECT_EQ(FormatTrafficLine(Monitor.Line(Monitor.FirstNumber() + 2), TTrafficTimeMode::TimeOfDay),
            "12:00:00.123 --  DTR dropped (refused by the device)");
  EXPECT_EQ(FormatTrafficLine(Monitor.Line(Monitor.FirstNumber() + 3), TTrafficTimeMode::TimeOfDay),
            "12:00:00.123 RX  1F 20 7E 7F" + std::string(37, ' ') + " . ~.");
}

// The taps: what the port reads and every send, replies included, in order.
TEST_F(TrafficMonitor, ThePortFeedsItReadsAndSendsWhileGiven) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  const auto receive = [&](const std::string& bytes) {
    device.Write(bytes);
    for (int i = 0; i < 200 && RingFill() < int32_t(bytes.size()); ++i) {
      PortReadStep();
      if (RingFill() < int32_t(bytes.size())) usleep(1000);
    }
    ASSERT_EQ(RingFill(), int32_t(bytes.size()));
    AdvanceClock(1);
    while (RingFill() > 0) Timer2Timer();
  };
  receive("before");
  EXPECT_EQ(Monitor.EndNumber(), 0);  // not given: not fed
  Port.Monitor = &Monitor;
  Monitor.GapMs = 0;  // every new millisecond starts a line
  Start = NowMs();
  receive("\x05");  // ENQ: the processing tick answers ACK
  AdvanceClock(1);
  SendToPort(ByteString("AT"));
  EXPECT_EQ(device.Read(3),
            "\x06"
            "AT");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"0 RX \x05", "1 TX \x06", "2 TX AT"}));
  Port.Monitor = nullptr;
  SendToPort(ByteString("x"));
  EXPECT_EQ(Monitor.EndNumber(), 3);
}

}  // namespace
