// Whole sheet compilations through the entry point with a recording code generator:
// the analysis phases on fixture netlists, the driver's progress, results and frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "fbdc/CompileDriver.h"
#include "fbdc/CompilerEntry.h"
#include "fbdc/CompilerState.h"
#include "fbdc/CompilerTables.h"
#include "fbdc/NetworkTables.h"
#include "fbdc/tests/NetlistText.h"
#include "fbdc/tests/RecordingCodeGenerator.h"
#include "fbdc/tests/TestLibrary.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

// The list lives in a function so that Observe, a plain function without a fixture, can reach it.
// It outlasts each test, which is why SetUp clears it.
std::vector<tagCOMPILINGPROGRESSION>& Progress() {
  static std::vector<tagCOMPILINGPROGRESSION> records;
  return records;
}

void Observe(const tagCOMPILINGPROGRESSION& record) { Progress().push_back(record); }

std::string Plug(const char* name, const char* type, int node) { return NetlistPlug(name, type, node); }

// An output block reading node `node`.
std::string Output(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node) {
  return NetlistBlock(cls, ref, "", instance, x, y, {Plug("IN", type, node)});
}

std::string Source(const char* cls, const char* type, const char* ref, int instance, int x, int y, int node) {
  return NetlistBlock(cls, ref, "", instance, x, y, {Plug("OUT", type, node)});
}

// Installs the recording frame, tree session and observer around the real entry point and puts the
// previous ones back afterwards. The members are public because the checks in the case table reach
// them through a plain CompileDriverTest reference.
class CompileDriverTest : public ::testing::Test {
 public:
  void SetUp() override {
    BuildTestLibrary(library);
    // The compiler state holds a bare pointer to this member, so TearDown has to reset it before
    // the fixture is destroyed.
    GetCompilerState().boundLibrary = &library;
    ASSERT_EQ(Thumb2BuildIntrinsicTable(), 1);
    std::filesystem::create_directory(net.folder() + "Lst");
    previousFrame_ = SetSheetFrame(&frame);
    previousSession_ = SetTreeSessionCompiler(&session);
    previousObserver_ = SetProgressObserver(Observe);
    Progress().clear();
    CompilerMessageClear();
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { internal.push_back(r.code); });
  }
  void TearDown() override {
    // The handler captured this fixture, so it must not stay installed once the fixture is gone.
    SetRaiseErrorHandler({});
    SetProgressObserver(previousObserver_);
    SetTreeSessionCompiler(previousSession_);
    SetSheetFrame(previousFrame_);
    GetCompilerState().boundLibrary = nullptr;
  }
  // Takes only the component blocks; the header and the END line are added here. Answers the entry
  // point's own result, while messages stay queued for Codes.
  uint16_t Compile(const std::string& blocks) {
    qztest::WriteWholeFile(net.path(), NetlistHeader() + blocks + "END\n");
    const std::string line = "\"" + net.path() + "\" -o\"" + Asm() + "\" -S\"S1\" -D1 -m1";
    return CompilerEntryPoint(line.c_str());
  }
  std::string Asm() const { return net.folder() + "sheet.asm"; }
  std::string Trace() const { return qztest::ReadWholeFile(net.folder() + "sheet.dia"); }
  // The codes of the queued messages other than the plain texts, in order.
  static std::vector<uint16_t> Codes() {
    // Reading drains the queue, so a second call answers an empty list. The code is copied before
    // the item is removed, and plain texts are removed too, though not listed.
    std::vector<uint16_t> codes;
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      if (item->code != 0) codes.push_back(item->code);
      CompilerMessageRemove();
    }
    return codes;
  }
  // The pointers lead into session.blocks and are good only until the session is replaced, as the
  // case loop does before each compilation.
  std::vector<const SeenBlock*> Seen(const char* name) const {
    std::vector<const SeenBlock*> found;
    for (const SeenBlock& b : session.blocks) {
      if (b.name == name) found.push_back(&b);
    }
    return found;
  }

  LibraryV200 library;
  qztest::TempFile net{"sheet.net"};
  RecordingSheetFrame frame;
  RecordingTreeSession session;
  std::vector<int> internal;

 private:
  SheetFrame* previousFrame_ = nullptr;
  TreeSessionCompiler* previousSession_ = nullptr;
  ProgressObserver previousObserver_ = nullptr;
};

using Check = std::function<void(const CompileDriverTest&)>;

// One sheet with its expected return value and its expected message codes in queue order. The
// check runs after the compilation but before the messages are drained.
struct Case {
  const char* title;
  std::string blocks;
  uint16_t result;
  std::vector<uint16_t> codes;
  Check check;
};

// Adder i reads node i + 1 on both inputs and drives node i + 2. For a length of 70 the input
// drives node 1, the last adder (i = 69) drives node 71, and the output, instance 72, reads node
// 71.
std::string AdderChain(int length) {
  std::string text = Source("IX", "BOOL", "I1", 1, 10, 10, 1);
  for (int i = 0; i < length; ++i) {
    text += NetlistBlock("ADD", ("A" + std::to_string(i)).c_str(), "", i + 2, 40 + i, 10,
                         {Plug("IN1", "INT", i + 1), Plug("IN2", "INT", i + 1), Plug("OUT", "INT", i + 2)});
  }
  return text + Output("QW", "INT", "Q1", length + 2, 900, 10, length + 1);
}

TEST_F(CompileDriverTest, AnalysisOfFixtureNetlists) {
  const Case cases[] = {
      {"an input alone on its node", Output("QX", "BOOL", "Q1", 1, 40, 20, 1), kHangedInput, {kHangedInput},
       [](const CompileDriverTest& t) {
         // A refused sheet must leave no sheet file and never reach the frame. The loop removes
         // the file beforehand, so one from another case cannot disturb this.
         EXPECT_FALSE(std::filesystem::exists(t.Asm()));
         EXPECT_TRUE(t.frame.calls.empty());
       }},
      {"GND on two inputs",
       Source("GND", "BOOL", "G1", 1, 100, 20, 1) + Output("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           Output("QX", "BOOL", "Q2", 3, 40, 60, 1),
       0,
       {804, 804},
       [](const CompileDriverTest& t) {
         // Each of the two inputs gets a ZERO block of its own. The GND block is still seen by the
         // session, but with flag 0x2000 set, and the trace reports it as removed.
         const auto zeros = t.Seen("ZERO");
         ASSERT_EQ(zeros.size(), 2u);
         for (const SeenBlock* z : zeros) EXPECT_EQ(z->identifier & 0xFFFF, 0x81C1u);
         ASSERT_EQ(t.Seen("GND").size(), 1u);
         EXPECT_EQ(t.Seen("GND")[0]->flags & 0x2000, 0x2000u);
         EXPECT_NE(t.Trace().find("was marked as removed due substitution with ZERO component"), std::string::npos);
       }},
      {"PWR on three pins",
       Source("PWR", "BOOL", "P1", 1, 10, 20, 1) + Output("QX", "BOOL", "Q1", 2, 40, 20, 1) +
           Output("QX", "BOOL", "Q2", 3, 40, 60, 1) + Output("QX", "BOOL", "Q3", 4, 40, 100, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         // Three inputs give three PWR blocks, one for each tree. Two carry COMP_ references, so
         // only one can be the block the sheet named P1.
         const auto powers = t.Seen("PWR");
         ASSERT_EQ(powers.size(), 3u);
         EXPECT_EQ(std::count_if(powers.begin(), powers.end(),
                                 [](const SeenBlock* p) { return p->reference.starts_with("COMP_"); }),
                   2);
         EXPECT_EQ(t.session.trees.size(), 3u);
       }},
      {"two plain outputs into one input",
       Source("IX", "BOOL", "I1", 1, 10, 20, 1) + Source("IX", "BOOL", "I2", 2, 10, 60, 1) +
           Output("QX", "BOOL", "Q1", 3, 80, 20, 1),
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
      {"a BOOL driver read by two INT inputs",
       Source("IX", "BOOL", "I1", 1, 10, 20, 1) + Output("QW", "INT", "Q1", 2, 80, 20, 1) +
           Output("QW", "INT", "Q2", 3, 80, 60, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         // One WRITE serves both inputs and each input has its own READ, all three sharing net
         // break 1. They carry INT, the readers' type, not the driver's BOOL.
         const auto writes = t.Seen("WRITE");
         const auto reads = t.Seen("READ");
         ASSERT_EQ(writes.size(), 1u);
         ASSERT_EQ(reads.size(), 2u);
         for (const SeenBlock* b : {writes[0], reads[0], reads[1]}) {
           EXPECT_EQ(b->netBreak, 1);
           EXPECT_EQ(b->state, kIecInt);
         }
         const auto casts = t.Seen("CAST");
         // The value is converted once, ahead of the WRITE, and not once per reader; a second CAST
         // here would mean the split came before the conversion.
         ASSERT_EQ(casts.size(), 1u);
         EXPECT_EQ(casts[0]->code, 0x40104u);
         EXPECT_EQ(casts[0]->plugs, (std::vector<std::string>{"IN:BOOL:I:2", "OUT:INT:O:2"}));
         ASSERT_FALSE(t.session.trees.empty());
         EXPECT_EQ(t.session.trees[0], "1:" + writes[0]->reference);  // net-break writers first
       }},
      {"an INT to REAL cast",
       Source("IDENT", "INT", "5", 1, 10, 20, 1) + Output("QR", "REAL", "R1", 2, 80, 20, 1),
       0,
       {},
       [](const CompileDriverTest& t) {
         ASSERT_EQ(t.Seen("CAST").size(), 1u);
         // BOOL to INT gives 0x40104 in the case above, so the code depends on the pair of types.
         EXPECT_EQ(t.Seen("CAST")[0]->code, 0x4040Du);
       }},
      {"a walk 64 levels deep", AdderChain(70), 0, {2099, 2006, 2006}, [](const CompileDriverTest&) {
         EXPECT_GT(CompilerGetPartialErrorCount(), 0);
       }},
      {"a READ/WRITE split of a REAL net",
       Source("RX", "REAL", "X1", 1, 10, 20, 1) + Output("QR", "REAL", "R1", 2, 80, 20, 1) +
           Output("QR", "REAL", "R2", 3, 80, 60, 1),
       0,
       {2006},
       [](const CompileDriverTest& t) {
         // The same shape of net as the BOOL to INT case, but with REAL no WRITE is made: one
         // partial error and code 2006 instead, again with result 0.
         EXPECT_TRUE(t.Seen("WRITE").empty());
         EXPECT_EQ(CompilerGetPartialErrorCount(), 1);
       }},
  };
  // All cases share one fixture, so whatever a compilation leaves behind has to be reset by hand
  // before the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::filesystem::remove(Asm());
    frame.calls.clear();
    // Assigning new contents keeps the object's address, so the pointer registered in SetUp
    // remains valid.
    session = RecordingTreeSession();
    internal.clear();
    EXPECT_EQ(Compile(c.blocks), c.result);
    // A failed ASSERT inside a check returns from that lambda only. The Codes call below still
    // runs and empties the queue for the next case.
    c.check(*this);
    EXPECT_EQ(Codes(), c.codes);
    EXPECT_TRUE(internal.empty()) << ::testing::PrintToString(internal);
  }
}

}  // namespace
