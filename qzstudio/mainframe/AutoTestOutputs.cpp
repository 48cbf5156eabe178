/*
 * Keeps a copy of a project's build output as reference and later compares fresh output with it.
 * CurrentAteProject turns the open workspace into a plain AteProject, and AteValidate and
 * AteVerify work from that struct alone, without asking the workspace again. Both build their file
 * list with the same helper, so a name that one copies is the name the other looks up. Verifying
 * needs the "ate" folder to exist, and validating is what creates it here.
 */
#include "qzstudio/mainframe/AutoTestOutputs.h"

#include "commons/streams/PathUtility.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/FileUtilities.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/AteProjectList.h"
#include "qzstudio/diagnostics/Diag.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

// The build's output folder and the reference folder, spelled as the build spells them.
constexpr const char* kOutFolder = "Out";
constexpr const char* kAteFolder = "ate";

std::string Folder(const AteProject& project, const char* sub) {
  // The separator is added only when missing, so "/ws" and "/ws/" both give "/ws/Out/".
  std::string folder = project.folder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + sub + "/";
}

// True, reported, for a project without a folder: no workspace is open, and "Out"
// and "ate" would be the current folder's.
bool HasNoFolder(const AteProject& project, const char* doing) {
  if (!project.folder.empty()) return false;
  AteTracef('E', "\nERROR: No workspace is open: there is no project for %s\n", doing);
  return true;
}

// The output files of a sheet, in the order they are handled: its assembler file,
// then the program's HEX file.
std::vector<std::string> OutputFiles(const AteProject& project, const std::string& sheet) {
  // The HEX name comes from the project, not the sheet, so it is listed again for each sheet: with
  // two sheets, a HEX file that differs adds two to the mismatch count.
  return {std::string(PathUtility::GetTitle(sheet.c_str()).GetSafeString()) + ".asm", project.name + ".hex"};
}

}  // namespace

AteProject CurrentAteProject() {
  const WorkspaceState& state = GetWorkspaceState();
  AteProject project{
      state.GetOpenFolder(), state.GetWorkspaceName().GetSafeString(), state.GetProjectFile().GetSafeString(), {}};
  for (const BuildWorkspaceItem& item : GetWorkspaceManager().Items()) {
    if (item.type == WSITEM_SHEET) project.sheets.push_back(item.fileName);
  }
  return project;
}

int AteValidate(const AteProject& project) {
  if (HasNoFolder(project, "the validation")) return 0;
  const std::string out = Folder(project, kOutFolder);
  const std::string ate = Folder(project, kAteFolder);
  AteTracef('M', "\nValidating project <%s>\n", project.path.c_str());
  PathUtility::CreateFolderTree(ate.c_str(), 0);
  for (const std::string& sheet : project.sheets) {
    for (const std::string& file : OutputFiles(project, sheet)) {
      const std::string from = out + file;
      const std::string to = ate + file;
      uint32_t copied = 0;
      // Only 1 counts as copied. A failure changes the trace but not the return value, so the 1 at
      // the end means the pass ran through.
      if (FileCopy(&copied, to.c_str(), from.c_str()) == 1) {
        AteTracef('M', "Copy(ing) <%s> -> <%s>\n", from.c_str(), to.c_str());
      } else {
        AteTracef('E', "ERROR copy(ing) <%s> -> <%s>\n", from.c_str(), to.c_str());
      }
    }
  }
  AteTracef('M', "ATE validation complete...\n");
  return 1;
}

int AteVerify(const AteProject& project) {
  if (HasNoFolder(project, "the verification")) return 0;
  const std::string out = Folder(project, kOutFolder);
  const std::string ate = Folder(project, kAteFolder);
  AteTracef('M', "\nVerifing project <%s>\n", project.path.c_str());
  AteTracef('M', "\nProcess started at <%s>\n", DiagTimeStamp().c_str());
  // Tested before the loop, so a missing reference folder gives one error instead of a mismatch
  // for every file.
  if (PathUtility::PathExists(ate.c_str()) == 0) {
    AteTracef('E', "\nERROR: Can't find ATE path <%s>\n", ate.c_str());
    return 0;
  }
  int mismatches = 0;
  for (const std::string& sheet : project.sheets) {
    for (const std::string& file : OutputFiles(project, sheet)) {
      const std::string fresh = out + file;
      const std::string kept = ate + file;
      AteTracef('M', "Verify(ing) <%s> -> <%s>\n", fresh.c_str(), kept.c_str());
      // Every answer other than 1 counts as a mismatch, and the loop goes on so that one run
      // reports all differing files.
      if (FileCompare(fresh.c_str(), kept.c_str()) == 1) {
        AteTracef('M', "OK! Verify(ing) <%s> -> <%s>\n", fresh.c_str(), kept.c_str());
      } else {
        AteTracef('E', "ERROR Verify(ing) <%s> -> <%s>\n", fresh.c_str(), kept.c_str());
        ++mismatches;
      }
    }
  }
  if (mismatches != 0) {
    AteTracef('E', "Project <%s> contain %d errors\n", project.path.c_str(), mismatches);
    platform::MessageBeep(platform::BeepKind::Error);
    return 0;
  }
  AteTracef('M', "ATE Verification complete...\n");
  platform::MessageBeep(platform::BeepKind::Ok);
  return 1;
}
