/*
 * Sends message boxes and beeps to two replaceable handlers that share one mutex. The setters swap
 * a handler under the lock and return the old one, while ShowMessage and MessageBeep copy the
 * current one and call the copy. With none installed, a message goes to stderr with a default
 * answer and a beep does nothing.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex& HandlerMutex() {
  static std::mutex m;
  return m;
}

MessageHandler& Handler() {
  static MessageHandler h;
  return h;
}

BeepHandler& Beeper() {
  static BeepHandler h;
  return h;
}

int WriteToStderr(const std::string& title, const std::string& text, MessageButtons buttons, MessageIcon) {
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  return DefaultAnswer(buttons);
}

}  // namespace

int DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return kAnswerYes;
    case MessageButtons::RetryCancel: return kAnswerRetry;
    default: return kAnswerOk;
  }
}

MessageHandler SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(HandlerMutex());
  MessageHandler previous = std::move(Handler());
  Handler() = std::move(handler);
  return previous;
}

int ShowMessage(std::string_view title, std::string_view text, MessageButtons buttons, MessageIcon icon) {
  // Copied under the lock and called outside it: a handler may block on its box, or call back into
  // these functions, without deadlocking on the mutex.
  MessageHandler handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = Handler();
  }
  const std::string t(title), x(text);
  return handler ? handler(t, x, buttons, icon) : WriteToStderr(t, x, buttons, icon);
}

BeepHandler SetBeepHandler(BeepHandler handler) {
  std::lock_guard lock(HandlerMutex());
  BeepHandler previous = std::move(Beeper());
  Beeper() = std::move(handler);
  return previous;
}

void MessageBeep(BeepKind kind) {
  BeepHandler handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = Beeper();
  }
  if (handler) handler(kind);
}

}  // namespace platform
