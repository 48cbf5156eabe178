// A sample project of the build tree's data folder opened as the IDE opens it: its
// workspace, its project configuration file and the sheet its workspace names,
// loaded with the standard library.
#pragma once

#include <string>

#include "commons/archive/ArchivePlus.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/vars/AliasVariable.h"
#include "commons/vars/WatchManager.h"
#include "commons/xml/pinproperties.h"
#include "data/SampleProjects.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/controls/TreeControl.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/serialize/ConfigurationArchive.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/workspace/WorkspaceManager.h"

class SampleProject {
 public:
  static constexpr int16_t kSheetCapacity = 500;

  explicit SampleProject(const SampleSheet& sample)
      : samples_(std::string(QZ_DATA_DIR) + "/samples"), sample_(sample), tree_(store_), archive_(archiveTree_) {
    workspace_.SetTreeCtrl(&tree_);
  }

  std::string File(const char* extension) const { return SampleProjects::File(samples_, sample_, extension); }

  // Loads the workspace and answers its one sheet item (null when it has none).
  const WorkspaceItem* LoadWorkspace() {
    if (workspace_.LoadWorkspaceFile(File("qzw").c_str()) != 1) return nullptr;
    return workspace_.CountOfType(WSITEM_SHEET) == 1 ? workspace_.GetItemByType(WSITEM_SHEET) : nullptr;
  }
  // Loads the project configuration over the board's connector pins.
  int LoadConfiguration() {
    GetWorkspaceState().SetTargetName(SampleProjects::kBoard);
    archive_.Initialize();
    return ProjectConfigurationFile_Load(File("pcf").c_str(), configuration_);
  }
  // Loads the workspace, then its sheet into `sheet` bound to `library`, with its
  // nets built; false when either cannot be read.
  bool LoadSheet(LibraryV200& library, SchemaEditor& sheet) {
    const WorkspaceItem* item = LoadWorkspace();
    if (item == nullptr) return false;
    sheet.SetLibrary(&library);
    if (!sheet.Init(kSheetCapacity)) return false;
    kQC_Stream stream;
    if (stream.Open(item->filePath.c_str(), kQC_Stream::kRead) != 1) return false;
    const bool loaded = sheet.SerializeSheetFile(stream, true) == 1;
    stream.Close();
    sheet.GetNodeManager().RebuildNet(true);
    return loaded;
  }

  WorkspaceManager& Workspace() { return workspace_; }
  ProjectConfiguration& Configuration() { return configuration_; }
  ConfigurationArchive& Archive() { return archive_; }
  PinPropertiesList& Pins() { return pins_; }

 private:
  std::string samples_;
  const SampleSheet& sample_;
  MemoryTree store_;
  TreeControl tree_;
  WorkspaceManager workspace_;
  ArchivePlus archiveTree_;
  ConfigurationArchive archive_;
  AliasVariableList variables_;
  WatchManager watches_;
  PinPropertiesList pins_;
  ProjectConfiguration configuration_{variables_, watches_, pins_, archive_,
                                      [](PinPropertiesList& pins) { TargetBoard_BuildPinTable(pins); }};
};
