// The compiler's messages to the message centre, errors and warnings with the tag
// "BBA".
//
// An error (or a warning) in the script has a code of its own (BasicMessage) whose
// text is the compilers' message format of the text library
// (GetCommonErrorMessageFormatString); it is pushed as "line N: text" with the script
// line it concerns. A warning leaves the compilation's result as it is. An internal
// fault of the compiler goes through RaiseBasicError (code 9999) instead.
//
// A compilation pushes at most kMaxScriptMessages messages: the next one is
// replaced by "too many errors" and the compilation stops (CompilationStopped).
// Control bytes never reach a message text. The reports are also recorded (the
// latest compilation's list, texts without their line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace brio {

// The script errors' codes, named beside their texts (qzlang/MessageCodes.h).
using BasicMessage = codes::BasicMessage;
using enum codes::BasicMessage;

inline constexpr uint16_t kInternalErrorCode = 9999;
inline constexpr std::size_t kMaxMessageText = 1023;
inline constexpr uint32_t kMaxScriptMessages = 20;

// Queues one message of `kind` ('E' an error, 'W' a warning) with the tag "BBA" and no
// position of its own; the text is cut at 1023 characters and loses its closing line
// ends, its control bytes become '?'.
void PushBasicMessage(uint16_t code, std::string_view text, char kind = 'E');

// The line of the current character of the script (a line end belongs to the line
// it ends).
int32_t ScriptLine();

// The parts of the reports below: the code's format, and the report of its text.
std::string MessageFormat(BasicMessage code);
void ReportScriptErrorText(int32_t line, BasicMessage code, std::string_view text);
void ReportScriptWarningText(int32_t line, BasicMessage code, std::string_view text);

// An error in the script at `line`.
template <class... A>
void ReportScriptErrorAt(int32_t line, BasicMessage code, const A&... args) {
  ReportScriptErrorText(line, code, platform::Format(MessageFormat(code), args...));
}

// A warning at `line`: the script still compiles.
template <class... A>
void ReportScriptWarningAt(int32_t line, BasicMessage code, const A&... args) {
  ReportScriptWarningText(line, code, platform::Format(MessageFormat(code), args...));
}

// An error in the script at the current character.
template <class... A>
void ReportScriptError(BasicMessage code, const A&... args) {
  ReportScriptErrorAt(ScriptLine(), code, args...);
}

// A character as a message shows it: "<x>" when printable, else "<0xNN>".
std::string CharacterText(char c);
// The current character as a message says it was found: as CharacterText, or "the
// end of the line", "the end of the script", "a comment".
std::string FoundText(char current);

// The boxes, titled "ERROR", go through the platform's message handler; each also
// reports its error in the script.
struct BasicToken;
void UnexpectedCharacterBox(const BasicToken& token);
void ExpectingExpressionBox();

// An internal error of `module` at `line`: two lines in the report log and as comments
// in the generated code, and a box; always 1.
int RaiseBasicError(uint16_t code, const char* module, uint32_t line);
// RaiseBasicError with the code 9999; always false, for the failing step to return.
bool InternalFailure(const char* module, uint32_t line);

// The errors pushed since the compilation started, and whether the number of its
// messages made it stop.
uint32_t PushedErrorCount();
bool CompilationStopped();

// What a compilation's messages have come to.
struct MessageState {
  std::vector<std::string> reports;
  uint32_t pushed = 0;
  uint32_t errors = 0;
  bool stopped = false;
};

const std::vector<std::string>& RecordedReports();
// Empties the recorded reports and starts counting a compilation's messages afresh.
void ClearRecordedReports();

}  // namespace brio
