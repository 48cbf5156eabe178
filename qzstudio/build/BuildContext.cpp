/*
 * Fills the build's shared record from the workspace, the IDE configuration and the message
 * centre. ArmBuild_InitContext builds on ArmBuild_TakeWorkspace and adds the memory map. The
 * output folders are derived separately from projectFolder, which has to be set beforehand. The
 * message counts are copies, as fresh as the last ArmBuild_GetMessageCounts call.
 */
#include "qzstudio/build/BuildContext.h"

#include "commons/streams/PathUtility.h"
#include "commons/xml/IdeGlobals.h"
#include "msgcenter/msgcenter.h"
#include "qzlang/MessageCodes.h"
#include "qzlang/qzlang.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"

namespace {

// Leaves both bounds alone when the target has no segment of that class, so callers must have set
// them first.
void TakeSegment(char letter, uint32_t& start, uint32_t& end) {
  const MemorySegment* segment = GetIDEConfiguration().targetInfo.GetMemoryMapping().FindByClass(letter);
  if (segment == nullptr) return;
  start = segment->start;
  end = segment->end;
}

}  // namespace

BuildContext& GetBuildContext() {
  static BuildContext context;
  return context;
}

void ArmBuild_TakeWorkspace(BuildContext& context) {
  const WorkspaceState& ws = GetWorkspaceState();
  context.workspacePath = ws.GetProjectFile();
  context.projectName = PathUtility::GetTitle(ws.GetProjectFile());
  context.workspaceFolder = PathUtility::WithTrailingBackslash(ws.GetProjectFolder());
  const kQC_String& toolchain = GetIDEConfiguration().directories.toolchain;
  context.config.toolchainFolder = toolchain.GetStrLength() != 0 ? toolchain : kDefaultToolchainFolder;
  // Puts back the default codes, so a descriptor left from earlier use does not carry over.
  context.config.descriptor = BuildDescriptor{};
}

void ArmBuild_InitContext(BuildContext& context) {
  ArmBuild_TakeWorkspace(context);
  BuildConfiguration& config = context.config;
  config.libobjFolder = GetIDEConfiguration().directories.libobj;
  // Defaults go in first, and each range is then replaced as a pair: a target with only a 'D'
  // segment keeps its code at 0x50000 to 0x6FFFF.
  config.codeStart = kDefaultCodeStart;
  config.codeEnd = kDefaultCodeEnd;
  config.dataStart = kDefaultDataStart;
  config.dataEnd = kDefaultDataEnd;
  config.timeStamps = GetAteProjectList().GetTimeStamps() != 0;
  TakeSegment('C', config.codeStart, config.codeEnd);
  TakeSegment('D', config.dataStart, config.dataEnd);
}

int ArmBuild_SetOutputFolders(BuildContext& context) {
  // The subfolder names are appended directly, so the separator must be there: "p/" gives
  // "p/Out/".
  context.projectFolder = PathUtility::WithTrailingBackslash(context.projectFolder);
  struct Folder {
    kQC_String* field;
    const char* name;
  };
  for (const Folder& f : {Folder{&context.outputFolder, "Out"}, Folder{&context.listingFolder, "Lst"},
                          Folder{&context.objectFolder, "Obj"}}) {
    PathUtility::CreateSubFolder(context.projectFolder, f.name);
    *f.field = context.projectFolder;
    *f.field += f.name;
    *f.field += "/";
  }
  return 1;
}

void ArmBuild_PushAbortMessage() {
  CompilerMessagePushError(GetCommonErrorMessageFormatString(codes::kCompilationAborted), "SYS",
                           codes::kCompilationAborted);
}

void ArmBuild_GetMessageCounts(BuildContext& context) {
  context.errorCount = DLL_MessageCheckQlf('E');
  context.warningCount = DLL_MessageCheckQlf('W');
  context.messageCount = DLL_MessageCheckQlf('M');
}
