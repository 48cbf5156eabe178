// The whole road with the real compilers: a workspace made in code through the
// workspace model (Kestrel; two sheets of the standard library, a BrioBASIC script,
// project variables and the board's pins) is built by the diagram compiler, the
// BrioBASIC compiler and the toolchain, downloaded to the simulated controller and
// run; a fault in a sheet or in the script fails the build and links nothing, and so
// does a block that the controller's runtime gives no meaning; a sheet stored with a
// two-input SEL is refused with the input it lacks named. Two sheets that number
// their watched timers alike link, and each watch hook reads its own timer. The watch
// window names a watched member as the build's watch table does.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "briobasic/briobasic.h"
#include "commons/vars/dynwatch.h"
#include "commons/xml/ProjectInfo.h"
#include "data/SampleSheets.h"
#include "fbdc/fbdc.h"
#include "platform/File.h"
#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/tests/BuildFixture.h"
#include "qzstudio/build/tests/BuildStandIns.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchWindowModel.h"
#include "qzstudio/watches/tests/WatchWindowFixtures.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/WholeFile.h"

namespace {

using buildtest::JamCrc;
using buildtest::Label;
using buildtest::Option;
using buildtest::U32At;

// The diagram compiler, its command lines kept.
std::vector<std::string> g_sheetLines;
unsigned short CompileSheetRecorded(const char* commandLine) {
  g_sheetLines.push_back(commandLine);
  return FBDC_CompilerEntryPoint(commandLine);
}

// Two contacts in series on %IX0.2 and %IX0.3 drive %QX80.2.
SampleSheet PumpSheet() {
  return {"pump.dfb",
          {{"INPUT", "%IX0.2", 0, 32}, {"INPUT", "%IX0.3", 64, 32}, {"OUTPUT", "%QX80.2", 160, 32}},
          {{0, "OUT", 1, "IN", 0}, {1, "OUT", 2, "IN", 0}}};
}

// Words of the simulated controller's table: %IX0 and %QX80.
constexpr uint16_t kInputWord = 0;
constexpr uint16_t kOutputWord = 80;

constexpr const char* kScript =
    "sub Twice(x as Integer) as Integer\n  return x * 2\nend sub\n\n"
    "entrypoint\n  dim k as Integer\n  k = Twice(3)\nend entrypoint\n";

// The project "Plant" of the real compilers' workspace; a test adds its items.
class RealCompilersBuild : public buildtest::BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    ASSERT_EQ(library_.LoadV200(QZ_STDLIB_SLX), LibraryV200::kLoadOk);
    SetSymbolLibrary(&library_);
    g_sheetLines.clear();
    GetBuildCompilers().compileSheet = CompileSheetRecorded;
    workspace_.SetTreeCtrl(&tree_);
    workspace_.CreateDefaultTree(0, nullptr, 1);
    TreeNode project = kNoNode;
    workspace_.AddProject("Plant", &project, &sources_);
  }
  void TearDown() override {
    workspace_.Close();
    workspace_.SetTreeCtrl(nullptr);
    GetBuildCompilers().compileSheet = FBDC_CompilerEntryPoint;
    SetSymbolLibrary(nullptr);
    BuildFixture::TearDown();
  }

  bool SaveSheet(const SampleSheet& sample, const std::string& name) {
    SchemaEditor sheet;
    return SampleSheets::Build(sample, library_, sheet) && sheet.SaveSheetFile(Path(name).c_str());
  }
  void AddSheet(const char* title, const std::string& file, int id) {
    workspace_.AddSheetItem(nullptr, sources_, title, Path(file).c_str(), Path("").c_str(), nullptr, id,
                            kSheetTemplate);
  }

  std::string AllMessages() {
    std::string texts;
    for (const std::string& text : Messages(0)) texts += text;
    return texts;
  }

  LibraryV200 library_;
  MemoryTree store_;
  TreeControl tree_{store_};
  WorkspaceManager& workspace_ = GetWorkspaceManager();
  TreeNode sources_ = kNoNode;
};

class ArmBuildEndToEnd : public RealCompilersBuild {
 protected:
  void SetUp() override {
    RealCompilersBuild::SetUp();
    ASSERT_TRUE(SaveSheet(SampleSheets::All()[0], "motor.dfb"));
    ASSERT_TRUE(SaveSheet(PumpSheet(), "pump.dfb"));
    qztest::WriteWholeFile(Path("Calc.bas"), kScript);
    AddSheet("Motor 1-A", "motor.dfb", 1);
    workspace_.AddScriptItem(nullptr, sources_, "Calc", Path("Calc.bas").c_str(), Path("").c_str(), nullptr, 3,
                             kScriptTemplate);
    AddSheet("Pump", "pump.dfb", 2);
    workspace_.SetOpened(1);
  }
};

TEST_F(ArmBuildEndToEnd, WorkspaceBuildsDownloadsAndRuns) {
  CompilerMessageClear();
  const uint16_t result = Build();
  const std::vector<std::string> errors = Messages('E');
  ASSERT_EQ(result, kBuildOk) << AllMessages();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(AllMessages().find("GNU"), std::string::npos) << "the tools print nothing";

  ASSERT_EQ(g_sheetLines.size(), 2u);
  EXPECT_EQ(Option(g_sheetLines[0], "-S"), "Motor_1_A");
  const std::string soc = Label("Motor_1_A", 1, 1);
  EXPECT_NE(qztest::ReadWholeFile(Out("main.asm")).find(soc), std::string::npos);
  EXPECT_NE(qztest::ReadWholeFile(Out("motor.asm")).find(soc), std::string::npos);
  // The script's debug files, from the listing beside it and the map.
  const std::string dbg = qztest::ReadWholeFile(Path("Calc.dbg"));
  for (const char* name : {"<Calc.bas>", "<Twice>", "<Calc>"}) EXPECT_NE(dbg.find(name), std::string::npos) << dbg;
  EXPECT_TRUE(platform::PathExists(Path("Calc.dbi")));

  const qztest::Bytes bin = qztest::ReadFileBytes(Out("Plant.bin"));
  ASSERT_GT(bin.size(), 264u);
  ProjectInfoRecord info;
  ASSERT_EQ(ProjectInfo::Load(Path("prjinfar.xml").c_str(), info), 1);
  EXPECT_EQ(info.crc, U32At(bin, 8));
  EXPECT_EQ(info.crc, JamCrc(bin, 264));

  plcsim::Simulator sim;
  plcsim::LinkServer server{sim};
  ASSERT_TRUE(server.ListenUdp("127.0.0.1", 0));
  GetIDEConfiguration().comm.lanPort = server.UdpPort();
  server.Start();
  ASSERT_EQ(PLCControl_Connect(), 0);
  ASSERT_EQ(PLCControl_Download(), codes::kDownloadComplete);
  EXPECT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }), bin);
  ProjectInfoRecord controller, file;
  EXPECT_EQ(PLCControl_Synchronize(controller, file, Path("prjinfar.xml").c_str()), codes::kSyncComplete);
  ASSERT_EQ(PLCControl_Run(), 1);
  // Inputs set between cycles while the server holds the board still, and read once the
  // controller has run a few whole cycles on them.
  auto cycles = [&] { return server.WithDevice([&](plcsim::LinkDevice&) { return sim.Bios().CyclesDone(); }); };
  auto settle = [&] {
    const uint32_t from = cycles();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (cycles() < from + 3 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(cycles(), from + 3) << "the controller runs its cycles";
  };
  auto set = [&](uint16_t word, uint16_t value) {
    server.WithDevice([&](plcsim::LinkDevice&) { sim.Bios().SetWord(word, value); });
    settle();
  };
  auto output = [&] { return server.WithDevice([&](plcsim::LinkDevice&) { return sim.Bios().Word(kOutputWord); }); };
  settle();
  EXPECT_EQ(output() & 0x1, 0) << "the motor is off";
  set(kInputWord, 0x1);  // start
  EXPECT_EQ(output() & 0x1, 0x1) << "the motor runs";
  set(kInputWord, 0x0);
  EXPECT_EQ(output() & 0x1, 0x1) << "and holds itself";
  set(kInputWord, 0x4);
  EXPECT_EQ(output() & 0x4, 0) << "one pump contact is not enough";
  set(kInputWord, 0xC);
  EXPECT_EQ(output() & 0x4, 0x4) << "both pump contacts close";
  set(kInputWord, 0x2);  // stop
  EXPECT_EQ(output() & 0x5, 0) << "the motor stops, the pump too";
  PLCControl_Stop();
  PLCControl_Disconnect();
}

TEST_F(ArmBuildEndToEnd, AFaultInASheetOrTheScriptLinksNothing) {
  qztest::WriteWholeFile(Path("Calc.bas"), "sub Broken(\n");
  CompilerMessageClear();
  EXPECT_EQ(Build(), kBuildErrors) << AllMessages();
  EXPECT_FALSE(platform::PathExists(Out("Plant.out")));
  EXPECT_TRUE(platform::PathExists(Out("pump.obj"))) << "the sheets are compiled all the same";

  qztest::WriteWholeFile(Path("Calc.bas"), kScript);
  SampleSheet unwired = SampleSheets::All()[0];
  unwired.wires.pop_back();  // the coil hangs in the air
  ASSERT_TRUE(SaveSheet(unwired, "motor.dfb"));
  const uint16_t result = Build();
  const std::vector<std::string> errors = Messages('E');
  EXPECT_EQ(result, kBuildErrors);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().rfind("NET:", 0), 0u) << errors.front();
  EXPECT_FALSE(platform::PathExists(Out("Plant.out")));
}

// A coil drawn on bit 18 of a word, which has bits 0 to 15 only: the build names the
// coil, its place and its address, and links nothing.
TEST_F(ArmBuildEndToEnd, ACoilOnNoBitOfAWordLinksNothing) {
  SampleSheet pump = PumpSheet();
  pump.parts[2].reference = "%QX80.18";
  ASSERT_TRUE(SaveSheet(pump, "pump.dfb"));
  CompilerMessageClear();
  EXPECT_EQ(Build(), kBuildErrors);
  const std::vector<std::string> errors = Messages('E');
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(),
            "NET:ERROR: Pump (NET0809) Component OUTPUT ref %QX80.18 at coord 176,48: the address \"%QX80.18\" names "
            "no bit of a word: the block takes a bit 0-15");
  EXPECT_FALSE(platform::PathExists(Out("Plant.out")));
}

// A sheet holding a block that the controller's runtime gives no meaning, every input
// wired, fails the build with one error naming the block and its reference, and links
// nothing.
TEST_F(RealCompilersBuild, ABlockWithoutMeaningFailsTheBuild) {
  struct Feed {
    const char* pin;
    const char* source;
    const char* reference;
  };
  const struct {
    const char* symbol;
    std::vector<Feed> feeds;  // in pin order
    const char* output;       // to the coil
    int32_t outputVia;
  } blocks[] = {
      {"FIFO", {{"IN", "READVAR", "%MW100"}, {"PUSH", "INPUT", "%IX0.2"}, {"PULL", "INPUT", "%IX0.3"}}, "EMPTY", 296},
      {"SRTIMER", {{"E", "INPUT", "%IX0.2"}, {"IN", "INPUT", "%IX0.3"}, {"PT", "IDENT32", "T#10S"}}, "OUT", 0}};
  AddSheet("Block", "block.dfb", 1);
  workspace_.SetOpened(1);
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.symbol);
    // The block's pins lie 16 apart from 48 down; each source sits below them, its wire
    // rising along a column of its own.
    SampleSheet sheet = {
        "block", {{b.symbol, "U1", 136, 32}, {"OUTPUT", "%QX80.2", 320, 32}}, {{0, b.output, 1, "IN", b.outputVia}}};
    for (int k = 0; k < static_cast<int>(b.feeds.size()); ++k) {
      const Feed& feed = b.feeds[k];
      const int part = static_cast<int>(sheet.parts.size());
      sheet.parts.push_back({feed.source, feed.reference, 16, 88 + 56 * k});
      if (std::string(feed.source) == "INPUT") sheet.wires.push_back({SampleWire::kLeftRail, "", part, "IN", 0});
      sheet.wires.push_back({part, "OUT", 0, feed.pin, 104 + 8 * k});
    }
    ASSERT_TRUE(SaveSheet(sheet, "block.dfb"));
    CompilerMessageClear();
    EXPECT_EQ(Build(), kBuildErrors);
    const std::vector<std::string> errors = Messages('E');
    ASSERT_EQ(errors.size(), 2u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("NET:ERROR: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(std::string("Component ") + b.symbol + " ref U1 at coord "), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[0].find(": the block has no implementation on this controller and cannot be built"),
              std::string::npos)
        << errors[0];
    EXPECT_EQ(errors[1], "SYS:ERROR: (SYS7999) Compilation aborted due errors");
    EXPECT_FALSE(platform::PathExists(Out("Plant.out")));
  }
}

// A sheet stored while SEL had two inputs, the selector and one value, wired as they
// were: the build names the component and the value it lacks, and links nothing.
TEST_F(ArmBuildEndToEnd, AStoredTwoInputSelIsRefusedNamingItsMissingInput) {
  LibraryV200 before;
  ASSERT_EQ(before.LoadV200(QZ_STDLIB_SLX), LibraryV200::kLoadOk);
  PlugList& pins = *before.GetSymbolByName("SEL", nullptr)->GetPlugList();
  for (int p = pins.GetCount() - 1; p >= 0; --p) {
    if (std::string(pins.Get(p)->GetName()) == "IN3") pins.Remove(p);
  }
  const SampleSheet select{"select.dfb",
                           {{"READVAR", "%MW102", 16, 40},
                            {"READVAR", "%MW103", 16, 104},
                            {"SEL", "U1", 160, 32},
                            {"ASSIGN", "%MW200", 320, 40}},
                           {{0, "OUT", 2, "IN1", 0}, {1, "OUT", 2, "IN2", 120}, {2, "OUT", 3, "IN", 0}}};
  SchemaEditor stored;
  ASSERT_TRUE(SampleSheets::Build(select, before, stored));
  ASSERT_TRUE(stored.SaveSheetFile(Path("pump.dfb").c_str()));
  CompilerMessageClear();
  EXPECT_EQ(Build(), kBuildErrors);
  std::string errors;
  for (const std::string& text : Messages('E')) errors += text + "\n";
  EXPECT_NE(errors.find("Component SEL "), std::string::npos) << errors;
  EXPECT_NE(errors.find("REF=\"U1\""), std::string::npos) << errors;
  EXPECT_NE(errors.find("plug IN3"), std::string::npos) << errors;
  EXPECT_FALSE(platform::PathExists(Out("Plant.out")));
}

// A sheet whose fifth block is a TON (instance 5) on %IX0.<bit>, 10 s, driving
// %QX80.<bit>; before it a rung from %IX0.7 to %QX80.<bit + 8>.
SampleSheet TimerSheet(const std::string& name, int bit) {
  const std::string in = "%IX0." + std::to_string(bit);
  const std::string out = "%QX80." + std::to_string(bit);
  return {name,
          {{"INPUT", in, 0, 32},
           {"IDENT32", "T#10S", 48, 64},
           {"OUTPUT", out, 280, 32},
           {"INPUT", "%IX0.7", 0, 128},
           {"TON", "T1", 120, 32},
           {"OUTPUT", "%QX80." + std::to_string(bit + 8), 280, 128}},
          {{0, "OUT", 4, "IN", 0}, {1, "OUT", 4, "PT", 104}, {4, "Q", 2, "IN", 0}, {3, "OUT", 5, "IN", 0}}};
}

class TwoTimerSheets : public RealCompilersBuild {
 protected:
  void SetUp() override {
    RealCompilersBuild::SetUp();
    // The timer's elapsed time watched through a hook.
    DataStructItemList* members =
        library_.GetSymbolByName("TON", nullptr)->GetLanguagePertinentDataStructure(kDataStructLanguage);
    for (int i = 0; i < members->GetCount(); ++i) {
      if (std::string(members->Get(i)->name.GetSafeString()) == "ET") members->Get(i)->generationFlag = 1;
    }
    ASSERT_TRUE(SaveSheet(TimerSheet("oven", 0), "oven.dfb"));
    ASSERT_TRUE(SaveSheet(TimerSheet("dryer", 1), "dryer.dfb"));
    AddSheet("Oven", "oven.dfb", 1);
    AddSheet("Dryer", "dryer.dfb", 2);
    workspace_.SetOpened(1);
  }
};

TEST_F(TwoTimerSheets, EachWatchHookReadsItsOwnTimer) {
  CompilerMessageClear();
  ASSERT_EQ(Build(), kBuildOk) << AllMessages();
  const std::string wit = qztest::ReadWholeFile(Out("wit.asm"));
  for (const char* entry : {"# sheet=1 inst=5 wuc=", "# sheet=2 inst=5 wuc="})
    EXPECT_NE(wit.find(entry), std::string::npos) << wit;
  // The program and its map side by side, as the controller run reads them.
  qztest::WriteFileBytes(Out("Plant.map"), qztest::ReadFileBytes(GetBuildContext().listingFolder.GetSafeString() +
                                                                 std::string("Plant.map")));
  qztest::ControllerRun run;
  std::string error;
  ASSERT_TRUE(run.Load(Out("Plant"), error)) << error;
  // The hooks of sheet 1 and sheet 2, the elapsed time of each timer in turn: the
  // runtime marks a timer's elapsed time in its top bits.
  constexpr uint32_t kElapsedMark = 0x10000000;
  const std::string hooks[] = {"__hk_ton_et_sheet_0001_5", "__hk_ton_et_sheet_0002_5"};
  for (uint16_t running = 0; running < 2; ++running) {
    SCOPED_TRACE(hooks[running]);
    run.Bios().SetWord(kInputWord, static_cast<uint16_t>(1u << running));
    ASSERT_EQ(run.RunCycles(10).outcome, plcsim::RunReport::Stopped);
    const uint32_t elapsed = run.Call(hooks[running], {}, error);
    EXPECT_GT(elapsed, kElapsedMark) << error;
    EXPECT_LT(elapsed, kElapsedMark + 10000) << error;
    EXPECT_EQ(run.Call(hooks[1 - running], {}, error), kElapsedMark) << error;
  }
}

// The counter sample as sheet 1 and the blinker (a TON and a TOF) as sheet 2.
class WatchedSamples : public RealCompilersBuild {
 protected:
  void SetUp() override {
    RealCompilersBuild::SetUp();
    for (int sheet = 1; sheet <= 2; ++sheet) {
      ASSERT_TRUE(SaveSheet(Sample(sheet), Sample(sheet).name + ".dfb"));
      AddSheet(Sample(sheet).name.c_str(), Sample(sheet).name + ".dfb", sheet);
    }
    workspace_.SetOpened(1);
  }
  static const SampleSheet& Sample(int sheet) { return SampleSheets::All()[sheet == 1 ? 2 : 1]; }

  // The watch-unit code of every entry of the build's watch table, by sheet,
  // instance and member name.
  std::map<std::string, int> WatchUnitCodes() {
    std::map<std::string, int> codes;
    std::istringstream lines(qztest::ReadWholeFile(Out("wit.asm")));
    for (std::string line; std::getline(lines, line);) {
      int sheet = 0, instance = 0, wuc = 0;
      char tag[64] = {};
      const std::size_t at = line.find(" tag=");
      if (std::sscanf(line.c_str(), " # sheet=%d inst=%d wuc=%d", &sheet, &instance, &wuc) != 3 ||
          at == std::string::npos || std::sscanf(line.c_str() + at, " tag=%63s", tag) != 1)
        continue;
      codes[Key(sheet, instance, tag)] = wuc;
    }
    return codes;
  }
  static std::string Key(int sheet, int instance, const std::string& member) {
    return std::to_string(sheet) + "/" + std::to_string(instance) + "/" + member;
  }
};

TEST_F(WatchedSamples, TheWatchRecordNamesAMemberAsTheBuildsWatchTable) {
  CompilerMessageClear();
  ASSERT_EQ(Build(), kBuildOk) << AllMessages();
  const std::map<std::string, int> codes = WatchUnitCodes();
  const struct {
    int sheet;
    const char* reference;
    const char* member;
  } cases[] = {{1, "C1", "Current"}, {2, "T1", "ET"}, {2, "T2", "ET"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + "." + c.member);
    SchemaEditor sheet;
    ASSERT_TRUE(SampleSheets::Build(Sample(c.sheet), library_, sheet));
    const SchemaComponent* component = nullptr;
    for (uint16_t instance = 1; instance < 64 && !component; ++instance) {
      const SchemaComponent* placed = sheet.FindComponentByInstance(instance);
      if (placed && std::string(placed->reference.GetSafeString()) == c.reference) component = placed;
    }
    ASSERT_NE(component, nullptr);
    WatchInfoManager info;
    WatchManager& watches = info.GetWatchManager();
    watches.EnsureDefaultSection();
    qztest::FakeHost host;
    WatchWindowModel model{info, host};
    ASSERT_EQ(model.AddComponentWatches(static_cast<int16_t>(c.sheet), *component, 0), 1);
    const std::vector<uint8_t> table = WatchData_BuildAndDump(watches, 0);
    const WatchEntry* entry = nullptr;
    for (int i = 0; i < watches.GetEntries().GetCount() && !entry; ++i) {
      const WatchEntry* e = watches.GetEntries().Get(i);
      if (std::string(e->itemName.GetSafeString()) == c.member) entry = e;
    }
    ASSERT_NE(entry, nullptr);
    ASSERT_GT(entry->tableIndex, 0);
    const auto code = codes.find(Key(c.sheet, component->instance, c.member));
    ASSERT_NE(code, codes.end()) << "no watch table entry";
    const std::size_t record = static_cast<std::size_t>(entry->tableIndex - 1) * kWatchRecordSize;
    ASSERT_LT(record + 6, table.size());
    EXPECT_EQ(table[record + 6], code->second);
  }
}

}  // namespace
