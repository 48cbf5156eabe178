#include "briobasic/sources/target/CommentLines.h"

#include <string>

#include "briobasic/sources/TraceLog.h"

namespace brio {
namespace {

// Room for the tabs, "# " and the text of most comments, taken at once.
constexpr std::size_t kCommentRoom = 96;

void AppendText(CodeBuffer& buffer, std::string text) { buffer.NewLine(LINE_TEXT, std::move(text)); }

}  // namespace

void AppendTextLine(CodeBuffer& buffer, int tabs, CommentForm form, std::string_view format,
                    std::span<const platform::FormatArg> args) {
  std::string text;
  text.reserve(kCommentRoom);
  if (form != CommentForm::kPlain) text.append(static_cast<std::size_t>(tabs), '\t');
  text += "# ";
  const std::size_t start = text.size();
  platform::AppendFormatArgs(text, format, args);
  CodeLog().LogPrint("; %s", text.c_str() + start);
  AppendText(buffer, std::move(text));
}

void AppendInstructionLine(CodeBuffer& buffer, std::string_view format, std::span<const platform::FormatArg> args) {
  std::string text = "\t";
  platform::AppendFormatArgs(text, format, args);
  CodeLog().LogPrint("; %s", text.c_str() + 1);
  text += '\n';
  AppendText(buffer, std::move(text));
}

void AppendSeparator(CodeBuffer& buffer) {
  static const std::string kSeparator = "\t#" + std::string(60, '-') + "\n";
  AppendText(buffer, kSeparator);
}

}  // namespace brio
