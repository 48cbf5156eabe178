// What the statement parsers share: bundle nodes of comment lines and of register
// dumps, the breakpoint marker (a label for the debugger and a line of the debug
// information), the statement-level token reader and the reader of a procedure's
// parameter declarations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/VarRecord.h"
#include "briobasic/sources/parser/BasicToken.h"
#include "platform/Format.h"

namespace brio {

// Texts of the bundles are cut at 255 characters.
inline constexpr std::size_t kBundleText = 255;

bool AddCommentText(CodeTreeNode& parent, std::string_view text);
template <class... A>
bool AddCommentNode(CodeTreeNode& parent, std::string_view format, const A&... args) {
  return AddCommentText(parent, platform::Format(format, args...));
}

// The text, then one line per register that is busy, used or holds something.
bool AddRegisterDumpNode(CodeTreeNode& parent, const RegisterSet& registers, std::string_view text);
void WriteRegisterDump(CodeBuffer& buffer, const RegisterSet& registers, std::string_view text);

// A breakpoint label of `kind` (FNI, FNC1, FNC2, FNE) for `line`, recorded in the
// debug information with the current source and `procedure`.
bool AddBreakpointMarker(CodeBuffer& buffer, int32_t procedure, int32_t block, int32_t line, uint8_t kind);

// The token of a statement that starts with a name: a word (its text in `word` and
// the token, the blanks and line ends after it skipped), a number, a comment, a line end ("*EOL*"),
// or "(" ")" "," "=" left current. 0 at the end or at a character no token starts.
uint32_t ReadStatementToken(BasicToken& token, std::string& word);

// The parameters of a declaration after its "(", up to and with the ")"; false
// (reported) at the first missing or wrong element.
bool ReadParameterList(ArgList& list);

}  // namespace brio
