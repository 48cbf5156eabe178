// Whole builds of a workspace made in code (Kestrel; two sheets, a script, project
// variables and the board's pins) with the real toolchain and runtime libraries and
// stand-in sheet and script compilers: the compilers' command lines, the result, the
// messages, the files of the build, the image forms and prjinfar.xml; tool runs side
// by side and kept objects write what one run after another writes, and damaged or
// unlinkable kept objects are made again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "briobasic/briobasic.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/ProjectInfo.h"
#include "fbdc/fbdc.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageSink.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/ArmToolchain.h"
#include "qzstudio/build/BuildThread.h"
#include "qzstudio/build/ObjectCache.h"
#include "qzstudio/build/tests/BuildFixture.h"
#include "qzstudio/build/tests/BuildStandIns.h"
#include "qzstudio/build/tests/KeptDamage.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "symengine/DataStructItem.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/StrayBuildFiles.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

using buildtest::CompileScriptStandIn;
using buildtest::CompileSheetStandIn;
using buildtest::Damage;
using buildtest::Damaged;
using buildtest::DamageName;
using buildtest::g_standIns;
using buildtest::JamCrc;
using buildtest::Label;
using buildtest::Option;
using buildtest::SheetMaker;
using buildtest::StandIns;
using buildtest::U32At;
using buildtest::WorkspaceDouble;
using buildtest::WriteScriptDebugStandIn;

// The build tab: how often the build emptied it.
class BuildTab : public OutputReceiver {
 public:
  BuildTab() { SetOutputWnd(this); }
  ~BuildTab() override { SetOutputWnd(nullptr); }
  void AddMessage(char, const char*) override {}
  void ClearBuild() override { ++clears; }
  int clears = 0;
};

class ArmBuildTest : public buildtest::BuildFixture {
 protected:
  void SetUp() override {
    BuildFixture::SetUp();
    qztest::BuildTestSymbolLibrary(library);
    SetSymbolLibrary(&library);
    g_standIns = StandIns{};
    GetBuildCompilers().compileSheet = CompileSheetStandIn;
    GetBuildCompilers().compileScript = CompileScriptStandIn;
    GetBuildCompilers().writeScriptDebug = WriteScriptDebugStandIn;
    platform::SetBeepHandler([this](platform::BeepKind kind) { beeps.push_back(kind); });
    MakeSheet("Pumps.dfb", 96);
    MakeSheet("Valves.dfb", 160);
    workspace.Add(kWorkspaceSheetItem, "Pumps.dfb", "Motor 1-A", 1);
    workspace.Add(kWorkspaceScriptItem, "Calc.bas", "Calc", 3);
    workspace.Add(9, "notes.txt", "Notes", 4);
    workspace.Add(kWorkspaceSheetItem, "Valves.dfb", "Valves", 2);
    qztest::WriteWholeFile(project.path() + "Calc.bas", "' script\n");
  }
  void TearDown() override {
    GetBuildCompilers().compileSheet = FBDC_CompilerEntryPoint;
    GetBuildCompilers().compileScript = BrioBASICEntryPoint;
    GetBuildCompilers().writeScriptDebug = BrioBASICTest;
    platform::SetBeepHandler({});
    SetSymbolLibrary(nullptr);
    GetBuildContext().config.toolRuns = 0;
    GetBuildContext().config.keepObjects = true;
    BuildFixture::TearDown();
  }

  // A memory read and a timer at y; the timer at `timerX`.
  void MakeSheet(const std::string& name, int32_t y, int32_t timerX = 200) {
    SheetMaker sheet(library);
    sheet.Place("MEMREAD", 96, y, "%MW1000");
    sheet.Place("TON", timerX, y);
    ASSERT_TRUE(sheet.Save(project.path() + name));
  }

  LibraryV200 library;
  WorkspaceDouble workspace{library, project.path()};
  BuildTab tab;
  std::vector<platform::BeepKind> beeps;
};

TEST_F(ArmBuildTest, WorkspaceBuildsWithItsFilesAndImageForms) {
  const uint16_t result = Build();
  std::string errors;
  for (const std::string& e : Messages('E')) errors += e;
  ASSERT_EQ(result, kBuildOk) << errors;
  EXPECT_EQ(errors, "");

  ASSERT_EQ(g_standIns.sheetLines.size(), 2u);
  EXPECT_EQ(Option(g_standIns.sheetLines[0], "-S"), "Motor_1_A");
  EXPECT_EQ(Option(g_standIns.sheetLines[0], "-D"), "1");
  EXPECT_EQ(Option(g_standIns.sheetLines[0], "-o"), Out("Pumps.asm"));
  EXPECT_EQ(Option(g_standIns.sheetLines[0], "-d"), project.path() + "Lst/");
  EXPECT_EQ(Option(g_standIns.sheetLines[0], "-t0"), "");
  EXPECT_NE(g_standIns.sheetLines[0].find("-m1 -e0\"__soc_label\" -e1\"__init_label\"  -t0"), std::string::npos);
  EXPECT_EQ(g_standIns.scriptLines, std::vector<std::string>{"\"" + project.path() + "Calc.bas\" -d1"});
  const std::string main = qztest::ReadWholeFile(Out("main.asm"));
  EXPECT_NE(main.find(Label("Motor_1_A", 1, 1)), std::string::npos);
  EXPECT_LT(main.find(Label("Motor_1_A", 1, 1)), main.find(Label("Valves", 2, 1))) << "workspace order";
  EXPECT_TRUE(platform::PathExists(project.path() + "Lst/Pumps.net"));
  EXPECT_TRUE(platform::PathExists(project.path() + "Lst/varmap.txt"));
  EXPECT_TRUE(platform::PathExists(Out("Plant.img")));
  EXPECT_TRUE(platform::PathExists(project.path() + "link.cmd"));
  EXPECT_EQ(tab.clears, 1);
  EXPECT_EQ(beeps, std::vector<platform::BeepKind>{platform::BeepKind::Ok});
  EXPECT_EQ(g_standIns.debugRequests,
            std::vector<std::string>{project.path() + "Calc.bas " + project.path() + "Lst/Plant.map"});
  EXPECT_TRUE(platform::PathExists(project.path() + "Calc.lst")) << "the listing the debug files are read from";

  const qztest::Bytes bin = qztest::ReadFileBytes(Out("Plant.bin"));
  ASSERT_GT(bin.size(), 264u);
  ProjectInfoRecord info;
  ASSERT_EQ(ProjectInfo::Load((project.path() + "prjinfar.xml").c_str(), info), 1);
  EXPECT_EQ(info.crc, U32At(bin, 8));
  EXPECT_EQ(info.crc, JamCrc(bin, 264));
  EXPECT_EQ(info.compilerVersion, 300);
  const BuildContext& context = GetBuildContext();
  EXPECT_EQ(context.codeStart, 0x50000u);
  EXPECT_EQ(context.ramStart, 0x10007200u);
  EXPECT_EQ(context.usage.valid, 1);
  EXPECT_GT(context.usage.codePercent, 0.0f);
  EXPECT_EQ(info.codePercent, static_cast<uint16_t>(context.usage.codePercent * 100));
  EXPECT_STREQ(GetProjectVariables().Get(0)->assignedAddress.GetSafeString(), "%MW1001");
}

// The first step that fails ends the build with its messages, the common error and
// the summary: a sheet the compiler refuses, a script it refuses, a script in which
// it reports errors while answering 0, a sheet file that is cut short. Nothing after
// that step is compiled, assembled or linked.
TEST_F(ArmBuildTest, AFailedStepEndsTheBuildWithItsMessage) {
  const std::string whole = qztest::ReadWholeFile(Path("Valves.dfb"));
  const struct Case {
    const char* what;
    std::function<void()> arrange;
    std::size_t sheetsCompiled;
    std::size_t scriptsCompiled;
    const char* told;  // the error message before the common one
  } cases[] = {
      {"sheet", [] { g_standIns.failingSheet = "Motor_1_A"; }, 1, 0, nullptr},
      {"script refused", [] { g_standIns.failScript = true; }, 2, 1, nullptr},
      {"script errors", [] { g_standIns.scriptErrors = true; }, 2, 1,
       "BBA:ERROR: (BBA20000) Calc.bas line 1: Undefined identifier <x>"},
      {"sheet file cut short", [&] { qztest::WriteWholeFile(Path("Valves.dfb"), whole.substr(0, whole.size() / 2)); },
       0, 0, nullptr},
      {"a component no net reaches", [this] { MakeSheet("Valves.dfb", 160, 20096); }, 1, 0,
       "NET:ERROR: Valves (NET0806) Component TON ref U1 at coord 20112,172 lies where no net of the sheet reaches it: "
       "it cannot be compiled"},
      {"an address parameter that names no address",
       [this] {
         SheetMaker sheet(library);
         sheet.Place("MEMREAD", 96, 160, "%MW1000");
         const uint16_t block = sheet.Place("ALLTYPES", 304, 160, "P7");
         kQVariant address;
         address.SetString("MW150");
         static_cast<SchemaComponent*>(sheet.sheet->GetObject(block))
             ->GetData()
             ->SetResourcePlug(ComponentV200::kOwnData, "A", &address);
         ASSERT_TRUE(sheet.Save(Path("Valves.dfb")));
       },
       1, 0,
       "NET:ERROR: Valves (NET0807) The netlist of sheet Valves cannot be written: component ALLTYPES P7 at 312,168: "
       "the address \"MW150\" is not a direct address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CompilerMessageClear();
    g_standIns = StandIns{};
    beeps.clear();
    qztest::WriteWholeFile(Path("Valves.dfb"), whole);
    for (const char* made : {"Calc.obj", "Out/main.obj", "Out/ioconfig.obj", "Out/Plant.out"})
      platform::RemoveFile(Path(made));
    c.arrange();
    EXPECT_EQ(Build(), kBuildErrors);
    EXPECT_EQ(g_standIns.sheetLines.size(), c.sheetsCompiled);
    EXPECT_EQ(g_standIns.scriptLines.size(), c.scriptsCompiled);
    for (const char* made : {"Calc.obj", "Out/main.obj", "Out/ioconfig.obj", "Out/Plant.out"})
      EXPECT_FALSE(platform::PathExists(Path(made))) << made;
    EXPECT_FALSE(platform::PathExists(project.path() + "prjinfar.xml"));
    EXPECT_TRUE(g_standIns.debugRequests.empty()) << "no debug files without a link";
    EXPECT_EQ(beeps, std::vector<platform::BeepKind>{platform::BeepKind::Error});
    const std::vector<std::string> all = Messages(0);
    ASSERT_GE(all.size(), 3u);
    const std::size_t n = all.size();
    EXPECT_EQ(all[n - 2], "SYS:ERROR: (SYS7999) Compilation aborted due errors");
    EXPECT_EQ(all[n - 1].find(":Compiling with 0 Warnings and "), 0u) << all[n - 1];
    if (c.told != nullptr) {
      EXPECT_EQ(all[n - 3].find(c.told), 0u) << all[n - 3];
    }
  }
  // The cut sheet is named with what is wrong with it.
  qztest::WriteWholeFile(Path("Valves.dfb"), whole.substr(0, whole.size() / 2));
  CompilerMessageClear();
  Build();
  const std::vector<std::string> errors = Messages('E');
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front(), "SYS:ERROR: (SYS0018) Unable to open file \"Valves.dfb\": it is cut short\n");
  EXPECT_EQ(qztest::ReadWholeFile(Path("Valves.dfb")), whole.substr(0, whole.size() / 2)) << "the file as it was";
}

// What a build writes, by file: the objects, listings and preprocessed files of every
// source, link.cmd, the image, its HEX and .img forms and the map.
std::map<std::string, std::string> Written(const std::string& project) {
  std::map<std::string, std::string> files;
  for (const char* source : {"Out/Pumps", "Out/Valves", "Out/main", "Out/wit", "Out/parmstbl", "Out/ioconfig", "Calc",
                             "lib/startup/startup"}) {
    for (const char* extension : {".obj", ".lst", ".tmp"}) {
      const std::string path = project + source + extension;
      files[path] = platform::PathExists(path) ? qztest::ReadWholeFile(path) : "missing";
    }
  }
  for (const char* name : {"link.cmd", "Out/Plant.out", "Out/Plant.hex", "Out/Plant.img", "Lst/Plant.map"})
    files[name] = qztest::ReadWholeFile(project + name);
  return files;
}

TEST_F(ArmBuildTest, SideBySideAndKeptBuildsWriteWhatOneAfterAnotherWrites) {
  BuildConfiguration& config = GetBuildContext().config;
  config.toolRuns = 1;
  config.keepObjects = false;
  ASSERT_EQ(Build(), kBuildOk);
  const std::map<std::string, std::string> serial = Written(project.path());
  const std::vector<std::string> serialMessages = Messages(0);
  ASSERT_EQ(serial.at(Out("Pumps.obj")).substr(1, 3), "ELF");
  ASSERT_NE(serial.at(project.path() + "lib/startup/startup.tmp"), "missing");
  std::filesystem::remove_all(Path("Obj"));

  config.toolRuns = 4;
  config.keepObjects = true;
  struct Mode {
    const char* name;
    bool toolsRun;
  };
  for (const Mode& mode : {Mode{"side by side", true}, Mode{"side by side, nothing changed", false}}) {
    SCOPED_TRACE(mode.name);
    for (const auto& [name, bytes] : serial) std::filesystem::remove(name[0] == '/' ? name : Path(name));
    ASSERT_EQ(Build(), kBuildOk);
    EXPECT_EQ(Written(project.path()), serial);
    EXPECT_EQ(Messages(0), serialMessages);
    EXPECT_EQ(GetBuildContext().toolTime > std::chrono::steady_clock::duration::zero(), mode.toolsRun)
        << "every assembly, the link and the HEX taken back from the cache";
  }
  const auto count = [](const std::string& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), {});
  };
  EXPECT_EQ(count(Path("Obj")), 9) << "one kept assembly a source of the project, the link and the HEX";
  EXPECT_EQ(count(ArmBuild_SharedObjectFolder()), 1) << "the start-up file, kept for every project";
  EXPECT_FALSE(std::filesystem::exists(Path("lib/Obj"))) << "nothing kept in the library objects' folder";
}

// The .bin form past its information blocks: the program's code and data.
std::string ProgramOfBin(const std::string& path) {
  const std::string bin = platform::PathExists(path) ? qztest::ReadWholeFile(path) : "";
  return bin.size() > 264 ? bin.substr(264) : "missing";
}

// The kept entry of `folder` whose bytes hold `marker` (a text of its runs' command
// lines); empty when none does.
std::string KeptEntry(const std::string& folder, const std::string& marker) {
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (qztest::ReadWholeFile(file.path()).find(marker) != std::string::npos) return file.path();
  }
  return "";
}

// The kept entries of a build that the image is made of: a source's assembly, the
// shared start-up file's, the link and the HEX conversion, each with its outputs.
struct KeptKind {
  const char* what;
  std::string folder, marker;
  std::vector<std::string> outputs;
};

class KeptOutputsTest : public ArmBuildTest {
 protected:
  // A build one tool run after another without kept outputs, whose files, program and
  // messages the others must match; then a build that keeps every output.
  void SetUp() override {
    ArmBuildTest::SetUp();
    BuildConfiguration& config = GetBuildContext().config;
    config.toolRuns = 1;
    config.keepObjects = false;
    ASSERT_EQ(Build(), kBuildOk);
    serial = Written(project.path());
    program = ProgramOfBin(Out("Plant.bin"));
    serialMessages = Messages(0);
    config.toolRuns = 4;
    config.keepObjects = true;
    ASSERT_EQ(Build(), kBuildOk);
    Messages(0);
  }
  std::vector<KeptKind> Kinds() const {
    const std::string startup = Path("lib/startup/startup");
    return {{"object",
             Path("Obj/"),
             "-adhlns=\"" + Out("Pumps.lst") + "\"",
             {Out("Pumps.obj"), Out("Pumps.lst"), Out("Pumps.tmp")}},
            {"shared start-up object",
             ArmBuild_SharedObjectFolder(),
             "-adhlns=\"" + startup + ".lst\"",
             {startup + ".obj", startup + ".lst", startup + ".tmp"}},
            {"link", Path("Obj/"), "--output=\"" + Out("Plant.out") + "\"", {Out("Plant.out"), Path("Lst/Plant.map")}},
            {"HEX", Path("Obj/"), "-O ihex", {Out("Plant.hex")}}};
  }
  // The build wrote what one tool run after another writes, byte for byte.
  void ExpectTheSerialFiles() {
    EXPECT_EQ(Written(project.path()), serial);
    EXPECT_EQ(ProgramOfBin(Out("Plant.bin")), program);
  }
  // A build with nothing changed takes every output back: each entry is sound.
  void ExpectEverythingKept() {
    ASSERT_EQ(Build(), kBuildOk);
    EXPECT_EQ(GetBuildContext().toolTime, std::chrono::steady_clock::duration::zero());
    ExpectTheSerialFiles();
    EXPECT_EQ(Messages(0), serialMessages);
  }

  std::map<std::string, std::string> serial;
  std::string program;
  std::vector<std::string> serialMessages;
};

// Each kind of kept entry, damaged each way at each of its outputs: the next build
// takes nothing damaged back, runs the tool instead and writes the right image with
// the messages of a clean build; the damaged entry is replaced by a sound one.
TEST_F(KeptOutputsTest, ADamagedEntryIsMadeAgainAndTheImageIsRight) {
  for (const KeptKind& kind : Kinds()) {
    for (const Damage damage : {Damage::kFlipped, Damage::kEmptied, Damage::kTruncated}) {
      const std::vector<std::string> outputs =
          damage == Damage::kTruncated ? std::vector<std::string>{kind.outputs[0]} : kind.outputs;
      for (const std::string& output : outputs) {
        SCOPED_TRACE(std::string(kind.what) + ", " + DamageName(damage) + " " + output);
        const std::string path = KeptEntry(kind.folder, kind.marker);
        ASSERT_NE(path, "");
        const std::string entry = qztest::ReadWholeFile(path);
        const std::string damaged = Damaged(entry, qztest::ReadWholeFile(output), damage);
        ASSERT_NE(damaged, entry);
        qztest::WriteWholeFile(path, damaged);
        EXPECT_EQ(Build(), kBuildOk);
        ExpectTheSerialFiles();
        EXPECT_EQ(Messages(0), serialMessages);
      }
    }
  }
  ExpectEverythingKept();
}

// A kept output that passes its check and still does not link or convert (an object
// kept from another toolchain, say): the build drops what it took back, makes it again
// and ends with the right image and no error left over. A link that fails for real
// fails again after the one retry and is reported once, as without kept outputs.
TEST_F(KeptOutputsTest, AFailedLinkOrConversionAfterATakeBackRunsTheToolsOnceMore) {
  const std::string note = "failed on kept outputs: they are dropped and the tools run again";
  const auto withoutNote = [&note](std::vector<std::string> messages) {
    const auto notes = std::count_if(messages.begin(), messages.end(),
                                     [&note](const std::string& m) { return m.find(note) != std::string::npos; });
    EXPECT_EQ(notes, 1) << "one retry";
    std::erase_if(messages, [&note](const std::string& m) { return m.find(note) != std::string::npos; });
    return messages;
  };
  struct Case {
    const char* what;
    std::size_t kind;  // in Kinds()
    std::string output;
  };
  for (const Case& c : {Case{"an object that does not link", 0, "not an object\n"},
                        Case{"an image that does not convert", 2, "not an image\n"}}) {
    SCOPED_TRACE(c.what);
    const KeptKind kind = Kinds()[c.kind];
    const std::string path = KeptEntry(kind.folder, kind.marker);
    ASSERT_NE(path, "");
    const std::string entry = qztest::ReadWholeFile(path);
    std::string_view key;
    std::vector<std::string_view> kept;
    ASSERT_TRUE(ObjectCache::Parse(entry, kind.outputs.size(), key, kept));
    std::vector<std::string> outputs(kept.begin(), kept.end());
    outputs[0] = c.output;
    qztest::WriteWholeFile(path, ObjectCache::Compose(key, outputs));
    EXPECT_EQ(Build(), kBuildOk);
    ExpectTheSerialFiles();
    EXPECT_EQ(withoutNote(Messages(0)), serialMessages);
    ExpectEverythingKept();
  }

  const std::string library = qztest::ReadWholeFile(Path("lib/qz.lib"));
  qztest::WriteWholeFile(Path("lib/qz.lib"), qztest::ReadWholeFile(Path("lib/clib.lib")));
  BuildConfiguration& config = GetBuildContext().config;
  config.toolRuns = 1;
  config.keepObjects = false;
  ASSERT_EQ(Build(), kBuildErrors);
  const std::vector<std::string> failed = Messages(0);
  config.toolRuns = 4;
  config.keepObjects = true;
  EXPECT_EQ(Build(), kBuildErrors);
  EXPECT_EQ(withoutNote(Messages(0)), failed);
  qztest::WriteWholeFile(Path("lib/qz.lib"), library);
  EXPECT_EQ(Build(), kBuildOk);
  ExpectTheSerialFiles();
}

// A kept link is taken back only while every object, library and the link script
// hold the bytes it was made from: a changed one links again. A good link of the
// changed inputs replaces the kept one (the link after the change is undone runs
// again); a failed link is not kept, so the good one is taken back.
TEST_F(ArmBuildTest, AChangedObjectOrLibraryLinksAgain) {
  ASSERT_EQ(Build(), kBuildOk);
  const std::map<std::string, std::string> kept = Written(project.path());
  BuildContext& context = GetBuildContext();
  const kQC_String image = Out("Plant.out").c_str();
  const kQC_String map = Path("Lst/Plant.map").c_str();
  const auto link = [&] {
    context.toolTime = {};
    return ArmBuild_Link(image, map, context);
  };
  const std::string clib = qztest::ReadWholeFile(Path("lib/clib.lib"));
  struct Case {
    const char* what;
    std::string path;
    std::function<std::string(std::string)> change;
    int linked;
  };
  const Case cases[] = {
      {"an object", Out("wit.obj"),
       [](std::string bytes) {
         bytes[9] = 1;  // a padding byte of the ELF identification: the link's result is the same
         return bytes;
       },
       1},
      {"a library", Path("lib/qz.lib"), [&clib](const std::string&) { return clib; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = qztest::ReadWholeFile(c.path);
    qztest::WriteWholeFile(c.path, c.change(before));
    EXPECT_EQ(link(), c.linked);
    EXPECT_GT(context.toolTime, std::chrono::steady_clock::duration::zero()) << "ld ran";
    qztest::WriteWholeFile(c.path, before);
    EXPECT_EQ(link(), 1);
    EXPECT_EQ(context.toolTime == std::chrono::steady_clock::duration::zero(), c.linked == 0)
        << "the kept link taken back";
    EXPECT_EQ(qztest::ReadWholeFile(Out("Plant.out")), kept.at("Out/Plant.out"));
    EXPECT_EQ(qztest::ReadWholeFile(Path("Lst/Plant.map")), kept.at("Lst/Plant.map"));
  }
}

// One script compiled outside a build, in a workspace folder with a blank: the
// quoted command line with the link's map file; assembled only when it compiled.
TEST_F(ArmBuildTest, OneScriptCompilesWithQuotedPathsAndAssemblesOnlyWithoutErrors) {
  const std::string folder = Path("my plant/");
  ASSERT_TRUE(platform::MakeDirectory(folder));
  GetWorkspaceState().SetWorkspace((folder + "plant.qzw").c_str());
  const std::string script = folder + "s1.bas";
  qztest::WriteWholeFile(script, "' script\n");
  struct Case {
    bool fails;
    uint16_t result;
    bool assembled;
  };
  for (const Case& c : {Case{true, 5, false}, Case{false, 0, true}}) {
    SCOPED_TRACE(c.fails ? "errors" : "compiled");
    g_standIns = StandIns{};
    g_standIns.failScript = c.fails;
    EXPECT_EQ(ArmBuild_CompileOneScript(script.c_str(), GetBuildContext()), c.result);
    EXPECT_EQ(g_standIns.scriptLines, std::vector<std::string>{"\"" + script + "\" -m\"" + folder + "Lst/plant.map\""});
    EXPECT_EQ(platform::PathExists(folder + "s1.obj"), c.assembled);
  }
  EXPECT_TRUE(platform::IsDirectory(folder + "Obj"));
}

TEST_F(ArmBuildTest, APathWithAQuoteIsRefused) {
  MakeSheet("Odd\"name.dfb", 96);
  BuildContext& context = GetBuildContext();
  ArmBuild_InitContext(context);
  context.projectFolder = project.path().c_str();
  ArmBuild_SetOutputFolders(context);
  CompilerMessageClear();
  kQC_String object = "stale";
  EXPECT_EQ(ArmBuild_CompileSheet(object, {kWorkspaceSheetItem, "Odd\"name.dfb", "Odd", 5}, context), 0);
  EXPECT_STREQ(object.GetSafeString(), "");
  EXPECT_TRUE(g_standIns.sheetLines.empty()) << "the compiler never sees the command line";
  EXPECT_EQ(CompilerGetErrorCount(), 2) << "the refusal and the common error";
}

// A sheet whose file has the title of one of the build's own files (the main file, the
// watch, parameter and I/O configuration tables) would share its outputs with it: the
// build stops before it writes or runs anything, with one error that names the sheet
// (by its shown name, which a rename may have changed) and its file. Titles count as
// spelled: a sheet file Main.dfb builds, its objects beside the main file's.
TEST_F(ArmBuildTest, ASheetFileNamedAsABuildFileStopsTheBuildBeforeAnyTool) {
  const struct Case {
    const char* file;
    const char* name;
    const char* title;
  } cases[] = {{"main.dfb", "main", "main"},
               {"wit.dfb", "wit", "wit"},
               {"parmstbl.dfb", "parmstbl", "parmstbl"},
               {"ioconfig.dfb", "Conveyor", "ioconfig"}};
  const std::vector<BuildWorkspaceItem> items = workspace.items;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CompilerMessageClear();
    g_standIns = StandIns{};
    beeps.clear();
    MakeSheet(c.file, 96);
    workspace.items = items;
    workspace.Add(kWorkspaceSheetItem, c.file, c.name, 5);
    EXPECT_EQ(Build(), kBuildErrors);
    const std::vector<std::string> all = Messages(0);
    ASSERT_EQ(all.size(), 2u) << ::testing::PrintToString(all);
    EXPECT_NE(all[0].find(platform::Format("The sheet \"%s\" cannot be built: its file %s would be compiled to %s.asm",
                                           c.name, c.file, c.title)),
              std::string::npos)
        << all[0];
    EXPECT_EQ(all[0].find("SYS:ERROR"), 0u) << all[0];
    EXPECT_NE(all[1].find("Compiling with 0 Warnings and 1 Errors"), std::string::npos) << all[1];
    EXPECT_TRUE(g_standIns.sheetLines.empty());
    EXPECT_TRUE(g_standIns.scriptLines.empty());
    for (const char* made : {"Out", "Lst", "Obj", "lib/startup/startup.obj", "link.cmd"})
      EXPECT_FALSE(platform::PathExists(Path(made))) << made;
    EXPECT_EQ(beeps, std::vector<platform::BeepKind>{platform::BeepKind::Error});
  }

  MakeSheet("Main.dfb", 96);
  workspace.items = items;
  workspace.Add(kWorkspaceSheetItem, "Main.dfb", "Main", 5);
  ASSERT_EQ(Build(), kBuildOk) << ::testing::PrintToString(Messages('E'));
  ASSERT_EQ(g_standIns.sheetLines.size(), 3u);
  EXPECT_EQ(Option(g_standIns.sheetLines[2], "-o"), Out("Main.asm"));
  EXPECT_TRUE(platform::PathExists(Out("Main.obj")));
  EXPECT_TRUE(platform::PathExists(Out("main.obj")));
  EXPECT_NE(qztest::ReadWholeFile(Out("main.asm")).find(Label("Main", 5, 1)), std::string::npos);
}

// With no workspace open (a sheet opened alone: no workspace registered, no folder in
// the workspace state) the build, the scripts' build and one script's compile stop
// before they write or run anything, with one error that tells a workspace is needed.
// Their files would go to the folder of no workspace: an empty folder joined with
// "Out" is the root's "/Out", a relative one the current folder's.
TEST_F(ArmBuildTest, WithNoWorkspaceOpenNothingIsBuiltNorWritten) {
  GetWorkspaceState().ClearWorkspace();
  SetBuildWorkspace(nullptr);
  const std::vector<std::string> before = qztest::StrayBuildFiles();
  const struct Road {
    const char* name;
    std::function<uint16_t()> run;
    uint16_t result;
  } roads[] = {
      {"build", [this] { return Build(); }, kBuildErrors},
      {"scripts only",
       [] {
         ArmBuild_InitContext(GetBuildContext());
         return ArmBuild_ScriptsOnly(GetBuildContext());
       },
       kBuildErrors},
      {"one script", [this] { return ArmBuild_CompileOneScript(Path("Calc.bas").c_str(), GetBuildContext()); },
       kWorkspaceFolderMissing},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    CompilerMessageClear();
    g_standIns = StandIns{};
    EXPECT_EQ(road.run(), road.result);
    const std::vector<std::string> after = qztest::StrayBuildFiles();
    // What a build that went on wrote is taken away again before anything ends the test.
    for (const std::string& path : after) {
      if (std::find(before.begin(), before.end(), path) == before.end()) std::filesystem::remove_all(path);
    }
    EXPECT_EQ(after, before);
    EXPECT_TRUE(g_standIns.sheetLines.empty());
    EXPECT_TRUE(g_standIns.scriptLines.empty());
    const std::vector<std::string> errors = Messages('E');
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].find("SYS:ERROR"), 0u) << errors[0];
    EXPECT_NE(errors[0].find(kNoWorkspaceToBuild), std::string::npos) << errors[0];
  }
}

TEST_F(ArmBuildTest, WatchTableTakesWatchedMembersWithHooks) {
  SymbolV200* timer = library.GetSymbolByName("TON", nullptr);
  ASSERT_NE(timer, nullptr);
  const std::string wit = project.path() + "wit.asm";
  ASSERT_EQ(ArmBuild_CreateWatchInfo(wit.c_str()), 1);
  EXPECT_EQ(qztest::ReadWholeFile(wit).find("__hk_ton_et_"), std::string::npos) << "a member without its hook flag";
  DataStructItem& elapsed = *timer->GetLanguagePertinentDataStructure(kDataStructLanguage)->Get(0);
  elapsed.generationFlag = 1;
  elapsed.value = 0x1402;  // an item number beyond a byte: its low byte is the watch-unit code
  ASSERT_EQ(ArmBuild_CreateWatchInfo(wit.c_str()), 1);
  const std::string text = qztest::ReadWholeFile(wit);
  EXPECT_NE(text.find("__hk_ton_et_"), std::string::npos) << text;
  EXPECT_NE(text.find(" wuc=2 class=TON "), std::string::npos) << text;
  EXPECT_EQ(ArmBuild_CreateWatchInfo((project.path() + "none/wit.asm").c_str()), 0);
}

TEST_F(ArmBuildTest, BuildThreadPostsItsResult) {
  platform::QueueMessageSink frame;
  GetRunningProcessMask() = 0;
  ArmBuild_InitContext(GetBuildContext());
  ASSERT_TRUE(StartBuildThread(&frame));
  EXPECT_FALSE(StartBuildThread(&frame)) << "one build at a time";
  platform::PostedMessage done{};
  ASSERT_TRUE(frame.WaitTake(done, std::chrono::seconds(60)));
  JoinBuildThread();
  EXPECT_EQ(done.message, USERMSG_THREAD_COMPLETE);
  EXPECT_EQ(done.wParam, kBuildOk);
  EXPECT_EQ(done.lParam, static_cast<intptr_t>(kBuildProcessCode));
  EXPECT_EQ(GetRunningProcessMask() & kBuildProcessBit, kBuildProcessBit) << "the end handler clears the bit";
  GetRunningProcessMask() = 0;
}

}  // namespace
