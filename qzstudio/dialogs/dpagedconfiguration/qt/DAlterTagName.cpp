/*
 * Walks the user through name collisions between two variable lists, with TagNameConflicts holding
 * the state and this dialog only showing it. SetLists has to run before the dialog opens, because
 * OnInitDialog starts the search for conflicts. From then on each edit of the imported name leads
 * through event to CheckNewName, whose verdict decides which controls are usable, and OnApply
 * hands the name over and shows what is left.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/DAlterTagName.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/qt/QtMessageSink.h"
#include "platform/qt/QtText.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation.
constexpr platform::Color kBlack = 0x000000;
constexpr platform::Color kWhite = 0xFFFFFF;
constexpr platform::Color kRed = 0x0000FF;
constexpr platform::Color kBlue = 0xFF0000;

}  // namespace

DAlterTagName::DAlterTagName(QWidget* parent) : kQC_DialogBase(69, parent) {
  setFixedSize(420, 190);
  const auto place = [this](int id, QWidget* control, QRect rect) {
    control->setGeometry(rect);
    AddControl(id, control);
  };
  place(624, new QGroupBox("@TA@", this), QRect(8, 6, 404, 136));
  place(627, new QLabel("@", this), QRect(18, 28, 170, 18));
  place(629, new QLabel("@", this), QRect(198, 50, 24, 22));
  place(630, new QLabel("@", this), QRect(232, 28, 170, 18));
  existing_ = new ide::kQC_EditEx(this, 628);
  imported_ = new ide::kQC_EditEx(this, 631);
  status_ = new ide::kQC_EditEx(this, 632);
  place(628, existing_, QRect(18, 50, 170, 22));
  place(631, imported_, QRect(232, 50, 170, 22));
  place(632, status_, QRect(18, 90, 384, 40));
  const auto button = [&](int id, const char* text, int x) {
    auto* b = new QPushButton(text, this);
    // Qt makes push buttons in a dialog auto-default, so without this Enter in the name box could
    // press one of them.
    b->setAutoDefault(false);
    place(id, b, QRect(x, 152, 90, 28));
    return b;
  };
  connect(button(626, "@Apply", 8), &QPushButton::clicked, this, [this] { OnApply(); });
  connect(button(2, "Cancel", 226), &QPushButton::clicked, this, &QDialog::reject);
  connect(button(1, "OK", 322), &QPushButton::clicked, this, &QDialog::accept);
}

// Both pointers are dereferenced here, so neither may be null.
void DAlterTagName::SetLists(const AliasVariableList* existing, AliasVariableList* imported) {
  conflicts_ = std::make_unique<TagNameConflicts>(*existing, *imported);
}

int DAlterTagName::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  TranslateTexts(69);
  existing_->SetReadOnly(1);
  existing_->SetColors(0xF0F080, kBlack);
  imported_->SetIdentifierMode(1);
  imported_->SetNotifyEnter(1);
  imported_->SetNotifyChar(1);
  status_->setAlignment(Qt::AlignCenter);
  status_->SetReadOnly(1);
  status_->SetColors(kRed, kWhite);
  if (conflicts_ != nullptr) conflicts_->Find();
  ShowConflict();
  CheckNewName();
  return 1;
}

void DAlterTagName::ShowConflict() {
  SetControlText(628, conflicts_ != nullptr ? conflicts_->ExistingName().c_str() : "");
  SetControlText(631, conflicts_ != nullptr ? conflicts_->ImportedName().c_str() : "");
}

void DAlterTagName::CheckNewName() {
  using V = TagNameConflicts::Verdict;
  // Without lists there is nothing to resolve, which counts as done and leaves OK usable.
  const V verdict = conflicts_ != nullptr ? conflicts_->Check(GetControlTextCopy(631).GetSafeString()) : V::kDone;
  const std::string text = conflicts_ != nullptr ? conflicts_->StatusText(verdict) : "";
  SetControlText(632, text.c_str());
  // Apply and OK are never usable together: OK needs every conflict gone, Apply needs one left and
  // a good name typed for it.
  if (verdict == V::kDone) {
    EnableControl(631, 0);
    EnableControl(626, 0);
    EnableControl(1, 1);
    status_->SetColors(kBlue, kWhite);
    FocusControl(1);
    return;
  }
  EnableControl(631, 1);
  EnableControl(1, 0);
  const bool good = verdict == V::kGood;
  imported_->SetColors(good ? kBlack : kRed, good ? kWhite : kBlack);
  EnableControl(626, good ? 1 : 0);
  status_->SetColors(good ? kBlue : kRed, good ? kWhite : kBlack);
  FocusControl(631);
}

void DAlterTagName::OnApply() {
  if (conflicts_ != nullptr && conflicts_->Count() != 0) conflicts_->Apply(GetControlTextCopy(631).GetSafeString());
  ShowConflict();
  CheckNewName();
}

bool DAlterTagName::event(QEvent* event) {
  if (event->type() == platform::PostedMessageEvent::EventType()) {
    // Both typing and Enter only check the name again; the rename itself waits for Apply. Other
    // posted messages are swallowed, as the branch returns true for all of them.
    const auto& m = static_cast<platform::PostedMessageEvent*>(event)->message();
    if ((m.message == USERMSG_INPUT_CHANGED || m.message == USERMSG_EDIT_ENTER) && m.wParam == 631) CheckNewName();
    return true;
  }
  return kQC_DialogBase::event(event);
}
