/*
 * Builds child widgets at fixed rectangles for pages that have no layout manager. The parent owns
 * each widget, so callers may drop the returned pointer. Only the spin helper also registers its
 * controls; the others leave that to the caller.
 */
#include "qzstudio/dialogs/qt/PageWidgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/docview/qt/kQC_PropertyPage.h"

QGroupBox* MakeGroup(QWidget* parent, const char* text, const QRect& rect) {
  auto* group = new QGroupBox(QString::fromLatin1(text), parent);
  group->setGeometry(rect);
  return group;
}

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setGeometry(rect);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* text, const QRect& rect) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setGeometry(rect);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* text, const QRect& rect, std::function<void()> clicked) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setAutoDefault(false);
  button->setGeometry(rect);
  // The button is the connection's context object, so the handler is dropped together with it.
  QObject::connect(button, &QPushButton::clicked, button, std::move(clicked));
  return button;
}

kQC_SpinCtrl* MakeSpinEdit(QWidget* window, DialogControls& controls, int editId, int spinId, const QRect& editRect) {
  auto* edit = new ide::kQC_EditEx(window, editId);
  edit->setGeometry(editRect);
  edit->SetAllowedChars("0123456789.");
  auto* spin = new kQC_SpinCtrl(window, spinId);
  // QRect::right() is left + width - 1, so an edit at 20 with width 90 ends at 109 and the spin
  // starts at 111, one pixel clear.
  spin->setGeometry(editRect.right() + 2, editRect.top(), 18, editRect.height());
  // The binding below goes by id through `controls`, so both are entered there first.
  controls.AddControl(editId, edit);
  controls.AddControl(spinId, spin);
  spin->SetBuddyControl(editId, &controls);
  edit->SetSpinBuddyId(spinId);
  return spin;
}

kQC_SpinCtrl* MakeSpinEdit(kQC_PropertyPage& page, int editId, int spinId, const QRect& editRect) {
  return MakeSpinEdit(&page, page, editId, spinId, editRect);
}

void ShowLimitValue(kQC_PropertyPage& page, int id, int value) {
  // The cast is unchecked: the id must already be registered on the page and belong to a
  // kQC_EditEx.
  auto* edit = static_cast<ide::kQC_EditEx*>(page.GetControl(id));
  edit->SetReadOnly(1);
  edit->SetColors(0xC0C0C0, 0xFFFFFF);
  edit->setText(QString::number(value));
}
