// SPDX-License-Identifier: GPL-3.0-or-later
// The "XML" window beside a window of 1,000 gadgets, offscreen: an edit made elsewhere (as the
// Properties panel makes it) with the pane open and closed, a selection change, and reading an
// edited text back against importing the same window from a file. Every case runs through the
// whole designer (edit, tree view, Properties panel, preview, pane).
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include "bench_main.h"
#include "app/xml_pane.h"
#include "bench_designer.h"
#include "bench_files.h"

namespace {

using namespace bxw;

constexpr int kGadgets = 1000;

// The window of 1,000 gadgets in its file, the XML window open or closed, a gadget selected.
struct Rig : bench::DesignerRig {
  explicit Rig(bool paneShown) : DesignerRig(bench::GadgetWindowXml(kGadgets)) {
    designer->XmlSource()->SetShown(paneShown);
    Select(QStringLiteral("g500"));
    QCoreApplication::processEvents();
  }
};

// A text typed into the Properties panel; the pane (when open) follows at once.
void BM_EditElsewhere(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  int round = 0;
  for (auto _ : state) {
    SetAttributeEdit e;
    e.key = QStringLiteral("g500");
    e.name = QStringLiteral("text");
    e.value = (++round % 2) ? QStringLiteral("Changed") : QStringLiteral("Item 0");
    rig.designer->Apply(std::move(e), EditSource::Properties);
  }
  state.SetLabel(state.range(0) ? "pane open" : "pane closed");
}
BENCHMARK(BM_EditElsewhere)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Selecting another gadget of the same window: the pane moves its highlight.
void BM_SelectWithPane(benchmark::State& state) {
  Rig rig(state.range(0) != 0);
  int round = 0;
  for (auto _ : state)
    rig.Select((++round % 2) ? QStringLiteral("g900") : QStringLiteral("g100"));
  state.SetLabel(state.range(0) ? "pane open" : "pane closed");
}
BENCHMARK(BM_SelectWithPane)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The pane's text with one value changed, read back and applied as Ctrl+Return does.
void BM_ReadEditedWindow(benchmark::State& state) {
  Rig rig(true);
  QsciScintilla* editor = rig.designer->XmlSource()->Editor();
  const QString original = editor->text();
  QString edited = original;
  edited.replace(QStringLiteral("name=\"g500\" text=\"Item 0\""),
                 QStringLiteral("name=\"g500\" text=\"Changed\""));
  if (edited == original) state.SkipWithError("no gadget g500 in the pane");
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor->setText((++round % 2) ? edited : original);  // as if typed
    state.ResumeTiming();
    if (!rig.designer->XmlSource()->ReadNow()) state.SkipWithError("the text did not read");
  }
}
BENCHMARK(BM_ReadEditedWindow)->Unit(benchmark::kMillisecond);

// The same window imported from its file, as a drop on the designer does.
void BM_ImportWindowFile(benchmark::State& state) {
  Rig rig(false);
  for (auto _ : state) rig.designer->ImportDroppedFiles({rig.path});
}
BENCHMARK(BM_ImportWindowFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bxw::bench::RunWithWidgets(argc, argv);
}
