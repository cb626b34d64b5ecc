// SPDX-License-Identifier: GPL-3.0-or-later
// The design surface over a previewed window of 1,000 gadgets (a vbox of 50 hboxes of 20),
// offscreen: the insertion marker following a palette drag (a drag move event on the preview, the
// drop place found and the marker painted), and a drop that adds a button there with the preview
// rebuilt, against the same add made by the add command, in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>

#include "app/designer.h"
#include "app/palette_window.h"
#include "app/windows.h"
#include "model/drop_place.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/requesters.h"
#include "preview/preview_host.h"

namespace {

using namespace bxw;

constexpr int kRows = 50;
constexpr int kColumns = 20;

QByteArray DesignFile() {
  QByteArray xml = "<dialogs>\n <window name=\"big\" text=\"Big\">\n  <vbox name=\"rows\">\n";
  const char* kinds[] = {"button", "string", "checkbox", "text"};
  for (int r = 0; r < kRows; ++r) {
    xml += "   <hbox name=\"row" + QByteArray::number(r) + "\">\n";
    for (int c = 0; c < kColumns; ++c)
      xml += QByteArray("    <") + kinds[(r + c) % 4] + " name=\"g" + QByteArray::number(r) +
             "_" + QByteArray::number(c) + "\" text=\"Item\" width=\"40\" height=\"14\"/>\n";
    xml += "   </hbox>\n";
  }
  xml += "  </vbox>\n </window>\n</dialogs>\n";
  return xml;
}

struct Rig {
  QTemporaryDir dir;
  ScriptedRequesters requesters;
  FixedClock clock{QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))};
  StdRandomSource random{1};
  std::unique_ptr<Designer> designer;

  Rig() {
    const QString path = dir.filePath(QStringLiteral("design.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(DesignFile());
    f.close();
    DesignerOptions options;
    options.settingsPath = dir.filePath(QStringLiteral("bench.cfg"));
    options.scaleX = options.scaleY = 1.0;
    designer = std::make_unique<Designer>(requesters, clock, random, options);
    designer->Startup();
    designer->ImportDroppedFiles({path});
    Select(QStringLiteral("row25"));
  }
  void Select(const QString& key) {
    designer->TreeControl()->setCurrentItem(designer->ItemForKey(key));
  }
  PreviewSurface* Surface() const { return designer->Preview()->Surface(); }
  // Points spread over the window, row by row, as a pointer sweeping across it.
  std::vector<QPoint> Sweep() const {
    std::vector<QPoint> points;
    const QRect r = Surface()->rect();
    for (int y = 4; y < r.height(); y += 7)
      for (int x = 4; x < r.width(); x += 37) points.emplace_back(x, y);
    return points;
  }
};

void BM_MarkerFollowsPointer(benchmark::State& state) {
  Rig rig;
  PreviewSurface* surface = rig.Surface();
  if (!surface) {
    state.SkipWithError("no preview");
    return;
  }
  state.counters["objects"] = static_cast<double>(surface->Layout().items.size());
  std::unique_ptr<QMimeData> mime(ClassMimeData(QStringLiteral("button")));
  const std::vector<QPoint> points = rig.Sweep();
  QDragEnterEvent enter(points.front(), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
  QApplication::sendEvent(surface, &enter);
  size_t i = 0, placed = 0;
  for (auto _ : state) {
    const QPoint at = points[i++ % points.size()];
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(surface, &move);
    QCoreApplication::processEvents();  // the marker painted where it moved
    if (!surface->Marker().isEmpty()) ++placed;
  }
  state.counters["with marker"] = static_cast<double>(placed) / static_cast<double>(i);
}
BENCHMARK(BM_MarkerFollowsPointer)->Unit(benchmark::kMillisecond);

// Both add a button to row 25 with the preview rebuilt; each round takes it back out untimed.
void BM_AddByCommand(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Select(QStringLiteral("row25"));
    state.ResumeTiming();
    rig.designer->AddObjectCommand(QStringLiteral("button"));
    QCoreApplication::processEvents();  // the preview painted, as after the drop
    state.PauseTiming();
    rig.designer->Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddByCommand)->Unit(benchmark::kMillisecond);

void BM_AddByDrop(benchmark::State& state) {
  Rig rig;
  const QString row = QStringLiteral("row25");
  for (auto _ : state) {
    state.PauseTiming();
    PreviewSurface* surface = rig.Surface();
    // Between the first two gadgets of the row.
    const SurfaceLayout layout = surface->Layout();
    QPoint at;
    for (const SurfaceItem& item : layout.items)
      if (item.key == QLatin1String("g25_0")) at = QPoint(item.rect.right(), item.rect.center().y());
    std::unique_ptr<QMimeData> mime(ClassMimeData(QStringLiteral("button")));
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(surface, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(surface, &move);
    state.ResumeTiming();
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(surface, &drop);
    QCoreApplication::processEvents();  // the edit, made once the drop's event is done, and the
                                        // preview painted
    state.PauseTiming();
    if (rig.designer->Tree().Find(row)->children.size() != kColumns + 1) {
      state.SkipWithError("the drop added nothing");
      break;
    }
    rig.designer->Undo();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddByDrop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
