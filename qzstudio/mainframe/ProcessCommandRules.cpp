/*
 * Decides from a snapshot whether a command may run, without changing anything.
 * IsProcessCommandAvailable asks the command's process rule first and falls back on the Connect
 * and build rules for the two commands that can connect by themselves.
 */
#include "qzstudio/mainframe/ProcessCommandRules.h"

#include "qzstudio/core/ActionTable.h"

namespace {

constexpr uint32_t kLiveControlBit = 0x200;
constexpr uint32_t kBuildBit = 0x4;
constexpr uint32_t kProcessBits = 0x7FFFFFFF;

bool Running(const ProcessCommandInputs& in) { return in.runState == 'R'; }
bool OnlineWithPort(const ProcessCommandInputs& in) { return in.online != 0 && in.portOpen; }
bool OthersThanLiveControl(const ProcessCommandInputs& in) {
  // A mask of 0x200 gives false, 0x204 gives true; the top bit is ignored.
  return (in.runningMask & kProcessBits & ~kLiveControlBit) != 0;
}
// Stop and Disconnect break off what runs; the other commands start a process of their
// own, which waits until the one under way has ended.
bool StartsAProcess(CommandRule rule) {
  return rule != CommandRule::kProcessStop && rule != CommandRule::kProcessDisconnect;
}

}  // namespace

int IsProcessCommandEnabled(uint16_t id, const ProcessCommandInputs& in) {
  const CommandAction* action = FindCommandAction(id);
  if (action == nullptr) return 0;
  bool enabled = false;
  using R = CommandRule;
  switch (action->rule) {
    case R::kProcessConnect:
      enabled = !OthersThanLiveControl(in) && in.connectionInProgress == 0 && !in.portOpen &&
                !in.liveControlRequestPending && in.connectState == 0 && in.runState == 'S';
      break;
    case R::kProcessDisconnect: enabled = in.portOpen && in.connectionInProgress != 1; break;
    case R::kProcessSync: enabled = !Running(in) && OnlineWithPort(in); break;
    // Stricter than Connect and Download: here the live-control bit blocks too.
    case R::kProcessCompile: enabled = (in.runningMask & kProcessBits) == 0; break;
    case R::kProcessDownload: enabled = OnlineWithPort(in) && !Running(in) && !OthersThanLiveControl(in); break;
    case R::kProcessRun:
      // The status byte is signed, so a negative value means its top bit is set. That bit or 0x02
      // is enough; a status of 0x01 is not.
      enabled = OnlineWithPort(in) && !Running(in) && (in.workspaceStatus < 0 || (in.workspaceStatus & 0x02) != 0);
      break;
    case R::kProcessOnline: enabled = OnlineWithPort(in); break;
    case R::kProcessStop: enabled = OnlineWithPort(in) && Running(in); break;
    default: break;
  }
  // Applied last, so it overrules whatever the rule above allowed.
  if (in.processUnderWay && StartsAProcess(action->rule)) enabled = false;
  return enabled ? 1 : 0;
}

int IsBuildCommandEnabled(uint16_t id, const ProcessCommandInputs& in) {
  if (id != kCmdCompile && id != kCmdDownload && id != kCmdCompileDownloadRun) return 0;
  return !in.workspaceEmpty && (in.runningMask & kBuildBit) == 0 && !Running(in) ? 1 : 0;
}

int IsProcessCommandAvailable(uint16_t id, const ProcessCommandInputs& in) {
  if (IsProcessCommandEnabled(id, in) != 0) return 1;
  if (id != kCmdCompileDownloadRun && id != kCmdCompileDownload) return 0;
  // The build test gets the id of Compile-Download-Run for both commands, because
  // IsBuildCommandEnabled returns 0 for Compile-Download.
  return in.connectState == 0 && IsProcessCommandEnabled(kCmdConnect, in) != 0 &&
                 IsBuildCommandEnabled(kCmdCompileDownloadRun, in) != 0
             ? 1
             : 0;
}
