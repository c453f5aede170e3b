#pragma once
// The benchmarks' main: Qt's offscreen platform (fonts and images need an
// application), `prepare` run before any timing starts, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

inline int RunBenchmarksOffscreen(int argc, char** argv, void (*prepare)() = nullptr) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  if (prepare) prepare();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
