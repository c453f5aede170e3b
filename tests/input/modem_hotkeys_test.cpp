// The modem-line and break hotkeys: which request each makes on the open
// device, seen through the request seam (a pseudo-terminal refuses them).
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <vector>

#include "input/keyboard.h"
#include "link/serial_port.h"
#include "link/traffic_monitor.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

struct Request {
  int Handle;
  unsigned long Code;
  int Value;
  bool operator==(const Request&) const = default;
};
std::vector<Request> Requests;

int Refused = -1;  // what the requests return: refused, as a pseudo-terminal does

int Record(int handle, unsigned long request, int value) {
  Requests.push_back({handle, request, value});
  return Refused;
}

class ModemHotkeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Requests.clear();
    Refused = -1;
    ModemRequest = Record;
  }
  void TearDown() override { ResetAllState(); }
  static void AltKey(int key, TShiftState shift = ssAlt) {
    int k = key;
    FormKeyDown(k, shift);
    FormKeyUp(key, shift);
  }
  PtyPair device;
};

TEST_F(ModemHotkeys, EachKeyMakesItsRequestOnTheOpenDevice) {
  OpenPort(device.SlavePath, 38400, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  const int h = Port.PortHandle;
  const struct {
    int Key;
    Request Want;
  } cases[] = {
      {'1', {h, TIOCMBIS, TIOCM_DTR}},  // raise DTR
      {'2', {h, TIOCMBIC, TIOCM_DTR}},  // drop DTR
      {'3', {h, TIOCMBIS, TIOCM_RTS}},  // raise RTS
      {'4', {h, TIOCMBIC, TIOCM_RTS}},  // drop RTS
      {'B', {h, TCSBRK, 0}},            // break
  };
  for (const auto& c : cases) {
    Requests.clear();
    AltKey(c.Key);
    EXPECT_EQ(Requests, std::vector<Request>{c.Want}) << char(c.Key);
  }
  EXPECT_TRUE(PortOnline()) << "a refused request changes nothing";
  // Only Alt alone.
  Requests.clear();
  for (int key : {'1', '2', '3', '4', 'B'})
    for (TShiftState s :
         {TShiftState(ssAlt | ssShift), TShiftState(ssAlt | ssCtrl), TShiftState(ssShift)})
      AltKey(key, s);
  EXPECT_TRUE(Requests.empty());
}

TEST_F(ModemHotkeys, OfflineNothingIsRequested) {
  for (int key : {'1', '2', '3', '4', 'B'}) AltKey(key);
  EXPECT_TRUE(Requests.empty());
}

// The traffic monitor shows each request as an event, marked when refused.
TEST_F(ModemHotkeys, TheMonitorShowsEachRequest) {
  OpenPort(device.SlavePath, 38400, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  TTrafficMonitor monitor;
  Port.Monitor = &monitor;
  for (int key : {'1', '2', '3'}) AltKey(key);
  Refused = 0;
  for (int key : {'4', 'B'}) AltKey(key);
  std::vector<std::string> events;
  for (int64_t n = monitor.FirstNumber(); n < monitor.EndNumber(); ++n)
    events.push_back(FormatTrafficLine(monitor.Line(n), TTrafficTimeMode::SinceConnect).substr(13));
  EXPECT_EQ(events,
            (std::vector<std::string>{
                "--  DTR raised (refused by the device)", "--  DTR dropped (refused by the device)",
                "--  RTS raised (refused by the device)", "--  RTS dropped", "--  break sent"}));
}

}  // namespace
