/*
 * Shows the contents of a project's backup archive in a dialog that acts as the message window of
 * its own lists. OnInitDialog connects the lists, reads the archive through backup_ and turns it
 * into rows of name and date. Later selections come back through Send, which refreshes the buttons
 * that depend on them. The backup folder has to be set before initialisation, because the archive
 * is read only there.
 */
#include "qzstudio/dialogs/qt/DProjectCrashRecover.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/CrashRecoverList.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"

namespace {

// The columns of both file lists.
void SetFileColumns(kQC_ListCtrl& list) {
  list.setColumnCount(2);
  list.setHeaderLabels({"File Name", "Date"});
  list.setColumnWidth(0, 200);
  list.setColumnWidth(1, 100);
}

}  // namespace

DProjectCrashRecover::DProjectCrashRecover(QWidget* parent)
    : kQC_DialogBase(kDialogCrashRecover, parent),
      archiveFiles_(new kQC_ListCtrl(this, kIdArchiveFiles)),
      recoverFiles_(new kQC_ListCtrl(this, kIdRecoverFiles)) {
  setObjectName("DProjectCrashRecover");
  setWindowTitle("Dialog");
  setFixedSize(720, 430);
  AddControl(1294, MakeGroup(this, "@@", QRect(8, 6, 704, 382)));
  AddControl(1297, MakeLabel(this, "@@backup_archive_folder", QRect(18, 26, 200, 16)));
  AddControl(1296, MakeLabel(this, "Static", QRect(18, 44, 560, 18)));
  AddControl(1288, MakeLabel(this, "@@backup_list", QRect(18, 68, 300, 16)));
  auto* archives = new kQC_ListCtrl(this, kIdArchives);
  archives->setGeometry(18, 86, 684, 80);
  AddControl(kIdArchives, archives);
  AddControl(1290, MakeLabel(this, "@@files_in_archive", QRect(18, 174, 300, 16)));
  archiveFiles_->setGeometry(18, 192, 310, 186);
  AddControl(kIdArchiveFiles, archiveFiles_);
  AddControl(1292, MakeLabel(this, "@@files_to_recover", QRect(392, 174, 300, 16)));
  recoverFiles_->setGeometry(392, 192, 310, 186);
  AddControl(kIdRecoverFiles, recoverFiles_);
  // The transfer buttons, Browse and Recover are offered but do nothing.
  for (const auto& [id, text, top] : {std::tuple{kIdMoveOne, ">", 210}, std::tuple{kIdMoveAll, ">>", 242},
                                      std::tuple{kIdTakeBackOne, "<", 290}, std::tuple{kIdTakeBackAll, "<<", 322}})
    AddControl(id, MakeButton(this, text, QRect(338, top, 44, 24), [] {}));
  AddControl(kIdBrowse, MakeButton(this, "@@browse", QRect(622, 40, 80, 24), [] {}));
  AddControl(kIdRecover, MakeButton(this, "@@recover", QRect(18, 396, 100, 24), [] {}));
  AddControl(2, MakeButton(this, "Cancel", QRect(546, 396, 80, 24), [this] { reject(); }));
  QPushButton* ok = MakeButton(this, "OK", QRect(632, 396, 80, 24), [this] { accept(); });
  ok->setDefault(true);
  AddControl(1, ok);
}

int DProjectCrashRecover::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(kDialogCrashRecover);
  for (kQC_ListCtrl* list : {archiveFiles_, recoverFiles_}) {
    // The dialog can be the notify window because it is a MessageWindow. The control id given next
    // is what Send expects back in wParam to find the list again.
    list->SetNotifyWindow(this);
    list->SetNotifyId(GetControlId(list));
    list->SetKeyboardNotify(true);
    SetFileColumns(*list);
  }
  ReadCrashRecoverArchive(backup_, backupFolder_);
  archiveFiles_->ResetAll();
  // The columns are set again after the reset, so the list has both of them before cells are
  // written, whatever the reset clears.
  SetFileColumns(*archiveFiles_);
  const std::vector<CrashRecoverRow> rows = MakeCrashRecoverRows(backup_);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    archiveFiles_->SetCellText(row, 0, rows[row].fileName.c_str(), row);
    archiveFiles_->SetCellText(row, 1, rows[row].date.c_str(), row);
  }
  // Without this call the two move buttons would keep their initial state until the first
  // selection.
  UpdateTransferButtons();
  return 1;
}

void DProjectCrashRecover::UpdateTransferButtons() {
  // Row 0 is a valid selection, hence the test for zero or more; a negative row means that nothing
  // is selected.
  const int selected = archiveFiles_->GetSelectedRow() >= 0 ? 1 : 0;
  EnableControl(kIdMoveOne, selected);
  EnableControl(kIdMoveAll, selected);
}

intptr_t DProjectCrashRecover::Send(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
  if (message != USERMSG_LIST_SELECT) return 0;
  // The cast is unchecked, so wParam must be the id of a list control. An unknown id that yields
  // null is caught below.
  const auto* list = static_cast<const kQC_ListCtrl*>(GetControl(static_cast<int>(wParam)));
  // A notification from a list with no selected row leaves the buttons as they are. One from the
  // recover list also gets here, but the state is still taken from the archive list.
  if (list != nullptr && list->GetSelectedRow() >= 0) UpdateTransferButtons();
  return 0;
}
