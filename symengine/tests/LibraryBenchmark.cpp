// Library load and save against a plain copy of the same file, and symbol look-ups
// by name. Run by hand; the figures go into the closing notes as ratios of one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "commons/streams/LibraryV200Stream.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/tests/SampleLibrary.h"
#include "testsupport/TempFile.h"

namespace {

// A library of `count` symbols, copies of the sample library's symbols under names
// of their own.
void BuildLibrary(LibraryV200& library, int count) {
  LibraryV200 sample;
  BuildSampleLibrary(sample);
  for (int i = 0; i < count; ++i) {
    SymbolV200* symbol = library.AppendNewSymbol();
    *symbol = *sample.GetSymbolPtr(static_cast<short>(i % sample.GetNumberOfSymbols()));
    symbol->SetName(platform::Format("SYM%05d", i).c_str());
  }
}

// One saved library per size, kept for the whole program.
const std::string& SavedLibrary(int count) {
  static qztest::TempFolder folder;
  static std::map<int, std::string> files;
  auto found = files.find(count);
  if (found != files.end()) return found->second;
  const std::string path = folder.path() + platform::Format("library%d.slx", count);
  LibraryV200 library;
  BuildLibrary(library, count);
  library.Save(path.c_str());
  return files[count] = path;
}

int64_t CopyFile(const std::string& from, const std::string& to) {
  platform::File in;
  platform::File out;
  if (!in.Open(from, platform::FileAccess::Read, platform::FileCreation::OpenExisting) ||
      !out.Open(to, platform::FileAccess::Write, platform::FileCreation::CreateAlways)) {
    return -1;
  }
  std::vector<char> bytes(static_cast<std::size_t>(in.Size()));
  if (in.Read(bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) return -1;
  return out.Write(bytes.data(), bytes.size());
}

void SetBytes(benchmark::State& state, const std::string& path) {
  platform::File file;
  file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  state.SetBytesProcessed(state.iterations() * file.Size());
  state.counters["file_bytes"] = static_cast<double>(file.Size());
}

void BM_FileCopy(benchmark::State& state) {
  const std::string& path = SavedLibrary(static_cast<int>(state.range(0)));
  const std::string copy = path + ".copy";
  for (auto _ : state) {
    if (CopyFile(path, copy) < 0) state.SkipWithError("copy failed");
  }
  SetBytes(state, path);
}

void BM_LibraryLoad(benchmark::State& state) {
  const std::string& path = SavedLibrary(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    LibraryV200 library;
    if (library.Load(path.c_str(), 0, 0) != LibraryV200::kLoadOk) state.SkipWithError("load failed");
    if (library.GetNumberOfSymbols() != state.range(0)) state.SkipWithError("symbols lost");
  }
  SetBytes(state, path);
}

void BM_LibrarySave(benchmark::State& state) {
  const std::string& path = SavedLibrary(static_cast<int>(state.range(0)));
  LibraryV200 library;
  library.Load(path.c_str(), 0, 0);
  const std::string target = path + ".saved";
  for (auto _ : state) {
    if (library.Save(target.c_str()) != LibraryV200::kLoadOk) state.SkipWithError("save failed");
  }
  SetBytes(state, path);
}

// The writing part of a save alone: the groups and symbols through a library stream
// into a file, without the save's scratch copy and replacement of the old file.
void BM_LibraryStreamWrite(benchmark::State& state) {
  const std::string& path = SavedLibrary(static_cast<int>(state.range(0)));
  LibraryV200 library;
  library.Load(path.c_str(), 0, 0);
  const std::string target = path + ".stream";
  for (auto _ : state) {
    try {
      LibraryV200Stream stream;
      stream.Open(target.c_str(), BinaryStreamBase::kWrite);
      library.GetGroups()->Serialize(stream);
      library.GetSymbols()->Serialize(stream);
      stream.Close();
    } catch (const BinaryStreamBaseFileError&) {
      state.SkipWithError("write failed");
    }
  }
  SetBytes(state, path);
}

// Every symbol looked up once per round, in a shuffled order.
void BM_GetSymbolByName(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  LibraryV200 library;
  BuildLibrary(library, count);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(library.GetSymbolPtr(static_cast<short>(i))->GetName());
  std::shuffle(names.begin(), names.end(), std::mt19937(40));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(library.GetSymbolByName(names[next].c_str(), nullptr));
    next = next + 1 == names.size() ? 0 : next + 1;
  }
}

// The least time of the repetitions: on a busy machine the others measure the load.
double Least(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

}  // namespace

BENCHMARK(BM_FileCopy)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_LibraryLoad)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_LibrarySave)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_LibraryStreamWrite)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Least);
BENCHMARK(BM_GetSymbolByName)->Arg(100)->Arg(1000)->Arg(5000)->ComputeStatistics("min", Least);
