/*
 * Formats trace entries and writes them to an open file or, while diverted, appends them to a
 * string; the report and code logs are reached through the current compilation. An entry is built
 * in entry_ as line ends, indentation and text, then goes out whole.
 */
#include "briobasic/sources/TraceLog.h"

#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/ScriptPaths.h"

namespace brio {

bool TraceLog::Open(const std::string& path) {
  return file_.Open(path, platform::FileAccess::Write, platform::FileCreation::CreateAlways);
}

void TraceLog::Close() { file_.Close(); }

void TraceLog::Clear() {
  file_.Close();
  indent_ = 0;
}

void TraceLog::Write(int32_t level, bool leadingLines, std::string_view format,
                     std::span<const platform::FormatArg> args) {
  if (!file_.IsOpen()) return;
  std::string& text = entry_;
  text.clear();
  while (leadingLines && !format.empty() && format.front() == '\n') {
    text += '\n';
    format.remove_prefix(1);
  }
  text.append(static_cast<std::size_t>(level < 0 ? 0 : level) * 2, ' ');
  const std::size_t start = text.size();
  platform::AppendFormatArgs(text, format, args);
  // Leading line ends and indentation are not counted: at level 3, 6 blanks and 2047 characters of
  // text stay before the note.
  if (text.size() - start > kTextArea - 1) {
    text.resize(start + kTextArea - 1);
    text += "\n[trace entry cut at 2047 characters]\n";
  }
  if (diverted_) {
    *diverted_ += text;
  } else {
    file_.WriteBytes(text.data(), text.size());
  }
}

TraceLog& ReportLog() { return CurrentCompilation().reportLog; }

TraceLog& CodeLog() { return CurrentCompilation().codeLog; }

bool OpenLogFiles(const std::string& scriptPath) {
  if (!ReportLog().Open(ScriptSidePath(scriptPath, "rep"))) return false;
  return CodeLog().Open(ScriptSidePath(scriptPath, "cod"));
}

void CloseLogFiles() {
  ReportLog().Close();
  CodeLog().Close();
}

}  // namespace brio
