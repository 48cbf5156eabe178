// How the IDE's modules reach the main frame window: posted messages, and sent ones
// that wait for the frame's answer. The main frame registers itself once it exists;
// before that every send and post answers 0.
#pragma once

#include <cstdint>

#include "platform/MessageSink.h"

// A window that receives posted messages and sent ones (the main frame, the notify
// window of a control).
class MessageWindow : public platform::MessageSink {
 public:
  // Handles the message and answers its result: at once on the UI thread; a caller
  // on another thread waits until the UI thread has handled it.
  virtual intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

// Registers the main frame (null when it goes away).
void SetMainFrame(MessageWindow* frame);
MessageWindow* GetMainFrame();

// The frame's answer, or 0 without a main frame.
intptr_t SendMessageToMainFrame(uint32_t message, uintptr_t wParam, intptr_t lParam);
// 1 when posted, 0 without a main frame.
int PostMessageToMainFrame(uint32_t message, uintptr_t wParam, intptr_t lParam);
