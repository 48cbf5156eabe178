/*
 * Writes complete sample projects, one folder per sample, each with its sheet, an optional script,
 * a workspace file and a configuration file. WriteAll hands each sample to WriteProject, which
 * writes the sheet and script files first and then the workspace that lists them and the
 * configuration. The steps answer false on failure, and the first failure ends the run, leaving
 * the files written up to then in place.
 */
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

// For samples "/s", a sample named "Lift" and the extension "qzw" this gives "/s/Lift/Lift.qzw",
// the same place that WriteAll's projects use.
std::string SampleProjects::File(const std::string& samples, const SampleSheet& sample, const char* extension) {
  return Folder(samples, sample) + "/" + sample.name + "." + extension;
}

bool SampleProjects::WriteAll(LibraryV200& library, const std::string& samples) {
  for (const SampleSheet& sample : SampleSheets::All()) {
    if (!WriteProject(library, Folder(samples, sample), sample.name, {sample}, sample.script)) return false;
  }
  return true;
}

bool SampleProjects::WriteProject(LibraryV200& library, const std::string& folder, const std::string& name,
                                  const std::vector<SampleSheet>& sheets, const std::string& script) {
  if (!platform::IsDirectory(folder) && !platform::MakeDirectory(folder)) return false;
  for (const SampleSheet& sheet : sheets) {
    if (!SampleSheets::Write(sheet, library, folder + "/" + sheet.name + ".dfb")) return false;
  }
  // Without a script no .bas file is written, and the same test keeps the script item out of the
  // workspace.
  if (!script.empty() && !ReplaceFileContents(folder + "/" + name + ".bas", script)) return false;
  return WriteWorkspace(folder, name, sheets, !script.empty()) && WriteConfiguration(folder, name);
}

bool SampleProjects::WriteWorkspace(const std::string& folder, const std::string& name,
                                    const std::vector<SampleSheet>& sheets, bool script) {
  // The order of these declarations matters: workspace is given a pointer to tree, and tree is
  // built on store, so destruction in reverse order ends the users first.
  MemoryTree store;
  TreeControl tree(store);
  WorkspaceManager workspace;
  workspace.SetTreeCtrl(&tree);
  workspace.CreateDefaultTree(0, nullptr, 0);
  TreeNode project = kNoNode;
  TreeNode sources = kNoNode;
  const std::string file = folder + "/" + name;
  if (workspace.AddProject(name.c_str(), &project, &sources) == 0) return false;
  for (const SampleSheet& sheet : sheets) {
    TreeNode node = kNoNode;
    if (workspace.AddSheetItem(&node, sources, sheet.name.c_str(), (folder + "/" + sheet.name + ".dfb").c_str(),
                               folder.c_str(), nullptr, workspace.GetNewDocumentId(), kSheetTemplate) == 0)
      return false;
  }
  if (script && workspace.AddScriptItem(nullptr, sources, kScriptName, (file + ".bas").c_str(), folder.c_str(), nullptr,
                                        workspace.GetNewDocumentId(), kScriptTemplate) == 0)
    return false;
  return workspace.SaveWorkspaceFile((file + ".qzw").c_str()) == 1;
}

bool SampleProjects::WriteConfiguration(const std::string& folder, const std::string& name) {
  ArchivePlus tree;
  ConfigurationArchive archive(tree);
  if (archive.Initialize() != ArchivePlus::kOk) return false;
  archive.TargetName() = kBoard;
  // The pin table call below takes no board, so the board name is set in the shared workspace
  // state first; this function does not restore the former name.
  GetWorkspaceState().SetTargetName(kBoard);
  AliasVariableList variables;
  WatchManager watches;
  watches.EnsureDefaultSection();
  PinPropertiesList pins;
  TargetBoard_BuildPinTable(pins);
  ProjectConfiguration project{variables, watches, pins, archive, {}};
  return ProjectConfigurationFile_Save((folder + "/" + name + ".pcf").c_str(), project) == 1;
}
