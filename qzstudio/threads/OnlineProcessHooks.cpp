/*
 * Bundles a build start and a symbol mapping of its own with three callables from the caller into
 * the hook set of a process controller. Both functions work on global objects, and a build's usage
 * figures travel through the context's sink to the performance monitor.
 */
#include "qzstudio/threads/OnlineProcessHooks.h"

#include "qzstudio/build/BuildContext.h"
#include "qzstudio/build/BuildThread.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/threads/PerformanceRecord.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

// Marks the usage figures alone, so the receiver ignores the zero cycle figures in the same
// record.
void ShowUsage(const BuildUsage& usage) {
  PerformanceRecord record;
  record.flags = PERFORMANCE_USAGE;
  record.codeUsage = usage.codePercent;
  record.dataUsage = usage.dataPercent;
  PerformanceMonitor_Update(record);
}

// The outcome, made 1 or 0, becomes the result of the controller's StartCompile.
int StartBuild() {
  BuildContext& context = GetBuildContext();
  ArmBuild_InitContext(context);
  // Has to be in place before the build thread starts.
  context.usageSink = ShowUsage;
  return StartBuildThread(GetMainFrame()) ? 1 : 0;
}

void MapVariables() {
  VariablesMapping_Run(GetProjectVariables());
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  const auto lock = watches.LockEntries();  // the live-control thread may be building their table
  VariablesMapping_ResolveWatchSymbols(watches);
}

}  // namespace

ProcessHooks OnlineProcessHooks(std::function<bool()> closing, std::function<void(int)> compileEnded,
                                std::function<void()> connecting) {
  return ProcessHooks{StartBuild, MapVariables, std::move(closing), std::move(compileEnded), std::move(connecting)};
}
