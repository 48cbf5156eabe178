#include "qzstudio/workspace/WorkspaceProjectFile.h"

#include "commons/streams/PathUtility.h"
#include "commons/vars/variablesmanager.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

ProjectConfiguration OpenProject() {
  return {GetProjectVariables(), GetWatchInfoManager().GetWatchManager(), GetPinConfiguration(),
          GetConfigurationArchive(), [](PinPropertiesList& pins) { TargetBoard_BuildPinTable(pins); }};
}

}  // namespace

std::string WorkspaceProjectFilePath(const char* workspacePath) {
  kQC_String path = workspacePath != nullptr ? workspacePath : "";
  PathUtility::ChangeExtension(path, "pcf");
  return path.GetSafeString();
}

int LoadWorkspaceProjectFile(const char* workspacePath) {
  GetConfigurationArchive().Reset();
  ProjectConfiguration project = OpenProject();
  if (ProjectConfigurationFile_Load(WorkspaceProjectFilePath(workspacePath).c_str(), project) != 1) return 0;
  VariablesManager::RenumberOrdinals(project.variables);
  VariablesManager::ApplyPinProperties(&project.variables, &project.pins);
  project.watches.EnsureDefaultSection();
  TargetBoard_LoadPwmParameters();
  if (project.archive.TargetName().GetStrLength() != 0) {
    GetWorkspaceState().SetTargetName(project.archive.TargetName().GetSafeString());
  }
  return 1;
}

int SaveWorkspaceProjectFile(const char* workspacePath) {
  ProjectConfiguration project = OpenProject();
  project.archive.TargetName() = GetWorkspaceState().GetTargetName();
  return ProjectConfigurationFile_Save(WorkspaceProjectFilePath(workspacePath).c_str(), project);
}
