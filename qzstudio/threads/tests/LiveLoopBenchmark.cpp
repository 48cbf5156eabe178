// Whether the live loop keeps its 100 ms period while the controller runs with 100
// watches and a sheet of 500 animated components: the work of one pass (reading
// both packets in blocks and handing the watch values out), and the period of the
// live-control thread's passes, both against plcsim over UDP.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "commons/text/typ1131.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "testsupport/TempFile.h"

namespace {

class NoWindow : public WatchValueModel {
 public:
  void SetValueText(int32_t, const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
};

struct Setup {
  qztest::TempFolder folder;
  PlcsimConnection connection{'G'};
  NoWindow window;

  Setup() {
    PrepareDownloadImage(folder.path(), ONLINE_E2E_PROGRAMS "/cycle.hex");
    PLCControl_Connect();
    PLCControl_Download();
    PLCControl_Run();
    WatchInfoManager& info = GetWatchInfoManager();
    for (uint16_t i = 0; i < 100; ++i) {
      WatchEntry w;
      w.type = kIecDword;
      w.instance = i;
      w.mappedByteOffset = 2000 + 4 * i;
      w.sectionMask = 1;
      w.kind = 1;
      w.reservedWord = i;
      info.GetWatchManager().AddEntry(&w);
    }
    for (uint16_t i = 0; i < 500; ++i) {  // a contact or coil and a word per component
      WatchEntry a;
      a.type = i % 2 ? kIecWord : kIecBool;
      a.instance = i;
      a.mappedByteOffset = 3000 + 2 * i;
      a.mappedBit = static_cast<uint8_t>(i % 8);
      info.GetAnimationManager().AddEntry(&a);
    }
    PLCControl_SetWitData(info.GetWatchManager(), 0);
    PLCControl_SetWitData(info.GetAnimationManager(), 1);
    SetWatchWindow(&window);
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

// The reads and the distribution of one loop pass.
void BM_WatchingAndAnimationPass(benchmark::State& state) {
  Setup& setup = TheSetup();
  WatchInfoManager& info = GetWatchInfoManager();
  std::vector<uint8_t> watches, animation;
  for (auto _ : state) {
    uint32_t tag = 0;
    int error = 0;
    if (WatchData_Read(tag, error, watches, animation, 3) != 0) state.SkipWithError("read failed");
    WatchData_Distribute(&setup.window, info.GetWatchManager(), watches, info.GetWatchManager().GetUploadedLayout());
  }
  state.counters["watch_bytes"] = static_cast<double>(watches.size());
  state.counters["animation_bytes"] = static_cast<double>(animation.size());
}
BENCHMARK(BM_WatchingAndAnimationPass)->Unit(benchmark::kMillisecond);

// The period of the thread's passes: each iteration waits for the next poll.
void BM_LiveLoopPeriod(benchmark::State& state) {
  TheSetup();
  GetPLCStatus().runState = 'R';
  int running = 1;
  StartLiveControlThread(running);
  GetLiveControlThreadControl().linked = 1;  // the stand-in link counts as connected
  PLCStatus& plc = GetPLCStatus();
  while (plc.polls.load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  for (auto _ : state) {
    const int polls = plc.polls.load();
    const auto start = std::chrono::steady_clock::now();
    while (plc.polls.load() == polls) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["run_state_R"] = plc.GetRunState() == 'R' ? 1 : 0;
  StopLiveControlThread();
  RunningProcessMask_Remove(RUNNING_LIVECONTROL);
}
BENCHMARK(BM_LiveLoopPeriod)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
