// Speed of the code generator's containers (keyed-list adds and finds, p-code
// records collected and printed per second), of the netlist reader, of the network
// analysis and the tables' set-up, of the Thumb-2 printer (records printed per
// second), of whole sheet compilations against the assembler and of the floor
// under them: their files written from memory and their distinct bytes copied once.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "commons/archive/KeyedList.h"
#include "fbdc/CompilerState.h"
#include "fbdc/analysis/TreeSession.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/codegen/Lowering.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/driver/CompilerEntry.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkNormalisation.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/targets/Thumb2Casts.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/targets/Thumb2Printer.h"
#include "fbdc/tests/LadderNetlists.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

struct Item {
  uint16_t id = 0;
};

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back("CINST_" + std::to_string(i));
  return names;
}

void KeyedListAdd(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  KeyedList<Item> list;
  for (auto _ : state) {
    list.Create(8000);
    for (std::size_t i = 0; i < names.size(); ++i) list.Add(names[i].c_str(), static_cast<uint32_t>(i * 16));
    benchmark::DoNotOptimize(list.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeyedListAdd)->Arg(1000)->Arg(6000);

void KeyedListFind(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  KeyedList<Item> list;
  list.Create(8000);
  for (std::size_t i = 0; i < names.size(); ++i) list.Add(names[i].c_str(), static_cast<uint32_t>(i * 16));
  for (auto _ : state) {
    for (const std::string& name : names) benchmark::DoNotOptimize(list.FindText(name.c_str()));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KeyedListFind)->Arg(1000)->Arg(6000);

// Records as the lowering makes them: one load by name for three code records.
void PcodeBufferRecords(benchmark::State& state) {
  PcodeBuffer buffer;
  buffer.SetPrinter([](PcodeBuffer& buffer, PcodeRecord& r, int print) -> uint8_t {
    if (r.kind != kPcodeLoadNamed) return 4;
    if (!print) r.poolId = buffer.FindOrAddPoolName(r.name.c_str(), 1, 0);
    return 4;
  });
  const auto names = Names(500);
  for (auto _ : state) {
    buffer.Reset();
    buffer.ResetPoolCounters();
    for (int64_t i = 0; i < state.range(0); ++i) {
      PcodeRecord& record = buffer.GetCurrent();
      record.Clear();
      record.kind = (i % 4 == 0) ? kPcodeLoadNamed : kPcodeCode;
      record.name = names[static_cast<std::size_t>(i) % names.size()];
      const uint8_t size = buffer.Measure(record);
      buffer.AddPoolDistance(size);
      buffer.AddCurrent(size, true);
    }
    buffer.WriteAll();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PcodeBufferRecords)->Arg(10000)->Arg(100000);

// A netlist of `count` adders in a chain, in the writer's format.
std::string AdderChain(int count) {
  std::string text = "GLOBALS\nENDGLOBALS\n\n";
  for (int i = 0; i < count; ++i) {
    text +=
        platform::Format("COMPONENT(\"ADD\",\"A%d\",\"\",%d,%d,%d)\n\tPLUGS\n", i, i + 1, i * 40 % 2000, i / 50 * 40);
    text += platform::Format("\t\t(\"IN1\",INT,%d)\n\t\t(\"IN2\",INT,%d)\n\t\t(\"OUT\",INT,%d)\n", i % 3000 + 1,
                             i % 3000 + 3001, (i + 1) % 3000 + 1);
    text +=
        "\tENDPLUGS\n\tCONSTANTS\n\t\t(\"K\",DWORD,500)\n\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n"
        "\tWATCHES\n\tENDWATCHES\nENDCOMPONENT\n\n";
  }
  return text + "END\n";
}

// Netlists of 100 to 4000 components (the table's capacity): the time per
// component stays flat.
void NetlistRead(benchmark::State& state) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  Thumb2BuildIntrinsicTable();
  const std::string text = AdderChain(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    InitCompilerTables();
    state.ResumeTiming();
    benchmark::DoNotOptimize(LoadNetlistText(text));
  }
  ReleaseCompilerTables();
  GetCompilerState().boundLibrary = nullptr;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NetlistRead)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A sheet of `count` components in rungs of three: a BOOL input read by two INT
// outputs, so that every tree is explored, cut by READ and WRITE blocks and cast.
std::string SplitRungs(int count) {
  std::string text = NetlistHeader();
  for (int rung = 0; rung < count / 3; ++rung) {
    const int y = 20 + rung * 40;
    const int node = rung + 1;
    const std::string r = std::to_string(rung);
    text += NetlistBlock("IX", ("I" + r).c_str(), "", rung * 3 + 1, 10, y, {NetlistPlug("OUT", "BOOL", node)});
    text += NetlistBlock("QW", ("A" + r).c_str(), "", rung * 3 + 2, 80, y, {NetlistPlug("IN", "INT", node)});
    text += NetlistBlock("QW", ("B" + r).c_str(), "", rung * 3 + 3, 120, y, {NetlistPlug("IN", "INT", node)});
  }
  return text + "END\n";
}

// The analysis alone: a tree walk that finds no terminal in a session.
class SilentTreeWalk : public TreeSessionCompiler {
 public:
  void ClearCompiledMarks() override {}
  bool FindNextTerminal(uint8_t, int16_t, TerminalPlace&) override { return false; }
  bool FindTerminalComponent(uint8_t, int16_t, TerminalPlace&) override { return false; }
  void CompileTerminalTree(CompileOptions&, const TerminalPlace&) override {}
  void ComponentPasses() override {}
};

// The network normalised and every tree analysed (family, exploration, READ/WRITE
// split, CAST blocks) with the network restored after each: time per component.
void SheetAnalysis(benchmark::State& state) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  SilentTreeWalk walk;
  const std::string text = SplitRungs(static_cast<int>(state.range(0)));
  CompileOptions options;
  for (auto _ : state) {
    state.PauseTiming();
    InitCompilerTables();
    LoadNetlistText(text);
    state.ResumeTiming();
    NetworkNormalisation();
    SaveNetwork();
    int16_t session = 1;
    for (uint16_t c = 1; c < GetNetwork().componentCount; c += 3) {
      const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, 0));
      CompileTreeSession(options, walk, {c, plug.node, plug.slot}, session++);
      RestoreNetwork();
    }
    state.PauseTiming();
    CompilerMessageClear();
    ReleaseCompilerTables();
    state.ResumeTiming();
  }
  GetCompilerState().boundLibrary = nullptr;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SheetAnalysis)->Arg(99)->Arg(501)->Arg(999)->Arg(2001)->Arg(3600)->Unit(benchmark::kMillisecond);

// The tables set up and released around a loaded sheet of `count` components, as
// every compilation does: the cost follows the sheet, not the tables' capacity.
void TableSetUp(benchmark::State& state) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  const std::string text = LadderRungs(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    InitCompilerTables();
    state.PauseTiming();
    LoadNetlistText(NetlistHeader() + text + "END\n");
    state.ResumeTiming();
    ReleaseCompilerTables();
  }
  GetCompilerState().boundLibrary = nullptr;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TableSetUp)->Arg(100)->Arg(1000)->Arg(3600)->Unit(benchmark::kMicrosecond);

// A sheet's code as the lowering makes it, `count` records: calls, in-line
// operations, net-break writes and reads through the r5 cache, stack values,
// structure-pointer loads and casts.
void LowerSheet(int64_t count) {
  for (int64_t i = 0; i < count; i += 8) {
    LowerCall(0, 0, "ton", nullptr, 0, 0);
    LowerCall(0, 0, "ADD", nullptr, kIntrinsicInline, 0x080001);
    LowerNetBreakWrite(0, static_cast<uint16_t>(i % 7 + 1));
    LowerNetBreakRead(0, static_cast<uint16_t>(i % 5 + 1));
    LowerStackStore(1, 9, static_cast<uint16_t>(i % 64 * 2));
    PcodeRecord load;
    load.kind = kPcodeLoadNamed;
    load.operand.labelType = 2;
    load.name = platform::Format("__prptr_sheet_0001_inst_%04d__", static_cast<int>(i % 300));
    load.operand.reg = 1;
    GetPcodeBuffer().Place(load);
    IL_Cast(10, 8);
  }
}

// A sheet's commented calls as the intermediate operations make them: per call a
// boxed banner naming the block, then the call.
void CommentSheet(int64_t count) {
  PcodeBuffer& out = GetPcodeBuffer();
  for (int64_t i = 0; i < count; i += 4) {
    out.PrintBanner("\t%s (%02d) IL : (STARTING FUNCTION BLOCK <%s> REF=<%s>)\n", Thumb2CommentPrefix(),
                    static_cast<int>(i % 8), "INPUT", "COMP_0001");
    LowerCall(0, 0, "input_no", nullptr, 0, 0);
  }
}

// A sheet of `range(0)` records made by `make` and printed per iteration; with
// `timeLowering` false only the output pass is timed. Reports records per second.
void PrintSheets(benchmark::State& state, bool timeLowering, void (*make)(int64_t) = LowerSheet) {
  qztest::TempFile file("bench.asm");
  PcodeBuffer& out = GetPcodeBuffer();
  InitCompilerTables();
  NetworkTables& t = GetNetwork();
  TakeRecord(t.components, t.componentsUsed, 0);  // the component the records name
  t.componentCount = 1;
  int64_t printed = 0;
  for (auto _ : state) {
    if (!timeLowering) state.PauseTiming();
    out.Reset();
    Thumb2Init();
    out.SetPrinter(Thumb2PrintRecord, Thumb2PrintPass);
    make(state.range(0));
    printed += out.GetCount();
    out.SetFileName(file.c_str());
    out.OpenOutputFile();
    if (!timeLowering) state.ResumeTiming();
    out.WriteAll();
    out.CloseOutputFile();
  }
  ReleaseCompilerTables();
  state.SetItemsProcessed(printed);
}

// The output pass of the Thumb-2 printer: records printed per second.
void Thumb2PrintedRecords(benchmark::State& state) { PrintSheets(state, false); }
BENCHMARK(Thumb2PrintedRecords)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// The lowering and the printer together: records made, measured and printed per second.
void Thumb2LoweredAndPrintedRecords(benchmark::State& state) { PrintSheets(state, true); }
BENCHMARK(Thumb2LoweredAndPrintedRecords)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Banners and calls made and printed: the records most of a sheet's text comes from.
void Thumb2CommentedRecords(benchmark::State& state) { PrintSheets(state, true, CommentSheet); }
BENCHMARK(Thumb2CommentedRecords)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A generated ladder sheet of `components` (rungs of contacts, r_trig blocks and
// coils) compiled through the entry point in a folder of its own, as the build does.
class LadderSheetFolder {
 public:
  explicit LadderSheetFolder(int components) {
    std::filesystem::create_directory(folder_.path() + "Lst");
    qztest::WriteWholeFile(folder_.path() + "sheet.net", NetlistHeader() + LadderRungs(components) + "END\n");
    line_ = "\"" + folder_.path() + "sheet.net\" -o\"" + Asm() + "\" -S\"Bench\" -D1 -m1 -e0 -e1 -t0 -d\"" +
            folder_.path() + "Lst/\"";
  }
  bool Compile() const {
    const bool compiled = CompilerEntryPoint(line_.c_str()) == 0;
    CompilerMessageClear();
    return compiled;
  }
  std::string Asm() const { return folder_.path() + "sheet.asm"; }
  const std::string& Path() const { return folder_.path(); }

 private:
  qztest::TempFolder folder_;
  std::string line_;
};

// The processor time of the whole program since `start`, in seconds.
double CpuSince(std::clock_t start) { return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC; }

// The program's processor time spent in its own code and in the system, summed over
// the timed parts of a run and reported per iteration in milliseconds, with the
// pages the system had to supply fresh (minor faults) per iteration.
class UserAndSystemTime {
 public:
  void Start() { start_ = Now(); }
  void Stop() {
    const rusage now = Now();
    user_ += Seconds(now.ru_utime) - Seconds(start_.ru_utime);
    system_ += Seconds(now.ru_stime) - Seconds(start_.ru_stime);
    faults_ += static_cast<double>(now.ru_minflt - start_.ru_minflt);
  }
  void Report(benchmark::State& state, const char* user, const char* system, const char* faults) const {
    const auto runs = static_cast<double>(state.iterations());
    state.counters[user] = user_ / runs * 1e3;
    state.counters[system] = system_ / runs * 1e3;
    state.counters[faults] = faults_ / runs;
  }

 private:
  static rusage Now() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
  }
  static double Seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec * 1e-6; }

  rusage start_{};
  double user_ = 0;
  double system_ = 0;
  double faults_ = 0;
};

// Whole compilations of generated ladder sheets against the ARM assembler on the
// sheet file they produce, in one run: the compile's wall-clock and processor time
// per compilation (split into its own code's and the system's) and per component,
// the assembler's, and their ratios ("ratio" wall-clock, "cpu_ratio" processor time).
void SheetCompile(benchmark::State& state) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  const LadderSheetFolder sheet(static_cast<int>(state.range(0)));
  double compiled = 0;
  double cpu = 0;
  UserAndSystemTime split;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    split.Start();
    if (!sheet.Compile()) return state.SkipWithError("the sheet did not compile");
    split.Stop();
    cpu += CpuSince(cpuStart);
    compiled += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const qztest::ToolSeconds assembled = qztest::AssemblerTimes(sheet.Asm(), 3);
  GetCompilerState().boundLibrary = nullptr;
  if (assembled.wall < 0) return state.SkipWithError("the sheet did not assemble");
  const auto runs = static_cast<double>(state.iterations());
  const auto components = static_cast<double>(state.range(0));
  state.counters["compile_ms"] = compiled / runs * 1e3;
  state.counters["compile_cpu_ms"] = cpu / runs * 1e3;
  split.Report(state, "compile_user_ms", "compile_sys_ms", "compile_faults");
  state.counters["us_per_component"] = compiled / runs * 1e6 / components;
  state.counters["cpu_us_per_component"] = cpu / runs * 1e6 / components;
  state.counters["as_ms"] = assembled.wall * 1e3;
  state.counters["as_cpu_ms"] = assembled.cpu * 1e3;
  state.counters["ratio"] = compiled / runs / assembled.wall;
  state.counters["cpu_ratio"] = cpu / runs / assembled.cpu;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SheetCompile)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(3600)->Unit(benchmark::kMillisecond);

using SheetFiles = std::vector<std::pair<std::string, std::string>>;

// The files one compilation of a generated sheet of `components` writes (the sheet
// file, the traces, the listings, the dumps and the report), with their names and
// bytes; none if the sheet did not compile. `folder` keeps them on disk.
SheetFiles CompiledSheetFiles(const LadderSheetFolder& folder) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  GetCompilerState().boundLibrary = &library;
  const bool compiled = folder.Compile();
  GetCompilerState().boundLibrary = nullptr;
  SheetFiles files;
  if (!compiled) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    if (!entry.is_regular_file() || entry.path().extension() == ".net") continue;
    files.emplace_back(entry.path().string(), qztest::ReadWholeFile(entry.path().string()));
  }
  return files;
}

std::size_t TotalBytes(const SheetFiles& files) {
  std::size_t bytes = 0;
  for (const auto& file : files) bytes += file.second.size();
  return bytes;
}

// The texts among `files` that no other file holds whole (a tree's trace is a slice
// of the sheet's trace, the second dump the first): the bytes a compilation must make
// at least once, whatever it copies from them.
std::vector<const std::string*> DistinctTexts(const SheetFiles& files) {
  std::vector<const std::string*> texts;
  for (const auto& file : files) texts.push_back(&file.second);
  std::sort(texts.begin(), texts.end(),
            [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  std::vector<const std::string*> distinct;
  for (const std::string* text : texts) {
    const std::boyer_moore_horspool_searcher searcher(text->begin(), text->end());
    const auto heldBy = [&](const std::string* kept) {
      return std::search(kept->begin(), kept->end(), searcher) != kept->end();
    };
    if (std::none_of(distinct.begin(), distinct.end(), heldBy)) distinct.push_back(text);
  }
  return distinct;
}

// The floor under a compilation: the files one compilation of the sheet writes,
// written again from memory with the same names and bytes in the cheapest way a file
// is written over (as the tree traces are), with the program's processor time.
void SheetFilesFloor(benchmark::State& state) {
  const LadderSheetFolder sheet(static_cast<int>(state.range(0)));
  const SheetFiles files = CompiledSheetFiles(sheet);
  if (files.empty()) return state.SkipWithError("the sheet did not compile");
  double cpu = 0;
  UserAndSystemTime split;
  for (auto _ : state) {
    const std::clock_t cpuStart = std::clock();
    split.Start();
    for (const auto& [path, text] : files) {
      if (!platform::OverwriteFile(path, text)) return state.SkipWithError("a file could not be written");
    }
    split.Stop();
    cpu += CpuSince(cpuStart);
  }
  const std::size_t bytes = TotalBytes(files);
  split.Report(state, "user_ms", "sys_ms", "faults");
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(SheetFilesFloor)->Arg(100)->Arg(1000)->Arg(3600)->Unit(benchmark::kMillisecond);

// The floor under making a compilation's bytes: the distinct texts of its files copied
// once, from memory into one buffer kept across iterations, with no file written and
// nothing computed; the processor time per copy.
void SheetBytesFloor(benchmark::State& state) {
  const LadderSheetFolder sheet(static_cast<int>(state.range(0)));
  const SheetFiles files = CompiledSheetFiles(sheet);
  if (files.empty()) return state.SkipWithError("the sheet did not compile");
  const std::vector<const std::string*> distinct = DistinctTexts(files);
  std::size_t bytes = 0;
  for (const std::string* text : distinct) bytes += text->size();
  std::string made(bytes, '\0');
  double cpu = 0;
  for (auto _ : state) {
    const std::clock_t cpuStart = std::clock();
    char* out = made.data();
    for (const std::string* text : distinct) out = std::copy(text->begin(), text->end(), out);
    benchmark::DoNotOptimize(made.data());
    benchmark::ClobberMemory();
    cpu += CpuSince(cpuStart);
  }
  state.counters["distinct_files"] = static_cast<double>(distinct.size());
  state.counters["distinct_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["MB"] = static_cast<double>(TotalBytes(files)) / 1e6;
  state.counters["cpu_ms"] = cpu / static_cast<double>(state.iterations()) * 1e3;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(SheetBytesFloor)->Arg(100)->Arg(1000)->Arg(3600)->Unit(benchmark::kMillisecond);

}  // namespace
