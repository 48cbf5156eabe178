// A 20-sheet project built with the real toolchain and the stand-in compilers: the
// whole build's time, the time of the tool runs in it and the time of our own steps
// (everything else: mapping, netlists, tables, the image requests).
//
// The counter sample (one sheet, the real diagram compiler and toolchain) built in
// turn four ways each iteration: one tool run after another without kept objects,
// four runs side by side with the object folder emptied first, four side by side
// with nothing changed since the last build, and four side by side after the sheet
// was edited (its preset changed) with the rest unchanged. The counters are the
// medians of each and the ratios of the second, third and fourth to the first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "data/SampleSheets.h"
#include "msgcenter/msgcenter.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/tests/BuildStandIns.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

constexpr int kSheets = 20;

void BM_TwentySheetBuild(benchmark::State& state) {
  SetRaiseErrorHandler([](const RaiseErrorReport&) {});
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  SetSymbolLibrary(&library);
  qztest::TempFolder project;
  GetBuildCompilers().compileSheet = buildtest::CompileSheetStandIn;
  IDEConfiguration& config = GetIDEConfiguration();
  config.directories.libobj = LIBOBJ_DIR;
  for (MemorySegment s : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
    config.targetInfo.GetMemoryMapping().AddItem(&s, 1);
  }
  GetWorkspaceState().SetWorkspace((project.path() + "Plant.qzw").c_str());
  GetWorkspaceState().SetTargetName("Kestrel");
  TargetBoard_BuildPinTable(GetPinConfiguration());
  TargetBoard_BuildIoPointTable(&GetProjectVariables());
  buildtest::WorkspaceDouble workspace(library, project.path());
  for (int n = 1; n <= kSheets; ++n) {
    buildtest::SheetMaker sheet(library);
    for (int row = 0; row < 10; ++row) {
      sheet.Place("CONTACT", 96, 32 * row + 32);
      sheet.Place("TON", 200, 32 * row + 32);
      sheet.Place("COIL", 320, 32 * row + 32);
    }
    const std::string name = "Sheet" + std::to_string(n) + ".dfb";
    sheet.Save(project.path() + name);
    workspace.Add(kWorkspaceSheetItem, name, "Sheet " + std::to_string(n), static_cast<uint16_t>(n));
  }
  BuildContext& context = GetBuildContext();
  double total = 0, tools = 0;
  for (auto _ : state) {
    ArmBuild_InitContext(context);
    const auto started = std::chrono::steady_clock::now();
    const uint16_t result = ArmBuild(context);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    tools += std::chrono::duration<double, std::milli>(context.toolTime).count();
    if (result != kBuildOk) state.SkipWithError("the build failed");
  }
  state.counters["tool_ms"] = benchmark::Counter(tools, benchmark::Counter::kAvgIterations);
  state.counters["own_ms"] = benchmark::Counter(total - tools, benchmark::Counter::kAvgIterations);
  GetBuildCompilers().compileSheet = FBDC_CompilerEntryPoint;
  SetSymbolLibrary(nullptr);
}
BENCHMARK(BM_TwentySheetBuild)->Iterations(3)->Unit(benchmark::kMillisecond);

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_CounterSampleBuild(benchmark::State& state) {
  SetRaiseErrorHandler([](const RaiseErrorReport&) {});
  LibraryV200 library;
  if (library.LoadV200(QZ_STDLIB_SLX) != LibraryV200::kLoadOk) return state.SkipWithError("no standard library");
  SetSymbolLibrary(&library);
  qztest::TempFolder project;
  IDEConfiguration& config = GetIDEConfiguration();
  config.directories.libobj = LIBOBJ_DIR;
  for (MemorySegment s : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
    config.targetInfo.GetMemoryMapping().AddItem(&s, 1);
  }
  GetWorkspaceState().SetWorkspace((project.path() + "Counter.qzw").c_str());
  GetWorkspaceState().SetTargetName("Kestrel");
  TargetBoard_BuildPinTable(GetPinConfiguration());
  TargetBoard_BuildIoPointTable(&GetProjectVariables());
  buildtest::WorkspaceDouble workspace(library, project.path());
  const SampleSheet* counter = SampleSheets::Find("counter");
  if (counter == nullptr) return state.SkipWithError("no counter sample");
  SampleSheet edited = *counter;
  const std::string sheetPath = project.path() + "counter.dfb";
  const auto writeSheet = [&](const char* preset) {
    edited.parts[3].reference = preset;
    return SampleSheets::Write(edited, library, sheetPath);
  };
  if (edited.parts.size() != 5 || edited.parts[3].symbol != "IDENT" || !writeSheet("3"))
    return state.SkipWithError("the counter sheet was not written");
  workspace.Add(kWorkspaceSheetItem, "counter.dfb", "Counter", 1);
  BuildContext& context = GetBuildContext();
  const auto build = [&](unsigned runs, bool keep) {
    ArmBuild_InitContext(context);
    context.config.toolRuns = runs;
    context.config.keepObjects = keep;
    const auto started = std::chrono::steady_clock::now();
    const uint16_t result = ArmBuild(context);
    if (result != kBuildOk) state.SkipWithError("the build failed");
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  };
  build(1, false);
  std::vector<double> serial, sideBySide, unchanged, sheetEdited;
  bool preset4 = false;
  for (auto _ : state) {
    serial.push_back(build(1, false));
    std::filesystem::remove_all(project.path() + "Obj");
    sideBySide.push_back(build(4, true));
    unchanged.push_back(build(4, true));
    preset4 = !preset4;
    if (!writeSheet(preset4 ? "4" : "3")) return state.SkipWithError("the edited sheet was not written");
    sheetEdited.push_back(build(4, true));
  }
  state.counters["serial_ms"] = Median(serial);
  state.counters["side_by_side_ms"] = Median(sideBySide);
  state.counters["unchanged_ms"] = Median(unchanged);
  state.counters["ratio"] = Median(sideBySide) / Median(serial);
  state.counters["unchanged_ratio"] = Median(unchanged) / Median(serial);
  state.counters["sheet_edited_ms"] = Median(sheetEdited);
  state.counters["sheet_edited_ratio"] = Median(sheetEdited) / Median(serial);
  SetSymbolLibrary(nullptr);
}
BENCHMARK(BM_CounterSampleBuild)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
