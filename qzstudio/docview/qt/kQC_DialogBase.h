// The base of every IDE dialog: a QDialog whose controls are addressed by id
// (DialogControls), initialised once before it is first shown, and fitted to what it
// holds before its window is made: the window system sees one window, with its
// final size and frame, and nothing of it lies beyond its edges.
#pragma once

#include <QDialog>
#include <cstdint>

#include "qzstudio/core/UserMessages.h"
#include "qzstudio/docview/qt/DialogControls.h"

class kQC_DialogBase : public QDialog, public DialogControls {
 public:
  // `templateId` is also the UI-text code of the caption.
  kQC_DialogBase(int templateId, QWidget* parent);

  // 1. Derived dialogs call it first, then TranslateTexts with their own id.
  int OnInitDialog() override { return 1; }

  int GetTemplateId() const { return templateId_; }

  // Posts USERMSG_PAGE_APPLIED (this dialog, template id) to the parent window; 1.
  int NotifyParent();

  void setVisible(bool visible) override;

 protected:
  // Once initialised, before the window first shows: the dialog takes the size its
  // contents need. Nothing in the base.
  virtual void FitToContents() {}

 private:
  int templateId_;
};

// Posts a message to a window that handles posted messages (platform/qt/QtMessageSink.h).
void PostToWindow(QObject* window, uint32_t message, const QObject* sender, intptr_t lParam);
