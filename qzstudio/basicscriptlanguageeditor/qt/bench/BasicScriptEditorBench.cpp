// Speed of the script editor: one character typed into a 10,000-line script, with
// the styling it causes (only the lines whose colouring changed are styled again)
// and the painting of what it changed in a shown 1280 x 900 view. "frame" is the
// share of a 60 Hz frame (16.7 ms) one keystroke takes; the bare editor without the
// colouring is measured beside it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <string>

#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string LargeScript(int lines) {
  std::string text;
  for (int n = 0; n < lines; ++n) {
    switch (n % 5) {
      case 0: text += "Dim Value" + std::to_string(n) + " As Integer // counter\n"; break;
      case 1: text += "Value" + std::to_string(n - 1) + " = 0x1F + 12e-3 * Value" + std::to_string(n - 1) + "\n"; break;
      case 2: text += "/* step " + std::to_string(n) + " */ Print \"value\"\n"; break;
      case 3: text += "If Value" + std::to_string(n - 3) + " Then Return\n"; break;
      default: text += "  ' note\n"; break;
    }
  }
  return text;
}

// One keystroke after another (a character, then its removal) at line 5,000; the
// seconds of each.
void TypeInto(benchmark::State& state, QsciScintilla& view) {
  view.resize(1280, 900);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return state.SkipWithError("the view was not shown");
  view.setCursorPosition(5000, 0);
  view.ensureLineVisible(5000);
  QApplication::processEvents();
  bool insert = true;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    QTest::keyClick(&view, insert ? Qt::Key_X : Qt::Key_Backspace);
    QApplication::processEvents();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    insert = !insert;
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameSeconds,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TypedCharacter(benchmark::State& state) {
  BasicScriptEditorDoc doc;
  BasicScriptEditorView view(doc);
  view.ShowText(LargeScript(static_cast<int>(state.range(0))));
  TypeInto(state, view);
}
BENCHMARK(BM_TypedCharacter)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same in the bare editor without colouring, for comparison.
void BM_TypedCharacterUncoloured(benchmark::State& state) {
  QsciScintilla view;
  view.setText(QString::fromStdString(LargeScript(static_cast<int>(state.range(0)))));
  TypeInto(state, view);
}
BENCHMARK(BM_TypedCharacterUncoloured)->Arg(10000)->ArgName("lines")->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
