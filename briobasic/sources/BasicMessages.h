// The compiler's messages to the message centre: one pusher (kind 'E', tag "BBA")
// for the undefined-name message and for every report of a script error, so that a
// script with any error is counted by the build.
//
// The reports of the lexer and the table set-up are recorded here as well (the
// latest compilation's list), with the script line in their pushed text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Format.h"

namespace brio {

inline constexpr uint16_t kUndefinedNameCode = 20000;
inline constexpr uint16_t kInternalErrorCode = 9999;
inline constexpr std::size_t kMaxMessageText = 1023;

// Queues one error with the tag "BBA" and no position of its own; the text is cut at
// 1023 characters and loses its closing line ends.
void PushBasicMessage(uint16_t code, std::string_view text);

template <class... A>
void PushUndefinedNameMessage(std::string_view format, const A&... args) {
  PushBasicMessage(kUndefinedNameCode, platform::Format(format, args...));
}

// Reports, each recorded and pushed with the current script line. The boxes, titled
// "ERROR", go through the platform's message handler as well.
struct BasicToken;
void UnexpectedCharacterBox(const BasicToken& token);
void ExpectingExpressionBox();
void SyntaxErrorBox();
// A line on standard output only.
void UndefinedIdentificatorReport(std::string_view name);
void ExpectedTokenReport(uint32_t kind);
void ExpectedKeywordReport();
// An internal error of `module` at `line`: two lines in the report log and as comments
// in the generated code, and a box; always 1.
int RaiseBasicError(uint16_t code, const char* module, uint32_t line);
// RaiseBasicError with the code 9999; always false, for the failing step to return.
bool InternalFailure(const char* module, uint32_t line);
// A script error: an input cut or refused at a bound, a construct refused.
void ReportScriptError(std::string_view what);

const std::vector<std::string>& RecordedReports();
void ClearRecordedReports();

}  // namespace brio
