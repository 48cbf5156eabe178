// The text lines of generated code: comment lines ("#" and the message after the
// given tabs) and instruction lines (a tab, the instruction, a line end). Each is
// also written to the code log.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "briobasic/sources/CodeBuffer.h"
#include "platform/Format.h"

namespace brio {

enum class CommentForm { kTabs, kPlain };

void AppendTextLine(CodeBuffer& buffer, int tabs, CommentForm form, std::string_view format,
                    std::span<const platform::FormatArg> args);
void AppendInstructionLine(CodeBuffer& buffer, std::string_view format, std::span<const platform::FormatArg> args);

template <class... A>
void AppendComment(CodeBuffer& buffer, int tabs, std::string_view format, const A&... args) {
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  AppendTextLine(buffer, tabs, CommentForm::kTabs, format, {list, sizeof...(A)});
}

// "#" and the message without tabs.
template <class... A>
void AppendPlainComment(CodeBuffer& buffer, std::string_view format, const A&... args) {
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  AppendTextLine(buffer, 0, CommentForm::kPlain, format, {list, sizeof...(A)});
}

// The tabs, "#", " (LINE:%04d) " with the script line, then the message.
template <class... A>
void AppendLineComment(CodeBuffer& buffer, int tabs, int32_t line, std::string_view format, const A&... args) {
  AppendComment(buffer, tabs, "(LINE:%04d) %s", line, platform::Format(format, args...));
}

template <class... A>
void AppendInstruction(CodeBuffer& buffer, std::string_view format, const A&... args) {
  const platform::FormatArg list[] = {platform::FormatArg(args)..., platform::FormatArg(0)};
  AppendInstructionLine(buffer, format, {list, sizeof...(A)});
}

// One tab, "#" and 60 dashes; not logged.
void AppendSeparator(CodeBuffer& buffer);

}  // namespace brio
