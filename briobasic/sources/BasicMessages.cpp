/*
 * Composes, limits and queues the messages of a compilation. A script report arrives as formatted
 * text, is recorded, gets the script name and line in PushOnLine and goes through PushBasicMessage
 * to the message centre. Counts, recorded texts and the stop flag live in the current
 * compilation's MessageState. Once the flag is set, boxes, records and messages cease, so
 * ClearRecordedReports has to run before the next count begins.
 */
#include "briobasic/sources/BasicMessages.h"

#include <cstring>

#include "briobasic/sources/CharacterSource.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/BasicToken.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "briobasic/sources/target/CommentLines.h"
#include "msgcenter/msgcenter.h"
#include "platform/MessageBox.h"
#include "qzlang/qzlang.h"

namespace brio {
namespace {

MessageState& State() { return CurrentCompilation().messages; }

// The text with '?' for each control byte.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and count
    // as a control byte.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

// Nothing is shown once the compilation stopped.
void ShowBox(std::string_view text) {
  if (State().stopped) return;
  platform::ShowMessage("ERROR", Printable(text), platform::MessageButtons::Ok, platform::MessageIcon::Error);
}

// The script's file name (without its folders), as messages name it.
std::string ScriptName() {
  const std::string& path = GetCommandLine().scriptPath;
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The script and "line N" before the text: "<script> line N: ", "<script>: " when
// the line is not known, "line N: " when no script file is compiled.
void PushOnLine(uint16_t code, int32_t line, std::string_view text, char kind = 'E') {
  const std::string script = ScriptName();
  std::string where = script.empty() ? "" : script + (line > 0 ? " " : ": ");
  if (line > 0) where += platform::Format("line %d: ", line);
  PushBasicMessage(code, where + std::string(text), kind);
}

}  // namespace

void PushBasicMessage(uint16_t code, std::string_view text, char kind) {
  MessageState& state = State();
  if (state.stopped) return;
  // Warnings count here too. Messages 1 to 20 pass; the 21st is replaced by the closing error,
  // which is still queued, and later ones return above.
  if (++state.pushed > kMaxScriptMessages) {
    state.stopped = true;
    code = kMsgTooManyErrors;
    text = GetCommonErrorMessageFormatString(code);
    kind = 'E';
  }
  // Counted after the replacement, so a warning that hits the limit adds an error.
  if (kind == 'E') ++state.errors;
  text = text.substr(0, kMaxMessageText);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  // Line ends are trimmed before this, or they would show as '?'. The item only borrows the
  // pointer, so this string must outlive the push.
  const std::string clean = Printable(text);
  CompilerMessageItem item;
  item.Clear();
  item.kind = kind;
  item.code = code;
  // The size includes the terminating zero, so four bytes are copied.
  std::memcpy(item.tag, "BBA", sizeof "BBA");
  item.text = clean.c_str();
  CompilerMessagePush(&item);
}

int32_t ScriptLine() {
  SourceReader& reader = ScriptReader();
  return reader.Line() - (reader.Current() == '\n' ? 1 : 0);
}

std::string MessageFormat(BasicMessage code) { return GetCommonErrorMessageFormatString(code); }

void ReportScriptErrorText(int32_t line, BasicMessage code, std::string_view text) {
  if (State().stopped) return;
  // The report that trips the limit is recorded with its own text, although the queue gets the
  // closing error instead.
  State().reports.emplace_back(text);
  PushOnLine(code, line, text);
}

void ReportScriptWarningText(int32_t line, BasicMessage code, std::string_view text) {
  if (State().stopped) return;
  State().reports.emplace_back(text);
  PushOnLine(code, line, text, 'W');
}

std::string CharacterText(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // A space fails the first test and is shown as <0x20>, which is easier to see than a blank
  // between brackets.
  return byte > 0x20 && byte < 0x7F ? platform::Format("<%c>", c) : platform::Format("<0x%02X>", byte);
}

std::string FoundText(char current) {
  switch (current) {
    case '\r':
    case '\n': return "the end of the line";
    case '\0': return "the end of the script";
    case '\'': return "a comment";
    default: return CharacterText(current);
  }
}

void UnexpectedCharacterBox(const BasicToken& token) {
  // The box comes before the report, because that report may be the one that stops the
  // compilation, after which ShowBox shows nothing.
  ShowBox(platform::Format("__err_unexpected_char <%c> %d %d", token.text[0], SourceLine(), SourceColumn()));
  ReportScriptError(kMsgUnexpectedCharacter, CharacterText(token.text[0]));
}

void ExpectingExpressionBox() {
  ShowBox(platform::Format("__err_expecting_expression %d %d", SourceLine(), SourceColumn()));
  ReportScriptError(kMsgExpressionExpected, FoundText(SourceCurrent()));
}

int RaiseBasicError(uint16_t code, const char* module, uint32_t line) {
  const std::string first = platform::Format("RaiseError: Code=%d Source=<%s> Line=<%d>\n", code, module, line);
  const std::string second = platform::Format(" - Error raised in file %s at line %d\n", "", ScriptReader().Line());
  for (const std::string& text : {first, second}) {
    // The text is passed as an argument, not as the format, so a '%' in it is printed as it
    // stands.
    ReportLog().LogPrint("%s", text);
    AppendComment(AsmOutput(), 1, "%s", text);
  }
  const std::string box = platform::Format("RaiseError <%s> <%d>", module, line);
  ShowBox(box);
  // The log and the comments in the generated code are written even after the stop; only the
  // record and the message are held back.
  if (State().stopped) return 1;
  State().reports.push_back(box);
  PushOnLine(kInternalErrorCode, ScriptLine(), box);
  return 1;
}

bool InternalFailure(const char* module, uint32_t line) {
  RaiseBasicError(kInternalErrorCode, module, line);
  return false;
}

uint32_t PushedErrorCount() { return State().errors; }
bool CompilationStopped() { return State().stopped; }

const std::vector<std::string>& RecordedReports() { return State().reports; }

void ClearRecordedReports() { State() = MessageState{}; }

}  // namespace brio
