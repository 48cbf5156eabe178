#include "briobasic/sources/CompilerDriver.h"

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/CodeTreeNode.h"
#include "briobasic/sources/CommandLine.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "briobasic/sources/ScriptPaths.h"
#include "briobasic/sources/TraceLog.h"
#include "briobasic/sources/parser/Parser.h"
#include "briobasic/sources/target/AsmOutput.h"
#include "platform/File.h"

namespace brio {
namespace {

// The trace files go beside a script that can be read, and only then: a script that
// is not there leaves nothing behind.
bool ScriptReadable(const std::string& path) {
  platform::File file;
  return platform::IsRegularFile(path) &&
         file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
}

bool WriteProgram(const std::string& path) {
  CodeLog().WriteHeld(CompiledProgram().walkLog);
  if (WriteAsmFile(path)) return true;
  ReportScriptErrorAt(0, kMsgAsmUnwritable, path);
  return false;
}

}  // namespace

uint16_t CompileFromCommandLine(const char* commandLine) {
  StartCompilation();
  InitBasicTables();
  if (ParseBasicCommandLine(commandLine) != 0) {
    FreeBasicTables();
    return kCommandLineRefused;
  }
  const CommandLine& line = GetCommandLine();
  if ((GetBasicTables().traceFlags & 1) != 0 && ScriptReadable(line.scriptPath)) OpenLogFiles(line.scriptPath);
  // Only a script that compiled without a single error gets its assembler file (a
  // warning keeps it); any other leaves none, not even an older one, so nothing stale
  // is linked.
  const bool compiled = CompileScript() == 0 && PushedErrorCount() == 0;
  if (!(compiled && WriteProgram(line.outputPath)) && platform::PathExists(line.outputPath)) {
    platform::RemoveFile(line.outputPath);
  }
  AsmOutput().Reset();
  CloseLogFiles();
  RootNode().ClearChildren();
  CompiledProgram() = ProgramText{};
  FreeBasicTables();
  return 0;
}

uint16_t WriteDebugInformation(const std::string& path, const std::string& map) {
  ClearRecordedReports();
  DebugInfoFile& info = DebugInfo();
  const std::string listing = ScriptSidePath(path, "lst");
  if (!info.ReadListing(listing)) RaiseBasicError(kInternalErrorCode, "briobasic", __LINE__);
  if (!info.ReadMap(map)) RaiseBasicError(kInternalErrorCode, "briobasic", __LINE__);
  if (!info.WriteTextDump(ScriptSidePath(path, "dbg"))) RaiseBasicError(kInternalErrorCode, "briobasic", __LINE__);
  if (!info.WriteBinary(ScriptSidePath(path, "dbi"))) RaiseBasicError(kInternalErrorCode, "briobasic", __LINE__);
  return 0;
}

}  // namespace brio
