// SPDX-License-Identifier: GPL-3.0-or-later
// The live preview's rebuild of a 300-gadget window (writer build, runtime open, styles, embedding)
// against the runtime opening the same Preview document alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiArea>

#include "bench_main.h"
#include "dialog/dialog_runtime.h"
#include "model/class_schema.h"
#include "model/design_edit.h"
#include "model/design_tree.h"
#include "model/settings.h"
#include "preview/preview_host.h"
#include "xml/dialog_xml_writer.h"

namespace {

constexpr int kRows = 30;
// 30 rows of 10 gadgets give 300 gadgets.
constexpr int kColumns = 10;  // 300 gadgets, as in the runtime benchmark
const char* const kKinds[] = {"button", "string", "checkbox", "text"};

struct Design {
  bxw::ClassSchema schema;
  bxw::DesignEditor editor;
  // tree is declared after editor, so it refers to an editor that is already constructed.
  const bxw::DesignTree& tree = editor.Tree();
  bxw::Settings settings;
  // The rows are added under the key "vbox1". The return value of the vbox's own Add is discarded.
  Design() {
    editor.Add("dialogs", "window", "bench");
    editor.Add("bench", "vbox");
    for (int r = 0; r < kRows; ++r) {
      const QString row = editor.Add("vbox1", "hbox");
      // The kind shifts by one per row: row 0 starts with a button, row 1 with a string.
      for (int c = 0; c < kColumns; ++c) editor.Add(row, kKinds[(r + c) % 4]);
    }
  }
};

void BM_PreviewRebuild(benchmark::State& state) {
  Design d;
  bxw::DialogXmlWriter writer;
  QMdiArea area;
  area.resize(1600, 1200);
  // The preview is embedded in a 1600x1200 MDI area at offset (8,8), at scale 1.0.
  bxw::PreviewHost host(
      {d.tree, d.schema, d.settings, writer, 1.0, 1.0, &area, QPoint(8, 8), nullptr, {}, {}});
  const bxw::DesignObject* window = d.tree.Find("bench");
  for (auto _ : state) {
    // Each round rebuilds the whole window from the unchanged design, so every round does the same
    // work.
    host.Rebuild(window);
    benchmark::DoNotOptimize(host.Window());
  }
  host.Rebuild(nullptr);
}
BENCHMARK(BM_PreviewRebuild)->Unit(benchmark::kMillisecond);

void BM_RuntimeOpenAlone(benchmark::State& state) {
  Design d;
  bxw::DialogXmlWriter writer;
  bxw::PreviewTables tables;
  // The Preview-mode document is built once outside the loop, with its tables, so only the
  // runtime's open is timed.
  writer.BuildDialogXml({d.tree, d.schema, false, 1.0, 1.0, &tables}, bxw::XmlBuildMode::Preview,
                        "bench");
  bxw::dialog::DialogRuntime rt;
  for (auto _ : state) {
    const int dialog = rt.CreateDialog(bxw::dialog::kAny);
    if (!rt.OpenXMLDialog(dialog, *writer.Document(), "bench")) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(rt.DialogWindow(dialog));
    // Unlike OpenTimed, the dialog is destroyed inside the timing, so each round counts both the
    // open and the destroy.
    rt.DestroyDialog(dialog);
  }
}
BENCHMARK(BM_RuntimeOpenAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bxw::bench::RunWithWidgets(argc, argv);
}
