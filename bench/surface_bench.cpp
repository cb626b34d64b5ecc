// SPDX-License-Identifier: GPL-3.0-or-later
// The design surface over a previewed window of 1,000 gadgets (a vbox of 100 hboxes of 10),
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

#include "bench_designer.h"
#include "bench_main.h"
#include "app/designer.h"
#include "app/palette_window.h"
#include "app/windows.h"
#include "bench_files.h"
#include "model/drop_place.h"
#include "platform/clock.h"
#include "platform/random_source.h"
#include "platform/requesters.h"
#include "preview/preview_host.h"

namespace {

using namespace bxw;

constexpr int kGadgets = 1000;  // rows of ten, named r0.. and g0..
struct Rig : bench::DesignerRig {
  Rig() : bench::DesignerRig(bench::GadgetWindowXml(kGadgets)) { Select(QStringLiteral("r50")); }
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

// Both add a button to row 50 with the preview rebuilt; each round takes it back out untimed.
void BM_AddByCommand(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Select(QStringLiteral("r50"));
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
  const QString row = QStringLiteral("r50");
  for (auto _ : state) {
    state.PauseTiming();
    PreviewSurface* surface = rig.Surface();
    // Between the first two gadgets of the row.
    const SurfaceLayout layout = surface->Layout();
    QPoint at;
    for (const SurfaceItem& item : layout.items)
      if (item.key == QLatin1String("g500")) at = QPoint(item.rect.right(), item.rect.center().y());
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
    if (rig.designer->Tree().Find(row)->children.size() != 11) {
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
  return bxw::bench::RunWithWidgets(argc, argv);
}
