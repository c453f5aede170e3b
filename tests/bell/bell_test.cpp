// The bell through ALSA without a sound card: "default" is pointed at the
// file plugin (a temporary HOME with an .asoundrc), so the test reads back
// exactly the samples the program gave to the device.
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bell/bell_thread.h"
#include "bell/bell_tone.h"
#include "bell/bell_volume.h"
#include "common/bell_state.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The samples the device must receive, computed straight from the formula:
// sample j of a tone of N samples has phase ceil(j * f * 360 / 48000) degrees
// (the accumulator gives exactly that), a linear ramp over the first 480 and
// the last 479 samples, and silence in every odd 120-sample slot when gated.
// Chunks of 9600 carry the tone; each sends its tone samples but at least
// 2400, padded with 128.
Bytes ReferenceTone(uint32_t f, int64_t d, int64_t v, bool gated) {
  f = std::max<uint32_t>(f, 20);
  d = std::max<int64_t>(std::llabs(d), 50);
  v = std::min<int64_t>(std::llabs(v), 100);
  const int64_t total = d * 48;
  Bytes out;
  for (int64_t start = 0; start < total; start += 9600) {
    const int64_t inChunk = std::min<int64_t>(9600, total - start);
    for (int64_t j = start; j < start + std::max<int64_t>(inChunk, 2400); ++j) {
      if (j >= total) {
        out.push_back(128);
        continue;
      }
      const int64_t degrees = (j * int64_t(f) * 360 + 47999) / 48000 % 360;
      const int64_t s = std::lround(std::sin(double(degrees) * M_PI / 180.0) * double(v));
      const int64_t left = total - j;
      int64_t x = j < 480 ? s * j / 480 : left < 480 ? s * left / 480 : s;
      if (gated && (j / 120) % 2 == 1) x = 0;
      out.push_back(uint8_t(x + 128));
    }
  }
  return out;
}

void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// "default" as the given ALSA definition, in a HOME of the test's own.
class Bell : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ASSERT_TRUE(Home.isValid());
    OldHome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", Home.path().toLocal8Bit().constData(), 1);
    Output = Home.filePath("out.raw").toStdString();
    snd_lib_error_set_handler(QuietAlsa);
  }
  void TearDown() override {
    setenv("HOME", OldHome.c_str(), 1);
    snd_config_update_free_global();
    ResetAllState();
  }
  void Default(const std::string& definition) {
    std::ofstream(Home.filePath(".asoundrc").toStdString())
        << "pcm.!default " << definition << "\n";
    snd_config_update_free_global();  // read the new configuration on the next open
  }
  // The file plugin writes exactly the samples handed to snd_pcm_writei.
  // Appending (through a pipe) keeps every tone of a run of bells.
  void DefaultToFile(const std::string& file, bool append = false) {
    Default(std::string("{ type file; slave.pcm \"null\"; file \"") + (append ? "| cat >> " : "") +
            file + "\"; format \"raw\" }");
  }
  void DefaultToCapture(bool append = false) { DefaultToFile(Output, append); }
  // Waits up to ms for PendingBells to reach 0.
  bool BellsDrained(int ms) {
    const auto start = Clock::now();
    while (PendingBells.load() != 0 && MsSince(start) < ms)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return PendingBells.load() == 0;
  }

  QTemporaryDir Home;
  std::string OldHome;
  std::string Output;
};

TEST(BellTone, ReferenceShapes) {
  // The reference itself, on the lengths the chunking must produce.
  EXPECT_EQ(ReferenceTone(5, 10, 150, false).size(), 2400u);
  EXPECT_EQ(ReferenceTone(420, 1000, 50, true).size(), 48000u);
  EXPECT_EQ(ReferenceTone(420, 210, 50, true).size(), 9600u + 2400u);
  EXPECT_EQ(ReferenceTone(420, 102, 50, true).size(), 4896u);
}

TEST(BellTone, ChunksFollowTheFormula) {
  struct Case {
    uint32_t F;
    int32_t D, V;
    bool Gated;
    std::vector<int32_t> Frames;  // frames each chunk sends
  };
  const Case cases[] = {
      {5, 10, 150, false, {2400}},     // 20 Hz, 50 ms, volume 100
      {420, -102, -50, true, {4896}},  // the bell, negative arguments
      {420, 1000, 50, true, {9600, 9600, 9600, 9600, 9600}},
      {420, 210, 77, false, {9600, 2400}},    // 480 tone samples, 1920 silence
      {4000000000u, 60, 100, false, {2880}},  // a huge frequency costs no more
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.F);
    TToneSynth tone;
    ToneStart(tone, c.F, c.D, c.V, c.Gated);
    Bytes got;
    std::vector<int32_t> frames;
    uint8_t chunk[ToneChunkSamples];
    while (tone.SamplesLeft > 0) {
      frames.push_back(ToneFillChunk(tone, chunk));
      got.insert(got.end(), chunk, chunk + frames.back());
    }
    EXPECT_EQ(frames, c.Frames);
    EXPECT_EQ(got, ReferenceTone(c.F, c.D, c.V, c.Gated));
  }
}

TEST_F(Bell, PlayToneSendsTheFormulaSamplesToTheDevice) {
  struct Case {
    uint32_t F;
    int32_t D, V;
    bool Gated;
  };
  const Case cases[] = {{5, 10, 150, false}, {420, 1000, 50, true}, {420, 210, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.D);
    DefaultToCapture();
    unlink(Output.c_str());
    ASSERT_TRUE(PlayTone(c.F, c.D, c.V, c.Gated));
    const Bytes got = ReadAll(Output);
    const Bytes want = ReferenceTone(c.F, c.D, c.V, c.Gated);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);
  }
  // The 210 ms tone ends 480 samples into its second chunk; the rest is silence.
  const Bytes tail = ReadAll(Output);
  EXPECT_NE(Bytes(tail.begin() + 9600, tail.begin() + 9600 + 480), Bytes(480, 128));
  EXPECT_EQ(Bytes(tail.begin() + 9600 + 480, tail.end()), Bytes(1920, 128));
}

TEST_F(Bell, NoUsableDeviceFailsQuietly) {
  Default("{ type hw; card 99 }");
  EXPECT_FALSE(PlayTone(420, 102, 50, true));
  // A device that refuses the format: a file plugin whose slave cannot be made.
  Default("{ type file; slave.pcm { type hw; card 99 }; file \"" + Output + "\" }");
  EXPECT_FALSE(PlayTone(420, 102, 50, true));
}

TEST_F(Bell, WithoutADeviceBellsAreConsumedSilently) {
  Default("{ type hw; card 99 }");
  TCheckThread worker;
  PendingBells = 5;
  EXPECT_TRUE(BellsDrained(5 * 100 + 200));
}

// A worker that waits for its wake-up costs nothing between bells and
// sounds a bell as soon as it is told, also one raised in the very moment it
// goes to sleep; a worker busy with a tone takes the next bell by itself.
TEST_F(Bell, AWorkerWaitingForWakeSleepsUntilToldAndMissesNoBell) {
  DefaultToCapture();
  BellVolume = 0;
  TCheckThread worker(TCheckThread::WaitForWake);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  PendingBells = 2;
  EXPECT_FALSE(BellsDrained(300)) << "the worker looked without being woken";
  worker.Wake();
  EXPECT_TRUE(BellsDrained(200));
  for (int i = 0; i < 200; ++i) {  // bells raised while it goes back to sleep
    PendingBells = 1;
    worker.Wake();
    ASSERT_TRUE(BellsDrained(200)) << "a wake-up was lost at round " << i;
    std::this_thread::sleep_for(std::chrono::microseconds(i % 7 * 50));
  }
}

TEST_F(Bell, VolumeZeroConsumesBellsWithoutOpeningTheDevice) {
  DefaultToCapture();
  BellVolume = 0;
  TCheckThread worker;
  PendingBells = 3;
  EXPECT_TRUE(BellsDrained(3 * 100 + 200));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Output)));  // the device was never opened
}

TEST_F(Bell, BurstOfTwentyBellsQueuesSixteenPlayedBackToBack) {
  DefaultToCapture(true);
  BellVolume = 30;
  TCheckThread worker;
  for (int i = 0; i < 20; ++i) {
    PutChar(0x07);
    ASSERT_LE(PendingBells.load(), 16);
  }
  EXPECT_TRUE(BellsDrained(3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the last close
  const Bytes got = ReadAll(Output);
  const Bytes bell = ReferenceTone(420, 102, 30, true);
  const size_t tones = got.size() / bell.size();
  EXPECT_EQ(got.size() % bell.size(), 0u);
  // 16 queued, plus any the worker took while the burst was still arriving.
  EXPECT_GE(tones, 16u);
  EXPECT_LE(tones, 17u);
  for (size_t i = 0; i < tones; ++i)
    EXPECT_TRUE(Bytes(got.begin() + i * bell.size(), got.begin() + (i + 1) * bell.size()) == bell)
        << "tone " << i;
}

// A device that takes its samples in real time (a FIFO read at 48000 bytes a
// second) and one that never takes them (a FIFO nobody reads).
class BellFifo : public Bell {
 protected:
  void SetUp() override {
    Bell::SetUp();
    Fifo = Home.filePath("device.fifo").toStdString();
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    DefaultToFile(Fifo);
  }
  // Opens the FIFO's read end and reads until the writer closes it; true if
  // that happens within ms (the worker has let go of the device).
  bool DeviceReleasedWithin(int ms) {
    const int fd = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    const auto start = Clock::now();
    bool closed = false;
    char buf[65536];
    while (!closed && MsSince(start) < ms) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n == 0)
        closed = true;  // no writer any more
      else if (n < 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(fd);
    return closed;
  }
  std::string Fifo;
};

TEST_F(BellFifo, StopCutsAPlayingToneShort) {
  // The device takes the samples in real time until the stop, then freely:
  // what remains is the program's own delay.
  std::atomic<bool> stop{false};
  std::atomic<int64_t> received{0};
  std::thread reader([&] {
    const int fd = open(Fifo.c_str(), O_RDONLY);
    char buf[4800];
    for (;;) {
      const ssize_t n = read(fd, buf, stop ? sizeof buf : 480);
      if (n <= 0) break;
      received += n;
      if (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // 48 bytes a ms
    }
    close(fd);
  });
  std::atomic<int64_t> returnedAfter{-1};
  std::atomic<int64_t> stopAt{0};
  std::thread player([&] {
    EXPECT_TRUE(PlayTone(420, 20000, 50, false, &stop));
    returnedAfter = MsSince(Clock::time_point(Clock::duration(stopAt.load())));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  stopAt = Clock::now().time_since_epoch().count();
  stop = true;
  player.join();
  reader.join();
  EXPECT_LT(returnedAfter.load(), 100);
  EXPECT_LT(received.load(), 48 * 3000);  // far less than the 20 s tone
}

TEST_F(BellFifo, ShutDownIsPromptWhileTheDeviceBlocks) {
  auto worker = std::make_unique<TCheckThread>();
  PendingBells = 1;  // the worker now blocks opening the device nobody reads
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto start = Clock::now();
  worker.reset();
  EXPECT_LT(MsSince(start), TCheckThread::StopWaitMs + 100);
  // Once the device moves again the left-behind worker lets go of it.
  EXPECT_TRUE(DeviceReleasedWithin(2000));
}

// Each volume key is followed by exactly one tone at its new volume, also
// when it comes while a tone at the old volume is playing: the device here
// holds that tone up (a one-page pipe nobody reads) until the key is in.
TEST_F(BellFifo, EveryVolumeKeyIsHeardOnceAtTheNewVolume) {
  const int fd = open(Fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  ASSERT_GT(fcntl(fd, F_SETPIPE_SZ, 4096), 0);
  const int capacity = fcntl(fd, F_GETPIPE_SZ);
  std::atomic<bool> reading{false}, stop{false};
  Bytes got;
  std::thread device([&] {
    char buf[65536];
    while (!stop) {
      const ssize_t n = reading ? read(fd, buf, sizeof buf) : -1;
      if (n > 0)
        got.insert(got.end(), buf, buf + n);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  auto waiting = [&] {  // bytes the device has not taken
    int n = 0;
    ioctl(fd, FIONREAD, &n);
    return n;
  };
  TCheckThread worker;
  BellVolume = 50;
  BellVolumeDown();  // 45: the tone starts and stops in the full pipe
  const auto start = Clock::now();
  while (waiting() < capacity && MsSince(start) < 3000)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_EQ(waiting(), capacity) << "the tone did not start";
  BellVolumeDown();  // 40, while the tone at 45 plays
  reading = true;
  EXPECT_TRUE(BellsDrained(3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  BellVolumeUp();  // 45 again, with nothing playing
  EXPECT_TRUE(BellsDrained(3000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // nothing more comes
  stop = true;
  device.join();
  close(fd);
  const size_t size = ReferenceTone(420, 102, 45, true).size();
  ASSERT_EQ(got.size() % size, 0u);
  std::vector<int> volumes;
  for (size_t at = 0; at < got.size(); at += size) {
    const Bytes tone(got.begin() + at, got.begin() + at + size);
    int volume = -1;
    for (int v = 0; v <= 100 && volume < 0; ++v)
      if (tone == ReferenceTone(420, 102, v, true)) volume = v;
    volumes.push_back(volume);
  }
  EXPECT_EQ(volumes, (std::vector<int>{45, 40, 45}));
}

// The count the worker lowers after a tone may have been set to 0 meanwhile.
TEST(BellCount, TakingABellNeverGoesBelowZero) {
  for (const auto& [before, after] : {std::pair<int, int>{0, 0}, {1, 0}, {16, 15}, {255, 254}}) {
    PendingBells = uint8_t(before);
    TakeBell();
    EXPECT_EQ(PendingBells.load(), after) << before;
  }
  PendingBells = 0;
}

TEST_F(Bell, ShutDownOfAnIdleWorkerIsImmediate) {
  DefaultToCapture();
  auto worker = std::make_unique<TCheckThread>();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  worker.reset();
  EXPECT_LT(MsSince(start), 20);
}

}  // namespace
