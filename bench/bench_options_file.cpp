// What a large options file costs start-up: the main window made (settings
// and options read, every entry set up) with an options file of 1 MB (or as
// many as asked) of
// short unknown keys beside the same start-up with none, the median of a few
// runs each; and the options file's read, lookups and write alone. Prints:
//   options-file BYTES bytes KEYS keys
//   read+write MS ms
//   start-up without MS ms, with MS ms, added MS ms
// Run: build/bench/bench_options_file [runs] [megabytes, default 1]
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options_file.h"
#include "app/settings_file.h"
#include "common/message_box.h"
#include "ui/main_window.h"

namespace {

size_t FileBytes = 1 << 20;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The file as a user's could grow: short keys, each a line, up to 1 MB.
std::string OptionsText(int& keys) {
  std::string text;
  keys = 0;
  while (true) {
    const std::string line = "k" + std::to_string(keys) + " = " + std::to_string(keys % 97) + "\n";
    if (text.size() + line.size() > FileBytes) break;
    text += line;
    ++keys;
  }
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
}

// Milliseconds to make the main window, the options file at optionsPath
// holding text (none when empty) at each start.
double StartUpMs(const std::string& optionsPath, const std::string& text) {
  if (text.empty())
    std::remove(optionsPath.c_str());
  else
    WriteText(optionsPath, text);
  QElapsedTimer timer;
  timer.start();
  auto* form = new TForm1;
  const double ms = double(timer.nsecsElapsed()) / 1e6;
  delete form;  // its shut-down writes the files; not counted
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  if (argc > 2) FileBytes = size_t(std::max(1, std::atoi(argv[2]))) << 20;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char dir[] = "/tmp/vantrel_bench_options_XXXXXX";
  if (!mkdtemp(dir)) return 2;
  setenv("XDG_CONFIG_HOME", dir, 1);  // never the user's own files
  QApplication app(argc, argv);
  SetMessageHandler([](const std::string&) {});  // no boxes

  int keys = 0;
  const std::string text = OptionsText(keys);
  const std::string optionsPath = OptionsPathFor(SettingsPathFor("Vantrel64"));
  std::printf("options-file %zu bytes %d keys\n", text.size(), keys);

  WriteText(optionsPath, text);
  std::vector<double> alone;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    TOptionsFile options;
    options.Read(optionsPath);
    int64_t sum = 0;
    for (int k = 0; k < keys; k += 7) sum += options.Integer("k" + std::to_string(k), 0, 0, 100);
    options.SetInteger("k1", sum % 97);
    options.Write();
    alone.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::printf("read+write %.1f ms\n", Median(alone));

  std::vector<double> without, with;
  StartUpMs(optionsPath, {});  // the first window pays the toolkit's own start
  for (int i = 0; i < runs; ++i) {
    without.push_back(StartUpMs(optionsPath, {}));
    with.push_back(StartUpMs(optionsPath, text));
  }
  const double a = Median(without), b = Median(with);
  std::printf("start-up without %.1f ms, with %.1f ms, added %.1f ms\n", a, b, b - a);
  std::fflush(stdout);
  std::filesystem::remove_all(dir);
  return 0;
}
