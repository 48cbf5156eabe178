#include "platform/qt/tests/ControlsUnderTheMouse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>

#include "platform/qt/tests/QtTestSupport.h"

namespace platform::testing {

namespace {

bool TakesClickFocus(const QWidget* widget) { return (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus; }

// A widget that draws something for the user and is not the inner part of a control:
// one that takes the focus on a click, or a leaf of its own kind (a picture, a lamp, a
// picker) that is no label, frame, scroll bar or plain container.
bool IsControl(const QWidget* widget) {
  if (TakesClickFocus(widget)) return true;
  if (!widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty()) return false;
  if (qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr ||
      qobject_cast<const QScrollBar*>(widget) != nullptr)
    return false;
  const QMetaObject* kind = widget->metaObject();
  return kind != &QWidget::staticMetaObject && kind != &QFrame::staticMetaObject;
}

// True when an ancestor below the window is a control that takes the clicks itself (the
// edit of a combo box, the viewport of a list).
bool InsideAControl(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up != nullptr && up != window; up = up->parentWidget()) {
    if (TakesClickFocus(up)) return true;
  }
  return false;
}

QString Describe(const QWidget* widget) {
  if (widget == nullptr) return "nothing";
  QString name = widget->objectName();
  if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) name += " \"" + button->text() + "\"";
  if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) name += " \"" + edit->text() + "\"";
  return QString(widget->metaObject()->className()) + (name.isEmpty() ? "" : " " + name.trimmed());
}

bool IsSelfOrInside(const QWidget* widget, const QWidget* control) {
  return widget != nullptr && (widget == control || control->isAncestorOf(widget));
}

// Where a person clicks a control: a check box on its box, anything else at its centre.
QPoint ClickPoint(QWidget* control) {
  auto* box = qobject_cast<QCheckBox*>(control);
  if (box == nullptr) return control->rect().center();
  QStyleOptionButton option;
  option.initFrom(box);
  return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

// The fault of one control, or an empty text.
QString Probe(QWidget& window, QWidget* control) {
  const QRect seen = VisibleRect(*control);
  if (seen.isEmpty()) return {};
  const QPoint centre = seen.center();
  QWidget* under = window.childAt(centre);
  const QString where = QString(" at %1,%2: ").arg(centre.x()).arg(centre.y());
  if (!IsSelfOrInside(under, control)) return Describe(control) + where + "under " + Describe(under);
  if (!TakesClickFocus(control)) return {};
  QTest::mousePress(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
  QString fault;
  QWidget* focus = window.focusWidget();
  if (!IsSelfOrInside(focus, control) && (focus == nullptr || focus != control->focusProxy()))
    fault = Describe(control) + where + "the focus went to " + Describe(focus);
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  const bool button = qobject_cast<QAbstractButton*>(control) != nullptr;
  QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, button ? QPoint(-50, -50) : centre);
  QApplication::processEvents();
  return fault;
}

void ProbeShown(QWidget& window, QSet<QString>& faults) {
  QApplication::processEvents();
  for (QWidget* control : window.findChildren<QWidget*>()) {
    if (!control->isVisible() || !control->isEnabled() || control->window() != &window) continue;
    if (!IsControl(control) || InsideAControl(control, &window)) continue;
    const QString fault = Probe(window, control);
    if (!fault.isEmpty()) faults.insert(fault);
  }
}

}  // namespace

std::vector<std::string> ControlsMissedByTheMouse(QWidget& window) {
  QSet<QString> faults;
  ProbeShown(window, faults);
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
    const int current = tabs->currentIndex();
    for (int index = 0; index < tabs->count(); ++index) {
      tabs->setCurrentIndex(index);
      ProbeShown(window, faults);
    }
    tabs->setCurrentIndex(current);
  }
  std::vector<std::string> sorted;
  for (const QString& fault : faults) sorted.push_back(fault.toStdString());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

bool ClickControl(QWidget* control, std::optional<QPoint> at) {
  QWidget* window = control->window();
  const QPoint point = at.value_or(ClickPoint(control));
  const QPoint inWindow = control->mapTo(window, point);
  QWidget* under = window->childAt(inWindow);
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
  return IsSelfOrInside(under, control);
}

}  // namespace platform::testing
