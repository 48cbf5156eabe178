// The time from F10 in the main frame to the debug diagram's first animated frame
// with a live value, against the same compile, download and run through the headless
// process controller. Both run the counter sample on a fresh simulated controller's
// link program on loopback UDP each time; the time covers the command alone. The
// frame's figure includes the debug view's one-second wait before it collects the
// animation items.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <memory>
#include <optional>

#include "commons/os/LinkControllerChild.h"
#include "commons/os/dispatcher.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/threads/OnlineProcessHooks.h"
#include "qzstudio/threads/ProcessController.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr int kRoadMs = 120000;

class RoadBench : public qztest::FrameFixture {
 public:
  RoadBench() { ready_ = initialised_ && GetSymbolLibrary() != nullptr && !OpenSample("counter").empty(); }

  // The frame: F10 until the coil's LED shows a value the controller sent; then
  // Disconnect and the debug document closed.
  std::optional<double> FrameRun() {
    return OnFreshController(
        [this] {
          frame_->ExecuteCommand(kCmdCompileDownloadRun);
          return qztest::PumpFor(kRoadMs, [this] { return frame_->GetDebugDocument() != nullptr && LedShown(); });
        },
        [this] {
          frame_->ExecuteCommand(kCmdDisconnect);
          qztest::PumpFor(kRoadMs, Disconnected);
          if (SchemaEditorDoc* debug = frame_->GetDebugDocument()) frame_->GetDocumentFrame(debug)->close();
        });
  }

  // The headless controller, with the frame's messages taken from it meanwhile:
  // compile, download and run until the run is confirmed.
  std::optional<double> HeadlessRun() {
    MainFrameSwap swap;
    HeadlessProcessUi ui;
    ProcessController controller{ui, OnlineProcessHooks()};
    const auto pump = [&](auto done) {
      return qztest::PumpFor(kRoadMs, [&] {
        platform::PostedMessage m;
        while (swap.recording.sink.TryTake(m)) controller.HandleMessage(m);
        return done();
      });
    };
    return OnFreshController(
        [&] {
          controller.CompileDownloadRun();
          return pump([&] { return ui.HasStatus("Run ok...") && GetPLCStatus().GetRunState() == 'R'; });
        },
        [&] {
          controller.Disconnect();
          pump(Disconnected);
        });
  }

  bool Ready() const { return ready_; }

 private:
  // The main frame's messages and dispatcher replies go to a recording frame while
  // it lives.
  struct MainFrameSwap {
    MainFrameSwap() : frame(GetMainFrame()), window(GetDispatcher().FindSubscriber(SUBSCRIBER_MAINFRAME)->window) {
      SetMainFrame(&recording);
      GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, &recording.sink, 0);
    }
    ~MainFrameSwap() {
      GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, window, 0);
      SetMainFrame(frame);
    }
    MainFrameSwap(const MainFrameSwap&) = delete;
    MainFrameSwap& operator=(const MainFrameSwap&) = delete;
    MessageWindow* frame;
    platform::MessageSink* window;
    RecordingFrame recording;
  };

  // The seconds `run` takes on a fresh controller, `end` run after it; none when
  // either fails.
  template <class Run, class End>
  std::optional<double> OnFreshController(Run run, End end) {
    LinkControllerChild controller(PLCSIM_LINK, {"--udp", "127.0.0.1:0"});
    if (controller.Port() == 0) return std::nullopt;
    UseLinkController(controller.Port());
    QElapsedTimer timer;
    timer.start();
    const bool ran = run();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    end();
    return ran ? std::optional<double>(seconds) : std::nullopt;
  }
  static bool Disconnected() { return GetPLCStatus().GetConnectState() == 0 && !RunningProcessMask_Any(); }

  static bool LedShown() {
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) {
      if ((item.flags & SchemaAnimation::kLedItem) != 0 && (item.flags & WATCHENTRY_SHOWN) != 0) return true;
    }
    return false;
  }

  bool ready_ = false;
};

// Made on first use and kept: the application, which main owns, goes first.
RoadBench& Bench() {
  static RoadBench* bench = new RoadBench;
  return *bench;
}

template <class Run>
void Measure(benchmark::State& state, Run run) {
  if (!Bench().Ready()) {
    state.SkipWithError("the frame or the sample did not open");
    return;
  }
  for (auto _ : state) {
    const std::optional<double> seconds = run();
    if (!seconds) {
      state.SkipWithError("the road did not reach its end");
      return;
    }
    state.SetIterationTime(*seconds);
  }
}

void BM_FrameF10ToFirstAnimatedFrame(benchmark::State& state) {
  Measure(state, [] { return Bench().FrameRun(); });
}
BENCHMARK(BM_FrameF10ToFirstAnimatedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_HeadlessCompileDownloadRun(benchmark::State& state) {
  Measure(state, [] { return Bench().HeadlessRun(); });
}
BENCHMARK(BM_HeadlessCompileDownloadRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
