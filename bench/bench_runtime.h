// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One timed open of a window by the dialog runtime, for the benchmarks that compare it with
// other ways of making the same widgets. The dialog is destroyed outside the timing.
#include <benchmark/benchmark.h>

#include "dialog/dialog_runtime.h"
#include "platform/xml_document.h"

namespace bxw::bench {

inline void OpenTimed(dialog::DialogRuntime& rt, const XmlDocument& doc, benchmark::State& state) {
  const int d = rt.CreateDialog(dialog::kAny);
  if (!rt.OpenXMLDialog(d, doc, QString())) state.SkipWithError("open failed");
  benchmark::DoNotOptimize(rt.DialogWindow(d));
  state.PauseTiming();
  rt.DestroyDialog(d);
  state.ResumeTiming();
}

}  // namespace bxw::bench
