// The call-stack report's texts and lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "plclink/CallStackReport.h"

namespace plclink::test {
namespace {

// The callback keeps a pointer to this object, so a Recorded must stay where it was made: a copy's
// report would still write into the first one's lines.
struct Recorded {
  std::vector<std::string> lines;
  CallStackReport report{[this](const std::string& line) { lines.push_back(line); }};
};

TEST(CallStackReportTest, SearchPathFromTheEnvironment) {
  ::unsetenv("_NT_SYMBOL_PATH");
  ::unsetenv("_NT_ALTERNATE_SYMBOL_PATH");
  ::setenv("SYSTEMROOT", "C:\\Windows", 1);
  // The environment belongs to the whole process, so both symbol variables are removed first and
  // the system root is fixed; only then is the text predictable. The caller's directory comes
  // last.
  EXPECT_EQ(CallStackReport::SearchPath("D:\\sym"), ".;C:\\Windows;C:\\Windows\\System32;D:\\sym");
  ::setenv("_NT_ALTERNATE_SYMBOL_PATH", "E:\\alt", 1);
  ::unsetenv("SYSTEMROOT");
  // An empty directory adds no trailing semicolon, and without SYSTEMROOT both system entries
  // disappear.
  EXPECT_EQ(CallStackReport::SearchPath(""), ".;E:\\alt");
  ::setenv("_NT_SYMBOL_PATH", std::string(600, 's').c_str(), 1);
  // 600 characters overflow the text buffer, so the path is cut to one less than its size; a null
  // directory is accepted.
  EXPECT_EQ(CallStackReport::SearchPath(nullptr).size(), CallStackReport::kTextSize - 1);
  ::unsetenv("_NT_SYMBOL_PATH");
  ::unsetenv("_NT_ALTERNATE_SYMBOL_PATH");
}

struct InsertCase {
  const char* text;
  std::vector<uint32_t> words;
  const char* expected;
};

// Values are given out from the left. A parameter without a word keeps its plain text, as the
// second int does with only {5}, and a surplus word is ignored where the list is empty or void.
TEST(CallStackReportTest, ParameterValuesInserted) {
  const InsertCase cases[] = {
      {"f(int,int)", {5, 7}, "f(int=0x00000005,int=0x00000007)"},
      {"k(char *)", {0xDEADBEEF}, "k(char *=0xDEADBEEF)"},
      {"g()", {1}, "g()"},
      {"h(void)", {1}, "h(void)"},
      {"f(int,int)", {5}, "f(int=0x00000005,int)"},
      {"f(int,int)", {}, "f(int,int)"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CallStackReport::InsertParameterValues(c.text, c.words.data(), c.words.size()), c.expected);
  }
}

TEST(CallStackReportTest, SourceTextsWithoutLineInformation) {
  EXPECT_EQ(CallStackReport::AddressText("", 0x12345678), "0x12345678");
  EXPECT_EQ(CallStackReport::AddressText("?", 0x12345678), "0x12345678");
  EXPECT_EQ(CallStackReport::AddressText("board", 0x12345678), "board!0x12345678");
  std::string text;
  // The result is false, yet the text is filled with a fallback that can be printed: the bare
  // address here, "?" for the module and function names.
  EXPECT_FALSE(CallStackReport::SourceText(0x12345678, text));
  EXPECT_EQ(text, "0x12345678");
  EXPECT_FALSE(CallStackReport::ModuleName(0x12345678, text));
  EXPECT_EQ(text, "?");
  EXPECT_FALSE(CallStackReport::FunctionText(0x12345678, text));
  EXPECT_EQ(text, "?");
}

TEST(CallStackReportTest, ReportOfTheCallingThread) {
  Recorded r;
  r.report.Report(std::this_thread::get_id(), "here");
  ASSERT_GE(r.lines.size(), 2u);
  // rfind with position 0 can match only at the start, so a result of 0 means that the line begins
  // with this text.
  EXPECT_EQ(r.lines[0].rfind("Call stack info(thread=0x", 0), 0u);
  // The thread number varies between runs, so only the text around it is compared; the ending ") :
  // here\n" is 9 characters long.
  EXPECT_EQ(r.lines[0].substr(r.lines[0].size() - 9), ") : here\n");
  for (std::size_t i = 1; i < r.lines.size(); ++i) {
    EXPECT_EQ(r.lines[i].rfind("     ", 0), 0u) << r.lines[i];
    EXPECT_NE(r.lines[i].find(" : "), std::string::npos);
  }
  // Frames in the test program are named after it.
  EXPECT_NE(r.lines[1].find("plclink_tests!0x"), std::string::npos) << r.lines[1];
}

TEST(CallStackReportTest, AnotherThreadGetsTheFailedLine) {
  Recorded r;
  std::thread other([] {});
  // The id is taken before the join, because a joined std::thread only returns the empty id.
  r.report.Report(other.get_id(), "there");
  other.join();
  ASSERT_EQ(r.lines.size(), 1u);
  EXPECT_EQ(r.lines[0].rfind("Call stack info(thread=0x", 0), 0u);
  EXPECT_EQ(r.lines[0].substr(r.lines[0].size() - 10), ") failed.\n");
}

TEST(CallStackReportTest, CallerSourceAndLongLines) {
  Recorded r;
  r.report.CallerReport();
  r.report.SourceLine("hello", "board.cpp", 12);
  r.report.DebugPrintf("%s", std::string(700, 'x'));
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0].rfind("Function info(thread=0x", 0), 0u);
  EXPECT_EQ(r.lines[0].back(), '\n');
  // Unlike the report lines, a source line gets no line feed added.
  EXPECT_EQ(r.lines[1], "board.cpp(12) : hello");
  EXPECT_EQ(r.lines[2].size(), CallStackReport::kTextSize - 1);
}

}  // namespace
}  // namespace plclink::test
