// The toolchain runs with recording tools in a folder of their own: each tool's
// argument vector, printed lines as errors, a hung tool stopped; assemblies kept in
// the object folder and taken back, assemblies side by side reported in order, cc1
// asked of gcc once; link.cmd byte for byte; sheet labels and memory areas.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/build/ArmToolchain.h"
#include "qzstudio/build/AssemblyBatch.h"
#include "qzstudio/build/LinkScript.h"
#include "qzstudio/build/ObjectCache.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Replaces the toolchain with shell scripts that append their arguments to one log in the project
// folder. A test points the context at them, calls the ArmBuild functions and reads from Runs()
// which tools ran, in what order and with what arguments.
class ToolchainRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Errors raised on purpose by these tests go to a handler that does nothing; the one before it
    // is kept for TearDown, as the handler outlives the test.
    previous = SetRaiseErrorHandler([](const RaiseErrorReport&) {});
    std::filesystem::create_directories(tools.path());
    for (const char* tool : {"cc1", "as", "ld", "objcopy"}) Tool(tool, "");
    context.config.toolchainFolder = tools.path().c_str();
    context.config.libobjFolder = "/lib/objects/";
    context.workspaceFolder = project.path().c_str();
    context.projectFolder = project.path().c_str();
    // The compiler messages are shared by the whole process, so those of an earlier test would
    // otherwise be counted in this one.
    CompilerMessageClear();
  }
  void TearDown() override { SetRaiseErrorHandler(previous); }

  // A tool that records its arguments, one line per run, then runs `extra`.
  void Tool(const std::string& name, const std::string& extra) {
    const std::string path = tools.path() + name;
    // Each argument is written after a "|", so one with blanks in it stays recognisable as a
    // single argument. The line is logged before `extra` runs, so a tool that fails or hangs is
    // recorded too, and the exit code of `extra` becomes that of the tool.
    qztest::WriteWholeFile(path, "#!/bin/sh\nprintf '%s' \"" + name + "\" >> " + Log() +
                                     "\nfor a in \"$@\"; do printf '|%s' \"$a\" >> " + Log() + "; done\necho >> " +
                                     Log() + "\n" + extra + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  std::string Log() const { return project.path() + "argv.log"; }
  std::vector<std::string> Runs() const {
    std::vector<std::string> lines;
    // The log does not exist until a tool has run, which counts as no runs.
    const std::string text = std::filesystem::exists(Log()) ? qztest::ReadWholeFile(Log()) : "";
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }

  qztest::TempFolder project;
  qztest::TempFolder toolsRoot;
  // Gives the subfolder the same path() as a TempFolder. It lies below toolsRoot so that a test
  // can put a program outside the toolchain folder; toolsRoot must be declared first, since its
  // path is read here.
  struct Tools {
    explicit Tools(const std::string& root) : folder(root + "tools/") {}
    const std::string& path() const { return folder; }
    std::string folder;
  } tools{toolsRoot.path()};
  BuildContext context;
  RaiseErrorHandler previous;
};

TEST_F(ToolchainRunsTest, EachToolGetsItsArguments) {
  const std::string p = project.path();
  ArmBuild_Assemble(nullptr, (p + "Out/Pumps.asm").c_str(), context);
  // The first assembly, with the descriptor as it was, runs cc1 and then as for a cortex-m3. With
  // 0x8000 the source goes straight to as for an arm7tdmi, without cc1.
  context.config.descriptor.second = 0x8000;
  kQC_String object;
  ArmBuild_Assemble(&object, (p + "Out/main.asm").c_str(), context);
  EXPECT_STREQ(object.GetSafeString(), (p + "Out/main.obj").c_str());
  // The link takes names as the project lists them: main.asm and wit.o both reach ld with the
  // extension .obj, as the expected line shows.
  context.objects = {p + "Out/main.asm", p + "Out/wit.o"};
  context.libraries = {"/lib/objects/qz.lib", "/lib/objects/clib.lib"};
  // The scripts write no output files, so the result 1 rests on how the tool ended, not on whether
  // Plant.out exists.
  EXPECT_EQ(ArmBuild_Link((p + "Out/Plant.out").c_str(), (p + "Lst/Plant.map").c_str(), context), 1);
  EXPECT_EQ(ArmBuild_MakeHex((p + "Out/Plant.hex").c_str(), (p + "Out/Plant.out").c_str(), context), 1);
  const std::vector<std::string> expected = {
      "cc1|-E|-lang-asm|-mfpu=vfp|-mfloat-abi=soft|-quiet|-nostdinc|-mcpu=cortex-m3|-mthumb|-mlittle-endian|"
      "-D__ARCH_ARM_CORTEXM3_v7m__=1|" +
          p + "Out/Pumps.asm|-o|" + p + "Out/Pumps.tmp",
      "as|-mcpu=cortex-m3|-mthumb|-mlittle-endian|-mfpu=vfp|-mfloat-abi=soft|" + p + "Out/Pumps.tmp|-adhlns=" + p +
          "Out/Pumps.lst|-o|" + p + "Out/Pumps.obj",
      "as|-mcpu=arm7tdmi|" + p + "Out/main.asm|-adhlns=" + p + "Out/main.lst|-o|" + p + "Out/main.obj",
      "ld|--strip-all|-X|-nostdlib|-e__reset|--omagic|-EL|--gc-sections|--start-group|--gc-sections|" + p +
          "Out/main.obj|" + p +
          "Out/wit.obj|--gc-sections|-L/lib/objects|--gc-sections|/lib/objects/qz.lib|"
          "/lib/objects/clib.lib|--end-group|--output=" +
          p + "Out/Plant.out|-Map=" + p + "Lst/Plant.map|--cref|-T" + p + "link.cmd",
      "objcopy|-O|ihex|" + p + "Out/Plant.out|" + p + "Out/Plant.hex",
  };
  EXPECT_EQ(Runs(), expected);
  EXPECT_EQ(CompilerGetErrorCount(), 0);
  // The link also leaves the path of its script in the context, the same one that ld got after -T.
  EXPECT_STREQ(context.config.linkScriptPath.GetSafeString(), (p + "link.cmd").c_str());
}

TEST_F(ToolchainRunsTest, PrintedLinesFailedAndHungToolsAreErrors) {
  Tool("as", "echo 'Warning: something to say'");
  ArmBuild_Assemble(nullptr, (project.path() + "a.asm").c_str(), context);
  EXPECT_EQ(CompilerGetErrorCount(), 1) << "one printed line, exit code 0";
  const CompilerMessageItem* first = CompilerMessageGetFirst();
  // Messages of other kinds may be queued ahead of the error, so they are taken off until the
  // first 'E' or the end of the queue.
  while (first != nullptr && first->kind != 'E') {
    CompilerMessageRemove();
    first = CompilerMessageGetFirst();
  }
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->code, kToolLineError);
  EXPECT_STREQ(first->tag, "GNU");

  CompilerMessageClear();
  // This tool prints nothing, so the one error comes from its exit code alone.
  Tool("as", "exit 3");
  ArmBuild_Assemble(nullptr, (project.path() + "a.asm").c_str(), context);
  EXPECT_EQ(CompilerGetErrorCount(), 1) << "the common error 7999";
  Tool("ld", "exit 1");
  EXPECT_EQ(ArmBuild_Link("x.out", "x.map", context), 0);

  CompilerMessageClear();
  Tool("objcopy", "sleep 30");
  // The wait of 300 ms is far below the tool's 30 s. The limit of 10 s lies between them: a slow
  // machine still passes, but waiting for the tool to end does not.
  context.config.toolWaitMs = 300;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ArmBuild_MakeHex("x.hex", "x.out", context), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(CompilerGetErrorCount(), 1) << "a tool stopped at the end of its wait";
}

// cc1 copies the source to the preprocessed file, as writes the object and the
// listing from it; as fails on a source whose name holds "bad".
class KeptAssembliesTest : public ToolchainRunsTest {
 protected:
  // The base sets up the folders and plain tools first; cc1 and as are then overwritten with
  // scripts that produce files, as a kept entry needs outputs to hold.
  void SetUp() override {
    ToolchainRunsTest::SetUp();
    // The numbers are places in the argument vector: 11 is the source and 13 the preprocessed
    // file. The braces are needed, since the shell reads $11 as $1 followed by a 1. A change to
    // the cc1 arguments has to be followed here.
    Tool("cc1", "cp \"${11}\" \"${13}\"");
    // For the cortex-m3 command line, argument 6 is the preprocessed file, 7 the listing option
    // and 9 the object. The object gets an extra line "listing", so it differs from the listing
    // file and a mix-up of the two would show.
    Tool("as",
         "case \"$6\" in *bad*) echo \"$6: no\"; exit 3;; esac\n"
         "cp \"$6\" \"$9\"; echo listing >> \"$9\"; cp \"$6\" \"${7#-adhlns=}\"");
    std::filesystem::create_directories(project.path() + "Obj");
    std::filesystem::create_directories(project.path() + "Out");
    context.objectFolder = (project.path() + "Obj/").c_str();
  }
  std::string Source(const std::string& name, const std::string& text) {
    qztest::WriteWholeFile(project.path() + "Out/" + name, text);
    return project.path() + "Out/" + name;
  }
  // Returns how many tools ran, as the growth of the log: 2 for cc1 and as, 1 for as alone, 0 when
  // the outputs were taken back from the cache.
  std::size_t Assemble(const std::string& source) {
    const std::size_t before = Runs().size();
    ArmBuild_Assemble(nullptr, source.c_str(), context);
    return Runs().size() - before;
  }
  // The queued messages as "<kind>:<text>", taken off the queue.
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    // The item is removed in the loop's last step, after its text has been copied, so the pointer
    // is not used once the item is gone.
    for (CompilerMessageItem* m; (m = CompilerMessageGetFirst()) != nullptr; CompilerMessageRemove()) {
      texts.push_back(std::string(1, m->kind) + ":" + m->text.GetSafeString());
    }
    return texts;
  }
};

TEST_F(KeptAssembliesTest, AnUnchangedSourceIsTakenBackWithoutTools) {
  const std::string a = Source("a.asm", "\tNOP\n");
  EXPECT_EQ(Assemble(a), 2u);
  const std::string object = qztest::ReadWholeFile(project.path() + "Out/a.obj");
  const std::string listing = qztest::ReadWholeFile(project.path() + "Out/a.lst");
  // With the outputs deleted, finding them again after 0 tool runs proves that they came from the
  // kept entry.
  std::filesystem::remove(project.path() + "Out/a.obj");
  std::filesystem::remove(project.path() + "Out/a.lst");
  EXPECT_EQ(Assemble(a), 0u) << "nothing changed";
  EXPECT_EQ(qztest::ReadWholeFile(project.path() + "Out/a.obj"), object);
  EXPECT_EQ(qztest::ReadWholeFile(project.path() + "Out/a.lst"), listing);
  EXPECT_EQ(CompilerGetErrorCount(), 0);

  Source("a.asm", "\tNOP\n\tNOP\n");
  EXPECT_EQ(Assemble(a), 2u) << "the source changed";
  EXPECT_EQ(qztest::ReadWholeFile(project.path() + "Out/a.obj"), "\tNOP\n\tNOP\nlisting\n");
  context.config.descriptor.second = 0x8000;
  EXPECT_EQ(Assemble(a), 1u) << "another command line";
  // 0x8001 leads back to the command line of the first runs, whose entry the run with 0x8000 has
  // not displaced.
  context.config.descriptor.second = 0x8001;
  EXPECT_EQ(Assemble(a), 0u) << "each command line keeps its own entry";
  EXPECT_EQ(Assemble(a), 0u);

  // A change in x.inc would not show in the text of b.asm, so an entry kept for b.asm could be out
  // of date without notice.
  const std::string b = Source("b.asm", "#include \"x.inc\"\n");
  EXPECT_EQ(Assemble(b), 2u);
  EXPECT_EQ(Assemble(b), 2u) << "a source naming another file is never kept";
  // An entry for this source exists, yet with keeping switched off both tools run again.
  context.config.keepObjects = false;
  EXPECT_EQ(Assemble(a), 2u);
}

// The start-up file of the library objects is the same for every project: kept once
// in the user's shared object folder, it comes back in another project (another working
// folder, an empty object folder) without a tool run. A project's own source does not.
TEST_F(KeptAssembliesTest, TheStartUpFileIsKeptOnceForEveryProject) {
  const std::string library = project.path() + "lib/";
  std::filesystem::create_directories(library + "startup");
  context.config.libobjFolder = library.c_str();
  const std::string startup = library + "startup/startup.s02";
  qztest::WriteWholeFile(startup, "\tNOP\n");
  // This source has the same text as the start-up file, so it is the place of a file, not its
  // content, that decides where it is kept.
  const std::string own = Source("a.asm", "\tNOP\n");
  EXPECT_EQ(Assemble(startup), 2u);
  EXPECT_EQ(Assemble(own), 2u);
  const std::string object = qztest::ReadWholeFile(library + "startup/startup.obj");

  // Stands for a second project: the working folder changes and the object folder is new and
  // empty, while the library folder stays.
  const std::string other = project.path() + "other/";
  std::filesystem::create_directories(other + "Obj");
  context.workspaceFolder = other.c_str();
  context.objectFolder = (other + "Obj/").c_str();
  std::filesystem::remove(library + "startup/startup.obj");
  EXPECT_EQ(Assemble(startup), 0u) << "kept for every project";
  EXPECT_EQ(qztest::ReadWholeFile(library + "startup/startup.obj"), object);
  EXPECT_EQ(Assemble(own), 2u) << "a project's source is kept in its own object folder";
  // One entry means that the start-up file is there and the project's source is not. The count
  // holds only if the shared folder had no other entry before the test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ArmBuild_SharedObjectFolder()), {}), 1);
  EXPECT_FALSE(std::filesystem::exists(library + "Obj")) << "the program's folders are never written";
  EXPECT_EQ(CompilerGetErrorCount(), 0);
}

TEST_F(KeptAssembliesTest, PrintedLinesAndFailuresAreNeverKept) {
  // This cc1 succeeds and writes its file but prints a line, which is enough to keep the result
  // out of the cache.
  Tool("cc1", "cp \"${11}\" \"${13}\"; echo 'warning: look'");
  const std::string a = Source("a.asm", "\tNOP\n");
  EXPECT_EQ(Assemble(a), 2u);
  EXPECT_EQ(Assemble(a), 2u);
  EXPECT_EQ(CompilerGetErrorCount(), 2) << "the printed line of each run";
  // The name makes as exit with 3, so the second call has to run both tools again instead of
  // finding an entry.
  const std::string bad = Source("bad.asm", "\tNOP\n");
  EXPECT_EQ(Assemble(bad), 2u);
  EXPECT_EQ(Assemble(bad), 2u);
}

// Between start and finish, ArmBuild_Assemble hands its work to the batch, up to 4 tool runs at
// once, and ArmBuild_FinishAssemblies reports the results. The order of the reports must be that
// of the calls, whichever tool ends first.
TEST_F(KeptAssembliesTest, ABatchReportsInOrderUpToItsFirstFailure) {
  context.config.toolRuns = 4;
  ArmBuild_StartAssemblies(context);
  for (const char* name : {"one.asm", "bad1.asm", "two.asm", "bad2.asm"}) {
    ArmBuild_Assemble(nullptr, Source(name, "\tNOP\n").c_str(), context);
  }
  EXPECT_FALSE(ArmBuild_FinishAssemblies(context));
  EXPECT_EQ(context.assemblies, nullptr);
  const std::string out = project.path() + "Out/";
  // The four announcements come before the first result. The error names bad1.tmp, not bad1.asm,
  // because as is given the preprocessed file.
  const std::vector<std::string> expected = {
      "M:Assembling " + out + "one.asm\n",
      "M:Assembling " + out + "bad1.asm\n",
      "M:Assembling " + out + "two.asm\n",
      "M:Assembling " + out + "bad2.asm\n",
      "E:ERROR: (GNU15001) " + out + "bad1.tmp: no\n",
  };
  std::vector<std::string> messages = Messages();
  // The extra message is the abort error at the end; its kind alone is checked before it is taken
  // off the list.
  ASSERT_EQ(messages.size(), expected.size() + 1) << "and the abort error";
  EXPECT_EQ(messages.back().substr(0, 2), "E:");
  messages.pop_back();
  EXPECT_EQ(messages, expected) << "nothing of bad2.asm";
  EXPECT_TRUE(std::filesystem::exists(out + "two.obj")) << "what ran after the failure ran all the same";

  // A failed batch leaves nothing behind that would stop the next one from starting or make it
  // fail.
  ArmBuild_StartAssemblies(context);
  ArmBuild_Assemble(nullptr, Source("three.asm", "\tNOP\n").c_str(), context);
  EXPECT_TRUE(ArmBuild_FinishAssemblies(context));
  EXPECT_TRUE(ArmBuild_FinishAssemblies(context)) << "no batch";
}

// Two builds assemble one source at once (as every project does with the start-up
// file of the shared library objects) while a third reads its outputs: the reader
// finds no output or the whole of it, never a part, and nothing staged is left.
TEST_F(KeptAssembliesTest, TwoAssembliesOfOneSourceAtOnceNeverShowHalfAnOutput) {
  // The object is written in two parts 20 ms apart, so a build writing straight to startup.obj
  // would give the reader time to see "first half," alone.
  Tool("as", "printf 'first half,' > \"$9\"; sleep 0.02; printf 'second half' >> \"$9\"; cp \"$6\" \"${7#-adhlns=}\"");
  const std::string out = project.path() + "Out/";
  // The job is planned once and copied for each run, so the two threads do not share a job while
  // it is being worked on.
  const AssemblyJob job = ArmBuild_PlanAssembly(context, context.config.toolchainFolder, project.path().c_str(),
                                                Source("startup.s02", "\tNOP\n").c_str(), (out + "startup.obj").c_str(),
                                                (out + "startup.lst").c_str());
  std::atomic<int> running{2};
  const auto build = [&] {
    for (int i = 0; i < 5; ++i) {
      AssemblyJob run = job;
      // A cache without a folder keeps nothing, so each of the ten runs really starts the tools
      // and replaces the outputs again.
      ArmBuild_RunAssembly(run, ObjectCache(""));
    }
    --running;
  };
  std::thread first(build), second(build);
  std::set<std::string> objects, listings;
  // Reads until both threads have counted themselves out. A failed read adds nothing to the sets,
  // so the time before the first output exists does no harm.
  for (std::string bytes; running > 0;) {
    if (platform::ReadWholeFile(out + "startup.obj", bytes)) objects.insert(bytes);
    if (platform::ReadWholeFile(out + "startup.lst", bytes)) listings.insert(bytes);
  }
  first.join();
  second.join();
  // Each different content read becomes a member of the set, so a single partial read would add a
  // second one and fail the comparison.
  EXPECT_EQ(objects, std::set<std::string>{"first half,second half"});
  EXPECT_EQ(listings, std::set<std::string>{"\tNOP\n"});
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(out)) left.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"startup.lst", "startup.obj", "startup.s02", "startup.tmp"}));
}

TEST_F(ToolchainRunsTest, Cc1IsAskedOfGccOnce) {
  std::filesystem::remove(tools.path() + "cc1");
  // With no cc1 in the toolchain folder, its path is asked of gcc, which here prints one outside
  // that folder.
  Tool("arm-none-eabi-gcc", "echo " + toolsRoot.path() + "cc1");
  const std::string real = toolsRoot.path() + "cc1";
  // The real cc1 logs its bare name, while scripts made by Tool add "|" and their arguments, so
  // the two counts below cannot mix.
  qztest::WriteWholeFile(real, "#!/bin/sh\necho cc1 >> " + Log() + "\n");
  std::filesystem::permissions(real, std::filesystem::perms::owner_all);
  ArmBuild_Assemble(nullptr, (project.path() + "a.asm").c_str(), context);
  ArmBuild_Assemble(nullptr, (project.path() + "b.asm").c_str(), context);
  int gcc = 0, cc1 = 0;
  for (const std::string& run : Runs()) {
    gcc += run.rfind("arm-none-eabi-gcc|", 0) == 0;
    cc1 += run == "cc1";
  }
  // Two assemblies ran cc1 twice but gcc once: the path from the first answer is used again.
  EXPECT_EQ(gcc, 1);
  EXPECT_EQ(cc1, 2);
}

TEST(LinkScriptTest, ByteForByte) {
  // The end addresses belong to their areas: 0x6FFFF - 0x50000 + 1 = 0x20000 bytes of ROM and
  // 0x10007FFF - 0x10007200 + 1 = 0xE00 of RAM.
  const std::string text = LinkScriptText(0x50000, 0x6FFFF, 0x10007200, 0x10007FFF);
  EXPECT_EQ(text, qztest::ReadWholeFile(E2E_PROGRAMS "/link.cmd"));
  EXPECT_NE(text.find("\tROM (rx) : ORIGIN = 0x00050000,    LENGTH = 0x00020000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\tRAM (rw) : ORIGIN = 0x10007200,    LENGTH = 0x00000E00\r\n"), std::string::npos);
  EXPECT_NE(text.find("__SRAM_segment_end__   = __SRAM_segment_start__ + 0x00000E00;\r\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");
}

TEST(SheetLabelTest, OnlyLettersDigitsAndUnderscores) {
  struct Case {
    const char* name;
    const char* label;
  };
  // Replacement goes byte by byte: the letter between K and s takes two bytes in UTF-8 and so
  // becomes two underscores. An empty name gives an empty label.
  for (const Case& c : {Case{"Motor 1-A", "Motor_1_A"}, Case{"Conveyor%2", "Conveyor_2"}, Case{"Pump_3", "Pump_3"},
                        Case{"K\xC3\xA4se", "K__se"}, Case{"", ""}}) {
    kQC_String label;
    ArmBuild_MakeLabel(label, c.name);
    EXPECT_STREQ(label.GetSafeString(), c.label) << c.name;
  }
}

TEST(MemoryAreasTest, SegmentsOfTheTargetDescription) {
  RaiseErrorHandler previous = SetRaiseErrorHandler([](const RaiseErrorReport&) {});
  // The segment list belongs to the global configuration, so it is emptied before the test and
  // again at its end, to leave nothing for other tests.
  MemorySegmentList& segments = GetIDEConfiguration().targetInfo.GetMemoryMapping();
  segments.RemoveAllItems();
  MemoryAreas areas;
  EXPECT_EQ(ArmBuild_GetMemoryAreas(areas), 0);
  EXPECT_EQ(areas.codeSize, 0u);
  for (const MemorySegment& s : {MemorySegment{'C', 0x50000, 0x6FFFF}, MemorySegment{'D', 0x10007200, 0x10007FFF}}) {
    // AddItem is given a pointer to a segment that is not const, so the const loop variable is
    // copied first.
    MemorySegment copy = s;
    segments.AddItem(&copy, 1);
  }
  EXPECT_EQ(ArmBuild_GetMemoryAreas(areas), 1);
  EXPECT_EQ(areas.codeSize, 0x20000u);
  EXPECT_EQ(areas.dataSize, 0xE00u);
  segments.RemoveAllItems();
  SetRaiseErrorHandler(previous);
}

}  // namespace
