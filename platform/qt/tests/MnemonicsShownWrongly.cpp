/*
 * Lists the texts of a window in which a '&' would be shown or hidden wrongly.
 * MnemonicsShownWrongly picks the visible widgets and, for a main window, its menus; CheckWidget
 * and CheckMenu choose each text and say whether its widget takes mnemonics. Check then applies
 * the matching test and appends a fault to the one list passed through all of them.
 */
#include "platform/qt/tests/MnemonicsShownWrongly.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <memory>

namespace platform::testing {

namespace {

// A '&' that a widget taking mnemonics hides: before a blank or at the end.
bool HidesAnAmpersand(const QString& text) {
  // "Save & Close" is caught at the '&' before the blank; "Save && Close" and "&Save" pass, as the
  // character after each '&' is skipped.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (i + 1 == text.size() || text[i + 1].isSpace()) return true;
    ++i;  // "&&" or the mnemonic's character
  }
  return false;
}

// The mark of a mnemonic, which a widget taking none shows as it is.
bool ShowsAMark(const QString& text) {
  // "R&D" is caught, while "A & B" passes. The loop stops one short of the end because it reads
  // the next character.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '&' && (text[i + 1].isLetterOrNumber() || text[i + 1] == '&')) return true;
  }
  return false;
}

void Check(std::vector<std::string>& faults, const QObject* owner, const QString& text, bool takesMnemonics) {
  const bool wrong = takesMnemonics ? HidesAnAmpersand(text) : ShowsAMark(text);
  if (!wrong) return;
  const char* why = takesMnemonics ? "a '&' to be read is taken for a mnemonic" : "the mnemonic's '&' is shown";
  faults.push_back(QString("%1 \"%2\": %3").arg(owner->metaObject()->className(), text, why).toStdString());
}

void CheckMenu(std::vector<std::string>& faults, const QMenu* menu) {
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    Check(faults, menu, action->text(), true);
    // Submenus are followed to any depth, whether or not they are open.
    if (const QMenu* sub = action->menu()) CheckMenu(faults, sub);
  }
}

void CheckWidget(std::vector<std::string>& faults, const QWidget* widget) {
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    // Declared rich text is left out, since '&' starts an entity there. A label takes mnemonics
    // only when it has a buddy.
    if (label->textFormat() != Qt::RichText) Check(faults, label, label->text(), label->buddy() != nullptr);
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
    Check(faults, button, button->text(), true);
  } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
    Check(faults, group, group->title(), true);
  } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
    for (int index = 0; index < tabs->count(); ++index) Check(faults, tabs, tabs->tabText(index), true);
  } else if (qobject_cast<const QDockWidget*>(widget) != nullptr || widget->isWindow()) {
    Check(faults, widget, widget->windowTitle(), false);
  }
}

}  // namespace

std::vector<std::string> MnemonicsShownWrongly(QWidget& root) {
  std::vector<std::string> faults;
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  // findChildren gives the descendants but not the root itself.
  widgets.prepend(&root);
  for (const QWidget* widget : widgets) {
    // The window test leaves out child dialogs and other widgets that belong to a window of their
    // own.
    if (widget->isVisible() && widget->window() == root.window()) CheckWidget(faults, widget);
  }
  if (auto* main = qobject_cast<QMainWindow*>(&root)) {
    if (const QMenuBar* bar = main->menuBar()) {
      for (const QAction* action : bar->actions()) {
        Check(faults, bar, action->text(), true);
        if (const QMenu* menu = action->menu()) CheckMenu(faults, menu);
      }
    }
    // The caller owns the menu from createPopupMenu, which is null when the window has no dock
    // widgets or toolbars.
    const std::unique_ptr<QMenu> panes(main->createPopupMenu());
    if (panes != nullptr) CheckMenu(faults, panes.get());
  }
  return faults;
}

}  // namespace platform::testing
