// SPDX-License-Identifier: GPL-3.0-or-later
// One edit through the whole designer, offscreen, from the edit until the preview is painted
// again, in a window of 1,000 gadgets (a vbox of 100 hboxes of ten): the text of a gadget set as
// the Properties panel sets it, and a button added to a row. The window alone, and the same window
// in a design of 100,000 objects; each against the whole rebuild every edit made before, in the
// same run (the second argument 0).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/designer.h"
#include "bench_designer.h"
#include "bench_files.h"
#include "bench_main.h"
#include "preview/preview_host.h"
#include "props/properties_panel.h"

namespace {

using namespace bxw;

constexpr int kGadgets = 1000;

// The 1,000-gadget window first, then windows of a vbox of 98 gadgets until the design holds
// about `objects` objects.
QByteArray DesignFile(int objects) {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dialogs>\n";
  xml += bench::GadgetWindowXml(kGadgets) + "\n";
  int made = 1 + 2 + kGadgets + kGadgets / 10, window = 0;
  while (made < objects) {
    const QByteArray n = QByteArray::number(++window);
    xml += "<window name='w" + n + "' text='Window'><vbox name='box" + n + "'>\n";
    made += 2;
    for (int g = 0; g < 98 && made < objects; ++g, ++made)
      xml += "<button name='b" + n + "_" + QByteArray::number(g) + "' text='Item'/>\n";
    xml += "</vbox></window>\n";
  }
  return xml + "</dialogs>\n";
}

struct Rig : bench::DesignerRig {
  explicit Rig(const benchmark::State& state) : DesignerRig(DesignFile(int(state.range(0)))) {
    designer->Preview()->SetFollowsInPlace(state.range(1) != 0);
    // The main window grows for the preview and the tool windows follow its edge.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents();
  }
  PreviewHost* Preview() const { return designer->Preview(); }
};

// The text of a gadget in a row on show, typed and committed in the panel;
// the preview follows as the panel's deferred update would, and is painted.
void BM_PropertyChange(benchmark::State& state) {
  Rig rig(state);
  rig.Select(QStringLiteral("g21"));
  QCoreApplication::processEvents();
  PropertiesPanel* panel = rig.designer->Panel();
  const PropertyRow* row = panel->Row(QStringLiteral("text"));
  auto* text = row ? qobject_cast<QLineEdit*>(row->editor.data()) : nullptr;
  if (!text || !rig.Preview()->Window()) {
    state.SkipWithError("no text row or no preview");
    return;
  }
  int round = 0;
  for (auto _ : state) {
    text->setText(QStringLiteral("Text %1").arg(++round % 7));
    panel->OnPropertyEvent(text, PropertyEvent::Change);
    rig.designer->UpdatePreviewNow();
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_PropertyChange)
    ->ArgsProduct({{1102, 100000}, {1, 0}})
    ->ArgNames({"objects", "inplace"})
    ->Unit(benchmark::kMillisecond);

// A button put second in a row on show, as a drop from the palette puts it (the rest of the row
// moves), and painted; taken out again between rounds.
void BM_AddButton(benchmark::State& state) {
  Rig rig(state);
  if (!rig.Preview()->Window()) {
    state.SkipWithError("no preview");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    rig.Select(QStringLiteral("r2"));
    QCoreApplication::processEvents();
    state.ResumeTiming();
    rig.designer->Apply(AddObjectEdit{QStringLiteral("r2"), QStringLiteral("button"), {}, false, 1},
                        EditSource::Command);
    QCoreApplication::processEvents();
    state.PauseTiming();
    rig.designer->DeleteCommand(true);
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddButton)
    ->ArgsProduct({{1102, 100000}, {1, 0}})
    ->ArgNames({"objects", "inplace"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A screen as large as a desktop's, so that the preview's rows lie beside the tool windows and
  // what an edit changes is painted (the offscreen default would hide it behind them).
  QTemporaryDir dir;
  const QString config = dir.filePath(QStringLiteral("screen.json"));
  bxw::bench::WriteFile(config,
                        R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 2560,
                            "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
  return bxw::bench::RunWithWidgets(argc, argv);
}
