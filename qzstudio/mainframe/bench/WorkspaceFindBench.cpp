// Find over a workspace of 50 sheets of 500 components each, against loading the
// same sheets alone: the search's cost beyond reading the sheets (goal: at most 1.2
// times the loading).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "qzstudio/mainframe/WorkspaceFind.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// 50 sheets of 500 components give 25000 references, K0 to K24999, numbered on from sheet to sheet
// so that none repeats.
constexpr int kSheets = 50;
constexpr int kComponents = 500;

struct Workspace {
  Workspace() {
    qztest::BuildTestSymbolLibrary(library);
    for (int s = 0; s < kSheets; ++s) {
      buildtest::SheetMaker maker(library);
      for (int c = 0; c < kComponents; ++c) {
        const std::string reference = "K" + std::to_string(s * kComponents + c);
        // A grid of 25 columns and 20 rows with a pitch of 64: component 499 lands in column 24,
        // row 19, at (1632, 1312).
        maker.Place("TON", 96 + (c % 25) * 64, 96 + (c / 25) * 64, reference.c_str());
      }
      const std::string name = "S" + std::to_string(s) + ".dfb";
      maker.Save(folder.path() + name);
      workspace->Add(kWorkspaceSheetItem, name, "S" + std::to_string(s), static_cast<uint16_t>(s + 1));
    }
  }
  // The folder and the library must stay declared before the workspace, whose initializer uses
  // both.
  qztest::TempFolder folder;
  LibraryV200 library;
  std::unique_ptr<buildtest::WorkspaceDouble> workspace =
      std::make_unique<buildtest::WorkspaceDouble>(library, folder.path());
};

// Built on the first call, which both benchmarks make before their timed loop, so writing the
// sheets is not measured.
Workspace& Shared() {
  static Workspace shared;
  return shared;
}

void BM_LoadSheets(benchmark::State& state) {
  Workspace& w = Shared();
  for (auto _ : state) {
    SchemaEditor sheet;
    for (const BuildWorkspaceItem& item : w.workspace->Items())
      benchmark::DoNotOptimize(w.workspace->LoadItemSheet(sheet, item));
  }
}

void BM_FindInWorkspace(benchmark::State& state) {
  Workspace& w = Shared();
  // Without case, "k1" matches K1, K10 to K19, K100 to K199 and so on: 11111 of the 25000
  // component references.
  const FindSettings settings{"k1", false, false};
  for (auto _ : state) {
    // A fresh list each round, since the search appends to what it is given.
    std::vector<FindHit> hits;
    benchmark::DoNotOptimize(FindInWorkspace(*w.workspace, settings, hits));
    state.counters["hits"] = static_cast<double>(hits.size());
  }
}

BENCHMARK(BM_LoadSheets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInWorkspace)->Unit(benchmark::kMillisecond);

}  // namespace
