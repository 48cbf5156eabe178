#include "briobasic/sources/BasicMessages.h"

#include <cstdio>
#include <cstring>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/BasicToken.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/sources/target/CommentLines.h"
#include "msgcenter/msgcenter.h"
#include "platform/MessageBox.h"

namespace brio {
namespace {

std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}

void Record(std::string_view text) {
  Reports().emplace_back(text);
  PushBasicMessage(kInternalErrorCode, platform::Format("line %d: %s", ScriptReader().Line(), std::string(text)));
}

void Box(const std::string& text) {
  platform::ShowMessage("ERROR", text, platform::MessageButtons::Ok, platform::MessageIcon::Error);
  Record(text);
}

}  // namespace

void PushBasicMessage(uint16_t code, std::string_view text) {
  CompilerMessageItem item;
  item.Clear();
  item.kind = 'E';
  item.code = code;
  std::memcpy(item.tag, "BBA", sizeof "BBA");
  text = text.substr(0, kMaxMessageText);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  item.text = std::string(text).c_str();
  CompilerMessagePush(&item);
}

void UnexpectedCharacterBox(const BasicToken& token) {
  Box(platform::Format("__err_unexpected_char <%c> %d %d", token.text[0], SourceLine(), SourceColumn()));
}

void ExpectingExpressionBox() {
  Box(platform::Format("__err_expecting_expression %d %d", SourceLine(), SourceColumn()));
}

void SyntaxErrorBox() { Box(platform::Format("__err_expr_syntax_error %d %d", SourceLine(), SourceColumn())); }

void UndefinedIdentificatorReport(std::string_view name) {
  std::fputs(platform::Format("Undefined identificator <%s>\n", std::string(name)).c_str(), stdout);
}

void ExpectedTokenReport(uint32_t /*kind*/) {
  std::fputs("Error: expected ?\n", stdout);
  RaiseBasicError(kInternalErrorCode, "errors", static_cast<uint32_t>(SourceLine()));
}

void ExpectedKeywordReport() {
  std::fputs("Error: expected keyword\n", stdout);
  RaiseBasicError(kInternalErrorCode, "errors", static_cast<uint32_t>(SourceLine()));
}

int RaiseBasicError(uint16_t code, const char* module, uint32_t line) {
  const std::string first = platform::Format("RaiseError: Code=%d Source=<%s> Line=<%d>\n", code, module, line);
  const std::string second = platform::Format(" - Error raised in file %s at line %d\n", "", ScriptReader().Line());
  for (const std::string& text : {first, second}) {
    ReportLog().LogPrint("%s", text);
    AppendComment(AsmOutput(), 1, "%s", text);
  }
  Box(platform::Format("RaiseError <%s> <%d>", module, line));
  return 1;
}

bool InternalFailure(const char* module, uint32_t line) {
  RaiseBasicError(kInternalErrorCode, module, line);
  return false;
}

void ReportScriptError(std::string_view what) { Record(what); }

const std::vector<std::string>& RecordedReports() { return Reports(); }
void ClearRecordedReports() { Reports().clear(); }

}  // namespace brio
