/*
 * Forwards messages to the one registered main frame.
 */
#include "qzstudio/core/MainFrameLink.h"

#include <atomic>

namespace {

std::atomic<MessageWindow*> mainFrame{nullptr};

}  // namespace

void SetMainFrame(MessageWindow* frame) { mainFrame = frame; }

MessageWindow* GetMainFrame() { return mainFrame; }

intptr_t SendMessageToMainFrame(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // One load serves both the null test and the call, so a concurrent SetMainFrame cannot put a
  // null between them.
  MessageWindow* frame = mainFrame;
  return frame != nullptr ? frame->Send(message, wParam, lParam) : 0;
}

int PostMessageToMainFrame(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MessageWindow* frame = mainFrame;
  if (frame == nullptr) return 0;
  frame->Post(message, wParam, lParam);
  return 1;
}
