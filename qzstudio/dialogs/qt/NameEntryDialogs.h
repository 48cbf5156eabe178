// The dialogs that ask for one name. The three new-file dialogs (a sheet, a script,
// a workspace) show, while the user types, the file the name makes in their folder;
// the two plain ones (Rename, a new folder) show their opener's title. In all five
// the name edit takes name characters only, typed or pasted (a refused typed
// character beeps), at most 63 of them, and OK is enabled only for a valid name.
// The openers hand a NameEntry and read the name (and file) back after OK.
#pragma once

#include <string>

#include "qzstudio/dialogs/NameEntryRules.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

namespace ide {
class kQC_EditEx;
}

// The controls and file extension of one name dialog.
struct NameDialogLayout {
  int templateId;
  int groupId;
  int nameLabelId;
  int nameEditId;
  int fileLabelId;  // 0: no file field
  int fileEditId;
  int browseId;  // 0: no Browse button
  const char* extension;
  uint16_t captionCode;  // the UI text of the caption before the title replaces it
};

class NameEntryDialog : public kQC_DialogBase {
 public:
  NameEntryDialog(const NameDialogLayout& layout, QWidget* parent);

  int OnInitDialog() override;

  // New-file dialogs.
  void SetFolder(const std::string& folder) { folder_ = folder; }
  // Browse's end: the folder is set and the file shown again.
  void SetFolderAndRefresh(const std::string& folder);
  const std::string& GetFolder() const { return folder_; }
  const std::string& GetFileName() const { return fileName_; }
  // Plain dialogs.
  void SetTitle(const std::string& title) { title_ = title; }
  void SetName(const std::string& name) { initialName_ = name; }

  // The name captured at OK.
  const std::string& GetName() const { return name_; }
  ide::kQC_EditEx& NameEdit() { return *nameEdit_; }
  bool IsNewFileDialog() const { return layout_.fileEditId != 0; }

  // Runs the dialog on the entry: its folder, title and name go in; after OK its
  // name and file name come out. The dialog's result.
  int Run(NameEntry& entry);

 protected:
  void accept() override;

 private:
  // The name's file shown, and OK enabled for a valid name.
  void NameChanged();
  void OnBrowse();

  NameDialogLayout layout_;
  ide::kQC_EditEx* nameEdit_;
  ide::kQC_EditEx* fileEdit_ = nullptr;
  std::string folder_;
  std::string title_;
  std::string initialName_;
  std::string fileName_;
  std::string name_;
};

class DNewFBDDocument : public NameEntryDialog {
 public:
  explicit DNewFBDDocument(QWidget* parent);
};

class DNewBasicScriptDocument : public NameEntryDialog {
 public:
  explicit DNewBasicScriptDocument(QWidget* parent);
};

class DNewWorkspace : public NameEntryDialog {
 public:
  explicit DNewWorkspace(QWidget* parent);
};

class DRename : public NameEntryDialog {
 public:
  explicit DRename(QWidget* parent);
};

class DSimpleNameEdit : public NameEntryDialog {
 public:
  explicit DSimpleNameEdit(QWidget* parent);
};

// Puts the five into the dialog table under their template numbers (NameEntry data).
void RegisterNameEntryDialogs();
