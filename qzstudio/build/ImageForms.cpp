/*
 * Turns a linked HEX image into its other forms by sending requests to the controller link, and
 * saves the project information file. Each image request follows a reset. ArmBuild_CreateImage
 * sets the owner window, while ArmBuild_CreateInfoBlocks uses whichever was set last. The
 * information blocks and the project file both take usage through UsageHundredths, so equal usage
 * gives equal figures in both.
 */
#include "qzstudio/build/ImageForms.h"

#include <cstring>

#include "commons/streams/PathUtility.h"
#include "commons/xml/ProjectInfo.h"
#include "platform/Format.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/plclink/PLCControl.h"

namespace {

tagPLCLINK Request(uint8_t command) {
  // Clears the whole record, so fields a caller does not set reach the link as zero.
  tagPLCLINK r;
  std::memset(&r, 0, sizeof r);
  r.command = command;
  return r;
}

void Copy(char* field, std::size_t size, const kQC_String& text) {
  // Cuts longer text to size - 1 characters and still ends it with a zero.
  std::snprintf(field, size, "%s", text.GetSafeString());
}

// The reset that precedes each image request.
void Reset() {
  tagPLCLINK reset = Request(1);
  __PLC_Control(&reset, nullptr, PLCControl_GetOwnerWindow());
}

}  // namespace

uint16_t UsageHundredths(float percent) {
  // The limits come before the cast, because a double outside the range of uint16_t has no defined
  // conversion. 12.5 per cent gives 1250; 700 per cent would be 70000 and is held at 65535.
  const double hundredths = static_cast<double>(percent) * 100.0;
  return hundredths <= 0 ? 0 : hundredths >= 65535 ? 65535 : static_cast<uint16_t>(hundredths);
}

int ArmBuild_CreateImage(const kQC_String& imagePath, const kQC_String& hexPath) {
  // Set before Reset, which reads the owner window back for its own call.
  PLCControl_SetOwnerWindow(GetMainFrame());
  tagDEVICE_INFO& device = PLCControl_GetDeviceInfo();
  Copy(device.hexPath, sizeof device.hexPath, hexPath);
  CompilerMessagePushInfo("Creating binary image...\n");
  Reset();
  tagPLCLINK r = Request(29);
  r.device = PLCControl_GetDeviceLetter(1);
  Copy(r.filePath, sizeof r.filePath, hexPath);
  Copy(r.secondPath, sizeof r.secondPath, imagePath);
  if (__PLC_Control(&r, &device, PLCControl_GetOwnerWindow()) == 0) {
    CompilerMessagePushInfo(platform::Format("Binary image <%s> created\n", imagePath.GetSafeString()).c_str());
  }
  return 1;
}

int ArmBuild_CreateInfoBlocks(uint32_t& checksum, const BuildUsage& usage, const BuildContext& context,
                              const kQC_String& binPath, const kQC_String& /*hexPath*/) {
  CompilerMessagePushInfo("Creating Program Informations Blocks (PIA/PIB)...\n");
  Reset();
  tagPLCLINK r = Request(18);
  r.device = PLCControl_GetDeviceLetter(1);
  r.pib.formatVersion = kBuildCompilerVersion;
  r.pib.info2 = context.timeStamp;
  const uint32_t words[4] = {context.codeStart, context.codeEnd, context.ramStart, context.ramEnd};
  std::memcpy(r.pib.words, words, sizeof words);
  r.pib.word4 = UsageHundredths(usage.codePercent);
  r.pib.word5 = UsageHundredths(usage.dataPercent);
  // The HEX file is looked for beside the .bin under the same title: "Out/p.bin" leads to
  // "Out/p.hex".
  kQC_String hex = binPath;
  PathUtility::ChangeExtension(hex, "hex");
  Copy(r.filePath, sizeof r.filePath, hex);
  tagDEVICE_INFO& device = PLCControl_GetDeviceInfo();
  device.patchFlag = 'Y';
  std::snprintf(device.patchKind, sizeof device.patchKind, "3");
  std::snprintf(device.patchOffset, sizeof device.patchOffset, "8");
  const int result = __PLC_Control(&r, &device, PLCControl_GetOwnerWindow());
  if (result != 0) return result;
  // Reached only when the link answered 0; on a failure the caller's checksum stays as it was.
  checksum = r.pib.crc;
  return 1;
}

int ArmBuild_CreatePiaFile(uint32_t checksum, const BuildContext& context, const BuildUsage& usage,
                           const kQC_String& path) {
  ProjectInfoRecord record;
  record.crc = checksum;
  std::snprintf(record.projectName, sizeof record.projectName, "Project");
  std::snprintf(record.author, sizeof record.author, "Author");
  std::snprintf(record.notes, sizeof record.notes, "Notes");
  record.buildNumber = 1;
  record.projectVersion = 100;
  record.compilerVersion = kBuildCompilerVersion;
  record.compileTime = context.timeStamp;
  record.codePercent = UsageHundredths(usage.codePercent);
  record.dataPercent = UsageHundredths(usage.dataPercent);
  if (ProjectInfo::Save(path.GetSafeString(), record) == 1) return 1;
  CompilerMessagePushInfo(platform::Format("Failed to create PIA file <%s>\n", path.GetSafeString()).c_str());
  return 0;
}
