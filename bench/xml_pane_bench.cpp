// SPDX-License-Identifier: GPL-3.0-or-later
// The "XML" window beside a window of 1,000 gadgets, offscreen: an edit made elsewhere (as the
// Properties panel makes it) with the pane open and closed, a selection change, and reading an
// edited text back against importing the same window from a file. Every case runs through the
// whole designer (edit, tree view, Properties panel, preview, pane).
#include <benchmark/benchmark.h>

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "app/designer.h"
#include "app/windows.h"
#include "app/xml_pane.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/requesters.h"

namespace {

using namespace bxw;

constexpr int kBoxes = 40;
constexpr int kPerBox = 25;  // 1,000 gadgets

// One window as people write it: boxes of gadgets, each with a name, a text and a size.
QByteArray WindowFile() {
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dialogs>\n";
  xml += "  <window name=\"main\" text=\"Many\" flags=\"#PB_Window_SystemMenu\">\n";
  xml += "    <vbox name=\"rows\">\n";
  const char* kinds[] = {"button", "string", "checkbox", "text"};
  for (int b = 0; b < kBoxes; ++b) {
    xml += "      <hbox name=\"row" + QByteArray::number(b) + "\">\n";
    for (int g = 0; g < kPerBox; ++g) {
      const int n = b * kPerBox + g;
      xml += QByteArray("        <") + kinds[n % 4] + " name=\"g" + QByteArray::number(n) +
             "\" text=\"Item " + QByteArray::number(n) + "\" height=\"25\"/>\n";
    }
    xml += "      </hbox>\n";
  }
  xml += "    </vbox>\n  </window>\n</dialogs>\n";
  return xml;
}

struct Rig {
  QTemporaryDir dir;
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
  StdRandomSource random{1};
  std::unique_ptr<Designer> designer;
  QString path;

  explicit Rig(bool paneShown) {
    path = dir.filePath(QStringLiteral("window.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(WindowFile());
    f.close();
    DesignerOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("bench.cfg"));
    options.scaleX = options.scaleY = 1.0;
    designer = std::make_unique<Designer>(requesters, clock, random, options);
    designer->Startup();
    designer->ImportDroppedFiles({path});
    designer->XmlSource()->SetShown(paneShown);
    Select(QStringLiteral("g500"));
    QCoreApplication::processEvents();
  }
  void Select(const QString& key) {
    designer->TreeControl()->setCurrentItem(designer->ItemForKey(key));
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
    e.value = (++round % 2) ? QStringLiteral("Changed") : QStringLiteral("Item 500");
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
  edited.replace(QStringLiteral("text=\"Item 500\""), QStringLiteral("text=\"Changed\""));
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
