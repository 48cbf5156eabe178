#include "data/SampleProjects.h"

#include "commons/archive/ArchivePlus.h"
#include "commons/streams/ReplaceFile.h"
#include "commons/vars/AliasVariable.h"
#include "commons/vars/WatchManager.h"
#include "commons/xml/pinproperties.h"
#include "platform/File.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/workspace/WorkspaceManager.h"

std::string SampleProjects::Folder(const std::string& samples, const SampleSheet& sample) {
  return samples + "/" + sample.name;
}

std::string SampleProjects::File(const std::string& samples, const SampleSheet& sample, const char* extension) {
  return Folder(samples, sample) + "/" + sample.name + "." + extension;
}

bool SampleProjects::WriteAll(LibraryV200& library, const std::string& samples) {
  for (const SampleSheet& sample : SampleSheets::All()) {
    const std::string folder = Folder(samples, sample);
    if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return false;
    if (!SampleSheets::Write(sample, library, File(samples, sample, "dfb"))) return false;
    if (!sample.script.empty() && !ReplaceFileContents(File(samples, sample, "bas"), sample.script)) return false;
    if (!WriteWorkspace(samples, sample) || !WriteConfiguration(samples, sample)) return false;
  }
  return true;
}

bool SampleProjects::WriteWorkspace(const std::string& samples, const SampleSheet& sample) {
  MemoryTree store;
  TreeControl tree(store);
  WorkspaceManager workspace;
  workspace.SetTreeCtrl(&tree);
  workspace.CreateDefaultTree(0, nullptr, 0);
  TreeNode project = kNoNode;
  TreeNode sources = kNoNode;
  TreeNode sheet = kNoNode;
  const std::string folder = Folder(samples, sample);
  if (workspace.AddProject(sample.name.c_str(), &project, &sources) == 0) return false;
  if (workspace.AddSheetItem(&sheet, sources, sample.name.c_str(), File(samples, sample, "dfb").c_str(), folder.c_str(),
                             nullptr, workspace.GetNewDocumentId(), kSheetTemplate) == 0)
    return false;
  if (!sample.script.empty() &&
      workspace.AddScriptItem(nullptr, sources, kScriptName, File(samples, sample, "bas").c_str(), folder.c_str(),
                              nullptr, workspace.GetNewDocumentId(), kScriptTemplate) == 0)
    return false;
  return workspace.SaveWorkspaceFile(File(samples, sample, "qzw").c_str()) == 1;
}

bool SampleProjects::WriteConfiguration(const std::string& samples, const SampleSheet& sample) {
  ArchivePlus tree;
  ConfigurationArchive archive(tree);
  if (archive.Initialize() != ArchivePlus::kOk) return false;
  archive.TargetName() = kBoard;
  GetWorkspaceState().SetTargetName(kBoard);
  AliasVariableList variables;
  WatchManager watches;
  watches.EnsureDefaultSection();
  PinPropertiesList pins;
  TargetBoard_BuildPinTable(pins);
  ProjectConfiguration project{variables, watches, pins, archive, {}};
  return ProjectConfigurationFile_Save(File(samples, sample, "pcf").c_str(), project) == 1;
}
