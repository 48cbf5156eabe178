// "Watches": the watch sections on the dialog's own copy (WatchSectionsEdit holds the
// rules): new, renamed and removed sections, the default section always kept.
#pragma once

#include <string>

#include "commons/vars/WatchManager.h"
#include "qzstudio/dialogs/WatchSectionsEdit.h"
#include "qzstudio/docview/qt/kQC_DialogBase.h"

class kQC_ListCtrl;

class DWatchSections : public kQC_DialogBase {
 public:
  enum : int {
    kIdList = 811,
    kIdNew = 815,
    kIdRemove = 816,
    kIdRemoveAll = 817,
    kIdUpdate = 818,
    kIdModify = 819,
    kIdNameLabel = 825,
    kIdName = 826,
  };

  // The removal checks ask `live` (the IDE's watches).
  DWatchSections(QWidget* parent, const WatchManager& live);

  WatchSectionList& Sections() { return copy_; }
  const WatchSectionsEdit& Edit() const { return edit_; }
  kQC_ListCtrl* List() const { return list_; }

  int OnInitDialog() override;
  // The buttons, as a click runs them.
  void OnNew();
  void OnModify();
  void OnUpdate();
  void OnRemove();
  void OnRemoveAll();

  // Runs the dialog on a copy of `sections`; after OK the copy goes back. The answer
  // of the modal run.
  static int Run(QWidget* parent, WatchSectionList& sections);

 protected:
  bool event(QEvent* event) override;

 private:
  void FillList();
  void UpdateControls();
  void OnSelect();
  int SelectedRow() const;
  std::string NameText() const;
  // Shows a refusal's box; true when there was one.
  static bool Refused(const std::string& box);

  WatchSectionList copy_;
  WatchSectionsEdit edit_;
  kQC_ListCtrl* list_;
};
