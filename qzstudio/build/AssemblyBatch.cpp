/*
 * Runs a build's assemblies on the queue by reference to jobs stored here, and reads their results
 * after it drains.
 */
#include "qzstudio/build/AssemblyBatch.h"

#include <memory>

void AssemblyBatch::Add(AssemblyJob job, ObjectCache cache) {
  // Appending to a deque keeps references to its elements valid, so running tasks can hold `kept`.
  AssemblyJob& kept = jobs_.emplace_back(std::move(job));
  queue_.Submit([&kept, cache = std::move(cache)] { ArmBuild_RunAssembly(kept, cache); });
}

bool AssemblyBatch::Finish(BuildContext& context) {
  queue_.Wait();
  for (const AssemblyJob& job : jobs_) {
    if (!ArmBuild_FinishAssembly(context, job)) return false;
  }
  return true;
}

void ArmBuild_StartAssemblies(BuildContext& context) {
  context.assemblies = std::make_shared<AssemblyBatch>(context.config.toolRuns);
  context.keptTakes = std::make_shared<KeptTakes>();
}

bool ArmBuild_FinishAssemblies(BuildContext& context) {
  // The context drops the batch even when finishing it fails.
  const std::shared_ptr<AssemblyBatch> batch = std::move(context.assemblies);
  context.assemblies.reset();
  return batch == nullptr || batch->Finish(context);
}
