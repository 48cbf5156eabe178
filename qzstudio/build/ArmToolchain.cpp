/*
 * Drives the GNU ARM tools as child processes to turn assembler sources into objects, a linked
 * image and an Intel HEX file. A command line is first described as data, then executed without
 * touching the BuildContext, then reported into the build's messages. Around the execution sits a
 * cache, whose key of command lines and input bytes decides whether outputs come back or the tools
 * run on staged paths. Entries taken back are noted in the context's keptTakes, so that a later
 * link or conversion that fails can drop them, remake their outputs and run once more.
 */
#include "qzstudio/build/ArmToolchain.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/UserFolders.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/build/AssemblyBatch.h"
#include "qzstudio/build/LinkScript.h"
#include "qzstudio/build/ObjectCache.h"
#include "qzstudio/build/StagedOutputs.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/diagnostics/Diag.h"
#include "xchgqueue/xchgqueue.h"

namespace {

constexpr uint16_t kRedirectAndWait = kProcessWait | kProcessRedirect;
constexpr int kLineSize = 1024;

struct ToolNames {
  const char* own;
  const char* prefixed;
};

// A tool without a prefixed name gets a null second member, which ArmToolPath tests before it
// looks for such a file. A value outside the enum falls through the switch to the empty name.
ToolNames NamesOf(ArmTool tool) {
  switch (tool) {
    case ArmTool::Cc1: return {"cc1", nullptr};
    case ArmTool::As: return {"as", "arm-none-eabi-as"};
    case ArmTool::Ld: return {"ld", "arm-none-eabi-ld"};
    case ArmTool::Objcopy: return {"objcopy", "arm-none-eabi-objcopy"};
  }
  return {"", nullptr};
}

std::string InFolder(const kQC_String& folder, const char* name) {
  kQC_String path = PathUtility::WithTrailingBackslash(folder);
  path += name;
  return PathUtility::NativePath(path.GetSafeString());
}

// The cc1 that arm-none-eabi-gcc of the folder reports (asked once per folder).
std::string ReportedCc1(const kQC_String& folder) {
  static std::mutex mutex;
  static std::map<std::string, std::string> known;
  const std::string gcc = InFolder(folder, "arm-none-eabi-gcc");
  // Held while gcc runs, so a second thread asking about the same folder waits and then finds the
  // stored answer instead of starting gcc again.
  std::lock_guard lock(mutex);
  const auto found = known.find(gcc);
  if (found != known.end()) return found->second;
  kQC_Process process;
  process.Reset();
  int point = 0, error = 0;
  std::string path;
  uint32_t exitCode = 0;
  if (process.CreatePipes(&point, &error, nullptr) == 1) {
    ProcessRunRequest run;
    run.flags = kRedirectAndWait;
    run.program = gcc.c_str();
    run.arguments = "-print-prog-name=cc1";
    run.exitCode = &exitCode;
    char line[kLineSize];
    // The output counts only when Run gives 1 and gcc ended with 0; otherwise the path stays
    // empty.
    if (process.Run(run) == 1 && exitCode == 0) {
      for (char* got; (got = process.ReadLine(line, sizeof line)) != nullptr;) path += got;
    }
  }
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  // An empty answer is stored as well, so a folder whose gcc gave nothing is not asked again for
  // as long as the program runs.
  known[gcc] = path;
  return path;
}

void Progress(const char* text) {
  tagCOMPILINGPROGRESSION record{};
  record.flags = kBuildProgressFlags;
  // snprintf cuts a text longer than the record's field and still ends it with a NUL.
  std::snprintf(record.statusText, sizeof record.statusText, "%s", text);
  DLL_Exchange_SetCompilingProgression(&record);
}

// The failing assembly's messages: the common error and fresh counts.
void AbortStep(BuildContext& context) {
  ArmBuild_PushAbortMessage();
  ArmBuild_GetMessageCounts(context);
}

kQC_String ForwardSlashes(const kQC_String& path) {
  kQC_String copy = path;
  PathUtility::ToForwardSlashes(copy);
  return copy;
}

// A path with forward slashes, as the tools' command lines spell it.
std::string NativeForward(const kQC_String& path) {
  return PathUtility::NativePath(ForwardSlashes(path).GetSafeString());
}

// The object a link names for a source: its path with ".obj".
std::string ObjectOf(const std::string& source) {
  // Takes the same steps as Quoted does for objects, so that the files read for the link's key
  // match those on its command line: "/p/main.s" gives "/p/main.obj" in both. A change to one has
  // to be made in the other.
  kQC_String path = source.c_str();
  PathUtility::RemoveExtensionInPlace(path);
  path += ".obj";
  return NativeForward(path);
}

std::string Quoted(const std::vector<std::string>& paths, bool asObjects) {
  std::string text;
  for (const std::string& p : paths) {
    kQC_String path = p.c_str();
    if (asObjects) {
      PathUtility::RemoveExtensionInPlace(path);
      path += ".obj";
    }
    PathUtility::ToForwardSlashes(path);
    if (!text.empty()) text += ' ';
    text += platform::Format("\"%s\"", path.GetSafeString());
  }
  return text;
}

// Sources that name other files (an include) are not kept: their key would miss those.
bool NamesOtherFiles(const std::string& bytes) {
  // A plain search of the bytes, so a word inside a comment matches too. Such a match costs no
  // more than running the tools each time.
  for (const char* word : {"#include", ".include", ".incbin"}) {
    if (bytes.find(word) != std::string::npos) return true;
  }
  return false;
}

// The slot text (each run's program, command line and, but for a library source,
// folder), a NUL, then the source's bytes; false when the source cannot be read or
// names other files.
bool AssemblyKey(const AssemblyJob& job, std::string& key) {
  std::string bytes;
  if (!platform::ReadWholeFile(job.source, bytes) || NamesOtherFiles(bytes)) return false;
  key.clear();
  for (const ToolRun& run : job.runs) {
    // A library source keeps an empty line where the folder would be, so projects with different
    // working folders reach the same slot. The runs here name the final targets, not staged paths,
    // so the text does not depend on where a run was staged.
    key += run.program + '\n' + run.arguments + '\n' + (job.library ? std::string() : run.workingFolder) + '\n';
  }
  // Appended as a character, since a "\0" literal would add nothing. Callers find the end of the
  // slot text by searching for the first NUL, so nothing before it may hold one.
  key += '\0';
  key += bytes;
  return true;
}

// The slot text (the run's program, command line and folder), a NUL, then the bytes
// of every input, each after its length; false when one cannot be read or is not a
// whole path (the tool reads it from its own folder).
bool InputsKey(const ToolRun& run, const std::vector<std::string>& inputs, std::string& key) {
  key = run.program + '\n' + run.arguments + '\n' + run.workingFolder + '\n';
  key += '\0';
  for (const std::string& input : inputs) {
    std::string bytes;
    if (input.empty() || input[0] != '/' || !platform::ReadWholeFile(input, bytes)) return false;
    // The length keeps the borders between inputs in the key: "ab" and "c" give 2, ab, 1, c, while
    // "a" and "bc" give 1, a, 2, bc. Joined without lengths, both would read "abc".
    key += std::to_string(bytes.size()) + '\n' + bytes;
  }
  return true;
}

// The library-objects folder, native with a trailing separator; empty when it is not
// a whole path.
std::string LibraryFolder(const BuildContext& context) {
  const std::string folder = InFolder(context.config.libobjFolder, "");
  // A lone "/" is refused as well, because as a prefix it would match every whole path and turn
  // each source into a library source.
  return folder.size() > 1 && folder[0] == '/' ? folder : std::string();
}

bool IsLibrarySource(const BuildContext& context, const std::string& source) {
  const std::string folder = LibraryFolder(context);
  // A plain prefix test, which relies on the trailing separator: with "/lib/obj/" a source in
  // "/lib/obj2/" does not match.
  return !folder.empty() && source.compare(0, folder.size(), folder) == 0;
}

// Spells the staged paths of the outputs as their targets inside the outputs that
// name them (ld names its output in the map); false when one cannot be rewritten.
bool NameTargetsInside(const StagedOutputs& staged) {
  for (const std::string& path : staged.Paths()) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes)) return false;
    const std::string named = staged.AsTargets(bytes);
    // A file that does not name a staged path is left unwritten. The rewriting has to come before
    // the outputs are kept or put in place, or the staged names would end up in the cache and in
    // the user's files.
    if (named != bytes && !platform::OverwriteFile(path, named)) return false;
  }
  return true;
}

}  // namespace

std::string ArmToolPath(const kQC_String& folder, ArmTool tool) {
  const ToolNames names = NamesOf(tool);
  if (names.prefixed != nullptr) {
    const std::string prefixed = InFolder(folder, names.prefixed);
    // The prefixed program wins when both exist: for As in "/t/" that is "/t/arm-none-eabi-as",
    // and "/t/as" only when the first is not a regular file.
    if (platform::IsRegularFile(prefixed)) return prefixed;
  }
  const std::string own = InFolder(folder, names.own);
  // The plain name of as, ld or objcopy is returned without a look at the disk, so a missing
  // program shows up as a launch error when the run is executed. Only cc1 has a further place to
  // look.
  if (tool != ArmTool::Cc1 || platform::IsRegularFile(own)) return own;
  return ReportedCc1(folder);
}

int ARMCompileProcess::ProcessOutput(int flags) {
  char line[kLineSize];
  for (char* got; (got = ReadLine(line, sizeof line)) != nullptr;) {
    // Each line is copied out before the next read reuses the buffer. Lines of either kind make
    // the outcome not Clean, so a run that printed mere information is not kept in the cache.
    if (got[0] != 0) lines_.push_back(ToolLine{got, (flags & 1) != 0});
  }
  return 1;
}

ToolRun ArmBuild_DescribeRun(const BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                             const std::string& arguments, const kQC_String& folder) {
  // The program is looked up here, when the run is described, so its path is already settled and
  // can go into the cache key before anything runs.
  return ToolRun{tool, ArmToolPath(toolchainFolder, tool), arguments, PathUtility::NativePath(folder.GetSafeString()),
                 context.config.toolWaitMs};
}

ToolRunOutcome ArmBuild_Execute(const ToolRun& run) {
  // Holds nothing but the end mark, so the tool does not see the variables of this program and its
  // result cannot depend on them.
  static const char* const kEmptyEnvironment[] = {nullptr};
  ToolRunOutcome outcome;
  ARMCompileProcess process;
  if (process.CreatePipes(&outcome.pipePoint, &outcome.pipeError, nullptr) == 0) {
    outcome.pipeFailed = true;
    return outcome;
  }
  process.SetWaitTimeout(run.waitMs);
  int32_t launchError = 0;
  ProcessRunRequest request;
  request.flags = kRedirectAndWait;
  request.program = run.program.c_str();
  request.arguments = run.arguments.c_str();
  request.workingFolder = run.workingFolder.c_str();
  request.environment = kEmptyEnvironment;
  request.environmentCount = 1;
  request.lastError = &launchError;
  request.exitCode = &outcome.exitCode;
  request.outputArgument = 1;
  const auto started = std::chrono::steady_clock::now();
  const int ran = process.Run(request);
  outcome.time = std::chrono::steady_clock::now() - started;
  // Taken before the result is looked at, so what a tool printed before it was stopped is reported
  // too.
  outcome.lines = process.Lines();
  if (ran == 1) return outcome;
  // A run that did not give 1 either failed to start, which leaves a launch error, or was stopped
  // when its wait ended. The exit code is then set to a non-zero value in both cases, because
  // callers judge the run by it.
  outcome.fault = launchError != 0
                      ? kQC_Process::DescribeRunError(launchError)
                      : platform::Format("%s was stopped: it did not end within %d ms", run.program, run.waitMs);
  outcome.exitCode = launchError != 0 ? static_cast<uint32_t>(launchError) : 1;
  return outcome;
}

int ArmBuild_ReportRun(BuildContext& context, const ToolRun& run, const ToolRunOutcome& outcome, uint32_t& exitCode) {
  // Returns before the tool time and exitCode are touched, so callers have to set exitCode
  // themselves beforehand.
  if (outcome.pipeFailed) {
    if (run.tool == ArmTool::Cc1) {
      platform::ShowMessage("", platform::Format("CreatePipes %s Failure Point %d Last Error %d", run.arguments,
                                                 outcome.pipePoint, outcome.pipeError));
    }
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  context.toolTime += outcome.time;
  for (const ToolLine& line : outcome.lines) {
    if (line.error) {
      CompilerMessagePushError(line.text.c_str(), "GNU", kToolLineError);
    } else {
      CompilerMessagePushInfo(line.text.c_str());
    }
  }
  // Comes after the tool's own lines, so the reason for the failure stands last among the messages
  // of the run.
  if (!outcome.fault.empty()) {
    CompilerMessagePushError(platform::Format("%s: %s\n", run.program, outcome.fault).c_str(), "GNU", kToolLineError);
  }
  exitCode = outcome.exitCode;
  return 1;
}

namespace {

// A run of ld or objcopy under the cache: the entry its outputs came back from
// (`taken`), or its outcome.
struct KeptRun {
  ToolRun run;
  ToolRunOutcome outcome;
  std::string taken;
};

KeptRun RunKept(BuildContext& context, ArmTool tool, const KeptRunPlan& plan, const kQC_String& folder, bool takeBack) {
  KeptRun kept;
  // Described with the final targets, because this text forms the slot and is what gets reported.
  // The staged command line is made separately further down.
  kept.run =
      ArmBuild_DescribeRun(context, context.config.toolchainFolder, tool, plan.argumentsWriting(plan.outputs), folder);
  const ToolRun& run = kept.run;
  const ObjectCache cache = ArmBuild_ObjectCache(context);
  std::string key;
  // An input that cannot be read or is not a whole path also turns the cache off for this run; the
  // tool then writes straight to its targets and reports any trouble itself.
  if (!cache.IsEnabled() || !InputsKey(run, plan.inputs, key)) {
    kept.outcome = ArmBuild_Execute(run);
    return kept;
  }
  // The part of the key before the NUL. New input bytes under the same command line give the same
  // slot with another key, which is how Restore can tell a stale entry. It is a view into key, so
  // key must stay unchanged while it is used.
  const std::string_view slot(key.data(), key.find('\0'));
  if (takeBack && cache.Restore(slot, key, plan.outputs)) {
    kept.taken = cache.EntryPath(slot);
    return kept;
  }
  StagedOutputs staged(plan.outputs);
  if (!staged.IsReady()) {
    kept.outcome = ArmBuild_Execute(run);
    return kept;
  }
  ToolRun stagedRun = run;
  stagedRun.arguments = plan.argumentsWriting(staged.Paths());
  kept.outcome = ArmBuild_Execute(stagedRun);
  ToolRunOutcome& outcome = kept.outcome;
  // The tool saw staged paths and may name them in its messages; the user should read the real
  // targets.
  for (ToolLine& line : outcome.lines) line.text = staged.AsTargets(line.text);
  if (!outcome.pipeFailed && outcome.exitCode == 0 && !NameTargetsInside(staged)) {
    // The fault makes the outcome not Clean, so the check below does not keep outputs that still
    // name staged paths.
    outcome.fault = platform::Format("%s could not be rewritten", plan.outputs[0]);
  }
  // Kept only when the inputs still hold the bytes of the key (no other build
  // rewrote one while the tool ran).
  std::string after;
  // Keep reads from the staged paths, so it has to come before PutInPlace.
  if (outcome.Clean() && InputsKey(run, plan.inputs, after) && after == key) cache.Keep(slot, key, staged.Paths());
  // After a missing pipe no tool ran and there is nothing to put in place, so that case gets no
  // second error.
  if (!staged.PutInPlace() && !outcome.pipeFailed) {
    outcome.fault = platform::Format("%s could not be put in place", plan.outputs[0]);
  }
  return kept;
}

int ReportKept(BuildContext& context, const KeptRun& kept, uint32_t& exitCode) {
  // A run taken back has a default outcome, so the report below adds no lines and sets exitCode to
  // 0.
  if (!kept.taken.empty() && context.keptTakes != nullptr) context.keptTakes->entries.push_back(kept.taken);
  return ArmBuild_ReportRun(context, kept.run, kept.outcome, exitCode);
}

// Drops the entries the build took back and makes their outputs again, the
// assemblies first, then the link; false when one of them failed (its messages say
// why).
bool MakeTakenAgain(BuildContext& context, ArmTool failed) {
  // The caller has checked that keptTakes is set.
  KeptTakes& takes = *context.keptTakes;
  CompilerMessagePushInfo(platform::Format("%s failed on kept outputs: they are dropped and the tools run again\n",
                                           failed == ArmTool::Ld ? "The link" : "The HEX conversion")
                              .c_str());
  for (const std::string& entry : takes.entries) platform::RemoveFile(entry);
  // With the list empty, a later failure in the same build does not start another round, unless
  // something new was taken back in between.
  takes.entries.clear();
  // Moved out so that the list is not walked while ArmBuild_FinishAssembly has access to it, and
  // so that each assembly is made again once at most.
  const std::vector<std::function<bool(BuildContext&)>> assemblies = std::move(takes.assemblies);
  takes.assemblies.clear();
  for (const auto& assemble : assemblies) {
    if (!assemble(context)) return false;
  }
  // After a failed link this is not set by that link, and the caller runs ld again itself. After a
  // failed HEX conversion it holds the link that succeeded, which must run again on the new
  // objects.
  return !takes.link || takes.link(context);
}

// The assembly taken back, noted with its run without the cache.
void NoteTaken(BuildContext& context, const AssemblyJob& job) {
  if (job.taken.empty() || context.keptTakes == nullptr) return;
  context.keptTakes->entries.push_back(job.taken);
  // The job is captured by value, since the caller's may be gone when the closure runs. Clearing
  // `taken` in the copy keeps ArmBuild_FinishAssembly from noting it again, and passing false
  // skips the restore while clean outputs are still kept.
  context.keptTakes->assemblies.push_back([job](BuildContext& again) {
    AssemblyJob fresh = job;
    fresh.taken.clear();
    ArmBuild_RunAssembly(fresh, ArmBuild_AssemblyCache(again, fresh), false);
    return ArmBuild_FinishAssembly(again, fresh);
  });
}

}  // namespace

int ArmBuild_RunKeptProgram(BuildContext& context, ArmTool tool, const KeptRunPlan& plan, const kQC_String& folder,
                            uint32_t& exitCode) {
  KeptRun kept = RunKept(context, tool, plan, folder, true);
  // Not Clean covers more than a non-zero exit code: a single printed line is enough. An empty
  // list means that the failure cannot come from kept outputs, so the run is reported as it
  // stands.
  const bool retry = !kept.outcome.Clean() && !kept.outcome.pipeFailed && context.keptTakes != nullptr &&
                     !context.keptTakes->entries.empty();
  if (retry) {
    // The first outcome is thrown away unreported, so its time is added here by hand.
    context.toolTime += kept.outcome.time;
    if (!MakeTakenAgain(context, tool)) {
      // The messages already come from the remade step. The return stays 1, as 0 stands for a
      // missing pipe, and the exit code carries the failure.
      exitCode = 1;
      return 1;
    }
    // Builds its key afresh, so after a remade link the HEX conversion is kept under the new
    // image's bytes.
    kept = RunKept(context, tool, plan, folder, false);
  }
  return ReportKept(context, kept, exitCode);
}

int ArmBuild_RunProgram(BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                        const std::string& arguments, const kQC_String& folder, uint32_t& exitCode) {
  const ToolRun run = ArmBuild_DescribeRun(context, toolchainFolder, tool, arguments, folder);
  return ArmBuild_ReportRun(context, run, ArmBuild_Execute(run), exitCode);
}

kQC_String ArmBuild_ObjectPath(const kQC_String& source, const char* extension) {
  kQC_String path = PathUtility::GetDriveAndDirectory(source);
  path += PathUtility::GetTitle(source);
  path += extension;
  return path;
}

namespace {

// The runs of one assembly by the descriptor, writing the object, the listing and,
// after cc1, the preprocessed file at `outputs` (in that order).
std::vector<ToolRun> AssemblyRuns(const BuildDescriptor& d, ToolRun cc1, ToolRun as, const std::string& source,
                                  const std::vector<std::string>& outputs) {
  // Here as reads the source itself and outputs[2] is not used. In the other case cc1 writes
  // outputs[2] and as reads it, so the two runs must keep their order.
  if (d.first == 2 && d.second == 0x8000) {
    as.arguments = platform::Format("-mcpu=arm7tdmi \"%s\" -adhlns=\"%s\" -o \"%s\"", source, outputs[1], outputs[0]);
    return {as};
  }
  // Any other descriptor gives no runs, and ArmBuild_RunAssembly then does nothing.
  if (d.first != 2 || d.second != 0x8001) return {};
  // -quiet matters for the cache as well: without it cc1 prints progress, and a run that prints is
  // not Clean. The argument texts are part of the key, so changing an option stops older kept
  // outputs from being taken back.
  cc1.arguments = platform::Format(
      "-E -lang-asm -mfpu=vfp -mfloat-abi=soft -quiet -nostdinc -mcpu=cortex-m3 -mthumb -mlittle-endian "
      "-D__ARCH_ARM_CORTEXM3_v7m__=1  \"%s\" -o \"%s\"",
      source, outputs[2]);
  as.arguments = platform::Format(
      "-mcpu=cortex-m3 -mthumb -mlittle-endian -mfpu=vfp -mfloat-abi=soft \"%s\" -adhlns=\"%s\" -o \"%s\"", outputs[2],
      outputs[1], outputs[0]);
  return {cc1, as};
}

}  // namespace

AssemblyJob ArmBuild_PlanAssembly(BuildContext& context, const kQC_String& toolchainFolder,
                                  const kQC_String& workingFolder, const kQC_String& source, const kQC_String& object,
                                  const kQC_String& listing) {
  Progress("Assembling ...");
  CompilerMessagePushInfo(platform::Format("Assembling %s\n", source.GetSafeString()).c_str());
  const kQC_String src = ForwardSlashes(source), obj = ForwardSlashes(object), lst = ForwardSlashes(listing);
  AssemblyJob job;
  job.source = PathUtility::NativePath(src.GetSafeString());
  job.outputs = {PathUtility::NativePath(obj.GetSafeString()), PathUtility::NativePath(lst.GetSafeString())};
  const BuildDescriptor& d = context.config.descriptor;
  // Has to be the same test as the one for two runs in AssemblyRuns, which reads outputs[2]
  // without checking the size.
  if (d.first == 2 && d.second == 0x8001) {
    job.outputs.push_back(PathUtility::NativePath(ArmBuild_ObjectPath(obj, ".tmp").GetSafeString()));
  }
  // Described only when needed, because finding cc1 may mean starting gcc.
  const ToolRun cc1 = job.outputs.size() == 3
                          ? ArmBuild_DescribeRun(context, toolchainFolder, ArmTool::Cc1, "", workingFolder)
                          : ToolRun{};
  const ToolRun as = ArmBuild_DescribeRun(context, toolchainFolder, ArmTool::As, "", workingFolder);
  // Everything is captured by value, so the job can be moved to a batch and run on another thread
  // after this function has returned.
  job.runsWriting = [d, cc1, as, source = job.source](const std::vector<std::string>& outputs) {
    return AssemblyRuns(d, cc1, as, source, outputs);
  };
  job.runs = job.runsWriting(job.outputs);
  job.library = IsLibrarySource(context, job.source);
  return job;
}

void ArmBuild_RunAssembly(AssemblyJob& job, const ObjectCache& cache, bool takeBack) {
  // Also ensures that at least one outcome exists when the last one is given a fault below.
  if (job.runs.empty()) return;
  std::string key;
  const bool cached = cache.IsEnabled() && AssemblyKey(job, key);
  const std::string_view slot(key.data(), cached ? key.find('\0') : 0);
  if (cached && takeBack && cache.Restore(slot, key, job.outputs)) {
    job.taken = cache.EntryPath(slot);
    return;
  }
  StagedOutputs staged(job.outputs);
  // When staging is not possible, the runs write straight to their targets. Either way they come
  // in the same number and order as job.runs, which ArmBuild_ReportAssembly relies on to pair them
  // with outcomes.
  for (const ToolRun& run : staged.IsReady() ? job.runsWriting(staged.Paths()) : job.runs) {
    ToolRunOutcome& outcome = job.outcomes.emplace_back(ArmBuild_Execute(run));
    for (ToolLine& line : outcome.lines) line.text = staged.AsTargets(line.text);
    if (outcome.pipeFailed) return;
  }
  const bool clean =
      std::all_of(job.outcomes.begin(), job.outcomes.end(), [](const ToolRunOutcome& o) { return o.Clean(); });
  // Every run has to be Clean: a warning from cc1 alone keeps the object out of the cache, so the
  // warning appears again in the next build.
  if (cached && clean) cache.Keep(slot, key, staged.IsReady() ? staged.Paths() : job.outputs);
  if (staged.IsReady() && !staged.PutInPlace()) {
    job.outcomes.back().fault = platform::Format("%s could not be put in place", job.outputs[0]);
  }
}

int ArmBuild_ReportAssembly(BuildContext& context, const AssemblyJob& job, uint32_t& exitCode) {
  exitCode = 0;
  // Goes by the outcomes, which are fewer than the runs after a missing pipe and none after a
  // take-back. exitCode is overwritten by each run, so the last one decides.
  for (std::size_t i = 0; i < job.outcomes.size(); ++i) {
    if (ArmBuild_ReportRun(context, job.runs[i], job.outcomes[i], exitCode) == 0) return 0;
  }
  return 1;
}

bool ArmBuild_FinishAssembly(BuildContext& context, const AssemblyJob& job) {
  NoteTaken(context, job);
  uint32_t exitCode = 0;
  if (ArmBuild_ReportAssembly(context, job, exitCode) == 0) {
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    AbortStep(context);
    return false;
  }
  if (exitCode == 0) return true;
  AbortStep(context);
  return false;
}

ObjectCache ArmBuild_ObjectCache(const BuildContext& context) {
  if (!context.config.keepObjects || context.objectFolder.GetStrLength() == 0) return ObjectCache("");
  return ObjectCache(PathUtility::NativePath(PathUtility::WithTrailingBackslash(context.objectFolder).GetSafeString()));
}

ObjectCache ArmBuild_AssemblyCache(const BuildContext& context, const AssemblyJob& job) {
  if (!job.library || !context.config.keepObjects) return ArmBuild_ObjectCache(context);
  const std::string folder = ArmBuild_SharedObjectFolder();
  // When the shared folder cannot be made, the library source goes without a cache rather than
  // into the project's.
  if (!platform::MakePrivateFolders(folder)) return ObjectCache("");
  return ObjectCache(folder);
}

// Joined without a separator, so UserFolders::Cache() has to end with one.
std::string ArmBuild_SharedObjectFolder() { return UserFolders::Cache() + "objects/"; }

int ArmBuild_RunTool(BuildContext& context, const kQC_String& toolchainFolder, const kQC_String& workingFolder,
                     const kQC_String& source, const kQC_String& object, const kQC_String& listing,
                     uint32_t& exitCode) {
  AssemblyJob job = ArmBuild_PlanAssembly(context, toolchainFolder, workingFolder, source, object, listing);
  // Runs without a cache and reports without ArmBuild_FinishAssembly, so there is no abort message
  // and the caller has to look at exitCode.
  ArmBuild_RunAssembly(job, ObjectCache(""));
  return ArmBuild_ReportAssembly(context, job, exitCode);
}

int ArmBuild_Assemble(kQC_String* object, const kQC_String& source, BuildContext& context) {
  const kQC_String obj = ArmBuild_ObjectPath(source, ".obj");
  // Set before any run, so the caller has the object's path even when the assembly fails or is put
  // off to the batch.
  if (object != nullptr) *object = obj;
  const kQC_String working = PathUtility::WithoutTrailingBackslash(context.workspaceFolder);
  AssemblyJob job = ArmBuild_PlanAssembly(context, context.config.toolchainFolder, working, source, obj,
                                          ArmBuild_ObjectPath(source, ".lst"));
  // Chosen before the job is moved away, since the choice depends on job.library.
  ObjectCache cache = ArmBuild_AssemblyCache(context, job);
  if (context.assemblies != nullptr) {
    context.assemblies->Add(std::move(job), std::move(cache));
    return 0;
  }
  ArmBuild_RunAssembly(job, cache);
  ArmBuild_FinishAssembly(context, job);
  return 0;
}

int ArmBuild_Link(const kQC_String& image, const kQC_String& map, BuildContext& context) {
  CompilerMessagePushInfo("Linking\n");
  kQC_String script = PathUtility::WithTrailingBackslash(context.projectFolder);
  script += "link.cmd";
  // Written before the plan runs, because the script's bytes are among the inputs of the key: a
  // changed memory layout must lead to a new link.
  if (ArmBuild_WriteLinkScript(context, script) == 0) {
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  context.config.linkScriptPath = script;
  const kQC_String libraryFolder = ForwardSlashes(PathUtility::WithoutTrailingBackslash(context.config.libobjFolder));
  // ld searches the files between --start-group and --end-group repeatedly until no new undefined
  // symbols are resolved, so objects and libraries may refer to each other in any order.
  const std::string inputs = platform::Format(
      "--strip-all -X -nostdlib -e__reset --omagic -EL --gc-sections --start-group --gc-sections  %s --gc-sections  "
      "-L%s --gc-sections  %s --end-group",
      Quoted(context.objects, true), libraryFolder.GetSafeString(), Quoted(context.libraries, false));
  const std::string scriptPath = ForwardSlashes(script).GetSafeString();
  KeptRunPlan plan;
  plan.outputs = {NativeForward(image), NativeForward(map)};
  for (const std::string& object : context.objects) plan.inputs.push_back(ObjectOf(object));
  // A library given without a whole path makes InputsKey fail, and the link then runs each time.
  plan.inputs.insert(plan.inputs.end(), context.libraries.begin(), context.libraries.end());
  plan.inputs.push_back(PathUtility::NativePath(scriptPath));
  plan.argumentsWriting = [inputs, scriptPath](const std::vector<std::string>& outputs) {
    return platform::Format("%s --output=\"%s\" -Map=\"%s\" --cref -T\"%s\"", inputs, outputs[0], outputs[1],
                            scriptPath);
  };
  uint32_t exitCode = 0;
  const kQC_String folder = context.workspaceFolder;
  if (ArmBuild_RunKeptProgram(context, ArmTool::Ld, plan, folder, exitCode) == 0 || exitCode != 0) return 0;
  // Reached only after a link that ended with 0. The closure holds copies of the plan and folder,
  // as it may run later, when the HEX conversion fails.
  if (context.keptTakes != nullptr) {
    context.keptTakes->link = [plan, folder](BuildContext& again) {
      const KeptRun fresh = RunKept(again, ArmTool::Ld, plan, folder, false);
      uint32_t code = 0;
      return ArmBuild_ReportRun(again, fresh.run, fresh.outcome, code) == 1 && code == 0;
    };
  }
  return 1;
}

int ArmBuild_MakeHex(const kQC_String& hex, const kQC_String& image, BuildContext& context) {
  CompilerMessagePushInfo("Converting binary executable\n");
  KeptRunPlan plan;
  plan.inputs = {NativeForward(image)};
  plan.outputs = {NativeForward(hex)};
  plan.argumentsWriting = [input = ForwardSlashes(image)](const std::vector<std::string>& outputs) {
    return platform::Format("-O ihex \"%s\" \"%s\"", input.GetSafeString(), outputs[0]);
  };
  uint32_t exitCode = 0;
  const kQC_String working = PathUtility::WithoutTrailingBackslash(context.workspaceFolder);
  // When objcopy fails on an image that rests on kept outputs, this call remakes the assemblies
  // and the link before it converts again.
  if (ArmBuild_RunKeptProgram(context, ArmTool::Objcopy, plan, working, exitCode) == 0) return 0;
  return exitCode == 0 ? 1 : 0;
}
