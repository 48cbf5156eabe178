// The base of every page of the IDE's configuration sheets: a page widget whose
// controls are addressed by id, with the page-data protocol the sheet runs over all
// of its pages (load, save, validate, close).
#pragma once

#include <QWidget>
#include <cstdint>

#include "qzstudio/docview/qt/DialogControls.h"

class kQC_PropertySheet;

class kQC_PropertyPage : public QWidget, public DialogControls {
 public:
  explicit kQC_PropertyPage(int templateId, QWidget* parent = nullptr);
  ~kQC_PropertyPage() override;

  int OnInitDialog() override { return 1; }

  // The page-data protocol; each answers 1 in the base. ValidatePageData answers 0
  // to refuse the values shown.
  virtual int LoadPageData() { return 1; }
  virtual int SavePageData() { return 1; }
  virtual int ValidatePageData() { return 1; }
  virtual int ClosePageData() { return 1; }

  // The page becomes the active one; it is left (0 keeps it active). Both 1 in the base.
  virtual int OnSetActive() { return 1; }
  virtual int OnKillActive() { return 1; }

  int GetTemplateId() const { return templateId_; }
  kQC_PropertySheet* GetSheet() const { return sheet_; }
  int GetIndex() const { return index_; }
  int GetTag() const { return tag_; }
  int IsDataReady() const { return dataReady_; }
  void SetDataReady(int flag) { dataReady_ = flag; }

  // Set by the sheet when it adds the page.
  void AttachToSheet(kQC_PropertySheet* sheet, int index, int tag);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int templateId_;
  kQC_PropertySheet* sheet_ = nullptr;
  int index_ = -1;
  int dataReady_ = 1;
  int tag_ = 0;
};
