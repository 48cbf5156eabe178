// Standard-library sheets end to end: built in code through the sheet model, written
// as netlists, compiled with the build's command line, linked with the Kestrel
// board's libraries under its memory map and run on the simulated controller, one
// tick per cycle, inputs set between cycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "data/SampleSheets.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/IoWords.h"
#include "tests/SheetProgram.h"
#include "testsupport/WholeFile.h"

namespace {

// Contacts into coils, set and reset coils, an on-delay timer of T#3S and an up
// counter to 3; %IX0.k in word 0, %QX80.k in word 80:
//   %QX80.0 = %IX0.0   %QX80.1 = NOT %IX0.1   %QX80.2 set by %IX0.2, reset by %IX0.3
//   %QX80.3 = TON(%IX0.4, T#3S).Q, its ET in %MD100
//   %QX80.4 = CTU(%IX0.5, reset %IX0.6, PV 3).Q
//   %QX107.0 = %IX0.0 AND (%IX0.1 OR %IX0.2): two branches that leave a contact and
//              join again, drawn as a user draws them
const SampleSheet kLadder = {"Main",
                             {{"INPUT", "%IX0.0", 0, 32},         // 0
                              {"OUTPUT", "%QX80.0", 160, 32},     // 1
                              {"NCINPUT", "%IX0.1", 0, 64},       // 2
                              {"OUTPUT", "%QX80.1", 160, 64},     // 3
                              {"INPUT", "%IX0.2", 0, 96},         // 4
                              {"OUTPUT_S", "%QX80.2", 160, 96},   // 5
                              {"INPUT", "%IX0.3", 0, 128},        // 6
                              {"OUTPUT_R", "%QX80.2", 160, 128},  // 7
                              {"INPUT", "%IX0.4", 0, 160},        // 8
                              {"TON", "T1", 120, 160},            // 9
                              {"IDENT32", "T#3S", 48, 184},       // 10
                              {"OUTPUT", "%QX80.3", 280, 160},    // 11
                              {"INPUT", "%IX0.5", 0, 208},        // 12
                              {"INPUT", "%IX0.6", 0, 240},        // 13
                              {"CTU", "C1", 120, 208},            // 14
                              {"IDENT", "3", 40, 256},            // 15
                              {"OUTPUT", "%QX80.4", 280, 208},    // 16
                              {"ASSIGN32", "%MD100", 280, 184},   // 17
                              {"INPUT", "%IX0.0", 16, 320},       // 18
                              {"INPUT", "%IX0.1", 96, 320},       // 19
                              {"INPUT", "%IX0.2", 96, 368},       // 20
                              {"OUTPUT", "%QX107.0", 176, 320}},  // 21
                             {{0, "OUT", 1, "IN", 0},
                              {2, "OUT", 3, "IN", 0},
                              {4, "OUT", 5, "IN", 0},
                              {6, "OUT", 7, "IN", 0},
                              {8, "OUT", 9, "IN", 0},
                              {10, "OUT", 9, "PT", 104},
                              {9, "Q", 11, "IN", 0},
                              {12, "OUT", 14, "CU", 0},
                              {13, "OUT", 14, "R", 96},
                              {15, "OUT", 14, "PV", 104},
                              {14, "Q", 16, "IN", 0},
                              {9, "ET", 17, "IN", 200},
                              {SampleWire::kLeftRail, "", 18, "IN", 0},
                              {18, "OUT", 19, "IN", 0},
                              {18, "OUT", 20, "IN", 64},
                              {19, "OUT", 21, "IN", 0},
                              {20, "OUT", 21, "IN", 144}}};

constexpr uint32_t kElapsed = 100;         // %MD100, low word
constexpr uint32_t kJoinedBranches = 107;  // %QX107.0

class StandardLadder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = std::make_unique<LibraryV200>();
    ASSERT_EQ(library_->Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    program_ = std::make_unique<SheetProgram>(*library_, "Kestrel");
    SchemaEditor sheet;
    ASSERT_TRUE(SampleSheets::Build(kLadder, *library_, sheet));
    ASSERT_TRUE(program_->Compile(sheet, kLadder.name, 1)) << program_->Messages();
    qztest::ControllerRun run;
    ASSERT_TRUE(program_->Build(run)) << program_->Messages();
    built_ = true;
  }
  static void TearDownTestSuite() {
    program_.reset();
    library_.reset();
  }
  // Each test starts a controller of its own.
  void SetUp() override {
    ASSERT_TRUE(built_) << "the program was not built";
    ASSERT_TRUE(program_->Load(run_)) << program_->Messages();
  }

  // The words after each cycle, the input word set before it.
  std::vector<std::vector<uint16_t>> Words(const std::vector<uint16_t>& inputs, const std::vector<uint32_t>& words) {
    std::vector<qztest::WordValues> rows;
    for (const uint16_t word : inputs) rows.push_back({{kInputs, word}});
    std::string error;
    const std::vector<std::vector<uint16_t>> seen = run_.RunTable(rows, words, error);
    EXPECT_EQ(error, "");
    return seen;
  }
  // The output word after each cycle.
  std::vector<uint16_t> Outputs(const std::vector<uint16_t>& inputs) {
    std::vector<uint16_t> outputs;
    for (const std::vector<uint16_t>& row : Words(inputs, {kOutputs})) outputs.push_back(row[0]);
    return outputs;
  }

  static std::unique_ptr<LibraryV200> library_;
  static std::unique_ptr<SheetProgram> program_;
  static bool built_;
  qztest::ControllerRun run_;
};

std::unique_ptr<LibraryV200> StandardLadder::library_;
std::unique_ptr<SheetProgram> StandardLadder::program_;
bool StandardLadder::built_ = false;

TEST_F(StandardLadder, CoilsFollowTheirContacts) {
  // Inputs: bit 0 contact, bit 1 normally closed contact, bit 2 set, bit 3 reset.
  const std::vector<uint16_t> inputs = {0b0000, 0b0001, 0b0010, 0b0100, 0b0000, 0b1000, 0b1100, 0b0011};
  // Outputs: bit 0 the contact, bit 1 the inverse, bit 2 the latch (reset wins: its
  // rung comes later).
  const std::vector<uint16_t> expected = {0b010, 0b011, 0b000, 0b110, 0b110, 0b010, 0b010, 0b001};
  std::vector<uint16_t> outputs = Outputs(inputs);
  for (uint16_t& word : outputs) word &= 0b111;
  EXPECT_EQ(outputs, expected);
}

TEST_F(StandardLadder, BranchesThatLeaveAContactAndJoinAgainBothRun) {
  const std::vector<uint16_t> inputs = {0b001, 0b011, 0b101, 0b111, 0b100, 0b000};
  const std::vector<uint16_t> expected = {0, 1, 1, 1, 0, 0};
  std::vector<uint16_t> coil;
  for (const std::vector<uint16_t>& row : Words(inputs, {kJoinedBranches})) coil.push_back(row[0] & 1);
  EXPECT_EQ(coil, expected);
}

TEST_F(StandardLadder, OnDelayTimerAnswersAfterSixtyTicks) {
  constexpr uint16_t kIn = 1 << 4;
  constexpr uint16_t kQ = 1 << 3;
  std::vector<uint16_t> inputs(70, kIn);
  inputs.push_back(0);
  const std::vector<std::vector<uint16_t>> words = Words(inputs, {kOutputs, kElapsed});
  ASSERT_EQ(words.size(), inputs.size());
  // ET counts the ticks, one a cycle once the timer runs, and stops at 60; Q answers
  // in the cycle after ET reached 60, as the runtime's timer does.
  uint16_t previous = 0;
  for (std::size_t c = 0; c + 1 < words.size(); ++c) {
    const uint16_t elapsed = words[c][1];
    EXPECT_EQ(elapsed, std::min<uint16_t>(60, elapsed == 0 ? 0 : previous + 1)) << "cycle " << c;
    EXPECT_EQ((words[c][0] & kQ) != 0, previous == 60) << "cycle " << c << ", ET " << elapsed;
    previous = elapsed;
  }
  EXPECT_EQ(previous, 60);
  EXPECT_EQ(words.back()[0] & kQ, 0) << "IN off resets the timer";
  EXPECT_EQ(words.back()[1], 0);
}

TEST_F(StandardLadder, UpCounterReachesThreeAndResets) {
  constexpr uint16_t kCu = 1 << 5;
  constexpr uint16_t kR = 1 << 6;
  constexpr uint16_t kQ = 1 << 4;
  const std::vector<uint16_t> inputs = {kCu, 0, kCu, kCu, 0, kCu, 0, kR, kCu, kR, 0, kCu};
  const std::vector<bool> expected = {false, false, false, false, false, true, true, false, false, false, false, false};
  const std::vector<uint16_t> outputs = Outputs(inputs);
  ASSERT_EQ(outputs.size(), expected.size());
  for (std::size_t c = 0; c < outputs.size(); ++c) EXPECT_EQ((outputs[c] & kQ) != 0, expected[c]) << "cycle " << c;
}

// A copy of the counter sample with a coil on %QX80.1 fed from the left rail and, on
// top of it, an ASSIGN of the literal 133 to %MW33: their centres meet at 416,304, on
// separate nets. Both are compiled, whichever of the two the netlist lists first: word
// 33 holds 133 and the coil is on.
TEST(TerminalsAtOnePoint, BothAreCompiledWhicheverComesFirst) {
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  const SampleSheet* counter = SampleSheets::Find("counter");
  ASSERT_NE(counter, nullptr);
  for (const bool coilFirst : {true, false}) {
    SCOPED_TRACE(coilFirst ? "the coil first" : "the ASSIGN first");
    SampleSheet drawing = *counter;
    drawing.name = "OnePoint";
    const int first = static_cast<int>(drawing.parts.size());
    const int coil = coilFirst ? first : first + 2;
    const int assign = coilFirst ? first + 1 : first;
    const SamplePart coilPart{"OUTPUT", "%QX80.1", 400, 288};
    if (coilFirst) drawing.parts.push_back(coilPart);
    drawing.parts.push_back({"ASSIGN", "%MW33", 384, 296});
    drawing.parts.push_back({"IDENT", "133", 264, 296});
    if (!coilFirst) drawing.parts.push_back(coilPart);
    drawing.wires.push_back({SampleWire::kLeftRail, "", coil, "IN", 0});
    drawing.wires.push_back({assign + 1, "OUT", assign, "IN", 0});
    SchemaEditor sheet;
    ASSERT_TRUE(SampleSheets::Build(drawing, library, sheet));
    SheetProgram program(library, "Kestrel");
    ASSERT_TRUE(program.Compile(sheet, drawing.name, 1)) << program.Messages();
    const std::string netlist = qztest::ReadWholeFile(program.Folder() + "OnePoint.net");
    std::size_t centres = 0;
    for (std::size_t at = netlist.find(",416,304)\n"); at != std::string::npos;
         at = netlist.find(",416,304)\n", at + 1))
      ++centres;
    ASSERT_EQ(centres, 2u) << netlist;
    qztest::ControllerRun run;
    ASSERT_TRUE(program.Build(run)) << program.Messages();
    std::string error;
    EXPECT_EQ(run.RunTable({{}}, {33, kOutputs}, error), (std::vector<std::vector<uint16_t>>{{133, 0b10}})) << error;
  }
}

// Blocks with state whose outputs are wired to nothing run every cycle as drawn, in
// their place of the sheet: %IX0.3 into an OUT_P on %QX80.2, B open, whose bit a
// contact of the next rung reads into %QX80.3 in the same cycle; %MW204 written to
// %MW205 by a WRE16 while %IX0.4, its OUT into a conversion whose output is open (the
// conversion alone is left out, and the build says so); %MW206 written to %MW207 by a
// WRE16 while %IX0.5, its OUT written to %MW208 by another while %IX0.6, the outputs of
// the second open.
TEST(BlocksWithOutputsOpen, RunInTheirPlaceAsDrawn) {
  const SampleSheet drawing = {"OpenOutputs",
                               {{"INPUT", "%IX0.3", 0, 32},                          // 0
                                {"OUT_P", "P1", 160, 32, {{"resid32", "%QX80.2"}}},  // 1
                                {"INPUT", "%QX80.2", 0, 80},                         // 2
                                {"OUTPUT", "%QX80.3", 160, 80},                      // 3
                                {"READVAR", "%MW204", 24, 128},                      // 4
                                {"INPUT", "%IX0.4", 0, 176},                         // 5
                                {"WRE16", "W1", 200, 128, {{"resid32", "%MW205"}}},  // 6
                                {"WORD_TO_INT", "C1", 360, 128},                     // 7
                                {"READVAR", "%MW206", 24, 240},                      // 8
                                {"INPUT", "%IX0.5", 0, 288},                         // 9
                                {"WRE16", "W2", 200, 240, {{"resid32", "%MW207"}}},  // 10
                                {"WRE16", "W3", 400, 240, {{"resid32", "%MW208"}}},  // 11
                                {"INPUT", "%IX0.6", 0, 336}},                        // 12
                               {{0, "OUT", 1, "IN", 0},
                                {2, "OUT", 3, "IN", 0},
                                {4, "OUT", 6, "IN", 120},
                                {5, "OUT", 6, "E", 136},
                                {6, "OUT", 7, "IN", 320},
                                {8, "OUT", 10, "IN", 120},
                                {9, "OUT", 10, "E", 136},
                                {10, "OUT", 11, "IN", 320},
                                {12, "OUT", 11, "E", 336}}};
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  SchemaEditor sheet;
  ASSERT_TRUE(SampleSheets::Build(drawing, library, sheet));
  SheetProgram program(library, "Kestrel");
  ASSERT_TRUE(program.Compile(sheet, drawing.name, 1)) << program.Messages();
  // The conversion, named with its reference and the centre of its box as drawn.
  const std::string conversion = BuildName(library, sheet, drawing, 7);
  ASSERT_EQ(conversion.rfind("Component WORD_TO_INT ref ", 0), 0u) << conversion;
  const std::string warning = LeftOutWarning("OpenOutputs", conversion) + "\n";
  const std::string& messages = program.Messages();
  EXPECT_NE(messages.find(warning), std::string::npos) << messages;
  EXPECT_EQ(messages.find("WARNING"), messages.rfind("WARNING")) << "one warning: " << messages;
  qztest::ControllerRun run;
  ASSERT_TRUE(program.Build(run)) << program.Messages();
  constexpr uint16_t kEdge = 1 << 3;
  constexpr uint16_t kWrites = 1 << 4 | 1 << 5 | 1 << 6;
  std::string error;
  EXPECT_EQ(run.RunTable({{{kInputs, 0}, {204, 0x4242}, {206, 0x1234}}, {{kInputs, kEdge | kWrites}}},
                         {kOutputs, 205, 207, 208}, error),
            (std::vector<std::vector<uint16_t>>{{0, 0, 0, 0}, {0b1100, 0x4242, 0x1234, 0x1234}}))
      << error;
}

}  // namespace
