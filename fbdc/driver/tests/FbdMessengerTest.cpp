// The compiler's messages as the message centre queues them, and its trace files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "fbdc/Compilation.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "msgcenter/msgcenter.h"
#include "platform/ConstantFormat.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/CompilerMessageQueue.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class FbdMessengerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompilerMessageClear();
    GetCompilerState().sheetName = "S1";
    GetCompilerState().sheetNumber = 1;
  }
  static std::vector<std::string> Queued() {
    std::vector<std::string> texts;
    for (qztest::QueuedMessage& message : qztest::TakeQueuedMessages()) texts.push_back(std::move(message.text));
    return texts;
  }
};

TEST_F(FbdMessengerTest, TextsAsQueued) {
  FbdMessenger& m = GetMessenger();
  EXPECT_EQ(m.PushComponentError("TON", "", "IN", 120, 64), 702);
  EXPECT_EQ(m.PushInternalError(794, "x.cpp", 1), 794);
  m.PushWarningAt(804, kTagNet, "GND", "R1", 3, 4);
  m.PushWarning(805, "", "IDENT", "");
  m.PushFbdError(2006, "tree.cpp", 42);
  m.PushErrorSource(2005, "/sheets/Lst/il.txt");
  m.PushText("Checking GND connections");
  m.PushErrorAt(750, kTagNet, "IDENT", "", 1, 2);
  EXPECT_EQ(Queued(),
            (std::vector<std::string>{
                "ERROR: S1 (NET0702) Component TON at coord 120,64 REF=\"*Not Assigned*\" has a hanged plug IN",
                "ERROR: S1 (0794) ***** UNKNOW ERROR CODE <794> *****",
                "WARNING: S1 (NET0804) Deprecated GROUND component feeding an INPUT, use ZERO component for "
                "this purpose, connection was fixed by compiler, comp R1 ref GND coord 3,4",
                "WARNING: S1 (0805) Invalid addressing mode for component *Not Assigned*",
                "ERROR: S1 (FBD2006) FBD COMPILER INTERNAL ERROR AT LINE 42 OF FILE tree.cpp",
                "ERROR: S1 (2005) Can't create the trace file /sheets/Lst/il.txt",
                "Checking GND connections",
                "ERROR: S1 (NET0750) Syntax error at component IDENT identificator \"*Not Assigned*\" coord 1,2",
            }));
}

TEST_F(FbdMessengerTest, TheRecordCarriesItsSubjects) {
  GetMessenger().PushWarningAt3(719, kTagNet, "%IX0.1", "OUT", "", 5, 6);
  const CompilerMessageItem* item = CompilerMessageGetFirst();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, 'W');
  EXPECT_STREQ(item->tag, "NET");
  EXPECT_EQ(item->x, 5);
  EXPECT_EQ(std::string(item->text.GetSafeString()),
            "WARNING: S1 (NET0719) An OUTPUT block is writing a phisical input cell <%IX0.1>, comp *Not Assigned* ref "
            "OUT coord 5,6");
  CompilerMessageRemove();
}

class TraceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompilerState& state = GetCompilerState();
    state.traceFlags = kTraceFiles;
    state.netlistPath = netlist.path();
    state.listingDir = netlist.folder();
  }
  void TearDown() override {
    trace::CloseTraceFiles();
    GetCompilerState().traceFlags = 0;
  }
  qztest::TempFile netlist{"sheet.net"};
};

TEST_F(TraceFilesTest, LinesAreIndentedAndPercentTextsMarked) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  DiagTrace(0, "start\n");
  trace::OpenTreeTrace(5);
  DiagTrace(3, "%s done, %d left\n", "50%", 2);
  DiagTraceNoCount(1, "%s\n", "plain");
  trace::CloseTreeTrace();
  EXPECT_EQ(trace::GetTraceLineCount(), 2u);
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), "start\n      !PRCNT! done, 2 left\n  plain\n");
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_5.txt"), "      !PRCNT! done, 2 left\n  plain\n");
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "il.txt"), "");
}

// Formats are read once and kept for the next lines; a format made in a buffer that
// is then written over, in place or grown, is read again, as are many formats at once.
TEST_F(TraceFilesTest, AFormatWrittenOverInItsBufferIsReadAgain) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  std::string format = "a=%d\n";
  std::string expected;
  for (const char* text : {"a=%d\n", "b=%d\n", "c=%03d|%s\n", "a=%d\n"}) {
    format.assign(text);
    DiagTrace(0, format, 7, "t");
    expected += platform::Format(text, 7, "t");
  }
  std::vector<std::string> many;
  for (int i = 0; i < 3000; ++i) many.push_back("line " + std::to_string(i) + " %d\n");
  for (int round = 0; round < 2; ++round) {
    for (const std::string& f : many) {
      DiagTrace(0, f, round);
      expected += platform::Format(f, round);
    }
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
}

// A constant format is known again by its place, one made at run time by its text: a
// run-time view of the start of a constant format and a run-time copy of it each
// expand as their own text, however the three follow one another.
TEST_F(TraceFilesTest, FormatsOfOnePlaceOrOneTextExpandAsTheirOwnText) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  constexpr trace::LineFormat whole = "w=%d|%s\n";
  const std::string_view start = whole.text().substr(0, 4);
  const std::string copy(whole.text());
  for (int round = 0; round < 2; ++round) {
    DiagTrace(0, start, round);
    DiagTrace(0, whole, round, "c");
    DiagTrace(0, copy, round, "r");
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), "w=0w=0|c\nw=0|r\nw=1w=1|c\nw=1|r\n");
}

// A banner is one counted line: an empty line, the title between two rules of 67
// dashes, its title shown as a formatted text argument is.
TEST_F(TraceFilesTest, BannersFrameTheirTitleAsATextArgument) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  TraceBanner<"[ P H A S E ]">();
  TraceBanner<"at 50%">();
  TraceBanner<"">();
  EXPECT_EQ(trace::GetTraceLineCount(), 3u);
  trace::CloseTraceFiles();
  const std::string rule(67, '-');
  std::string expected;
  for (const char* shown : {"[ P H A S E ]", "!PRCNT!", ""})
    expected += "\n" + rule + "\n" + shown + "\n" + rule + "\n";
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
}

// Lines of any length, between short ones and past the size at which the gathered
// lines are written, reach both the running trace and the tree trace whole and in order.
TEST_F(TraceFilesTest, LongLinesKeepTheirPlaceInBothTraces) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  trace::OpenTreeTrace(9);
  std::string expected;
  const std::string rule(67, '-');
  for (const std::size_t length : {std::size_t{10}, std::size_t{70000}, std::size_t{1000000}, std::size_t{3000000}}) {
    const std::string text(length, 'x');
    DiagTrace(2, "<%s> %d\n", text, 5);
    DiagTrace<"\n%s\n%s\n%s\n">(0, rule, text, rule);
    expected += "    <" + text + "> 5\n\n" + rule + "\n" + text + "\n" + rule + "\n";
  }
  DiagTrace(1, "end\n");
  expected += "  end\n";
  EXPECT_EQ(trace::GetTraceLineCount(), 9u);
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_9.txt"), expected);
}

// A line of a format that is read at each line (a conversion that is not plain)
// keeps its place among the others, in both traces.
TEST_F(TraceFilesTest, LinesOfAnyFormatKeepTheirPlace) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  trace::OpenTreeTrace(4);
  DiagTrace(0, "a %d\n", 1);
  DiagTrace(1, "b %5.2f|%+d\n", 1.5, 2);
  DiagTrace(0, "c %s\n", "x");
  EXPECT_EQ(trace::GetTraceLineCount(), 3u);
  trace::CloseTraceFiles();
  const std::string expected = "a 1\n  b  1.50|+2\nc x\n";
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_4.txt"), expected);
}

// Writes a line of a format given as a template argument and returns what the same
// format expands to at run time, indented.
template <platform::FormatLiteral F, class... A>
std::string WriteConstantLine(int depth, const A&... args) {
  DiagTrace<F>(depth, args...);
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  std::string expected(static_cast<std::size_t>(std::max(depth, 0)) * 2, ' ');
  platform::AppendFormatArgs(expected, F.view(), std::span(list, sizeof...(A)), "!PRCNT!");
  return expected;
}

enum class Colour : uint8_t { kRed = 3 };

// A line of a format given as a template argument is written as the format expands at
// run time, in both traces: numbers of every kind, length and width, texts of any length (past
// the room a line has, too), a text holding a '%' and a null one, arguments of other
// kinds than their conversions show or missing, and formats that are read at run time.
TEST_F(TraceFilesTest, ConstantFormatsWriteWhatTheirTextExpandsTo) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  trace::OpenTreeTrace(3);
  const std::string longText(70000, 'x');
  const std::string hugeText(3000000, 'y');
  const char* none = nullptr;
  std::string expected = WriteConstantLine<"plain\n">(0);
  expected += WriteConstantLine<"<%s|%d|%u|%i|%d>\n">(3, "ab", -2147483647 - 1, 4294967295u, 1000000, 999999);
  expected += WriteConstantLine<"%d %u %d %u %d\n">(1, Colour::kRed, true, uint8_t{255}, int64_t{-5}, 'A');
  expected += WriteConstantLine<"<%s> <%s>\n">(2, "50%", std::string("kept"));
  expected += WriteConstantLine<"<%s> <%s>\n">(1, platform::PlainText("plain", 5), std::string("50%"));
  for (const char* text : {"%", "%abcdefghij", "abcdefghijklmnop%", "abcdefghijklmnopqrstuvwxyz0123456789%"})
    expected += WriteConstantLine<"[%s|%s]\n">(0, std::string(text), std::string(text + 1));
  expected += WriteConstantLine<"[%s]\n">(0, std::string("cut\0here", 8));
  expected += WriteConstantLine<"<%s> %d\n">(2, longText, 5);
  expected += WriteConstantLine<"<%s> %d\n">(120, hugeText, 6);
  expected += WriteConstantLine<"| %4d | %2u |\n">(1, 42, 123u);
  expected += WriteConstantLine<"<%s>\n">(0, none);
  expected += WriteConstantLine<"<%s|%d>\n">(0, 12, "t");
  expected += WriteConstantLine<"%d %d\n">(0, 1);
  expected += WriteConstantLine<"%5.2f|%+d|100%%\n">(1, 1.5, 2);
  // More arguments than the registers take: each in its place, and a line the writer
  // leaves (a null text, a text holding a '%') expanded whole.
  const platform::PlainText plain("abcdefghijklmnopq", 17);
  expected += WriteConstantLine<"%d/%d <%s> <%s> <%s> %d,%d\n">(2, uint8_t{7}, uint16_t{65535}, plain,
                                                                std::string("kept"), "c", -7, 1234567);
  expected += WriteConstantLine<"%d/%d <%s> <%s> <%s> %d,%d\n">(3, uint8_t{0}, uint16_t{999}, plain, std::string("50%"),
                                                                "c", 2147483647, -1);
  expected += WriteConstantLine<"<%s> <%s> <%s> <%s>\n">(0, plain, platform::PlainText(nullptr, 0), plain, plain);
  DiagTraceNoCount<"uncounted %d\n">(0, 1);
  expected += "uncounted 1\n";
  EXPECT_EQ(trace::GetTraceLineCount(), 20u);
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_3.txt"), expected);
}

// The indentation of a line written behind another in one format is its depth's
// blanks at every depth a line takes, read as a block from within the blanks, and it
// is written as the format expands.
TEST_F(TraceFilesTest, ALineBehindAnotherIsIndentedByItsDepth) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  const char* const blanksEnd = trace::kIndentBlanks.data() + trace::kIndentBlanks.size();
  std::string expected;
  for (int depth = 0; depth <= UINT8_MAX; ++depth) {
    const platform::HeldText indentation = trace::IndentationOf(static_cast<uint8_t>(depth));
    ASSERT_EQ(std::string(indentation.c_str()), std::string(trace::Blanks(depth), ' ')) << depth;
    ASSERT_EQ(indentation.size(), trace::Blanks(depth));
    ASSERT_LE(indentation.c_str() + platform::HeldText::kRoom, blanksEnd) << depth;
    expected += WriteConstantLine<"upper %d\n%slower\n">(depth, depth, indentation);
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
}

// Lines of every depth, the deepest past what a line is indented without measuring
// its room, fill several blocks of the running trace and come out whole in both traces.
TEST_F(TraceFilesTest, LinesOfAnyDepthFillingManyBlocksComeOutWhole) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  trace::OpenTreeTrace(2);
  // Names about as long as a line's room without measuring it ("%d <%s>\n" takes 16
  // characters besides its name at most).
  const std::string names[] = {std::string(100, 'n'), std::string(trace::kAssuredRoom - 16, 'a'),
                               std::string(trace::kAssuredRoom - 15, 'b')};
  const int depths[] = {0, 1, 2, trace::kShallowIndent, trace::kShallowIndent + 1, 254, 255, 256, 300, -1};
  std::string expected;
  for (int k = 0; expected.size() < (std::size_t{3} << 20); ++k) {
    const int depth = depths[k % std::size(depths)];
    const std::string& name = names[k % std::size(names)];
    expected += WriteConstantLine<"%d <%s>\n">(depth, k, platform::PlainText(name.c_str(), name.size()));
    expected += WriteConstantLine<"line %u\n">(depth, static_cast<unsigned>(k));
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_2.txt"), expected);
}

// A writer chosen at run time among formats of the same conversions writes what the
// chosen format expands to, its texts taken as C strings or as known to hold no '%'.
TEST_F(TraceFilesTest, WritersChosenAtRunTimeWriteTheirFormat) {
  using Writer = trace::LineWriter<const char*, platform::PlainText, int32_t>;
  const Writer writers[] = {trace::kLineWriter<"first <%s> <%s> %d\n">, trace::kLineWriter<"second %s%s|%d\n">};
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  for (const Writer& write : writers) {
    write(1, std::string("a%"), platform::PlainText("ref"), -4);
    write(0, "b", platform::PlainText(""), 70000);
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"),
            "  first <!PRCNT!> <ref> -4\nfirst <b> <> 70000\n  second !PRCNT!ref|-4\nsecond b|70000\n");
}

// The same for writers of more arguments than the registers take, handed over in memory.
TEST_F(TraceFilesTest, WritersOfManyArgumentsChosenAtRunTimeWriteTheirFormat) {
  using Writer = trace::LineWriter<platform::PlainText, platform::PlainText, platform::PlainText, int32_t, int32_t>;
  const Writer writers[] = {trace::kLineWriter<"first <%s> <%s> <%s> %d,%d\n">,
                            trace::kLineWriter<"second %s|%s|%s|%d|%d\n">};
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  for (const Writer& write : writers) {
    write(1, platform::PlainText("a"), platform::PlainText("bb"), platform::PlainText("ccc"), -4, 1000000);
    write(0, platform::PlainText(""), platform::PlainText("d"), platform::PlainText(nullptr, 0), 5, 6);
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"),
            "  first <a> <bb> <ccc> -4,1000000\nfirst <> <d> <(null)> 5,6\n"
            "  second a|bb|ccc|-4|1000000\nsecond |d|(null)|5|6\n");
}

// The names the tables keep show in a line as their C strings show as text arguments,
// whatever name the record held before (a mark left from an older name would be stale).
TEST_F(TraceFilesTest, NamesOfTheTablesShowAsTheirCStrings) {
  std::vector<std::string> names = {
      "ADD", "A%B", std::string("A\0B%", 4), "", "%", std::string(40, 'n'), "abcdefghijklmnop%"};
  // Short ones are copied as blocks: lengths about a block's.
  for (const std::size_t length : {15, 16, 17}) names.emplace_back(length, 'o');
  NetComponent component;
  NetPlug plug;
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  std::string expected;
  for (const std::string& before : names) {
    for (const std::string& name : names) {
      for (const std::string& given : {before, name}) {
        CompSetSymbolName(component, given);
        CompSetReference(component, given);
        PlugSetName(plug, given);
      }
      DiagTrace<"<%s|%s|%s>\n">(1, trace::SymbolName(component), trace::Reference(component), trace::PlugName(plug));
      const platform::FormatArg shown(name.c_str());
      const platform::FormatArg list[] = {shown, shown, shown};
      expected += "  ";
      platform::AppendFormatArgs(expected, "<%s|%s|%s>\n", list, "!PRCNT!");
    }
  }
  trace::CloseTraceFiles();
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), expected);
}

// One tree session of a compilation: its start node and how many lines it traces.
struct TreeSessionLines {
  int node;
  int lines;
};

std::string SessionText(int node, int lines) {
  std::string text;
  for (int k = 0; k < lines; ++k) text += "  node " + std::to_string(node) + " line " + std::to_string(k) + "\n";
  return text;
}

// A compilation that traces `sessions` in turn, the last one still open when the
// trace files close.
void TraceCompile(const std::vector<TreeSessionLines>& sessions) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    trace::OpenTreeTrace(sessions[i].node);
    for (int k = 0; k < sessions[i].lines; ++k) DiagTrace(1, "node %d line %d\n", sessions[i].node, k);
    if (i + 1 < sessions.size()) trace::CloseTreeTrace();
  }
  trace::CloseTraceFiles();
}

TEST_F(TraceFilesTest, ASecondCompileLeavesExactlyItsOwnTreeTraces) {
  const std::string& folder = netlist.folder();
  TraceCompile({{1, 400}, {5, 30}, {9, 2}, {13, 50}});
  // Shorter, empty, longer, the same node twice (the later session's lines stay).
  TraceCompile({{1, 3}, {5, 0}, {9, 80}, {13, 10}, {13, 4}});
  const std::pair<int, int> expected[] = {{1, 3}, {5, 0}, {9, 80}, {13, 4}};
  for (const auto& [node, lines] : expected) {
    EXPECT_EQ(qztest::ReadWholeFile(folder + "node_" + std::to_string(node) + ".txt"), SessionText(node, lines))
        << node;
  }
}

// A tree trace is named by its start node of any length, a shorter one after a longer
// one too, and holds none of the lines traced between sessions.
TEST_F(TraceFilesTest, TreeTracesAreNamedByTheirStartNodeAndHoldOnlyTheirSessionsLines) {
  const int nodes[] = {123456, 7, 1000000, 0, 999, 1000, 65535, -12, 2147483647};
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  for (const int node : nodes) {
    DiagTrace(0, "between sessions\n");
    trace::OpenTreeTrace(node);
    DiagTrace(1, "node %d line %d\n", node, 0);
    trace::CloseTreeTrace();
  }
  DiagTrace(0, "after the sessions\n");
  trace::CloseTraceFiles();
  for (const int node : nodes) {
    EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_" + std::to_string(node) + ".txt"), SessionText(node, 1))
        << node;
  }
}

// Many tree traces whose lines fill several blocks of the running trace, some of them
// crossing from one block into the next, each hold exactly their own lines, in a
// compilation and in the next one that takes the same blocks again.
TEST_F(TraceFilesTest, TreeTracesOverManyBlocksHoldTheirOwnLines) {
  std::vector<TreeSessionLines> sessions;
  for (int node = 0; node < 600; ++node) sessions.push_back({node, 100 + node % 7 * 40});
  for (int compile = 0; compile < 2; ++compile) {
    TraceCompile(sessions);
    for (const auto& [node, lines] : sessions) {
      ASSERT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_" + std::to_string(node) + ".txt"),
                SessionText(node, lines))
          << node;
    }
  }
}

// A compilation into another listing folder writes its tree traces there, not where
// the compilation before it wrote them.
TEST_F(TraceFilesTest, TreeTracesGoToTheCompilationsOwnListingFolder) {
  TraceCompile({{1, 2}, {5, 1}});
  qztest::TempFolder other;
  GetCompilerState().listingDir = other.path();
  TraceCompile({{7, 3}, {5, 2}});
  EXPECT_EQ(qztest::ReadWholeFile(other.path() + "node_7.txt"), SessionText(7, 3));
  EXPECT_EQ(qztest::ReadWholeFile(other.path() + "node_5.txt"), SessionText(5, 2));
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "node_5.txt"), SessionText(5, 1));
  EXPECT_FALSE(std::filesystem::exists(netlist.folder() + "node_7.txt"));
}

// The trace files open before the compilation's tables are made afresh: its lines
// go on into the same trace, and none is written or counted once the trace closes, at
// any depth, of any kinds of arguments, in a compilation started then too.
TEST_F(TraceFilesTest, LinesGoOnIntoTheOpenTraceWhenACompilationStarts) {
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  DiagTrace<"before %d\n">(0, 1);
  StartCompilation();
  DiagTrace<"after %d\n">(1, 2);
  EXPECT_EQ(trace::GetTraceLineCount(), 2u);
  trace::CloseTraceFiles();
  const int depths[] = {0, 1, trace::kShallowIndent, trace::kShallowIndent + 1, 300, -1};
  for (const bool started : {false, true}) {
    if (started) StartCompilation();
    for (const int depth : depths) {
      DiagTrace<"closed %d\n">(depth, 3);
      DiagTrace<"closed <%s> <%s> %u\n">(depth, platform::PlainText("name"), std::string("50%"), 4u);
      DiagTraceNoCount<"closed %s\n">(depth, "text");
    }
  }
  EXPECT_EQ(trace::GetTraceLineCount(), 2u);
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), "before 1\n  after 2\n");
}

TEST_F(TraceFilesTest, AMissingListingFolderIsNotCreated) {
  GetCompilerState().listingDir = netlist.folder() + "Lst/";
  EXPECT_EQ(trace::OpenTraceFiles(), codes::kFbdCannotCreateTrace);
  DiagTrace(0, "nowhere\n");  // no open trace: nothing
  EXPECT_EQ(trace::RunningTracePath("/a/b.c/sheet"), "/a/b.c/sheet.dia");
  EXPECT_EQ(trace::JoinPath("/a/Lst", "il.txt"), "/a/Lst/il.txt");
  EXPECT_EQ(trace::JoinPath("/a/Lst/", "il.txt"), "/a/Lst/il.txt");
  EXPECT_EQ(trace::JoinPath("", "il.txt"), "il.txt");
}

// Each compilation's tree traces go to its own listing folder, named with or without
// a separator at its end, longer or shorter than the last one's.
TEST_F(TraceFilesTest, TreeTracesGoToTheListingFolderOfTheirCompilation) {
  const std::string folder = netlist.folder();
  ASSERT_TRUE(std::filesystem::create_directory(folder + "deeper listing folder"));
  const std::string folders[] = {folder, folder + "deeper listing folder", folder.substr(0, folder.size() - 1)};
  for (std::size_t i = 0; i < std::size(folders); ++i) {
    GetCompilerState().listingDir = folders[i];
    ASSERT_EQ(trace::OpenTraceFiles(), 0);
    trace::OpenTreeTrace(static_cast<int>(i) + 10);
    DiagTrace<"tree %d\n">(0, static_cast<int>(i));
    trace::CloseTraceFiles();
    EXPECT_EQ(qztest::ReadWholeFile(trace::JoinPath(folders[i], "node_") + std::to_string(i + 10) + ".txt"),
              "tree " + std::to_string(i) + "\n");
  }
}

TEST_F(TraceFilesTest, InternalErrorsLeaveATraceLine) {
  std::vector<int> codes;
  SetRaiseErrorHandler([&](const RaiseErrorReport& r) { codes.push_back(r.code); });
  ASSERT_EQ(trace::OpenTraceFiles(), 0);
  EXPECT_EQ(fbdc::RaiseError(6200, 0, "quiet", 1), 6200);
  EXPECT_EQ(fbdc::RaiseError(6200, 1, "libif", 12), 6200);
  trace::CloseTraceFiles();
  SetRaiseErrorHandler({});
  EXPECT_EQ(codes, std::vector<int>{6200});
  EXPECT_EQ(qztest::ReadWholeFile(netlist.folder() + "sheet.dia"), "RaiseError : Code=6200 Source=<libif> Line=<12>\n");
}

}  // namespace
