// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's open and layout of a window of N gadgets (rows of 10 in hboxes inside a vbox)
// beside two yardsticks for the same widgets: Qt's QUiLoader with nested box layouts, and the
// floor any layout must pay, creating the widgets, asking each its size hint once and placing
// it. Run with N = 100, 1,000 and 5,000; compare the three in one run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

#include "bench_files.h"
#include "bench_main.h"
#include "bench_runtime.h"
#include "dialog/dialog_runtime.h"
#include "platform/xml_document.h"

#ifdef BXW_HAVE_UITOOLS
#include <QUiLoader>
#endif

namespace {

constexpr int kColumns = 10;

void BM_RuntimeOpenLayout(benchmark::State& state) {
  const int gadgets = static_cast<int>(state.range(0));
  bxw::XmlParseResult parsed = bxw::ParseXml(bxw::bench::GadgetWindowXml(gadgets));
  bxw::dialog::DialogRuntime rt;
  for (auto _ : state) bxw::bench::OpenTimed(rt, *parsed.document, state);
}
BENCHMARK(BM_RuntimeOpenLayout)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same widgets made directly: created in one window, each asked its size hint once and
// given a rectangle, the least any layout of them costs.
void BM_WidgetFloor(benchmark::State& state) {
  const int gadgets = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Bench"));
    int y = 0;
    for (int r = 0; r * kColumns < gadgets; ++r) {
      int x = 0;
      int rowHeight = 0;
      for (int c = 0; c < kColumns; ++c) {
        const QString text = QStringLiteral("Item ") + QString::number(c);
        QWidget* w = nullptr;
        const int n = r * kColumns + c;
        switch (bxw::bench::GadgetKind(n)) {
          case 0: w = new QPushButton(text, window); break;
          case 1: w = new QLineEdit(text, window); break;
          case 2: w = new QCheckBox(text, window); break;
          default: w = new QLabel(text, window); break;
        }
        w->setObjectName(QStringLiteral("g") + QString::number(n));
        const QSize hint = w->sizeHint();
        w->setGeometry(x, y, hint.width(), hint.height());
        x += hint.width();
        rowHeight = std::max(rowHeight, hint.height());
      }
      y += rowHeight;
    }
    window->resize(800, y);
    benchmark::DoNotOptimize(window->geometry());
    state.PauseTiming();
    delete window;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WidgetFloor)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

#ifdef BXW_HAVE_UITOOLS
void BM_QUiLoaderOpenLayout(benchmark::State& state) {
  const QByteArray ui = bxw::bench::GadgetWindowUiXml(static_cast<int>(state.range(0)));
  QUiLoader loader;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadOnly);
    QWidget* w = loader.load(&buffer);
    if (!w) {
      state.SkipWithError("QUiLoader failed");
      break;
    }
    w->adjustSize();
    w->layout()->activate();
    benchmark::DoNotOptimize(w->geometry());
    state.PauseTiming();
    delete w;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QUiLoaderOpenLayout)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  return bxw::bench::RunWithWidgets(argc, argv);
}
