// The trace logs: indentation, verbatim entries, cut entries.
#include <gtest/gtest.h>

#include <string>

#include "briobasic/sources/TraceLog.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Pins where the blanks go. At indent 2 LogPrint writes the leading line ends first and then four
// blanks before X, while LogPrintIndented(1, ...) puts its two blanks ahead of the line end. The
// third Outdent shows that the indent stops at 0, and the "100%" argument that substituted text is
// not read as a format again.
TEST(TraceLogTest, EntriesAsWritten) {
  qztest::TempFile file("s.rep");
  TraceLog log;
  log.LogPrint("dropped while closed\n");
  ASSERT_TRUE(log.Open(file.path()));
  log.Indent();
  log.Indent();
  log.LogPrint("\n\nX\n");
  log.Outdent();
  log.Outdent();
  log.Outdent();
  EXPECT_EQ(log.GetIndent(), 0);
  log.LogPrint("; %s", "mov r0,#5 ; 100%");
  log.LogPrint("label %s\n", "L00001");
  log.LogPrintIndented(1, "\nA\n");
  log.Close();
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "\n\n    X\n; mov r0,#5 ; 100%label L00001\n  \nA\n");
}

// An entry of 3000 characters keeps its first 2047, and the notice follows on a line of its own.
TEST(TraceLogTest, LongEntriesAreCut) {
  qztest::TempFile file("s.cod");
  TraceLog log;
  ASSERT_TRUE(log.Open(file.path()));
  log.LogPrint("%s", std::string(3000, 'a'));
  log.Close();
  const std::string text = qztest::ReadWholeFile(file.path());
  EXPECT_EQ(text, std::string(2047, 'a') + "\n[trace entry cut at 2047 characters]\n");
}

TEST(TraceLogTest, BothLogsBesideTheScript) {
  qztest::TempFolder folder;
  EXPECT_TRUE(OpenLogFiles(folder.path() + "blink.bas"));
  ReportLog().LogPrint("r");
  CodeLog().LogPrint("c");
  CloseLogFiles();
  EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "blink.rep"), "r");
  EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "blink.cod"), "c");
  // A failed open leaves the code log closed.
  EXPECT_FALSE(OpenLogFiles(folder.path() + "missing/blink.bas"));
  EXPECT_FALSE(CodeLog().IsOpen());
}

}  // namespace
}  // namespace brio
