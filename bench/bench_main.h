// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main of the benchmark programs that make widgets: a QApplication (offscreen unless a
// platform is chosen) around Google Benchmark's run.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace bxw::bench {

inline int RunWithWidgets(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bxw::bench
