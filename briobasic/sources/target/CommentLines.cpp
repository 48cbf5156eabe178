/*
 * Formats comment and instruction lines, appends them to a code buffer as LINE_TEXT, which goes
 * into the assembler file unchanged, and copies the message to the code log.
 */
#include "briobasic/sources/target/CommentLines.h"

#include <string>

#include "briobasic/sources/TraceLog.h"

namespace brio {
namespace {

void AppendText(CodeBuffer& buffer, std::string text) { buffer.NewLine(LINE_TEXT, std::move(text)); }

}  // namespace

void AppendTextLine(CodeBuffer& buffer, int tabs, CommentForm form, std::string_view format,
                    std::span<const platform::FormatArg> args) {
  std::string text;
  if (form != CommentForm::kPlain) text.append(static_cast<std::size_t>(tabs), '\t');
  text += "# ";
  // The log gets the message from here on, without tabs and "# ". The message must bring its own
  // line end; AppendInstructionLine adds one itself.
  const std::size_t start = text.size();
  platform::AppendFormatArgs(text, format, args);
  CodeLog().LogPrint("; %s", text.c_str() + start);
  AppendText(buffer, std::move(text));
}

void AppendInstructionLine(CodeBuffer& buffer, std::string_view format, std::span<const platform::FormatArg> args) {
  const std::string instruction = platform::FormatArgs(format, args);
  AppendText(buffer, "\t" + instruction + "\n");
  CodeLog().LogPrint("; %s", instruction);
}

void AppendSeparator(CodeBuffer& buffer) { AppendText(buffer, "\t#" + std::string(60, '-') + "\n"); }

}  // namespace brio
