#include "qzstudio/build/ArmToolchain.h"

#include <chrono>
#include <map>
#include <mutex>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/build/LinkScript.h"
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
    if (process.Run(run) == 1 && exitCode == 0) {
      for (char* got; (got = process.ReadLine(line, sizeof line)) != nullptr;) path += got;
    }
  }
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  known[gcc] = path;
  return path;
}

void Progress(const char* text) {
  tagCOMPILINGPROGRESSION record{};
  record.flags = kBuildProgressFlags;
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

}  // namespace

std::string ArmToolPath(const kQC_String& folder, ArmTool tool) {
  const ToolNames names = NamesOf(tool);
  if (names.prefixed != nullptr) {
    const std::string prefixed = InFolder(folder, names.prefixed);
    if (platform::IsRegularFile(prefixed)) return prefixed;
  }
  const std::string own = InFolder(folder, names.own);
  if (tool != ArmTool::Cc1 || platform::IsRegularFile(own)) return own;
  return ReportedCc1(folder);
}

int ARMCompileProcess::ProcessOutput(int flags) {
  char line[kLineSize];
  for (char* got; (got = ReadLine(line, sizeof line)) != nullptr;) {
    if (got[0] == 0) continue;
    if ((flags & 1) != 0) {
      CompilerMessagePushError(got, "GNU", kToolLineError);
    } else {
      CompilerMessagePushInfo(got);
    }
  }
  return 1;
}

ARMCompileProcess& GetArmCompileProcess() {
  static ARMCompileProcess process;
  return process;
}

int ArmBuild_RunProgram(BuildContext& context, const kQC_String& toolchainFolder, ArmTool tool,
                        const std::string& arguments, const kQC_String& folder, uint32_t& exitCode) {
  static const char* const kEmptyEnvironment[] = {nullptr};
  ARMCompileProcess& process = GetArmCompileProcess();
  process.Reset();
  int point = 0, error = 0;
  if (process.CreatePipes(&point, &error, nullptr) == 0) {
    if (tool == ArmTool::Cc1) {
      platform::ShowMessage("",
                            platform::Format("CreatePipes %s Failure Point %d Last Error %d", arguments, point, error));
    }
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  const std::string program = ArmToolPath(toolchainFolder, tool);
  process.SetWaitTimeout(context.config.toolWaitMs);
  int32_t launchError = 0;
  ProcessRunRequest run;
  run.flags = kRedirectAndWait;
  run.program = program.c_str();
  run.arguments = arguments.c_str();
  run.workingFolder = PathUtility::NativePath(folder.GetSafeString()).c_str();
  run.environment = kEmptyEnvironment;
  run.environmentCount = 1;
  run.lastError = &launchError;
  run.exitCode = &exitCode;
  run.outputArgument = 1;
  const auto started = std::chrono::steady_clock::now();
  const int ran = process.Run(run);
  context.toolTime += std::chrono::steady_clock::now() - started;
  if (ran == 1) return 1;
  const std::string why = launchError != 0 ? kQC_Process::DescribeRunError(launchError)
                                           : platform::Format("%s was stopped: it did not end within %d ms", program,
                                                              context.config.toolWaitMs);
  CompilerMessagePushError(platform::Format("%s: %s\n", program, why).c_str(), "GNU", kToolLineError);
  exitCode = launchError != 0 ? static_cast<uint32_t>(launchError) : 1;
  return 1;
}

kQC_String ArmBuild_ObjectPath(const kQC_String& source, const char* extension) {
  kQC_String path = PathUtility::GetDriveAndDirectory(source);
  path += PathUtility::GetTitle(source);
  path += extension;
  return path;
}

int ArmBuild_RunTool(BuildContext& context, const kQC_String& toolchainFolder, const kQC_String& workingFolder,
                     const kQC_String& source, const kQC_String& object, const kQC_String& listing,
                     uint32_t& exitCode) {
  Progress("Assembling ...");
  CompilerMessagePushInfo(platform::Format("Assembling %s\n", source.GetSafeString()).c_str());
  const kQC_String src = ForwardSlashes(source), obj = ForwardSlashes(object), lst = ForwardSlashes(listing);
  const kQC_String tmp = ArmBuild_ObjectPath(obj, ".tmp");
  std::string cc1, as;
  const BuildDescriptor& d = context.config.descriptor;
  if (d.first == 2 && d.second == 0x8000) {
    as = platform::Format("-mcpu=arm7tdmi \"%s\" -adhlns=\"%s\" -o \"%s\"", src.GetSafeString(), lst.GetSafeString(),
                          obj.GetSafeString());
  } else if (d.first == 2 && d.second == 0x8001) {
    cc1 = platform::Format(
        "-E -lang-asm -mfpu=vfp -mfloat-abi=soft -quiet -nostdinc -mcpu=cortex-m3 -mthumb -mlittle-endian "
        "-D__ARCH_ARM_CORTEXM3_v7m__=1  \"%s\" -o \"%s\"",
        src.GetSafeString(), tmp.GetSafeString());
    as = platform::Format(
        "-mcpu=cortex-m3 -mthumb -mlittle-endian -mfpu=vfp -mfloat-abi=soft \"%s\" -adhlns=\"%s\" -o \"%s\"",
        tmp.GetSafeString(), lst.GetSafeString(), obj.GetSafeString());
  }
  exitCode = 0;
  if (!cc1.empty() && ArmBuild_RunProgram(context, toolchainFolder, ArmTool::Cc1, cc1, workingFolder, exitCode) == 0)
    return 0;
  if (!as.empty() && ArmBuild_RunProgram(context, toolchainFolder, ArmTool::As, as, workingFolder, exitCode) == 0)
    return 0;
  return 1;
}

int ArmBuild_Assemble(kQC_String* object, const kQC_String& source, BuildContext& context) {
  const kQC_String obj = ArmBuild_ObjectPath(source, ".obj");
  if (object != nullptr) *object = obj;
  uint32_t exitCode = 0;
  const kQC_String working = PathUtility::WithoutTrailingBackslash(context.workspaceFolder);
  if (ArmBuild_RunTool(context, context.config.toolchainFolder, working, source, obj,
                       ArmBuild_ObjectPath(source, ".lst"), exitCode) == 0) {
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    AbortStep(context);
  } else if (exitCode != 0) {
    GetArmCompileProcess().CloseAll();
    AbortStep(context);
  }
  return 0;
}

int ArmBuild_Link(const kQC_String& image, const kQC_String& map, BuildContext& context) {
  CompilerMessagePushInfo("Linking\n");
  kQC_String script = PathUtility::WithTrailingBackslash(context.projectFolder);
  script += "link.cmd";
  if (ArmBuild_WriteLinkScript(context, script) == 0) {
    RaiseError(kInternal, 1, 1, __FILE__, __LINE__, nullptr);
    return 0;
  }
  context.config.linkScriptPath = script;
  const kQC_String libraryFolder = ForwardSlashes(PathUtility::WithoutTrailingBackslash(context.config.libobjFolder));
  const std::string arguments = platform::Format(
      "--strip-all -X -nostdlib -e__reset --omagic -EL --gc-sections --start-group --gc-sections  %s --gc-sections  "
      "-L%s --gc-sections  %s --end-group --output=\"%s\" -Map=\"%s\" --cref -T\"%s\"",
      Quoted(context.objects, true), libraryFolder.GetSafeString(), Quoted(context.libraries, false),
      ForwardSlashes(image).GetSafeString(), ForwardSlashes(map).GetSafeString(),
      ForwardSlashes(script).GetSafeString());
  uint32_t exitCode = 0;
  if (ArmBuild_RunProgram(context, context.config.toolchainFolder, ArmTool::Ld, arguments, context.workspaceFolder,
                          exitCode) == 0)
    return 0;
  return exitCode == 0 ? 1 : 0;
}

int ArmBuild_MakeHex(const kQC_String& hex, const kQC_String& image, BuildContext& context) {
  CompilerMessagePushInfo("Converting binary executable\n");
  const std::string arguments = platform::Format("-O ihex \"%s\" \"%s\"", ForwardSlashes(image).GetSafeString(),
                                                 ForwardSlashes(hex).GetSafeString());
  uint32_t exitCode = 0;
  const kQC_String working = PathUtility::WithoutTrailingBackslash(context.workspaceFolder);
  if (ArmBuild_RunProgram(context, context.config.toolchainFolder, ArmTool::Objcopy, arguments, working, exitCode) == 0)
    return 0;
  return exitCode == 0 ? 1 : 0;
}
