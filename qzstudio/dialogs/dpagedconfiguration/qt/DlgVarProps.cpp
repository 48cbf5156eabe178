/*
 * Lets the user edit one variable's type, attributes, address and comment, and lists where the
 * typed address is already in use. Run copies the request into the dialog, and OnInitDialog fills
 * the controls from that copy. While the user types, posted edit messages reach event, which
 * checks the address and refreshes or empties the usage list. accept checks once more and reads
 * the controls back, and only then does Run write the variable to the request.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/DlgVarProps.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "commons/text/typ1131.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableGridRows.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableProperties.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/VarMapListCtrl.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

// The two radios have neighbouring ids, which lets SetRadioIndex address them as one group
// starting at kIdAutomatic.
enum : int {
  kIdAttribute = 790,
  kIdName = 791,
  kIdType = 792,
  kIdTypeLabel = 795,
  kIdAttributeLabel = 796,
  kIdAddressLabel = 797,
  kIdAddress = 798,
  kIdComment = 800,
  kIdAutomatic = 804,
  kIdSpecified = 805,
  kIdUsage = 1280,
};

}  // namespace

DlgVarProps::DlgVarProps(QWidget* parent) : kQC_DialogBase(313, parent) {
  setFixedSize(560, 380);
  const auto place = [this](int id, QWidget* control, QRect rect) {
    control->setGeometry(rect);
    AddControl(id, control);
    return control;
  };
  place(793, new QGroupBox("@", this), QRect(8, 6, 260, 150));
  place(794, new QLabel("@Variable Name", this), QRect(18, 30, 90, 20));
  name_ = new ide::kQC_EditEx(this, kIdName);
  place(kIdName, name_, QRect(110, 28, 148, 22));
  place(kIdTypeLabel, new QLabel("@Data type", this), QRect(18, 62, 90, 20));
  auto* type = new ide::kQC_ComboBox(this, kIdType);
  place(kIdType, type, QRect(110, 60, 148, 22));
  place(kIdAttributeLabel, new QLabel("@Attributes", this), QRect(18, 94, 90, 20));
  auto* attribute = new ide::kQC_ComboBox(this, kIdAttribute);
  place(kIdAttribute, attribute, QRect(110, 92, 148, 22));
  place(799, new QLabel("@Comment", this), QRect(18, 126, 90, 20));
  place(kIdComment, new ide::kQC_EditEx(this, kIdComment), QRect(110, 124, 148, 22));
  place(806, new QGroupBox("@Address", this), QRect(276, 6, 276, 150));
  auto* automatic = new QRadioButton("@Automatically assigned by compiler", this);
  auto* specified = new QRadioButton("@Specify an IEC 1131-3 address", this);
  place(kIdAutomatic, automatic, QRect(286, 26, 260, 20));
  place(kIdSpecified, specified, QRect(286, 48, 260, 20));
  place(kIdAddressLabel, new QLabel("@Address", this), QRect(286, 76, 70, 20));
  address_ = new ide::kQC_EditEx(this, kIdAddress);
  place(kIdAddress, address_, QRect(360, 74, 182, 22));
  place(807, new QLabel("@Address is in the form ...", this), QRect(286, 102, 260, 44));
  place(802, new QLabel("@Mapping&Using", this), QRect(8, 162, 200, 18));
  usageList_ = new VarMapListCtrl(this, kIdUsage);
  place(kIdUsage, usageList_, QRect(8, 182, 544, 150));
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Cancel", this);
  ok->setDefault(true);
  place(1, ok, QRect(366, 342, 90, 28));
  place(2, cancel, QRect(462, 342, 90, 28));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // The activated signal fires only on a user's choice, so selecting items from code, as
  // OnInitDialog does, doesn't run these handlers.
  connect(type, &QComboBox::activated, this, [this] { OnTypeChanged(); });
  connect(attribute, &QComboBox::activated, this, [this] { OnAttributeChanged(); });
  // An automatically assigned variable has no address to look up, so this choice also empties the
  // usage list. Switching to a specified address leaves the list alone until the next address
  // edit.
  connect(automatic, &QRadioButton::clicked, this, [this] {
    UpdateEnabling();
    InitUsageList();
  });
  connect(specified, &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
}

int DlgVarProps::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(313);
  InitUsageList();
  EnableControl(kIdType, 1);
  // The boxes must be filled before the selection further down, which finds an item by its value
  // and not by its position.
  for (const auto& [text, value] : variable_properties::TypeChoices()) AddComboItem(kIdType, text.c_str(), value);
  for (const auto& [text, value] : variable_properties::AttributeChoices()) {
    AddComboItem(kIdAttribute, text.c_str(), value);
  }
  name_->SetReadOnly(1);
  name_->SetColors(0xFFF000, 0);
  address_->SetDirectAddressMode(1);
  // Narrows typing to the characters of direct addresses, with the letters in either case. The
  // order of the characters is not checked here but by IsValidDirectAddress.
  address_->SetAllowedChars("%IiQqMmXxWw0123456789.");
  SetControlTextLimit(kIdAddress, 16);
  SetControlTextLimit(kIdComment, 200);
  SetControlText(kIdName, variable_.tagName.GetSafeString());
  // A value none of the items carries leaves its box without a selection.
  if (SelectComboItemByData(kIdType, variable_.dataType) < 0) SetComboSelection(kIdType, -1);
  if (SelectComboItemByData(kIdAttribute, static_cast<int32_t>(variable_.flags)) < 0) {
    SetComboSelection(kIdAttribute, -1);
  }
  SetControlText(kIdAddress, variable_.address.GetSafeString());
  SetControlText(kIdComment, variable_.description.GetSafeString());
  // The dialog opens on automatic assignment whatever address the variable has. The address text
  // is shown but its box stays disabled until the user picks the other radio.
  SetRadioIndex(kIdAutomatic, 0);
  UpdateEnabling();
  return 1;
}

void DlgVarProps::UpdateEnabling() {
  for (int id : {kIdTypeLabel, kIdType, kIdAttributeLabel, kIdAttribute, kIdAddressLabel, kIdAddress}) {
    EnableControl(id, 1);
  }
  // Everything was enabled above, so only the address controls need to be switched off, and going
  // back to a specified address needs no code of its own.
  if (GetCheck(kIdAutomatic) == 1) {
    EnableControl(kIdAddressLabel, 0);
    EnableControl(kIdAddress, 0);
  }
}

void DlgVarProps::OnTypeChanged() { variable_.dataType = static_cast<uint16_t>(GetComboSelectedData(kIdType)); }

// The type is read from the box first and then overridden if the rule forces one.
void DlgVarProps::OnAttributeChanged() {
  variable_.dataType = static_cast<uint16_t>(GetComboSelectedData(kIdType));
  variable_.flags = static_cast<uint16_t>(GetComboSelectedData(kIdAttribute));
  const variable_properties::TypeRule rule = variable_properties::TypeRuleOf(variable_.flags);
  if (rule.forcedType != 0) {
    variable_.dataType = rule.forcedType;
    // The box has to follow the forced type, because accept reads the type from the box again and
    // would otherwise bring back the old one. Nothing remembers the earlier choice, so a later
    // attribute that unlocks the box leaves the forced type selected.
    SelectComboItemByData(kIdType, rule.forcedType);
  }
  EnableControl(kIdType, rule.locked ? 0 : 1);
}

// Returns 1 for an acceptable address and 0 otherwise; automatic assignment is accepted at once
// with an empty address. A specified text is stored in variable_ even when it fails the check,
// which doesn't reach the caller because Run copies the variable back only after acceptance.
int DlgVarProps::ValidateAddress() {
  if (GetCheck(kIdAutomatic) == 1) {
    variable_.address = "";
    return 1;
  }
  std::string text;
  GetControlText(kIdAddress, text);
  variable_.address = text.c_str();
  return IsValidDirectAddress(text.c_str()) ? 1 : 0;
}

// Serves both as the first setup and as the way to empty the list, so the headers and column
// widths are set again on each call.
void DlgVarProps::InitUsageList() {
  usageList_->ResetAll();
  usageList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  usageList_->setHeaderLabels({"Variable", "Sheet/Table", "Comment"});
  usageList_->setColumnWidth(0, 120);
  usageList_->setColumnWidth(1, 100);
  usageList_->setColumnWidth(2, 300);
}

void DlgVarProps::UpdateUsage() {
  std::string text;
  GetControlText(kIdAddress, text);
  variable_.address = text.c_str();
  // The matching is left to UsageRows; this method only turns each result into a table row, with
  // the vector index as the row number.
  const std::vector<variable_properties::UsageRow> rows =
      variable_properties::UsageRows(usage_, text.c_str(), sheetName_);
  // Old rows go first, since a shorter result would otherwise leave some of them below the new
  // ones.
  InitUsageList();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    usageList_->SetCellText(row, 0, rows[i].address.c_str(), 0);
    usageList_->SetCellText(row, 1, rows[i].place.c_str(), 0);
    usageList_->SetCellText(row, 2, rows[i].comment.c_str(), 0);
  }
}

bool DlgVarProps::event(QEvent* event) {
  if (event->type() != platform::PostedMessageEvent::EventType()) return kQC_DialogBase::event(event);
  const platform::PostedMessage& m = static_cast<platform::PostedMessageEvent*>(event)->message();
  if (m.message == USERMSG_EDIT_CHANGED && (m.wParam == kIdName || m.wParam == kIdAddress)) {
    // A half-typed address usually fails the check, and the list is then emptied so that it never
    // shows the uses of an earlier address beside the new text.
    if (ValidateAddress() == 1) {
      UpdateUsage();
    } else {
      InitUsageList();
    }
  }
  // Posted messages end here, including those from other controls; only other event types go to
  // the base class.
  return true;
}

void DlgVarProps::accept() {
  // Returning without calling the base accept keeps the dialog open, with the focus on the address
  // to correct.
  if (ValidateAddress() != 1) {
    FocusControl(kIdAddress);
    platform::ShowMessage("", "Invalid IEC 1131-3 Address", platform::MessageButtons::Ok,
                          platform::MessageIcon::Warning);
    return;
  }
  variable_.tagName = GetControlTextCopy(kIdName);
  variable_.dataType = static_cast<uint16_t>(GetComboSelectedData(kIdType));
  variable_.flags = static_cast<uint16_t>(GetComboSelectedData(kIdAttribute));
  // The explicit kQC_String gives both branches the same type. The radio is asked again because a
  // disabled address box can still hold text, which must not be saved for an automatic address.
  variable_.address = GetCheck(kIdAutomatic) == 1 ? kQC_String("") : GetControlTextCopy(kIdAddress);
  variable_.description = GetControlTextCopy(kIdComment);
  kQC_DialogBase::accept();
}

int DlgVarProps::Run(QWidget* parent, VariablePropertiesRequest& request) {
  DlgVarProps dialog(parent);
  // The variable, the usage list and the sheet names must be set before ExecModal, as OnInitDialog
  // and the first address edit already use them.
  dialog.Variable() = request.variable;
  dialog.SetUsageList(request.usage);
  dialog.SetSheetNames(request.sheetName);
  const int result = ExecModal(dialog);
  // After Cancel the request keeps its variable exactly as the caller passed it.
  if (result == QDialog::Accepted) request.variable = dialog.Variable();
  return result;
}
