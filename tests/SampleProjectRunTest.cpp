// The sample projects on the simulated controller: each opened from its workspace,
// its sheet compiled (and its script, as the build compiles the workspace's scripts),
// linked with the Kestrel board's libraries under its memory map and run with its
// inputs set between cycles, one tick (50 ms) per cycle.
#include <gtest/gtest.h>

#include <filesystem>

#include "briobasic/briobasic.h"
#include "data/SampleSheets.h"
#include "data/tests/SampleProject.h"
#include "msgcenter/msgcenter.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/IoWords.h"
#include "tests/SheetProgram.h"

namespace {

constexpr uint16_t kLamp = 1;  // %QX80.0

class SampleProjectRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(library_.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk); }

  // Opens the sample, builds its program and answers the words `read` after each
  // cycle, the words of each row set before it.
  std::vector<std::vector<uint16_t>> Run(const std::string& name, const std::vector<qztest::WordValues>& rows,
                                         const std::vector<uint32_t>& read) {
    const SampleSheet* sample = SampleSheets::Find(name);
    EXPECT_NE(sample, nullptr) << name;
    if (sample == nullptr) return {};
    SampleProject project(*sample);
    SchemaEditor sheet;
    EXPECT_TRUE(project.LoadSheet(library_, sheet)) << name;
    SheetProgram program(library_, SampleProjects::kBoard);
    if (!sample->script.empty() && !CompileScript(project.File("bas"), program)) return {};
    qztest::ControllerRun run;
    if (!program.Compile(sheet, name, 1) || !program.Build(run)) {
      ADD_FAILURE() << program.Messages();
      return {};
    }
    std::string error;
    std::vector<std::vector<uint16_t>> words = run.RunTable(rows, read, error);
    EXPECT_EQ(error, "") << name;
    return words;
  }
  // %QX80.0 after each cycle, the input word set before it.
  std::vector<bool> Lamp(const std::string& name, const std::vector<uint16_t>& inputs) {
    std::vector<qztest::WordValues> rows;
    for (const uint16_t word : inputs) rows.push_back({{kInputs, word}});
    std::vector<bool> lamp;
    for (const std::vector<uint16_t>& row : Run(name, rows, {kOutputs})) lamp.push_back(row[0] & kLamp);
    return lamp;
  }
  // The project's script compiled beside the program as the build compiles it, its
  // assembler file linked with the program.
  static bool CompileScript(const std::string& script, SheetProgram& program) {
    const std::filesystem::path copy = std::filesystem::path(program.Folder()) / "script.bas";
    std::filesystem::copy_file(script, copy);
    CompilerMessageClear();
    if (BrioBASICEntryPoint(("\"" + copy.string() + "\" -d1").c_str()) != 0 || CompilerGetErrorCount() != 0) {
      ADD_FAILURE() << "the script does not compile";
      return false;
    }
    program.AddAssembler(std::filesystem::path(copy).replace_extension("asm").string());
    return true;
  }

  LibraryV200 library_;
};

TEST_F(SampleProjectRun, StartStopHoldsItselfUntilStopped) {
  constexpr uint16_t kStart = 1;  // %IX0.0
  constexpr uint16_t kStop = 2;   // %IX0.1, normally closed
  const std::vector<uint16_t> inputs = {0, kStart, 0, 0, kStop, 0, kStart | kStop, kStart, 0};
  const std::vector<bool> expected = {false, true, true, true, false, false, false, true, true};
  EXPECT_EQ(Lamp("start_stop", inputs), expected);
}

TEST_F(SampleProjectRun, BlinkerBlinksOneSecondOnOneSecondOffWhileEnabled) {
  constexpr uint16_t kEnable = 1;  // %IX0.0
  std::vector<uint16_t> inputs(130, kEnable);
  inputs.resize(inputs.size() + 30, 0);
  const std::vector<bool> lamp = Lamp("blinker", inputs);
  ASSERT_EQ(lamp.size(), inputs.size());
  // The lengths of the runs of equal values while enabled: off first, then on, off ...
  std::vector<std::size_t> runs = {1};
  for (std::size_t c = 1; c < 130; ++c) {
    if (lamp[c] == lamp[c - 1]) {
      ++runs.back();
    } else {
      runs.push_back(1);
    }
  }
  EXPECT_FALSE(lamp[0]);
  ASSERT_GE(runs.size(), 5u);
  for (std::size_t r = 1; r + 1 < runs.size(); ++r) {
    EXPECT_GE(runs[r], 20u) << "run " << r;
    EXPECT_LE(runs[r], 22u) << "run " << r;
  }
  EXPECT_FALSE(lamp.back()) << "off once disabled";
}

TEST_F(SampleProjectRun, CounterLightsAtThreeAndResets) {
  constexpr uint16_t kCount = 1;  // %IX0.0
  constexpr uint16_t kReset = 2;  // %IX0.1
  const std::vector<uint16_t> inputs = {kCount, 0, kCount, kCount, 0, kCount, 0, kReset, kCount, 0, kCount, 0, kCount};
  const std::vector<bool> expected = {false, false, false, false, false, true, true,
                                      false, false, false, false, false, true};
  EXPECT_EQ(Lamp("counter", inputs), expected);
}

// The SCRIPT block passes the word of %MW100 through the script's Script (x * 3 + 7)
// into %MW101, at the next cycle after the word changed.
TEST_F(SampleProjectRun, ScalingPassesTheWordThroughTheScript) {
  constexpr uint32_t kIn = 100;
  constexpr uint32_t kOut = 101;
  const std::vector<qztest::WordValues> rows = {{{kIn, 0}}, {{kIn, 5}}, {{kIn, 1000}}, {{kIn, 30000}}};
  const std::vector<std::vector<uint16_t>> words = Run("scaling", rows, {kOut});
  ASSERT_EQ(words.size(), rows.size());
  const uint16_t expected[] = {7, 22, 3007, static_cast<uint16_t>(90007)};
  for (std::size_t c = 0; c < rows.size(); ++c) EXPECT_EQ(words[c][0], expected[c]) << "cycle " << c;
}

}  // namespace
