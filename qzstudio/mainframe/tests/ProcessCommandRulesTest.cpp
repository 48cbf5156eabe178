/*
 * Checks which process commands a given state enables, mostly as tables of states with the
 * expected answer. Offline() and Online() give the two base states, With() changes a copy of one
 * of them, and Enabled() asks the rule about the commands in kAll to get a list that is compared
 * as a whole. The later tests cover the build rule and IsProcessCommandAvailable, which offers the
 * two combined compile and download commands while disconnected as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/mainframe/ProcessCommandRules.h"

namespace {

// Connected, stopped, online, the port open, nothing but live control running.
ProcessCommandInputs Online() {
  ProcessCommandInputs in;
  // 0x200 is the live control bit. It is set here because the online cases expect commands such as
  // Download to stay enabled beside it.
  in.runningMask = 0x200;
  in.connectState = 1;
  in.online = 1;
  in.portOpen = true;
  in.workspaceEmpty = false;
  return in;
}

// Everything but the workspace keeps its default value, and the first table row expects Connect
// and Compile from that.
ProcessCommandInputs Offline() {
  ProcessCommandInputs in;
  in.workspaceEmpty = false;
  return in;
}

// Enabled() collects in this order and vectors compare element by element, so the expected lists
// below must keep the same order. A command added here must also be added to the rows that enable
// it.
constexpr uint16_t kAll[] = {kCmdConnect, kCmdDisconnect,         kCmdSync, kCmdCompile,        kCmdDownload,
                             kCmdRun,     kCmdCompileDownloadRun, kCmdStop, kCmdCompileDownload};

// The enabled commands of the state, in the order above.
std::vector<uint16_t> Enabled(const ProcessCommandInputs& in) {
  std::vector<uint16_t> enabled;
  for (const uint16_t id : kAll) {
    if (IsProcessCommandEnabled(id, in) != 0) enabled.push_back(id);
  }
  return enabled;
}

struct Case {
  const char* name;
  ProcessCommandInputs in;
  std::vector<uint16_t> enabled;
};

// The state is taken by value, so a change never reaches the caller's copy. The changes are
// lambdas without captures, which is what lets them convert to a plain function pointer.
ProcessCommandInputs With(ProcessCommandInputs in, void (*change)(ProcessCommandInputs&)) {
  change(in);
  return in;
}

TEST(ProcessCommandRulesTest, TheTableByState) {
  // The masks combine bits: 0x204 is live control (0x200) plus a build (0x004), and 0x100 is the
  // automatic test. Run needs status bit 0x02 or a negative status while online and stopped: -128
  // is negative and enables it, while 0x7D (binary 0111 1101) is positive, lacks 0x02 and does
  // not.
  const Case cases[] = {
      {"nothing runs, disconnected", Offline(), {kCmdConnect, kCmdCompile}},
      {"live control alone allows Connect",
       With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x200; }),
       {kCmdConnect}},
      {"a build beside live control stops Connect and Compile",
       With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x204; }),
       {}},
      {"the automatic test counts as a process",
       With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x100; }),
       {}},
      {"the top bit is no process",
       With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x80000000u; }),
       {kCmdConnect, kCmdCompile}},
      {"a connection in progress",
       With(Offline(), [](ProcessCommandInputs& in) { in.connectionInProgress = 1; }),
       {kCmdCompile}},
      {"a request waiting for live control",
       With(Offline(), [](ProcessCommandInputs& in) { in.liveControlRequestPending = true; }),
       {kCmdCompile}},
      {"a run state never read", With(Offline(), [](ProcessCommandInputs& in) { in.runState = 0; }), {kCmdCompile}},
      {"online and stopped",
       Online(),
       {kCmdDisconnect, kCmdSync, kCmdDownload, kCmdCompileDownloadRun, kCmdCompileDownload}},
      {"online, a build running",
       With(Online(), [](ProcessCommandInputs& in) { in.runningMask = 0x204; }),
       {kCmdDisconnect, kCmdSync, kCmdCompileDownloadRun, kCmdCompileDownload}},
      {"online, downloaded (status bit 0x02)",
       With(Online(), [](ProcessCommandInputs& in) { in.workspaceStatus = 0x02; }),
       {kCmdDisconnect, kCmdSync, kCmdDownload, kCmdRun, kCmdCompileDownloadRun, kCmdCompileDownload}},
      {"online, status negative",
       With(Online(), [](ProcessCommandInputs& in) { in.workspaceStatus = -128; }),
       {kCmdDisconnect, kCmdSync, kCmdDownload, kCmdRun, kCmdCompileDownloadRun, kCmdCompileDownload}},
      {"online, other status bits",
       With(Online(), [](ProcessCommandInputs& in) { in.workspaceStatus = 0x7D; }),
       {kCmdDisconnect, kCmdSync, kCmdDownload, kCmdCompileDownloadRun, kCmdCompileDownload}},
      {"online and running",
       With(Online(),
            [](ProcessCommandInputs& in) {
              in.runState = 'R';
              // This status would enable Run on a stopped controller, so its absence from the list
              // is due to the run state alone.
              in.workspaceStatus = 0x02;
            }),
       {kCmdDisconnect, kCmdCompileDownloadRun, kCmdStop, kCmdCompileDownload}},
      {"running, link lost",
       With(Online(),
            [](ProcessCommandInputs& in) {
              in.runState = 'R';
              // Without the link Stop goes too, although the run state still reads 'R'; Disconnect
              // needs only the open port and stays.
              in.online = 0;
            }),
       {kCmdDisconnect}},
      {"running, port closed",
       With(Online(),
            [](ProcessCommandInputs& in) {
              in.runState = 'R';
              // A closed port takes away even Disconnect, although online is still 1.
              in.portOpen = false;
            }),
       {}},
      {"online, a process under way leaves Stop and Disconnect alone",
       With(Online(),
            [](ProcessCommandInputs& in) {
              in.processUnderWay = true;
              // Run would be enabled by this status, so the row shows that a process under way
              // holds it back. Stop is missing because the controller is stopped, not because of
              // the process; the next row has it.
              in.workspaceStatus = 0x02;
            }),
       {kCmdDisconnect}},
      {"running, a process under way",
       With(Online(),
            [](ProcessCommandInputs& in) {
              in.runState = 'R';
              in.processUnderWay = true;
            }),
       {kCmdDisconnect, kCmdStop}},
      {"disconnected, a process under way",
       With(Offline(), [](ProcessCommandInputs& in) { in.processUnderWay = true; }),
       {}},
      {"port open while connecting",
       With(Online(),
            [](ProcessCommandInputs& in) {
              // The port stays open from Online(), and with a connection in progress that leaves
              // neither Connect nor Disconnect.
              in.online = 0;
              in.connectionInProgress = 1;
            }),
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Enabled(c.in), c.enabled) << c.name;
  // Pause and the watch sections command are not in kAll, so their refusal is checked apart from
  // the table.
  EXPECT_EQ(IsProcessCommandEnabled(kCmdPause, Online()), 0);
  EXPECT_EQ(IsProcessCommandEnabled(kCmdWatchSectionsEdit, Offline()), 0);
}

TEST(ProcessCommandRulesTest, BuildRuleNeedsItemsNoBuildAndAStoppedController) {
  // Live control does not hold back a build here, whereas the table above refuses Compile for the
  // same mask 0x200. The two rules therefore cannot stand in for each other.
  const struct {
    const char* name;
    ProcessCommandInputs in;
    int expected;
  } cases[] = {
      {"ready", Offline(), 1},
      {"empty workspace", With(Offline(), [](ProcessCommandInputs& in) { in.workspaceEmpty = true; }), 0},
      {"a build running", With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x4; }), 0},
      {"live control running", With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x200; }), 1},
      {"controller running", With(Offline(), [](ProcessCommandInputs& in) { in.runState = 'R'; }), 0},
  };
  for (const auto& c : cases) {
    // The build rule gives these three commands the same answer in every row, so one expected
    // value serves them all.
    for (const uint16_t id : {kCmdCompile, kCmdDownload, kCmdCompileDownloadRun})
      EXPECT_EQ(IsBuildCommandEnabled(id, c.in), c.expected) << c.name << " " << id;
  }
  // Compile-Download is not covered by the build rule and gets 0 even in the state that is ready
  // for the other three.
  EXPECT_EQ(IsBuildCommandEnabled(kCmdCompileDownload, Offline()), 0);
  EXPECT_EQ(IsBuildCommandEnabled(kCmdConnect, Offline()), 0);
}

// Compile-Download-Run and Compile-Download connect first when there is no
// connection, so the frame offers them while Connect and a build could both start.
TEST(ProcessCommandRulesTest, CompileAndDownloadOfferedWhileDisconnected) {
  for (const uint16_t id : {kCmdCompileDownloadRun, kCmdCompileDownload}) {
    EXPECT_EQ(IsProcessCommandEnabled(id, Offline()), 0);
    EXPECT_EQ(IsProcessCommandAvailable(id, Offline()), 1);
    EXPECT_EQ(
        IsProcessCommandAvailable(id, With(Offline(), [](ProcessCommandInputs& in) { in.workspaceEmpty = true; })), 0);
    // An open port withdraws the offer, although nothing else differs from the disconnected state.
    EXPECT_EQ(IsProcessCommandAvailable(id, With(Offline(), [](ProcessCommandInputs& in) { in.portOpen = true; })), 0);
    EXPECT_EQ(IsProcessCommandAvailable(id, With(Offline(), [](ProcessCommandInputs& in) { in.runningMask = 0x204; })),
              0);
    // Online the plain rule already enables both commands, so the offer agrees with it.
    EXPECT_EQ(IsProcessCommandAvailable(id, Online()), 1);
    for (const ProcessCommandInputs& in : {Offline(), Online()}) {
      // A process under way withdraws the offer in both base states, connected or not.
      EXPECT_EQ(IsProcessCommandAvailable(id, With(in, [](ProcessCommandInputs& i) { i.processUnderWay = true; })), 0);
    }
  }
  // Other commands get no extra offer: disconnected, Download stays off and Compile stays on, as
  // the plain rule answers.
  EXPECT_EQ(IsProcessCommandAvailable(kCmdDownload, Offline()), 0);
  EXPECT_EQ(IsProcessCommandAvailable(kCmdCompile, Offline()), 1);
}

}  // namespace
