// Whole sheet compilations through the entry point with a recording code generator:
// the analysis phases on fixture netlists, the driver's progress, results and the
// sheet file, which the ARM assembler takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/analysis/ExploreTree.h"
#include "fbdc/analysis/TreeSessionCompiler.h"
#include "fbdc/codegen/TreeCodeGenerator.h"
#include "fbdc/driver/CompileDriver.h"
#include "fbdc/driver/CompilerEntry.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/tests/CompilerFixture.h"
#include "fbdc/tests/LadderNetlists.h"
#include "fbdc/tests/RecordingCodeGenerator.h"
#include "fbdc/tests/SheetCompileFixture.h"
#include "msgcenter/msgcenter.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

// Runs small netlists through whole sheet compilations and compares results, queued message codes,
// progress and the sheet file with what is expected. SetUp installs a recording tree session and a
// progress observer, so the tests read blocks and trees from `session` and status records from
// Progress. One table of netlists runs twice, against the recorder and against TreeCodeGenerator;
// the tests after it cover progress records and compilations that fail. The records lie in a
// function-local static because Observe is a free function that can't reach the fixture, so SetUp
// has to clear them for each test.
std::vector<tagCOMPILINGPROGRESSION>& Progress() {
  static std::vector<tagCOMPILINGPROGRESSION> records;
  return records;
}

void Observe(const tagCOMPILINGPROGRESSION& record) { Progress().push_back(record); }

std::string Plug(const char* name, const char* type, int node) { return NetlistPlug(name, type, node); }

// Lends the compiler this fixture's recorder and the observer for one test. The setters hand back
// what was installed before, which is kept here and put back at the end; otherwise the compiler
// would go on holding the address of a `session` that no longer exists.
class CompileDriverTest : public SheetCompileTest {
 public:
  // The base fixture comes up first and goes down last, so the hooks are exchanged only while it
  // is ready.
  void SetUp() override {
    SheetCompileTest::SetUp();
    previousSession_ = SetTreeSessionCompiler(&session);
    previousObserver_ = SetProgressObserver(Observe);
    Progress().clear();
  }
  // Undoes SetUp in reverse order. Tests that install a session of their own count on this too:
  // theirs is a local that is already destroyed by now, and the pointer to it is replaced here
  // before anything else is compiled.
  void TearDown() override {
    SetProgressObserver(previousObserver_);
    SetTreeSessionCompiler(previousSession_);
    SheetCompileTest::TearDown();
  }
  // Finds the recorded blocks of one type name, in the order of recording. The pointers lead into
  // `session`, so they must not be kept once it is assigned anew, as the table loop does for each
  // netlist.
  std::vector<const SeenBlock*> Seen(const char* name) const {
    std::vector<const SeenBlock*> found;
    for (const SeenBlock& b : session.blocks) {
      if (b.name == name) found.push_back(&b);
    }
    return found;
  }

  RecordingTreeSession session;

 private:
  TreeSessionCompiler* previousSession_ = nullptr;
  ProgressObserver previousObserver_ = nullptr;
};

using Check = std::function<void(const CompileDriverTest&)>;

// One netlist and what its compilation has to give. `codes` is compared in order and may hold
// entries although `result` is 0: GND on two inputs compiles and still queues 804 twice. `check`
// looks at whatever is particular to the netlist.
struct Case {
  const char* title;
  std::string blocks;
  uint16_t result;
  std::vector<uint16_t> codes;
  Check check;
};

// The analysis phases' fixtures, each with its result, its queued codes and what the
// recording code generator saw.
std::vector<Case> FixtureNetlists() {
  return {
      {"an input alone on its node",
       NetlistOutput("QX", "BOOL", "Q1", 1, 40, 20, 1),
       codes::kFbdHangedPlug,
       {codes::kFbdHangedPlug},
       [](const CompileDriverTest& t) { EXPECT_FALSE(std::filesystem::exists(t.Asm())); }},
      {"GND on two inputs",
       NetlistSource("GND", "BOOL", "G1", 1, 100, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           NetlistOutput("QX", "BOOL", "Q2", 3, 40, 60, 1),
       0,
       {804, 804},
       [](const CompileDriverTest& t) {
         // The one GND gives way to a ZERO for each input it fed, so Q1 and Q2 on node 1 make two
         // of them.
         const auto zeros = t.Seen("ZERO");
         ASSERT_EQ(zeros.size(), 2u);
         for (const SeenBlock* z : zeros) EXPECT_EQ(z->identifier & 0xFFFF, 0x81C1u);
         ASSERT_EQ(t.Seen("GND").size(), 1u);
         // The GND that was replaced is still seen among the blocks, now with this bit set in its
         // flags.
         EXPECT_EQ(t.Seen("GND")[0]->flags & 0x2000, 0x2000u);
         EXPECT_NE(t.Trace().find("was marked as removed due substitution with ZERO component"), std::string::npos);
         EXPECT_NE(t.texts[0].find("comp GND ref G1 coord 100,20"), std::string::npos) << t.texts[0];
       }},
      {"PWR on three pins",
       NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           NetlistOutput("QX", "BOOL", "Q2", 3, 40, 60, 1) + NetlistOutput("QX", "BOOL", "Q3", 4, 40, 100, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         const auto powers = t.Seen("PWR");
         ASSERT_EQ(powers.size(), 3u);
         // One PWR feeding three pins becomes three blocks: P1 from the netlist and two added
         // ones, told apart by references that start with COMP_.
         EXPECT_EQ(std::count_if(powers.begin(), powers.end(),
                                 [](const SeenBlock* p) { return p->reference.starts_with("COMP_"); }),
                   2);
         // With a PWR for each pin the three outputs no longer share a net, and each ends a tree
         // of its own.
         EXPECT_EQ(t.session.trees.size(), 3u);
       }},
      {"two plain outputs into one input",
       NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistSource("IX", "BOOL", "I2", 2, 10, 60, 1) +
           NetlistOutput("QX", "BOOL", "Q1", 3, 80, 20, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         const auto sums = t.Seen("SUM_2_BOOL");
         ASSERT_EQ(sums.size(), 1u);
         EXPECT_EQ(sums[0]->kind, kKindSum);
         EXPECT_EQ(sums[0]->code, 0x50001u);
         // Each driver sits alone with one SUM input; the SUM's output drives the input.
         EXPECT_EQ(sums[0]->plugs, (std::vector<std::string>{"IN01:BOOL:I:2", "IN02:BOOL:I:2", "OUT:BOOL:O:2"}));
         EXPECT_NE(t.Trace().find("(+) Node <1> will be feeded with a SUM BLOCK"), std::string::npos);
       }},
      {"two REAL values into two REAL inputs",
       NetlistSource("FIDENT32", "REAL", "1.5", 1, 10, 20, 1) + NetlistSource("FIDENT32", "REAL", "2.5", 2, 10, 60, 1) +
           NetlistOutput("QR", "REAL", "R1", 3, 80, 20, 1) + NetlistOutput("QR", "REAL", "R2", 4, 80, 60, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         const auto sums = t.Seen("SUM_2_REAL");
         ASSERT_EQ(sums.size(), 1u);
         EXPECT_EQ(sums[0]->code, 0x5000Du);
         EXPECT_EQ(sums[0]->state, kIecReal);
         // Both drivers and both inputs are REAL, so the type agreed on must be a real one and not
         // the open type *.
         EXPECT_EQ(t.Trace().find("negotiated type is *"), std::string::npos);
       }},
      {"two untyped outputs into one input",
       NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistSource("IX", "BOOL", "I2", 2, 10, 60, 2) +
           NetlistBlock("COPY", "C1", "", 3, 40, 20, {Plug("IN", "*", 1), Plug("OUT", "*", 3)}) +
           NetlistBlock("COPY", "C2", "", 4, 40, 60, {Plug("IN", "*", 2), Plug("OUT", "*", 3)}) +
           NetlistOutput("QW", "INT", "Q1", 5, 80, 20, 3),
       codes::kFbdNetHasErrors,
       {codes::kFbdUnsummableNet},
       [](const CompileDriverTest& t) {
         EXPECT_FALSE(std::filesystem::exists(t.Asm()));
         // The net is refused before a sum is made for it: both COPY outputs on node 3 are of type
         // *, and no block may have been built for that type.
         EXPECT_TRUE(t.Seen("SUM_2_*").empty());
         ASSERT_EQ(t.texts.size(), 1u);
         // The text names both drivers by type, reference and coordinates, so that the user can
         // find the two wires on the sheet.
         EXPECT_EQ(t.texts[0],
                   "ERROR: S1 (NET0712) The outputs of COPY C1 at coord 40,20 and COPY C2 at coord 40,60 drive one "
                   "net (node 3) of type *, which has no sum");
       }},
      {"a BOOL driver read by two INT inputs",
       NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) + NetlistOutput("QW", "INT", "Q1", 2, 80, 20, 1) +
           NetlistOutput("QW", "INT", "Q2", 3, 80, 60, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         const auto writes = t.Seen("WRITE");
         const auto reads = t.Seen("READ");
         ASSERT_EQ(writes.size(), 1u);
         ASSERT_EQ(reads.size(), 2u);
         // The net is split into one WRITE and a READ for each input, and the common number 1 ties
         // the three together.
         for (const SeenBlock* b : {writes[0], reads[0], reads[1]}) {
           EXPECT_EQ(b->netBreak, 1);
           EXPECT_EQ(b->state, kIecInt);
         }
         const auto casts = t.Seen("CAST");
         // One cast serves both inputs because the conversion comes ahead of the split: the WRITE
         // and both READs are INT already, and only I1 is BOOL.
         ASSERT_EQ(casts.size(), 1u);
         EXPECT_EQ(casts[0]->code, 0x40104u);
         EXPECT_EQ(casts[0]->plugs, (std::vector<std::string>{"IN:BOOL:I:2", "OUT:INT:O:2"}));
         // The list has to be known as non-empty before its first entry is read. The WRITE must
         // come first, since a READ compiled ahead of it would take a value not yet stored.
         ASSERT_FALSE(t.session.trees.empty());
         EXPECT_EQ(t.session.trees[0], "1:" + writes[0]->reference);  // net-break writers first
       }},
      {"an INT to REAL cast",
       NetlistSource("IDENT", "INT", "5", 1, 10, 20, 1) + NetlistOutput("QR", "REAL", "R1", 2, 80, 20, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         ASSERT_EQ(t.Seen("CAST").size(), 1u);
         EXPECT_EQ(t.Seen("CAST")[0]->code, 0x4040Du);
       }},
      {"a bidirectional contact between power and an output",
       NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
           NetlistBlock("BIC", "C1", "", 2, 40, 20, {Plug("A", "BOOL", 1), Plug("B", "BOOL", 2)}) +
           NetlistOutput("QX", "BOOL", "Q1", 3, 80, 20, 2),
       0,
       {},
       [](const CompileDriverTest& t) {
         const std::string trace = t.Trace();
         // The contact's plugs state no direction in the netlist. Power arrives at A over node 1,
         // so B is settled as the output that drives node 2.
         EXPECT_NE(trace.find("Plug <B> of Comp <BIC> REF=<C1> at coords 40,20 Node <2> assigned as OUTPUT"),
                   std::string::npos);
         EXPECT_NE(trace.find("Tree is POWERED(+)"), std::string::npos);
         EXPECT_NE(trace.find("Depolarizing BIC C1"), std::string::npos);
         // Once the contact has a direction it is an ordinary link in the path, and the only tree
         // is the one that ends at Q1.
         EXPECT_EQ(t.session.trees, std::vector<std::string>{"1:Q1"});
       }},
      {"a value added to itself",
       NetlistSource("IX", "BOOL", "I1", 1, 10, 20, 1) +
           NetlistBlock("ADD", "A1", "", 2, 40, 20,
                        {Plug("IN1", "INT", 1), Plug("IN2", "INT", 1), Plug("OUT", "INT", 2)}) +
           NetlistOutput("QW", "INT", "Q1", 3, 80, 20, 2),
       0,
       {},
       [](const CompileDriverTest& t) {
         // Node 1 feeds IN1 and IN2 alike. Meeting the same net twice on the way through one tree
         // is allowed, so this mark must not appear in the trace.
         EXPECT_EQ(t.Trace().find("K I L L E R"), std::string::npos);
         EXPECT_EQ(t.session.trees.size(), 2u);  // the cut's WRITE and the output
       }},
      {"two components with one number",
       NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           NetlistSource("PWR", "BOOL", "P2", 3, 10, 60, 2) + NetlistOutput("QX", "BOOL", "Q2", 2, 40, 60, 2),
       codes::kFbdNetHasErrors,
       {codes::kFbdRepeatedNumber},
       [](const CompileDriverTest& t) { EXPECT_FALSE(std::filesystem::exists(t.Asm())); }},
      {"a walk 64 levels deep",
       NetlistAdderChain(70),
       0,
       {2099, 2006},
       [](const CompileDriverTest&) { EXPECT_GT(CompilerGetPartialErrorCount(), 0); }},
      {"references that print otherwise than they read",
       NetlistSource("PWR", "BOOL", "P%1", 1, 10, 20, 1) +
           NetlistBlock("INPUT", "C%1", "", 2, 40, 20, {Plug("IN", "BOOL", 1), Plug("OUT", "BOOL", 2)}) +
           NetlistBlock("OUTPUT", "Q%1", "", 3, 80, 20, {Plug("IN", "BOOL", 2)}),
       0,
       {},
       [](const CompileDriverTest& t) {
         // The exploration names each component by its reference as the labels print it.
         const std::string trace = t.Trace();
         // The percent sign in each reference comes out as an underscore, P%1 as P_1. The lines
         // are looked for one by one, so a failure shows which of them is missing.
         for (const char* line : {
                  "(i) Component PWR P_1 is part of the population for node 1",
                  "Scanning inputs for component <INPUT> <C_1> at coords 40,20",
                  "(i) Component INPUT C_1 has 2 pins",
                  "Scanning PLUG <IN> of COMPONENT <INPUT> REF=<C_1>",
                  "Invoking ExploreTree for Node 1 PLUG <IN> of COMPONENT <INPUT> REF=<C_1>",
                  "Plug OUT of INPUT C_1 at coords 40,20 produces source for the node 2",
                  "($) Link 0 of node 2 linked to plug OUT of INPUT C_1 at coords 40,20 DOES produce power",
                  "(x) Link 1 of node 2 linked to plug IN of OUTPUT Q_1 at coordinates 80,20 is an input and "
                  "requires power",
              }) {
           EXPECT_NE(trace.find(line), std::string::npos) << line;
         }
       }},
      {"two outputs at one point, on nets of their own",
       NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           NetlistSource("IX", "BOOL", "I1", 3, 10, 60, 2) + NetlistOutput("QX", "BOOL", "Q2", 4, 40, 20, 2),
       0,
       {},
       [](const CompileDriverTest& t) {
         // Q1 and Q2 both stand at 40,20. A search that told terminals apart by their coordinates
         // alone would find one of them and lose the other.
         EXPECT_EQ(t.session.trees, (std::vector<std::string>{"1:Q1", "2:Q2"}));
       }},
      {"two outputs on a net that nothing drives",
       NetlistOutput("QX", "BOOL", "Q1", 1, 40, 20, 1) + NetlistOutput("QX", "BOOL", "Q2", 2, 40, 60, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         // The second is a stated tree of the first one's session, which has nothing to compile.
         EXPECT_NE(t.Trace().find("Component QX Q2 was marked as STATED-TREE"), std::string::npos);
         EXPECT_TRUE(t.session.trees.empty());
       }},
      {"a contact wired back into the net before it",
       NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
           NetlistBlock("INPUT", "C1", "", 2, 40, 20, {Plug("IN", "BOOL", 1), Plug("OUT", "BOOL", 2)}) +
           NetlistBlock("INPUT", "C2", "", 3, 80, 20, {Plug("IN", "BOOL", 2), Plug("OUT", "BOOL", 3)}) +
           NetlistOutput("QX", "BOOL", "Q1", 4, 160, 20, 3) +
           NetlistBlock("INPUT", "C3", "", 5, 80, 60, {Plug("IN", "BOOL", 3), Plug("OUT", "BOOL", 2)}),
       codes::kFbdNetHasErrors,
       {codes::kFbdUnjoinedNet},
       [](const CompileDriverTest& t) {
         // C1 drives node 2, C2 carries it on to node 3, and C3 brings node 3 back to node 2. The
         // net's value would have to be known before it could be worked out, so the sheet is
         // refused.
         EXPECT_FALSE(std::filesystem::exists(t.Asm()));
         ASSERT_EQ(t.texts.size(), 1u);
         // The message gives the node a place as well: 60,40 lies halfway between the drivers at
         // 40,20 and 80,60.
         EXPECT_EQ(t.texts[0],
                   "ERROR: S1 (NET0713) The outputs of INPUT C1 at coord 40,20 and INPUT C3 at coord 80,60 drive one "
                   "net (node 2 at coord 60,40), which the compiler cannot evaluate");
       }},
      {"a READ/WRITE split of a REAL net",
       NetlistSource("RX", "REAL", "X1", 1, 10, 20, 1) + NetlistOutput("QR", "REAL", "R1", 2, 80, 20, 1) +
           NetlistOutput("QR", "REAL", "R2", 3, 80, 60, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         // The split is the same as for the BOOL driver with two INT inputs, but here source and
         // inputs agree, so the WRITE keeps the type REAL.
         const auto writes = t.Seen("WRITE");
         ASSERT_EQ(writes.size(), 1u);
         EXPECT_EQ(writes[0]->state, kIecReal);
         EXPECT_EQ(t.Seen("READ").size(), 2u);
       }},
  };
}

// The whole table runs within one fixture, so whatever a netlist leaves behind has to be cleared
// by hand before the next one.
TEST_F(CompileDriverTest, AnalysisOfFixtureNetlists) {
  for (const Case& c : FixtureNetlists()) {
    SCOPED_TRACE(c.title);
    // A sheet file left by the case before would fail the checks that expect none, and could pass
    // for the output of a compilation that wrote nothing.
    std::filesystem::remove(Asm());
    // The recorder is emptied by assignment and not replaced by another object, because the
    // compiler holds its address since SetUp.
    session = RecordingTreeSession();
    internal.clear();
    EXPECT_EQ(Compile(c.blocks), c.result);
    EXPECT_EQ(Codes(), c.codes);
    // A failed ASSERT inside a check returns from its lambda only, so the lines below and the
    // remaining netlists still run.
    c.check(*this);
    // Only the result decides here. The walk 64 levels deep queues 2099 and 2006 but gives 0, so
    // its file has to assemble too.
    if (c.result == 0) ExpectAssembles();
    EXPECT_TRUE(internal.empty()) << ::testing::PrintToString(internal);
  }
}

// The same netlists through the code generator's tree walk: the results stay, and
// every sheet file written assembles.
TEST_F(CompileDriverTest, FixtureNetlistsCompileThroughTheCodeGenerator) {
  TreeCodeGenerator generator;
  // Takes the recorder's place for this test, so `session` records nothing. That is why the loop
  // below leaves out the checks of the table, which read it.
  SetTreeSessionCompiler(&generator);
  for (const Case& c : FixtureNetlists()) {
    SCOPED_TRACE(c.title);
    std::filesystem::remove(Asm());
    internal.clear();
    EXPECT_EQ(Compile(c.blocks), c.result);
    // The codes are fetched and dropped; the run against the recorder is the one that compares
    // them.
    Codes();
    if (c.result == 0) ExpectAssembles();
    EXPECT_TRUE(internal.empty()) << ::testing::PrintToString(internal);
  }
}

TEST_F(CompileDriverTest, ProgressAndFrameOfACleanSheet) {
  ASSERT_EQ(Compile(NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
                    NetlistSource("IX", "BOOL", "I1", 3, 10, 60, 2) + NetlistOutput("QX", "BOOL", "Q2", 4, 40, 60, 2)),
            0);
  std::vector<std::string> statuses;
  for (const tagCOMPILINGPROGRESSION& r : Progress()) {
    statuses.push_back(r.statusText);
    EXPECT_EQ(r.flags, 0u);
    // Trees are counted from 0, so the current one stays below the count. Records with a count of
    // 0 belong to steps outside the trees and have nothing to compare.
    EXPECT_TRUE(r.treeCount == 0 || r.currentTree < r.treeCount);
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"Compiler start", "Loading net", "Net checking", "Compiling tree 1",
                                                "Compiling tree 2", "Compiling complete ... "}));
  // One session per tree, each compiled once.
  EXPECT_EQ(session.sessions, (std::vector<int16_t>{1, 2}));
  // An entry is the session's number and the reference of the terminal that ends the tree, so Q1
  // belongs to session 1 and Q2 to session 2.
  EXPECT_EQ(session.trees, (std::vector<std::string>{"1:Q1", "2:Q2"}));
  const std::string text = qztest::ReadWholeFile(Asm());
  // The pieces are taken from the head of the file to its closing `.end`, so a file cut short is
  // noticed. The label comes from sheet S1 with number 1.
  for (const char* piece :
       {".syntax unified", ".section ._idata", ".extern __WordTable__", "__s1_0001_init__:", ".end"}) {
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  }
  ExpectAssembles();
  EXPECT_TRUE(std::filesystem::exists(net.folder() + "Lst/fragment.txt"));
  EXPECT_TRUE(std::filesystem::exists(net.folder() + "Lst/Dump2.txt"));
  const std::string trace = Trace();
  EXPECT_NE(trace.find("| S E S S I O N       2"), std::string::npos);
  EXPECT_NE(trace.find("Tree is POWERED(+)"), std::string::npos);
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(internal.empty());
}

// A status fills the field at most up to its last byte, which stays NUL; the bytes
// behind the text stay zero, also where a longer status posted before lay: each record
// is the one made afresh with the tree numbers and the text.
TEST_F(CompileDriverTest, ProgressStatusIsCutToItsFieldAndPaddedWithZeros) {
  const std::string longest(sizeof(tagCOMPILINGPROGRESSION{}.statusText) - 1, 'x');
  // The order of the texts matters: the short one and the empty one come after two that fill the
  // field, so an x left over from those would show in the later records.
  for (const std::string& status :
       {std::string("Compiling tree 7"), longest, longest + "yz", std::string("Net checking"), std::string()}) {
    Progress().clear();
    PostProgress(status.c_str(), 6, 9);
    ASSERT_EQ(Progress().size(), 1u);
    const tagCOMPILINGPROGRESSION& r = Progress().front();
    EXPECT_EQ(r.currentTree, 6);
    EXPECT_EQ(r.treeCount, 9);
    // The view spans the whole field and does not stop at the first NUL, so that the bytes behind
    // the text can be looked at too.
    const std::string_view text(r.statusText, sizeof r.statusText);
    EXPECT_EQ(text.substr(0, text.find('\0')), status.substr(0, longest.size())) << status.size();
    // The search starts where the text ends, but at the field's last byte at the latest. For the
    // status with "yz" added, that one byte is all that is left to test.
    EXPECT_EQ(text.find_first_not_of('\0', std::min(status.size(), longest.size())), std::string_view::npos);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.buttonText[0], '\0');
    tagCOMPILINGPROGRESSION fresh{};
    fresh.currentTree = 6;
    fresh.treeCount = 9;
    // std::string::copy writes no terminator; the NUL behind the text comes from the zeroed
    // record.
    status.copy(fresh.statusText, longest.size());
    // Comparing byte by byte also covers fields that the checks above don't name.
    EXPECT_EQ(std::memcmp(&r, &fresh, sizeof fresh), 0) << status.size();
  }
}

TEST_F(CompileDriverTest, AnOutputThatCannotBeWrittenIsNamed) {
  qztest::WriteWholeFile(net.path(), NetlistHeader() + NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) +
                                         NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) + "END\n");
  // The netlist is sound and only the output's folder does not exist, so the failure can come from
  // nothing but writing the file.
  const std::string output = net.folder() + "NoSuchFolder/sheet.asm";
  // The line is put together here because the output path has to differ from the one the other
  // tests use.
  const std::string line = "\"" + net.path() + "\" -o\"" + output + "\" -S\"S1\" -D1 -m1 -t0";
  EXPECT_EQ(CompilerEntryPoint(line.c_str()), codes::kFbdCannotWriteOutput);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{codes::kFbdCannotWriteOutput});
  EXPECT_EQ(texts, std::vector<std::string>{"ERROR: S1 (2004) Can't write the assembler file " + output});
}

// A search that passes over one terminal of the reading order, as one that takes a
// single terminal per point did.
class PassingOverSession : public RecordingTreeSession {
 public:
  explicit PassingOverSession(std::string reference) : passedOver_(std::move(reference)) {}
  // Both searches are overridden, so the terminal is passed over whichever of them comes upon it.
  bool FindNextTerminal(uint8_t pass, int16_t session, TerminalPlace& out) override {
    return PassOver(pass, session, out, RecordingTreeSession::FindNextTerminal(pass, session, out));
  }
  bool FindTerminalComponent(uint8_t pass, int16_t session, TerminalPlace& out) override {
    return PassOver(pass, session, out, RecordingTreeSession::FindTerminalComponent(pass, session, out));
  }

 private:
  // Lets each result through except the named terminal in the reading-order pass; other passes
  // still find it. For that terminal it calls the base search again with `out` as the first search
  // left it, and the second answer stands, whether it found another or none. The call is qualified
  // with the base class, as an unqualified one would come back here. It skips once only, so the
  // reference must belong to a single terminal.
  bool PassOver(uint8_t pass, int16_t session, TerminalPlace& out, bool found) {
    if (!found || pass != kReadingOrder || CompGetReference(out.component) != passedOver_) return found;
    return RecordingTreeSession::FindTerminalComponent(pass, session, out);
  }
  std::string passedOver_;
};

// A terminal that no tree took is an error naming it, and nothing is written; lost
// trees, GNDs that gave way to a ZERO and stated trees are not such terminals (the
// fixtures above compile without it).
TEST_F(CompileDriverTest, ATerminalThatNoTreeTookIsAnError) {
  PassingOverSession passing("Q2");
  SetTreeSessionCompiler(&passing);
  // Q2 shares the point 40,20 with Q1 but sits on a net of its own, so no other tree takes it in
  // when the search leaves it out.
  EXPECT_EQ(Compile(NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1) +
                    NetlistSource("IX", "BOOL", "I1", 3, 10, 60, 2) + NetlistOutput("QX", "BOOL", "Q2", 4, 40, 20, 2)),
            codes::kFbdTerminalNotCompiled);
  // Q1 was compiled as usual. The lost terminal is found out after the trees and still in time to
  // keep the sheet file from being written.
  EXPECT_EQ(passing.trees, std::vector<std::string>{"1:Q1"});
  EXPECT_EQ(Codes(), std::vector<uint16_t>{codes::kFbdTerminalNotCompiled});
  EXPECT_EQ(texts, std::vector<std::string>{
                       "ERROR: S1 (FBD2008) Component QX ref Q2 at coord 40,20 ends a tree that was not compiled"});
  EXPECT_FALSE(std::filesystem::exists(Asm()));
}

TEST_F(CompileDriverTest, WithoutATreeWalkNothingIsWritten) {
  // Takes out the recorder that SetUp installed. The netlist compiles in other tests, so the 2006
  // comes from the missing session alone.
  SetTreeSessionCompiler(nullptr);
  EXPECT_EQ(Compile(NetlistSource("PWR", "BOOL", "P1", 1, 10, 20, 1) + NetlistOutput("QX", "BOOL", "Q1", 2, 40, 20, 1)),
            2006);
  EXPECT_FALSE(std::filesystem::exists(Asm()));
  EXPECT_EQ(Codes(), std::vector<uint16_t>{2006});
}

}  // namespace
