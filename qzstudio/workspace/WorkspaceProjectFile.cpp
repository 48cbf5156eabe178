#include "qzstudio/workspace/WorkspaceProjectFile.h"

#include "commons/archive/Crc32.h"
#include "commons/streams/PathUtility.h"
#include "commons/vars/variablesmanager.h"
#include "platform/File.h"
#include "platform/SaveFile.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

// Where the configuration archive keeps the check value of the workspace file; 0
// stands for no stamp.
constexpr const char* kStampPath = "\\Workspace";
constexpr const char* kStampKey = "FileCrc";

ProjectConfiguration OpenProject() {
  return {GetProjectVariables(), GetWatchInfoManager().GetWatchManager(), GetPinConfiguration(),
          GetConfigurationArchive(), [](PinPropertiesList& pins) { TargetBoard_BuildPinTable(pins); }};
}

uint32_t CheckValue(const uint8_t* bytes, std::size_t size) { return ~Crc32Reflected(0xFFFFFFFFu, bytes, size); }

// The check value of the file at `path`; 0 when it cannot be read.
uint32_t FileCheckValue(const std::string& path) {
  platform::File file;
  if (!file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return 0;
  const int64_t size = file.Size();
  if (size < 0) return 0;
  std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), bytes.size()) != size) return 0;
  return CheckValue(bytes.data(), bytes.size());
}

// The stamp of the loaded project file; 0 for none.
uint32_t LoadedStamp() {
  uint32_t stamp = 0;
  GetConfigurationArchive().ReadValue(kStampPath, kStampKey, stamp, 0);
  return stamp;
}

// The watches as the file stores them: each entry under the number its sheet takes
// in `sheetIds` (a sheet it does not hold keeps its number).
void CopyWatchesRenumbered(const WatchManager& from, WatchManager& to, const std::map<uint16_t, uint16_t>& sheetIds) {
  const auto lock = from.LockEntries();
  for (int i = 0; i < from.GetSections().GetCount(); ++i) to.AddSection(from.GetSections().Get(i), 0);
  for (int i = 0; i < from.GetEntries().GetCount(); ++i) {
    WatchEntry entry;
    entry.Copy(*from.GetEntries().Get(i));
    const auto id = sheetIds.find(static_cast<uint16_t>(entry.sheet));
    if (id != sheetIds.end()) entry.sheet = static_cast<int16_t>(id->second);
    to.AppendEntry(&entry);
  }
}

ProjectConfiguration StampedProject(uint32_t workspaceCheck) {
  ProjectConfiguration project = OpenProject();
  project.archive.TargetName() = GetWorkspaceState().GetTargetName();
  // An archive that holds nothing may not have its store yet.
  if (project.archive.Tree().IsEmpty()) project.archive.Initialize();
  project.archive.WriteValue(kStampPath, kStampKey, workspaceCheck);
  return project;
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
  // The watches are the project's own: none stays from the workspace before, also
  // when the file is older than its watches chunk or does not read to its end. The
  // live-control thread reads them meanwhile.
  const auto lock = project.watches.LockEntries();
  project.watches.RemoveAll();
  const int loaded = ProjectConfigurationFile_Load(WorkspaceProjectFilePath(workspacePath).c_str(), project);
  if (loaded != 1) project.watches.RemoveAll();
  project.watches.EnsureDefaultSection();
  if (loaded != 1) return 0;
  VariablesManager::RenumberOrdinals(project.variables);
  VariablesManager::ApplyPinProperties(&project.variables, &project.pins);
  TargetBoard_LoadProjectSettings();
  if (project.archive.TargetName().GetStrLength() != 0) {
    GetWorkspaceState().SetTargetName(project.archive.TargetName().GetSafeString());
  }
  return 1;
}

int SaveWorkspaceProjectFile(const char* workspacePath) {
  ProjectConfiguration project = StampedProject(FileCheckValue(workspacePath != nullptr ? workspacePath : ""));
  return ProjectConfigurationFile_Save(WorkspaceProjectFilePath(workspacePath).c_str(), project);
}

int StageWorkspaceProjectFile(platform::SaveFile& save, const std::vector<uint8_t>& workspaceBytes,
                              const std::map<uint16_t, uint16_t>& sheetIds) {
  const ProjectConfiguration project = StampedProject(CheckValue(workspaceBytes.data(), workspaceBytes.size()));
  WatchManager watches;
  CopyWatchesRenumbered(project.watches, watches, sheetIds);
  ProjectConfiguration stored{project.variables, watches, project.pins, project.archive, project.buildBoardPins};
  return ProjectConfigurationFile_Stage(save, stored);
}

bool WorkspaceProjectFileMatches(const char* workspacePath) {
  const uint32_t stamp = LoadedStamp();
  return stamp == 0 || stamp == FileCheckValue(workspacePath != nullptr ? workspacePath : "");
}

bool CompleteWorkspaceSave(const char* workspacePath) {
  const uint32_t stamp = LoadedStamp();
  const std::string path = workspacePath != nullptr ? workspacePath : "";
  if (stamp == 0 || path.empty()) return false;
  for (const std::string& left : platform::LeftSaves(path)) {
    if (FileCheckValue(left) == stamp) return platform::PutLeftSaveInPlace(left, path);
  }
  return false;
}
