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

#include "dialog/dialog_runtime.h"
#include "platform/xml_document.h"

#ifdef BXW_HAVE_UITOOLS
#include <QUiLoader>
#endif

namespace {

constexpr int kColumns = 10;

const char* const kDialogKinds[] = {"button", "string", "checkbox", "text"};
const char* const kUiClasses[] = {"QPushButton", "QLineEdit", "QCheckBox", "QLabel"};

QByteArray GadgetName(int n) {
  return "g" + QByteArray::number(n);
}

QByteArray DialogXml(int gadgets) {
  QByteArray xml = "<window name='bench' text='Bench' flags='#PB_Window_Invisible'><vbox>";
  for (int r = 0; r * kColumns < gadgets; ++r) {
    xml += "<hbox>";
    for (int c = 0; c < kColumns; ++c) {
      const int k = (r + c) % 4;
      xml += QByteArray("<") + kDialogKinds[k] + " name='" + GadgetName(r * kColumns + c) +
             "' text='Item " + QByteArray::number(c) + "'/>";
    }
    xml += "</hbox>";
  }
  return xml + "</vbox></window>";
}

void BM_RuntimeOpenLayout(benchmark::State& state) {
  const int gadgets = static_cast<int>(state.range(0));
  bxw::XmlParseResult parsed = bxw::ParseXml(DialogXml(gadgets));
  bxw::dialog::DialogRuntime rt;
  for (auto _ : state) {
    const int d = rt.CreateDialog(bxw::dialog::kAny);
    if (!rt.OpenXMLDialog(d, *parsed.document, QString())) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(rt.DialogWindow(d));
    state.PauseTiming();
    rt.DestroyDialog(d);
    state.ResumeTiming();
  }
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
        switch ((r + c) % 4) {
          case 0: w = new QPushButton(text, window); break;
          case 1: w = new QLineEdit(text, window); break;
          case 2: w = new QCheckBox(text, window); break;
          default: w = new QLabel(text, window); break;
        }
        w->setObjectName(QString::fromLatin1(GadgetName(r * kColumns + c)));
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
QByteArray UiXml(int gadgets) {
  QByteArray ui =
      "<?xml version='1.0' encoding='UTF-8'?><ui version='4.0'><class>Bench</class>"
      "<widget class='QWidget' name='Bench'><layout class='QVBoxLayout' name='v'>";
  for (int r = 0; r * kColumns < gadgets; ++r) {
    ui += "<item><layout class='QHBoxLayout' name='h" + QByteArray::number(r) + "'>";
    for (int c = 0; c < kColumns; ++c) {
      const int k = (r + c) % 4;
      ui += QByteArray("<item><widget class='") + kUiClasses[k] + "' name='" +
            GadgetName(r * kColumns + c) + "'><property name='text'><string>Item " +
            QByteArray::number(c) + "</string></property></widget></item>";
    }
    ui += "</layout></item>";
  }
  return ui + "</layout></widget></ui>";
}

void BM_QUiLoaderOpenLayout(benchmark::State& state) {
  const QByteArray ui = UiXml(static_cast<int>(state.range(0)));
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
