// The simulated controller's programs at the command line: a refused line names the
// option and its value and exits with 2, an endpoint or image that cannot be used is
// named with the reason and exits with 1, --help explains every option, a link
// program tied to its parent ends when the parent goes, and a program whose cycle
// never ends is stopped by the watchdog (plcsim) and holds out neither the link nor
// the end of plcsim_link, whose watchdog takes the count of instructions it is given.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ChildProcess.h"
#include "platform/Format.h"
#include "platform/UdpSocket.h"
#include "plcsim/tests/LinkClient.h"
#include "plcsim/tests/TestPrograms.h"
#include "testsupport/ProcessGone.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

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
      {PLCSIM_LINK, {"--pty", "--max-instructions", "0"}, 2, "--max-instructions 0: give a number of instructions"},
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
        "--delay P:MS", "--seed N", "--pace BAUD", "--end-with-parent PID", "--max-instructions N", "--help"}},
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
    EXPECT_TRUE(qztest::WaitProcessGone(std::stoi(pid), std::chrono::seconds(30))) << line;
  }
}

// The image as Intel HEX text: its upper address half once, then data records of
// up to 16 bytes (one segment of less than 64 KiB).
std::string HexText(const plcsim::HexImage& image) {
  std::string text;
  const auto record = [&text](uint16_t address, uint8_t type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                                  static_cast<uint8_t>(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    for (const uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    bytes.push_back(static_cast<uint8_t>(-sum));
    text += ':';
    for (const uint8_t b : bytes) text += platform::Format("%02X", b);
    text += '\n';
  };
  const plcsim::HexSegment& segment = image.segments.front();
  record(0, 4, {static_cast<uint8_t>(segment.address >> 24), static_cast<uint8_t>(segment.address >> 16)});
  for (std::size_t at = 0; at < segment.bytes.size(); at += 16) {
    const auto from = segment.bytes.begin() + static_cast<std::ptrdiff_t>(at);
    record(static_cast<uint16_t>(segment.address + at), 0,
           {from, from + static_cast<std::ptrdiff_t>(std::min<std::size_t>(16, segment.bytes.size() - at))});
  }
  record(0, 1, {});
  return text;
}

// A program whose cycle never ends is stopped by the cycle watchdog: plcsim says so
// and exits with 1.
TEST(ToolCommandLineTest, PlcsimTellsThatTheWatchdogStoppedACycleThatNeverEnds) {
  qztest::TempFile image("never.hex");
  qztest::WriteWholeFile(image.path(), HexText(plcsim::testprograms::NeverEndingCycle()));
  int exitCode = -1;
  const std::string output = qztest::RunTool({PLCSIM, image.path()}, exitCode);
  EXPECT_EQ(exitCode, 1);
  EXPECT_EQ(output.rfind(
                "outcome: stopped by the watchdog: a cycle did not end within its instruction limit\ncycles: 0\n", 0),
            0u)
      << output;
}

// A link program started by a shell that it is tied to (--end-with-parent), the
// shell then waiting in its place: the link program's id and port, as they print
// them. Ended with the shell's process group. `more` are options more for it.
class TiedLinkProgram {
 public:
  explicit TiedLinkProgram(const std::vector<std::string>& more = {}) {
    shell_.OpenPipe();
    platform::SpawnOptions options;
    options.argv = {"/bin/sh", "-c",
                    "\"$0\" --udp 127.0.0.1:0 --end-with-parent $$ \"$@\" & echo \"pid $!\"; exec sleep 600",
                    PLCSIM_LINK};
    options.argv.insert(options.argv.end(), more.begin(), more.end());
    options.captureOutput = true;
    if (shell_.Start(options) != 0) return;
    for (std::string line; (id_ <= 0 || port_ == 0) && ReadLine(line);) {
      if (line.rfind("pid ", 0) == 0) id_ = std::stoi(line.substr(4));
      if (line.rfind("udp: 127.0.0.1:", 0) == 0) port_ = static_cast<uint16_t>(std::stoi(line.substr(15)));
    }
  }
  ~TiedLinkProgram() {
    shell_.Kill([](const char*, std::size_t) {});
  }
  TiedLinkProgram(const TiedLinkProgram&) = delete;
  TiedLinkProgram& operator=(const TiedLinkProgram&) = delete;

  int Id() const { return id_; }
  uint16_t Port() const { return port_; }
  int ParentId() const { return shell_.Id(); }

 private:
  bool ReadLine(std::string& line) {
    line.clear();
    for (char c = 0; shell_.Read(&c, 1) == 1;) {
      if (c == '\n') return true;
      line += c;
    }
    return false;
  }

  platform::ChildProcess shell_;
  int id_ = -1;
  uint16_t port_ = 0;
};

// While its program's cycle never ends, the link program answers the status, Stop
// and a download, and it ends at once when told to (SIGTERM) or when the program
// that started it ends.
TEST(ToolCommandLineTest, ACycleThatNeverEndsHoldsOutNeitherTheLinkNorTheLinkProgramsEnd) {
  const struct {
    const char* ending;
    bool parentEnds;
  } endings[] = {{"SIGTERM", false}, {"the parent's end", true}};
  const plcsim::Bytes program = plcsim::testlink::LinkImage(plcsim::testprograms::NeverEndingCycle());
  for (const auto& e : endings) {
    TiedLinkProgram link;
    ASSERT_GT(link.Id(), 0) << e.ending;
    ASSERT_NE(link.Port(), 0) << e.ending;
    plcsim::testlink::LinkClient client(link.Port());
    ASSERT_TRUE(client.Download(program)) << e.ending;
    ASSERT_EQ(client.RunStop('R'), 'R') << e.ending;
    // Its loop count moves on between two answers: the cycle runs.
    const int before = client.Word(plcsim::testprograms::kLoopsWord);
    int now = before;
    while (now == before && client.Status().first == 'R') now = client.Word(plcsim::testprograms::kLoopsWord);
    EXPECT_NE(now, before) << e.ending;
    EXPECT_NE(client.Status().first, 0) << e.ending;
    EXPECT_EQ(client.RunStop('S'), 'S') << e.ending;
    ASSERT_EQ(client.RunStop('R'), 'R') << e.ending;
    EXPECT_TRUE(client.Download(program)) << e.ending;
    ASSERT_EQ(client.RunStop('R'), 'R') << e.ending;
    ::kill(e.parentEnds ? link.ParentId() : link.Id(), e.parentEnds ? SIGKILL : SIGTERM);
    EXPECT_TRUE(qztest::WaitProcessGone(link.Id(), std::chrono::seconds(30))) << e.ending;
  }
}

// The link program's watchdog cuts a cycle off at the count of instructions
// --max-instructions gives it: a cycle of some 7,000 instructions runs on under the
// controller's count and is cut off under 5,000, the status telling why.
TEST(ToolCommandLineTest, TheLinkProgramsWatchdogCutsACycleOffAtTheCountItIsGiven) {
  using State = std::pair<char, uint8_t>;
  const struct {
    std::vector<std::string> options;
    State status;
  } cases[] = {
      {{}, {'R', frames::kStopNoCause}},
      {{"--max-instructions", "5000"}, {'S', frames::kStopWatchdog}},
  };
  const plcsim::Bytes program = plcsim::testlink::LinkImage(plcsim::testprograms::BusyCycle(1000));
  for (const auto& c : cases) {
    const std::string label = ::testing::PrintToString(c.options);
    TiedLinkProgram link(c.options);
    ASSERT_NE(link.Port(), 0) << label;
    plcsim::testlink::LinkClient client(link.Port());
    ASSERT_TRUE(client.Download(program)) << label;
    ASSERT_EQ(client.RunStop('R'), 'R') << label;
    // Until it has run ten cycles or stopped (it has run none then).
    const auto ranTen = [&client] {
      const std::optional<plcsim::testlink::CycleFigures> figures = client.Statistics();
      return figures && figures->cycles >= 10;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client.Status().first == 'R' && !ranTen() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(client.Status(), c.status) << label;
  }
}

}  // namespace
