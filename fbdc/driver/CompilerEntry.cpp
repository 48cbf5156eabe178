/*
 * Runs one sheet compilation from a command line text: the compiler state goes back to its
 * defaults, the parse writes over them, missing names are derived from the paths, and the
 * installed driver runs while the trace files are open. The reset therefore has to come before the
 * parse. Each return after the parse gives the command line object its Release, but the tables are
 * released only once the driver step has run.
 */
#include "fbdc/driver/CompilerEntry.h"

#include "commons/streams/PathUtility.h"
#include "fbdc/CompilerState.h"
#include "fbdc/codegen/IntermediateOperations.h"
#include "fbdc/driver/CommandLine.h"
#include "fbdc/driver/CompileDriver.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/RaiseError.h"
#include "fbdc/driver/TraceFiles.h"
#include "qzlang/MessageCodes.h"

namespace {

CompileNetworkFunction& Driver() {
  static CompileNetworkFunction driver = CompileNetwork;
  return driver;
}

void ResetForCompilation(CompilerState& state) {
  state.traceFlags = kTracePcodeBuckets | kTraceFiles;
  state.listingDir.clear();
  state.sheetName.clear();
  state.multisheetFlag = 0;
  state.mainLabel = "__qzmain";
  state.initLabel = "__qzinit";
  state.headerStampFlag = 1;
  state.netlistPath.clear();
  state.outputPath.clear();
}

// Everything up to and including the last separator; empty for a bare name.
std::string FolderOf(const std::string& path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (PathUtility::IsSeparator(path[i - 1])) return path.substr(0, i);
  }
  return {};
}

// The file name without folder and extension.
std::string BaseName(const std::string& path) {
  const std::string name = path.substr(FolderOf(path).size());
  // The folder is cut off first, so a dot in it does not count: "out.d/s1.c" gives "s1". A name
  // without a dot stays whole.
  return name.substr(0, name.rfind('.'));
}

uint16_t RunDriver(CompileOptions& options, const CompilerState& state) {
  if (Driver() == nullptr) return GetMessenger().PushFbdError(codes::kFbdInternalAtLine, __FILE__, __LINE__);
  // The pointers reach into the state's strings, so a driver that starts the compilation anew must
  // copy them first, as CompileNetwork does.
  return Driver()(options, state.netlistPath.c_str(), state.outputPath.c_str());
}

}  // namespace

CompileNetworkFunction SetCompileNetwork(CompileNetworkFunction driver) {
  const CompileNetworkFunction previous = Driver();
  Driver() = driver;
  return previous;
}

uint16_t CompilerEntryPoint(const char* commandLine) {
  CompilerState& state = GetCompilerState();
  ResetForCompilation(state);
  CompileOptions options;
  CommandLine& line = GetCommandLine();
  // The options live only in this call while the command line object is shared, so they are
  // attached afresh before each parse.
  line.Attach(&options);
  line.Setup();
  if (const uint16_t refused = line.Parse(commandLine)) {
    line.Release();
    return refused;
  }
  state.netlistPath = line.GetPositionalWord() ? line.GetPositionalWord() : "";
  state.outputPath = line.GetOutputPath();
  if (state.netlistPath.empty()) {
    line.Release();
    return CommandLine::kNoPositionalWord;
  }
  if (state.sheetName.empty()) state.sheetName = BaseName(state.outputPath);
  // "net/s1.net" gives "net/Lst/", a bare file name gives "Lst/".
  if ((state.traceFlags & kTraceFiles) && state.listingDir.empty())
    state.listingDir = FolderOf(state.netlistPath) + "Lst/";
  std::string unopened;
  if (trace::OpenTraceFiles(&unopened) != 0) {
    fbdc::RaiseError(codes::kFbdImpossibleState, 1, "fbdc", __LINE__);
    GetMessenger().PushErrorSource(codes::kFbdCannotCreateTrace, unopened.c_str());
    line.Release();
    return codes::kFbdCannotCreateTrace;
  }
  IlLegend();
  const uint16_t result = RunDriver(options, state);
  trace::CloseTraceFiles(result != 0);
  line.Release();
  // On success CompileNetwork leaves the tables standing, so they go here.
  ReleaseCompilerTables();
  return result;
}
