/*
 * Shows the watch sections in a list and passes each button to edit_, which changes the dialog's
 * own copy and answers with a refusal text or an empty string. After a change the list is rebuilt
 * from edit_.Rows(), and the buttons are then set from the selected row and the typed name. Run
 * fills the copy before the dialog opens and copies it back only after OK.
 */
#include "qzstudio/dialogs/qt/DWatchSections.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/watches/WatchInfoManager.h"

DWatchSections::DWatchSections(QWidget* parent, const WatchManager& live)
    : kQC_DialogBase(13, parent), edit_(copy_, live), list_(new kQC_ListCtrl(this, kIdList)) {
  setWindowTitle("Watches");
  setFixedSize(470, 330);
  AddControl(823, MakeGroup(this, " Watch Sections ", QRect(8, 6, 454, 276)));
  AddControl(824, MakeLabel(this, "Current Sections", QRect(20, 24, 200, 18)));
  list_->setGeometry(20, 44, 330, 180);
  AddControl(kIdList, list_);
  const struct {
    int id;
    const char* text;
    int y;
  } buttons[] = {
      {kIdNew, "New", 44}, {kIdModify, "Modify", 76}, {kIdRemove, "Remove", 108}, {kIdRemoveAll, "Remove All", 140}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(b.text, this);
    button->setGeometry(360, b.y, 92, 26);
    AddControl(b.id, button);
  }
  AddControl(kIdNameLabel, MakeLabel(this, "Section Name", QRect(20, 240, 90, 20)));
  auto* name = new ide::kQC_EditEx(this, kIdName);
  name->setGeometry(112, 238, 238, 22);
  AddControl(kIdName, name);
  auto* update = new QPushButton("Update", this);
  update->setGeometry(360, 236, 92, 26);
  AddControl(kIdUpdate, update);
  auto* cancel = new QPushButton("Cancel", this);
  auto* ok = new QPushButton("OK", this);
  cancel->setGeometry(274, 292, 90, 28);
  ok->setGeometry(372, 292, 90, 28);
  ok->setDefault(true);
  AddControl(2, cancel);
  AddControl(1, ok);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const struct {
    int id;
    void (DWatchSections::*run)();
  } actions[] = {{kIdNew, &DWatchSections::OnNew},
                 {kIdModify, &DWatchSections::OnModify},
                 {kIdRemove, &DWatchSections::OnRemove},
                 {kIdRemoveAll, &DWatchSections::OnRemoveAll},
                 {kIdUpdate, &DWatchSections::OnUpdate}};
  for (const auto& a : actions) {
    // The action is captured by value because the table is local to the constructor, while the
    // click comes later. GetControl needs the buttons registered first.
    connect(static_cast<QPushButton*>(GetControl(a.id)), &QPushButton::clicked, this, [this, a] { (this->*a.run)(); });
  }
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelect(); });
}

int DWatchSections::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  list_->setColumnCount(3);
  list_->setHeaderLabels({"#", "Name", "Code"});
  list_->header()->resizeSection(0, 32);
  list_->header()->resizeSection(1, 240);
  list_->header()->resizeSection(2, 48);
  auto* name = static_cast<ide::kQC_EditEx*>(GetControl(kIdName));
  name->setMaxLength(kWatchSectionNameLength);
  name->SetAllowedChars(kWatchSectionNameChars);
  // The order matters: the list is drawn from the rows, and the controls depend on the list's
  // selection.
  edit_.FillRows();
  FillList();
  UpdateControls();
  return 1;
}

void DWatchSections::FillList() {
  // Clearing the list could otherwise raise a selection change and run OnSelect on a half-built
  // list. Callers therefore refresh the controls themselves once the list is complete.
  const QSignalBlocker quiet(list_);
  list_->clear();
  int row = 0;
  for (const WatchSectionRow& r : edit_.Rows()) {
    list_->SetCellText(row, 0, r.number.c_str(), r.code);
    list_->SetCellText(row, 1, r.name.c_str(), r.code);
    list_->SetCellText(row, 2, std::to_string(r.code).c_str(), r.code);
    ++row;
  }
}

int DWatchSections::SelectedRow() const { return list_->GetSelectedRow(); }

std::string DWatchSections::NameText() const {
  std::string text;
  GetControlText(kIdName, text);
  return text;
}

void DWatchSections::UpdateControls() {
  // The rules look at both the selected row and the name text, so a change to either calls for
  // another run of this method.
  const WatchSectionsControls c = edit_.UpdateControls(SelectedRow(), NameText());
  EnableControl(kIdNew, c.newSection);
  EnableControl(kIdModify, c.modify);
  EnableControl(kIdRemove, c.remove);
  EnableControl(kIdRemoveAll, c.removeAll);
  EnableControl(kIdUpdate, c.update);
  EnableControl(kIdNameLabel, c.name);
  EnableControl(kIdName, c.name);
  EnableControl(1, c.ok);
}

void DWatchSections::OnSelect() {
  UpdateControls();
  SetControlText(kIdName, edit_.SelectedName(SelectedRow()).c_str());
}

// Turns the answer of an edit_ call into a yes or no: an empty text means the change was made.
// Callers return on true, leaving the list and the typed name as they are for another try.
bool DWatchSections::Refused(const std::string& box) {
  if (box.empty()) return false;
  platform::ShowMessage("", box, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return true;
}

void DWatchSections::OnNew() {
  if (Refused(edit_.New())) return;
  // A new section starts from an empty name; OnModify, by contrast, leaves the text in place to be
  // edited.
  SetControlText(kIdName, "");
  UpdateControls();
  FocusControl(kIdName);
}

void DWatchSections::OnModify() {
  edit_.Modify();
  UpdateControls();
  FocusControl(kIdName);
}

void DWatchSections::OnUpdate() {
  int row = SelectedRow();
  if (Refused(edit_.Update(row, NameText()))) return;
  FillList();
  SetControlText(kIdName, "");
  // Rebuilding the list dropped the selection, so the row is selected again, unless it is negative
  // and there is none to select.
  if (row >= 0) list_->SelectRow(row);
  OnSelect();
}

void DWatchSections::OnRemove() {
  int row = SelectedRow();
  if (Refused(edit_.Remove(row))) return;
  // No row is selected again here, since the removed one is gone; OnSelect then sets the name and
  // the buttons for whatever selection the list reports.
  FillList();
  OnSelect();
}

void DWatchSections::OnRemoveAll() {
  if (Refused(edit_.RemoveAll())) return;
  FillList();
  OnSelect();
}

bool DWatchSections::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  // The name edit reports typing through a posted message that carries its control id, which lets
  // the buttons follow the text. Other posted messages are consumed without effect.
  if (m.message == USERMSG_EDIT_CHANGED && m.wParam == kIdName) UpdateControls();
  return true;
}

int DWatchSections::Run(QWidget* parent, WatchSectionList& sections) {
  DWatchSections dialog(parent, GetWatchInfoManager().GetWatchManager());
  // The copy has to be filled before the modal run, because OnInitDialog builds the rows from it.
  dialog.Sections().Copy(&sections);
  const int result = ExecModal(dialog);
  if (result == QDialog::Accepted) sections.Copy(&dialog.Sections());
  return result;
}
