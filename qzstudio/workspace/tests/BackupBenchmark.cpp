// A backup of 50 sheets of 200 KB against copying the same files into a folder
// (the goal: the backup within twice the copy's time).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "qzstudio/workspace/BackupManager.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

constexpr int kSheets = 50;
constexpr std::size_t kSheetSize = 200 * 1024;

struct Project {
  Project() {
    std::string bytes(kSheetSize, '\0');
    // The low byte of i * 131 repeats every 256 bytes; mixing in i >> 7 makes one such run differ
    // from the next.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 7));
    for (int i = 0; i < kSheets; ++i) {
      sheets.push_back(folder.path() + "Sheet" + std::to_string(i) + ".dfb");
      qztest::WriteWholeFile(sheets.back(), bytes);
    }
  }
  qztest::TempFolder folder;
  std::vector<std::string> sheets;
};

// Built on first use and kept, so both benchmarks read the same files and writing them is never
// timed.
Project& TheProject() {
  static Project project;
  return project;
}

void BM_Backup(benchmark::State& state) {
  Project& project = TheProject();
  qztest::TempFolder backups;
  BackupManager backup;
  for (const std::string& sheet : project.sheets)
    backup.AddFile(sheet, "./" + std::filesystem::path(sheet).filename().string());
  for (auto _ : state) {
    // Each iteration writes the same archive name again, as the copy below overwrites its files.
    if (backup.WriteArchive(backups.path() + "Backup.bak", project.folder.path() + "plant.qzw", 0) != 1)
      state.SkipWithError("the backup failed");
  }
  // 50 files of 204800 bytes are 10240000 bytes per iteration. Archive headers are not counted, so
  // the two rates compare.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSheets * static_cast<int64_t>(kSheetSize));
}
// Wall-clock time, because waiting for the disk is not CPU time.
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFiles(benchmark::State& state) {
  Project& project = TheProject();
  qztest::TempFolder copies;
  for (auto _ : state) {
    for (const std::string& sheet : project.sheets) {
      // Without overwrite_existing the second iteration would throw on the files of the first.
      std::filesystem::copy_file(sheet, copies.path() + std::filesystem::path(sheet).filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSheets * static_cast<int64_t>(kSheetSize));
}
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
