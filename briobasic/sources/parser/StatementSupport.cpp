/*
 * Helpers for statement code: they add comment and register dump nodes to the tree, write
 * breakpoint markers, and read statement tokens and parameter lists straight from the character
 * source. The comment helpers share one length limit, and the token reader leaves the source after
 * what it took, so that the next read continues there.
 */
#include "briobasic/sources/parser/StatementSupport.h"

#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "briobasic/sources/parser/Lexer.h"
#include "briobasic/sources/target/CommentLines.h"
#include "briobasic/sources/target/LineBuilders.h"

namespace brio {
namespace {

// Keeps at most kBundleText characters. Callers pass the result as an argument of "%s", so a
// percent sign in the text is not taken for a format.
std::string Bounded(std::string_view text) { return std::string(text.substr(0, kBundleText)); }

void AppendRegisterLines(CodeBuffer& buffer, const RegisterSet& registers) {
  for (const RegisterEntry& e : registers.GetEntries()) {
    // A register is listed if it is busy, used or still has known content; the others would only
    // fill the dump.
    if ((e.flags & (kRegBusy | kRegUsed)) == 0 && e.content == kContentNone) continue;
    AppendComment(buffer, 1, "%s",
                  Bounded(platform::Format("Reg [%s] Content [%s] Flags [0x%04X]\n", e.name, ContentKindName(e.content),
                                           e.flags)));
  }
}

}  // namespace

bool AddCommentText(CodeTreeNode& parent, std::string_view text) {
  CodeTreeNode node(CTKINDOF_BUNDLE, "Comment");
  AppendComment(*node.BundleBuffer(), 1, "%s", Bounded(text));
  return parent.AddChild(std::move(node));
}

bool AddRegisterDumpNode(CodeTreeNode& parent, const RegisterSet& registers, std::string_view text) {
  CodeTreeNode node(CTKINDOF_BUNDLE, "Comment");
  WriteRegisterDump(*node.BundleBuffer(), registers, text);
  return parent.AddChild(std::move(node));
}

void WriteRegisterDump(CodeBuffer& buffer, const RegisterSet& registers, std::string_view text) {
  AppendComment(buffer, 1, "%s", Bounded(text));
  AppendRegisterLines(buffer, registers);
}

bool AddBreakpointMarker(CodeBuffer& buffer, int32_t procedure, int32_t block, int32_t line, uint8_t kind) {
  // The marker in the code and the debug record get the same line, kind and block, which is what
  // lets them be matched; change them together.
  AddBreakpointLine(buffer, line, kind, block);
  DebugInfoFile& info = DebugInfo();
  info.AddLine(info.CurrentSourceId(), static_cast<uint32_t>(procedure), static_cast<uint32_t>(block),
               static_cast<uint32_t>(line), kind);
  return true;
}

// Returns 0 with kind TK_NONE at the end of the source. `word` is set only for a keyword,
// identifier or number, and a comment leaves the token's text as it was.
uint32_t ReadStatementToken(BasicToken& token, std::string& word) {
  token.kind = TK_NONE;
  token.keywordId = 0;
  if (SourceAtEnd()) return 0;
  SkipBlanksAndLines();
  const char c = SourceCurrent();
  if (c == '\'') {
    // One character more than the limit, for the terminating zero.
    char comment[kCommentCapacity + 1];
    SourceAdvance();
    ReadCommentText(comment, kCommentCapacity);
    return token.kind = TK_COMMENT;
  }
  if (c == '\r' || c == '\n') {
    std::snprintf(token.text.data(), token.text.size(), "*EOL*");
    SourceAdvance();
    return token.kind = TK_EOL;
  }
  char text[BasicToken::kTextSize];
  const uint32_t kind = ScanWord(text);
  if (kind != 0) {
    word = text;
    std::snprintf(token.text.data(), token.text.size(), "%s", text);
    if (kind != TK_NUMBER) {
      SkipBlanksAndLines();
      SkipWhitespace();
    }
    // Dereferenced without a test because ScanWord has just classified the same text as a keyword.
    if (kind == TK_KEYWORD) token.keywordId = FindKeyword(text)->id;
    return token.kind = kind;
  }
  return PunctuationToken(token, c);
}

bool ReadParameterList(ArgList& list) {
  BasicToken token;
  // The caller has already taken "(". The mark allows a look for ")" at once, as in "()"; if
  // something else comes, the source goes back and the loop reads it again as the first parameter
  // name.
  SourceMark();
  if (NextToken(token, TK_RPAREN)) {
    SourceDropMark();
    return true;
  }
  SourceRewind();
  do {
    ArgRecord arg;
    uint16_t type = 0;
    if (!ExpectToken(token, TK_IDENT)) return false;
    arg.name = token.text.data();
    if (!ExpectKeyword(12) || !ExpectTypeName(type)) return false;
    arg.typeId = type;
    if (!ExpectToken(token, TK_RPAREN | TK_COMMA)) return false;
    // Stored only once its "," or ")" was read, so a failure leaves just the complete parameters
    // in the list. A comma demands another name: "(a as integer,)" fails at the ")".
    list.push_back(arg);
  } while (token.kind == TK_COMMA);
  return true;
}

}  // namespace brio
