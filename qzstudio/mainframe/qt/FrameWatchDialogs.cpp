/*
 * Runs the watch dialogs on the caller's own record, passed by reference, and answers 1 when one
 * is accepted, 0 however else it ends.
 */
#include "qzstudio/mainframe/qt/FrameWatchDialogs.h"

#include <QDialog>

#include "commons/vars/WatchManager.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/docview/qt/DialogTable.h"

bool FrameWatchDialogs::HasSectionsDialog() { return GetDialogTable().IsRegistered(kDialogWatchSections); }

// frame_ turns null when the frame's widget is destroyed; the dialog is then given no parent.
int FrameWatchDialogs::RunSectionsDialog(WatchSectionList& sections) {
  return GetDialogTable().Run(kDialogWatchSections, frame_.data(), sections) == QDialog::Accepted ? 1 : 0;
}

bool FrameWatchDialogs::HasPropertiesDialog() { return GetDialogTable().IsRegistered(kDialogWatchProperties); }

int FrameWatchDialogs::RunPropertiesDialog(WatchEntry& entry) {
  return GetDialogTable().Run(kDialogWatchProperties, frame_.data(), entry) == QDialog::Accepted ? 1 : 0;
}
