// The simulated controller's programs at the command line: a refused line names the
// option and its value and exits with 2, an endpoint or image that cannot be used is
// named with the reason and exits with 1, --help explains every option, and a link
// program tied to its parent ends when the parent goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/UdpSocket.h"
#include "testsupport/ProcessGone.h"
#include "testsupport/RunTool.h"

namespace {

struct Case {
  const char* program;
  std::vector<std::string> arguments;
  int exitCode;
  const char* says;  // a part of what it prints
};

std::string RunCase(const Case& c, int& exitCode) {
  std::vector<std::string> argv = {c.program};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  return qztest::RunTool(argv, exitCode);
}

TEST(ToolCommandLineTest, EveryRefusalNamesTheOptionAndWhy) {
  const Case cases[] = {
      {PLCSIM_LINK, {"--udp", "127.0.0.1:99999"}, 2, "--udp 127.0.0.1:99999: a port is a number from 0 to 65535"},
      {PLCSIM_LINK, {"--udp", "nonsense"}, 2, "--udp nonsense: give ADDRESS:PORT"},
      {PLCSIM_LINK, {"--udp", "127.0.0.1:"}, 2, "a port is a number"},
      {PLCSIM_LINK, {"--udp", "300.1.1.1:5"}, 2, "\"300.1.1.1\" is no IPv4 address"},
      {PLCSIM_LINK, {"--gateway", "127.0.0.1:5"}, 2, "give ADDRESS:PORT:PARAMETER_PORT"},
      {PLCSIM_LINK, {"--pty", "--udp", "127.0.0.1:0"}, 2, "give only one of --udp, --gateway and --pty"},
      {PLCSIM_LINK, {"--pty", "--loss", "1.5"}, 2, "--loss 1.5: give a chance from 0 to 1"},
      {PLCSIM_LINK, {"--pty", "--delay", "0.5"}, 2, "--delay 0.5: give P:MS"},
      {PLCSIM_LINK, {"--pty", "--seed", "-1"}, 2, "--seed -1: give a number"},
      {PLCSIM_LINK, {"--pty", "--pace"}, 2, "--pace needs BAUD"},
      {PLCSIM_LINK, {"--pty", "--end-with-parent", "0"}, 2, "--end-with-parent 0: give the process id"},
      {PLCSIM_LINK, {"--pty", "--end-with-parent"}, 2, "--end-with-parent needs PID"},
      {PLCSIM_LINK, {}, 2, "give one of --udp, --gateway and --pty"},
      {PLCSIM_LINK, {"--udp", "127.0.0.1:0", "extra"}, 2, "unknown option extra"},
      {PLCSIM_LINK, {"--udp", "192.0.2.1:0"}, 1, "cannot serve udp on 192.0.2.1:0: "},
      {PLCSIM, {"/nonexistent/plcsim/image.hex"}, 1, "plcsim: /nonexistent/plcsim/image.hex: no such file"},
      {PLCSIM, {"/"}, 1, "plcsim: /: not a file"},
      {PLCSIM, {"--cycles", "0", "x.hex"}, 2, "--cycles 0: give a number of cycles from 1"},
      {PLCSIM, {"--cycles", "x.hex"}, 2, "--cycles x.hex: give a number of cycles"},
      {PLCSIM, {"--set", "20.16=1", "x.hex"}, 2, "--set 20.16=1: give WORD=VALUE or WORD.BIT=VALUE"},
      {PLCSIM, {"--words", "5-2", "x.hex"}, 2, "--words 5-2: give FIRST or FIRST-LAST"},
      {PLCSIM, {"a.hex", "b.hex"}, 2, "b.hex: only one image runs at a time"},
      {PLCSIM, {"--bogus", "x.hex"}, 2, "unknown option --bogus"},
      {PLCSIM, {}, 2, "give the program image IMAGE.hex"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.program) + " " + ::testing::PrintToString(c.arguments);
    int exitCode = -1;
    const std::string output = RunCase(c, exitCode);
    EXPECT_EQ(exitCode, c.exitCode) << label << "\n" << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << label << "\n" << output;
    if (c.exitCode == 2) {
      EXPECT_NE(output.find("--help tells the usage"), std::string::npos) << label;
    }
  }
}

TEST(ToolCommandLineTest, HelpExplainsEveryOption) {
  const struct {
    const char* program;
    std::vector<std::string> options;
  } programs[] = {
      {PLCSIM_LINK,
       {"--udp ADDRESS:PORT", "--gateway ADDRESS:PORT:PARAMETER_PORT", "--pty", "--loss P", "--corrupt P",
        "--delay P:MS", "--seed N", "--pace BAUD", "--end-with-parent PID", "--help"}},
      {PLCSIM,
       {"--cycles N", "--ticks-per-cycle N", "--set WORD[.BIT]=VALUE[@CYCLE]", "--words FIRST[-LAST]", "--each-cycle",
        "--trace", "--max-instructions N", "--help"}},
  };
  for (const auto& p : programs) {
    int exitCode = -1;
    const std::string usage = qztest::RunTool({p.program, "--help"}, exitCode);
    EXPECT_EQ(exitCode, 0) << p.program;
    EXPECT_EQ(usage.rfind("usage: ", 0), 0u) << usage;
    for (const std::string& option : p.options) {
      const std::size_t at = usage.find("\n  " + option);
      ASSERT_NE(at, std::string::npos) << option << "\n" << usage;
      // The explanation follows on its line or the next.
      const std::size_t end = usage.find('\n', at + 3 + option.size());
      const std::string rest = usage.substr(at + 3 + option.size(), end - at - 3 - option.size());
      EXPECT_TRUE(rest.find_first_not_of(' ') != std::string::npos || end + 1 < usage.size()) << option;
    }
  }
}

// A port another program holds is refused with the system's reason.
TEST(ToolCommandLineTest, ABusyPortIsRefused) {
  platform::UdpSocket holder;
  ASSERT_TRUE(holder.Open() && holder.Bind("127.0.0.1", 0));
  const std::string endpoint = "127.0.0.1:" + std::to_string(holder.LocalPort());
  int exitCode = -1;
  const std::string output = qztest::RunTool({PLCSIM_LINK, "--udp", endpoint}, exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(output, "plcsim_link: cannot serve udp on " + endpoint + ": Address already in use\n");
}

// Started by a shell that then ends, the link program tied to it ends too: whether
// the shell ends while it runs, or had ended before it started (its parent is then
// another process).
TEST(ToolCommandLineTest, ALinkProgramTiedToItsParentEndsWithIt) {
  const char* lines[] = {
      "\"$0\" --udp 127.0.0.1:0 --end-with-parent $$ >/dev/null 2>&1 & echo $!; sleep 0.3",
      "(sleep 0.5; exec \"$0\" --udp 127.0.0.1:0 --end-with-parent $$ >/dev/null 2>&1) & echo $!",
  };
  for (const char* line : lines) {
    int exitCode = -1;
    const std::string pid = qztest::RunTool({"/bin/sh", "-c", line, PLCSIM_LINK}, exitCode);
    ASSERT_EQ(exitCode, 0) << line;
    ASSERT_FALSE(pid.empty()) << line;
    EXPECT_TRUE(qztest::WaitProcessGone(std::stoi(pid), std::chrono::seconds(5))) << line;
  }
}

}  // namespace
