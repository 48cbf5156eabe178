// Message boxes raised by libraries and worker threads.
//
// The default handler writes the title and text to stderr and answers with the
// first button of the set (OK or Yes); the IDE installs a handler that shows a
// real box on the UI thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };

// Answers keep the numbers the system's code compares against.
enum MessageAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerRetry = 4,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

using MessageHandler =
    std::function<int(const std::string& title, const std::string& text, MessageButtons, MessageIcon)>;

// Installs `handler`; an empty handler restores the default. Returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

int ShowMessage(std::string_view title, std::string_view text, MessageButtons buttons = MessageButtons::Ok,
                MessageIcon icon = MessageIcon::None);

// The answer the default handler gives for a set of buttons.
int DefaultAnswer(MessageButtons buttons);

// The sounds of the message box kinds: the simple beep, OK and error.
enum class BeepKind { Simple, Ok, Error };
using BeepHandler = std::function<void(BeepKind)>;

// Installs `handler`; an empty handler restores the default, which is silent.
// Returns the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);

// Plays the sound of a kind from any thread.
void MessageBeep(BeepKind kind);

}  // namespace platform
