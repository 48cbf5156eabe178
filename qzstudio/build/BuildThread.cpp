/*
 * Runs one build at a time on its own thread, with the process bit as the claim and the mutex
 * guarding the thread object.
 */
#include "qzstudio/build/BuildThread.h"

#include <memory>
#include <mutex>

#include "platform/MessageSink.h"
#include "platform/Thread.h"
#include "qzstudio/build/ArmBuild.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"

namespace {

constexpr std::size_t kBuildStackSize = 1000000;

std::mutex g_mutex;
std::unique_ptr<platform::Thread> g_thread;

void BuildEntry(void* frame) {
  const uint16_t result = ArmBuild(GetBuildContext());
  static_cast<platform::MessageSink*>(frame)->Post(USERMSG_THREAD_COMPLETE, result, kBuildProcessCode);
}

}  // namespace

bool StartBuildThread(platform::MessageSink* frame) {
  if (frame == nullptr) return false;
  std::lock_guard lock(g_mutex);
  // fetch_or returns the mask as it was, so a bit already set means a build still holds the claim.
  if ((GetRunningProcessMask().fetch_or(kBuildProcessBit) & kBuildProcessBit) != 0) return false;
  g_thread.reset();
  g_thread = std::make_unique<platform::Thread>();
  if (g_thread->Start(BuildEntry, frame, kBuildStackSize)) return true;
  // No thread will post the completion message, so the claim is given back here.
  GetRunningProcessMask().fetch_and(~kBuildProcessBit);
  return false;
}

void JoinBuildThread() {
  std::lock_guard lock(g_mutex);
  if (g_thread) g_thread->Join();
}
