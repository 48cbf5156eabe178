/*
 * Runs real child processes through kQC_Process and checks their output, exit codes and error
 * codes. A run creates its pipes first, then calls Run, and the output comes back either through
 * the ProcessOutput override or through ReadLine afterwards. RunShell wraps these steps for shell
 * scripts, and RunPrintf does the same for short exact outputs. The tests need a POSIX system with
 * /bin/sh, /bin/echo and /usr/bin/printf.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "commons/os/kqprcs.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Collects the whole output inside ProcessOutput, as the build's tool runner does.
class CollectingProcess : public kQC_Process {
 public:
  // Drains the output piece by piece until ReadLine answers null. Pieces keep their line feeds, so
  // joining them restores the output exactly, and the empty piece at the end adds nothing.
  int ProcessOutput(int arg) override {
    outputArgument = arg;
    char piece[512];
    while (ReadLine(piece, sizeof piece) != nullptr) {
      ++pieces;
      text += piece;
    }
    return 1;
  }

  // Splits the text at line feeds. A final line feed does not add an empty last line, so "a\nb\n"
  // gives two entries.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string text;
  int pieces = 0;
  // Stays -1 until ProcessOutput is called, which lets a test prove that it never ran.
  int outputArgument = -1;
};

// The defaults are values no test expects, so a field that Run leaves unwritten shows up as a
// failure.
struct RunResult {
  int result = -1;
  int32_t lastError = -1;
  uint32_t exitCode = 99;
};

// Resets the process, makes fresh pipes and runs the script with "sh -c". The script is put
// between double quotes that SplitArguments takes off again, so it must not hold plain double
// quotes itself.
RunResult RunShell(kQC_Process& process, const char* script, uint16_t flags = kProcessWait | kProcessRedirect,
                   const char* folder = "") {
  int point = -1, error = -1;
  process.Reset();
  EXPECT_EQ(process.CreatePipes(&point, &error, nullptr), 1);
  RunResult r;
  ProcessRunRequest request;
  request.flags = flags;
  request.program = "/bin/sh";
  request.arguments = (std::string("-c \"") + script + "\"").c_str();
  request.workingFolder = folder;
  request.lastError = &r.lastError;
  request.exitCode = &r.exitCode;
  // Handed through to ProcessOutput as its argument. It differs from the collector's initial -1,
  // so a test can tell that the call happened.
  request.outputArgument = 1;
  r.result = process.Run(request);
  return r;
}

// Empty and null arguments give the same result: the program alone, with no trailing space.
TEST(ProcessCommandLine, ProgramAloneWithoutArguments) {
  EXPECT_EQ(kQC_Process::CommandLine("/usr/bin/arm-none-eabi-as", ""), "/usr/bin/arm-none-eabi-as");
  EXPECT_EQ(kQC_Process::CommandLine("/usr/bin/as", nullptr), "/usr/bin/as");
  EXPECT_EQ(kQC_Process::CommandLine("/usr/bin/as", "-o a.o a.s"), "/usr/bin/as -o a.o a.s");
}

TEST(ProcessCommandLine, ArgumentsSplitWithQuotes) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  };
  // Quotes group text and vanish, even in the middle of an argument, and an empty pair still makes
  // an empty argument. A backslash is special only before a quote, so Windows paths and \n pass
  // through unchanged.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"-o out.o  in.s", {"-o", "out.o", "in.s"}},
      {"\t-a\t-b ", {"-a", "-b"}},
      {"-T \"/work/my project/link.cmd\"", {"-T", "/work/my project/link.cmd"}},
      {"pre\"fix mid\"post", {"prefix midpost"}},
      {"\"\" x", {"", "x"}},
      {"say \\\"hi\\\"", {"say", "\"hi\""}},
      {"C:\\tools\\as.exe \\n", {"C:\\tools\\as.exe", "\\n"}},
      {"\"unterminated quote", {"unterminated quote"}},
  };
  for (const Case& c : cases) EXPECT_EQ(kQC_Process::SplitArguments(c.text), c.args) << c.text;
}

TEST(ProcessRun, ChattyChildReturnsEveryLineInOrderAndItsExitCode) {
  // About 290 KB: several times what a pipe holds, so the child only ends if its
  // output is drained while the runner waits.
  CollectingProcess process;
  process.SetWaitTimeout(120000);  // a guard for slow machines; the run takes well under a second
  const RunResult r = RunShell(process, "i=0; while [ $i -lt 30000 ]; do echo line-$i; i=$((i+1)); done; exit 2");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.lastError, 0);
  EXPECT_EQ(r.exitCode, 2u);
  EXPECT_EQ(process.outputArgument, 1);
  const std::vector<std::string> lines = process.Lines();
  ASSERT_EQ(lines.size(), 30000u);
  // ASSERT rather than EXPECT stops at the first wrong line, instead of reporting up to 30000 of
  // them.
  for (int i = 0; i < 30000; ++i) ASSERT_EQ(lines[i], "line-" + std::to_string(i));
}

TEST(ProcessRun, StandardErrorJoinsTheOutputAndInputIsEmpty) {
  CollectingProcess process;
  // cat reads standard input: /dev/null ends it at once.
  const RunResult r = RunShell(process, "echo out; echo err 1>&2; cat; echo done");
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.exitCode, 0u);
  EXPECT_EQ(process.text, "out\nerr\ndone\n");
}

TEST(ProcessRun, ChildPastTheLimitIsKilled) {
  CollectingProcess process;
  process.SetWaitTimeout(300);
  const Clock::time_point start = Clock::now();
  // The shell prints its own process id first, so the test can look for that process later. The
  // sleep outlasts the 300 ms limit by far.
  const RunResult r = RunShell(process, "echo $$; sleep 30 & wait");
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.exitCode, 0u);  // not fetched
  // Well below the 30 seconds of the sleep, so a runner that waits for the child to end by itself
  // fails here.
  EXPECT_LT(waited, 20);
  // The output so far was still handed on, and the child is gone (killed and reaped).
  const std::vector<std::string> lines = process.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const pid_t child = static_cast<pid_t>(std::stol(lines[0]));
  // Signal 0 sends nothing and only asks whether the process exists. A killed child that nobody
  // has reaped would still be found, so ESRCH proves both steps.
  EXPECT_EQ(kill(child, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

TEST(ProcessRun, WhatTheChildLeftRunningDoesNotHoldTheReader) {
  CollectingProcess process;
  const Clock::time_point start = Clock::now();
  // The background sleep inherits the write end of the output pipe and keeps it open after the
  // shell exits. A reader that waits for the end of the pipe would hang for 30 seconds, so the run
  // has to finish on the exit of the shell.
  const RunResult r = RunShell(process, "sleep 30 & echo $!; exit 3");
  const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count();
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.exitCode, 3u);
  EXPECT_LT(waited, 20);
  const std::vector<std::string> lines = process.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Ends the sleep that the script left behind, so it does not outlive the test.
  kill(static_cast<pid_t>(std::stol(lines[0])), SIGKILL);
}

TEST(ProcessRun, MissingProgramFails) {
  CollectingProcess process;
  int32_t lastError = -1;
  ProcessRunRequest request;
  request.flags = kProcessWait | kProcessRedirect;
  request.program = "/nonexistent/arm-none-eabi-as";
  request.lastError = &lastError;
  // Run is called without CreatePipes here, and the missing program is still reported as error 2.
  EXPECT_EQ(process.Run(request), 0);
  EXPECT_EQ(lastError, kProcessErrorFileNotFound);
  EXPECT_EQ(kQC_Process::DescribeRunError(lastError),
            "Can't execute user tools. The system has reported the following error (code=2)");
  EXPECT_EQ(process.outputArgument, -1);  // nothing ran
}

TEST(ProcessRun, UnusableWorkingFolderFails) {
  const qztest::TempFile file("notafolder");
  qztest::WriteWholeFile(file.path(), "");
  // One folder does not exist and the other is a plain file. Both must give the same error code.
  for (const char* folder : {"/nonexistent/folder", file.c_str()}) {
    CollectingProcess process;
    const RunResult r = RunShell(process, "echo never", kProcessWait | kProcessRedirect, folder);
    EXPECT_EQ(r.result, 0) << folder;
    EXPECT_EQ(r.lastError, kProcessErrorBadFolder) << folder;
    EXPECT_EQ(kQC_Process::DescribeRunError(r.lastError), "The specified working directory isn't valid (Code=267)");
  }
}

TEST(ProcessRun, WorkingFolderAndEnvironmentAreTheRequestsOwn) {
  CollectingProcess process;
  int point, error;
  ASSERT_EQ(process.CreatePipes(&point, &error, nullptr), 1);
  // These two entries are the child's whole environment. HOME is not among them, so the script
  // prints it as an empty pair of brackets.
  const char* environment[] = {"QZ_PROBE=hello world", "LANG=C"};
  ProcessRunRequest request;
  request.flags = kProcessWait | kProcessRedirect;
  request.program = "/bin/sh";
  request.arguments = "-c \"pwd; echo $QZ_PROBE; echo [$HOME]\"";
  request.workingFolder = "/usr";
  request.environment = environment;
  request.environmentCount = 2;
  uint32_t exitCode = 9;
  request.exitCode = &exitCode;
  ASSERT_EQ(process.Run(request), 1);
  EXPECT_EQ(exitCode, 0u);
  EXPECT_EQ(process.text, "/usr\nhello world\n[]\n");
}

// Runs printf with `format`, waited, its output kept for ReadLine.
int RunPrintf(kQC_Process& process, const char* format) {
  int point, error;
  if (process.CreatePipes(&point, &error, nullptr) != 1) return 0;
  ProcessRunRequest request;
  request.flags = kProcessWait | kProcessRedirect;
  request.program = "/usr/bin/printf";
  request.arguments = format;
  return process.Run(request);
}

TEST(ProcessReadLine, PiecesEndAtLineFeedsAndAtTheEndOfTheOutput) {
  kQC_Process process;
  // The doubled backslash reaches printf as \n, and printf itself turns it into the line feed.
  ASSERT_EQ(RunPrintf(process, "a\\nbc"), 1);
  char piece[64];
  ASSERT_NE(process.ReadLine(piece, sizeof piece), nullptr);
  EXPECT_STREQ(piece, "a\n");
  ASSERT_NE(process.ReadLine(piece, sizeof piece), nullptr);
  EXPECT_STREQ(piece, "bc");
  ASSERT_NE(process.ReadLine(piece, sizeof piece), nullptr);
  EXPECT_STREQ(piece, "");  // the end of the output
  EXPECT_EQ(process.ReadLine(piece, sizeof piece), nullptr);
  // A second call after the end answers null again, so a reading loop may safely ask once more.
  EXPECT_EQ(process.ReadLine(piece, sizeof piece), nullptr);
}

TEST(ProcessReadLine, LongLinesComeInPiecesOfTheCallersSize) {
  kQC_Process process;
  ASSERT_EQ(RunPrintf(process, "abcdefg"), 1);
  // Four bytes hold three characters and the terminating zero, so "abcdefg" comes as "abc", "def"
  // and "g", followed by the empty piece that marks the end.
  char piece[4];
  std::vector<std::string> pieces;
  while (process.ReadLine(piece, sizeof piece) != nullptr) pieces.emplace_back(piece);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abc", "def", "g", ""}));
}

TEST(ProcessReadLine, WithoutPipesThereIsNothing) {
  kQC_Process process;
  // Filled beforehand to show that ReadLine empties the buffer even when it answers null.
  char piece[16] = "x";
  EXPECT_EQ(process.ReadLine(piece, sizeof piece), nullptr);
  EXPECT_STREQ(piece, "");
}

TEST(ProcessRun, UnwaitedRunIsReadFromThePipe) {
  kQC_Process process;
  int point, error;
  const qztest::TempFile log("log");
  qztest::WriteWholeFile(log.path(), "");
  ASSERT_EQ(process.CreatePipes(&point, &error, log.c_str()), 1);
  ProcessRunRequest request;
  // Without kProcessWait, Run returns without waiting for the child, and the ReadLine loop below
  // collects the output up to its end.
  request.flags = kProcessRedirect;
  request.program = "/bin/echo";
  request.arguments = "one two";
  ASSERT_EQ(process.Run(request), 1);
  std::string text;
  char piece[64];
  while (process.ReadLine(piece, sizeof piece) != nullptr) text += piece;
  EXPECT_EQ(text, "one two\n");
  // Reset comes before the log is read back, so the comparison sees what remains once the process
  // object has let go of the run.
  process.Reset();
  EXPECT_EQ(qztest::ReadWholeFile(log.path()), "one two\n");  // the log file keeps a copy of the output
}

TEST(ProcessPipes, LogFileThatCannotBeMadeIsPointOne) {
  kQC_Process process;
  int point = -1, error = -1;
  // The folder is missing, so the log file cannot be created. The call reports which step failed
  // and the errno value, and DescribePipeFailure puts both into its message.
  EXPECT_EQ(process.CreatePipes(&point, &error, "/nonexistent/folder/log.txt"), 0);
  EXPECT_EQ(point, kPipeFailureLogFile);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(kQC_Process::DescribePipeFailure("as", point, error),
            "CreatePipes as Failure Point 1 Last Error " + std::to_string(ENOENT));
}

}  // namespace
