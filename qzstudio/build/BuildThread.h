// The build thread: runs ArmBuild on the one build context with a stack of
// 1,000,000 bytes while bit 0x4 of the running-process mask is set, and posts its
// result to the main frame with the thread-complete message (wParam the result,
// lParam the process code 3). The main frame's end handler clears the bit.
#pragma once

#include <cstdint>

namespace platform {
class MessageSink;
}

inline constexpr uint32_t kBuildProcessBit = 0x4;
inline constexpr uint32_t kBuildProcessCode = 3;

// Starts the build for `frame`; false when a build is running or the thread could
// not start (the bit is then clear again).
bool StartBuildThread(platform::MessageSink* frame);
// Waits until the last build thread started has ended. Not for the UI thread while
// an output pane is registered: the build empties the pane's build tab on the UI
// thread and waits for it; the UI thread waits by pumping its events instead.
void JoinBuildThread();
