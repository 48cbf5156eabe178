// The GNU ARM toolchain runs of the build: cc1 and as on one assembler source, ld
// under the generated link script and objcopy to Intel HEX. Each tool runs as a
// child process from an argument vector (no shell) with an empty environment and
// its output captured; every line a tool prints becomes an error of the build
// ("GNU" 15001), and a tool still running when the wait ends is stopped and
// counted as an error too.
//
// A run is described first (ToolRun), then run on any thread (its outcome keeps
// what it printed), then reported on the build thread, which turns the outcome into
// the build's messages. The assembly of one source is such a plan of one or two
// runs (AssemblyJob); its outputs are kept in the project's object cache and taken
// back when the source and the command lines are the same again and the kept bytes
// pass their check.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commons/os/kqprcs.h"
#include "qzstudio/build/BuildContext.h"

class ObjectCache;

inline constexpr uint16_t kToolLineError = 15001;

enum class ArmTool { Cc1, As, Ld, Objcopy };

// The program of a tool in a toolchain folder: its arm-none-eabi- as, ld or
// objcopy when the folder holds it, else the plain name; for cc1 the folder's own
// cc1, else the one the folder's arm-none-eabi-gcc reports.
std::string ArmToolPath(const kQC_String& folder, ArmTool tool);

// A captured line of a tool: an error of the build, or information.
struct ToolLine {
  std::string text;
  bool error = true;
};

class ARMCompileProcess : public kQC_Process {
 public:
  // Keeps every captured line that is not empty: an error with bit 0 of `flags`,
  // else information. 1.
  int ProcessOutput(int flags) override;
  const std::vector<ToolLine>& Lines() const { return lines_; }

 private:
  std::vector<ToolLine> lines_;
};

// One program run of a tool, described before it runs.
struct ToolRun {
  ArmTool tool = ArmTool::As;
  std::string program;        // from ArmToolPath
  std::string arguments;      // the command line after the program
  std::string workingFolder;  // native
  unsigned waitMs = kQC_Process::kDefaultWaitMs;
};

// What a run left: its lines, its exit code, and why it failed when it could not
// start, did not end within its wait (`fault`) or had no pipe.
struct ToolRunOutcome {
  std::vector<ToolLine> lines;
  uint32_t exitCode = 0;
  std::string fault;
  bool pipeFailed = false;
  int pipePoint = 0;
  int pipeError = 0;
  std::chrono::steady_clock::duration time{};
  bool Clean() const { return lines.empty() && exitCode == 0 && fault.empty() && !pipeFailed; }
};

ToolRun ArmBuild_DescribeRun(const BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                             const std::string& arguments, const kQC_String& folder);
// Runs the program; safe on any thread (it touches no message and no context).
ToolRunOutcome ArmBuild_Execute(const ToolRun& run);
// The outcome as the build's messages, its time added to the context's tool time: 1
// with `exitCode` set, 0 when the pipe could not be made (-5 raised; for cc1 a
// message box too).
int ArmBuild_ReportRun(BuildContext& context, const ToolRun& run, const ToolRunOutcome& outcome, uint32_t& exitCode);

// A run of ld or objcopy whose outputs are kept in the project's object cache: the
// files it reads, the files it writes, and its command line as it writes the outputs
// at given paths (in the order of `outputs`).
struct KeptRunPlan {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::function<std::string(const std::vector<std::string>&)> argumentsWriting;
};

// What a build took back from its kept outputs, and how to make those outputs again.
// A kept output that passed its check can still be one the tools would not write now
// (kept by an older toolchain, say): when a link or a HEX conversion of the build
// fails after a take-back, the build drops the entries it took back, makes their
// outputs again (the assemblies, then the link) and runs the failed tool once more.
struct KeptTakes {
  std::vector<std::string> entries;  // the entry files taken back, in order
  // The assemblies taken back, each run again without the cache and reported; false
  // when it failed.
  std::vector<std::function<bool(BuildContext&)>> assemblies;
  // The build's link, once it linked, run again without the cache and reported; false
  // when it failed.
  std::function<bool(BuildContext&)> link;
};

// Runs and reports a tool of the configured toolchain as ArmBuild_RunProgram does,
// unless the cache holds the outputs of the same command line on the same input
// bytes: then they are put back and nothing runs (exit code 0). A run is staged
// beside its targets and kept only when it printed nothing and ended with 0. When
// the run fails (not for want of a pipe) after the build took kept outputs back,
// the build makes them again and this run is made once more without the cache: only
// that run is reported.
int ArmBuild_RunKeptProgram(BuildContext& context, ArmTool tool, const KeptRunPlan& plan, const kQC_String& folder,
                            uint32_t& exitCode);

// One run of a tool of `toolchainFolder` in `folder`, run and reported: 1 after it
// ran (exit code in `exitCode`), 0 when its pipe could not be made; a run that did not
// end in time counts one error.
int ArmBuild_RunProgram(BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                        const std::string& arguments, const kQC_String& folder, uint32_t& exitCode);

// The preprocessing and assembly of one source: the runs the descriptor asks for
// (cc1 and as, or as alone, or none), the outputs they write (object, listing and,
// after cc1, the preprocessed file) and, once run, their outcomes (none when the
// outputs came back from the cache).
struct AssemblyJob {
  std::vector<ToolRun> runs;
  std::vector<ToolRunOutcome> outcomes;
  std::string source;
  std::vector<std::string> outputs;
  // The runs as they write the outputs at other paths (in the order of `outputs`).
  std::function<std::vector<ToolRun>(const std::vector<std::string>&)> runsWriting;
  std::string taken;  // the kept entry the outputs came back from; empty when the runs ran
  // A source of the library-objects folder (the start-up file): the same for every
  // project, so it is kept in that folder's cache, keyed without the working folder
  // (every path of its runs is whole).
  bool library = false;
};

// Publishes the progress "Assembling ..." and the message "Assembling <source>", and
// describes the runs.
AssemblyJob ArmBuild_PlanAssembly(BuildContext& context, const kQC_String& toolchainFolder,
                                  const kQC_String& workingFolder, const kQC_String& source, const kQC_String& object,
                                  const kQC_String& listing);
// Takes the outputs back from the cache (unless `takeBack` is false), or runs the
// tools (stopping at a run without a pipe) with the outputs staged beside their
// targets, keeps the outputs of clean runs and puts them in place (a fault of the last
// run when one cannot be). Safe on any thread.
void ArmBuild_RunAssembly(AssemblyJob& job, const ObjectCache& cache, bool takeBack = true);
// The outcomes as messages: 1 with the last run's exit code in `exitCode` (0 when
// taken back), 0 when a pipe could not be made.
int ArmBuild_ReportAssembly(BuildContext& context, const AssemblyJob& job, uint32_t& exitCode);
// The assembly's result for the build: false after a run without a pipe (-5) or a
// non-zero exit code, each followed by the common abort error and fresh counts. An
// assembly taken back is noted in the build's kept takes.
bool ArmBuild_FinishAssembly(BuildContext& context, const AssemblyJob& job);
// The cache of the context's object folder (none when the folder is not set or the
// configuration keeps no objects).
ObjectCache ArmBuild_ObjectCache(const BuildContext& context);
// The cache an assembly keeps its outputs in: the user's shared object folder (made
// when missing) for a library source, else the object folder's.
ObjectCache ArmBuild_AssemblyCache(const BuildContext& context, const AssemblyJob& job);
// Where the library sources' kept outputs are shared by every project: the user's
// cache folder, never the program's own folders.
std::string ArmBuild_SharedObjectFolder();

// Preprocesses and assembles `source` by the descriptor; 1 after the runs, 0 when a
// pipe could not be made. `exitCode` is the last run's.
int ArmBuild_RunTool(BuildContext& context, const kQC_String& toolchainFolder, const kQC_String& workingFolder,
                     const kQC_String& source, const kQC_String& object, const kQC_String& listing, uint32_t& exitCode);
// Assembles a source; its object path into `object` when given. Failures are
// counted in the message centre; 0 always. During a build that runs assemblies side
// by side the assembly joins them and is reported when the build finishes them.
int ArmBuild_Assemble(kQC_String* object, const kQC_String& source, BuildContext& context);
// Writes link.cmd and links the context's objects and libraries; 1 when ld ended
// with exit code 0.
int ArmBuild_Link(const kQC_String& image, const kQC_String& map, BuildContext& context);
// 1 when objcopy converted the image to Intel HEX with exit code 0.
int ArmBuild_MakeHex(const kQC_String& hex, const kQC_String& image, BuildContext& context);

// The object, listing and preprocessed paths of a source: its folder and title with
// ".obj", ".lst" and ".tmp".
kQC_String ArmBuild_ObjectPath(const kQC_String& source, const char* extension);
