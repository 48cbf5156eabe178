// AssemblyBatch: the assemblies of one build, run side by side while the build goes
// on with its own steps. Each is started when it is added; the build finishes the
// batch before it links, and only then do the runs' lines and failures become
// messages: in the order the assemblies were added, up to and including the first
// that failed (a failed assembly ends the build there, whatever ran after it).
#pragma once

#include <deque>

#include "qzstudio/build/ArmToolchain.h"
#include "qzstudio/build/ObjectCache.h"
#include "qzstudio/build/ToolRunQueue.h"

class AssemblyBatch {
 public:
  explicit AssemblyBatch(unsigned workers) : queue_(workers) {}

  // Starts the assembly, its outputs kept in `cache`.
  void Add(AssemblyJob job, ObjectCache cache);
  // Waits for every assembly and reports them; true when none failed.
  bool Finish(BuildContext& context);

 private:
  std::deque<AssemblyJob> jobs_;
  ToolRunQueue queue_;  // last: its threads end before the jobs go
};

// Starts the context's batch for a build, and its record of kept outputs taken back
// (which the build drops when it ends).
void ArmBuild_StartAssemblies(BuildContext& context);
// Finishes and drops the context's batch; true when there was none or none failed.
bool ArmBuild_FinishAssemblies(BuildContext& context);
