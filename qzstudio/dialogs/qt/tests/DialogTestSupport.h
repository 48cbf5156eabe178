// What the dialogs' widget tests share: controls by id, clicks and typing as the user
// makes them, and a dialog of the table run with a script playing the user.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <functional>

#include "qzstudio/docview/qt/DialogControls.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace dialogstest {

template <class Widget>
Widget* Control(const DialogControls& page, int id) {
  auto* widget = dynamic_cast<Widget*>(page.GetControl(id));
  EXPECT_NE(widget, nullptr) << "control " << id;
  return widget;
}

// A click as the user makes it (toggling a check box and reporting the click).
inline void Click(const DialogControls& dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }

// The edit's text replaced by typing.
inline void TypeInto(QLineEdit* edit, const char* text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

inline void Type(const DialogControls& page, int id, const char* text) { TypeInto(Control<QLineEdit>(page, id), text); }

// Runs the dialog of `id` on `data` through the table, `script` playing the user on
// the shown dialog of type `Shown`; a colour dialog opened meanwhile picks `colour`.
template <class Shown, class Data>
int RunScripted(int id, Data& data, const std::function<void(Shown&)>& script, QColor colour = {}) {
  ScopedModalScript modal([&](QDialog& dialog) {
    if (auto* chooser = dynamic_cast<QColorDialog*>(&dialog)) {
      chooser->setCurrentColor(colour);
      chooser->accept();
      return;
    }
    auto* shown = dynamic_cast<Shown*>(&dialog);
    ASSERT_NE(shown, nullptr);
    script(*shown);
  });
  return GetDialogTable().Run(id, nullptr, data);
}

// Clicks the file in a non-native file dialog's list, once the list shows it; false
// when it does not appear.
inline bool PointAtFile(QFileDialog& dialog, const QString& path) {
  auto* list = dialog.findChild<QListView*>("listView");
  auto* files = list != nullptr ? qobject_cast<QFileSystemModel*>(list->model()) : nullptr;
  if (files == nullptr) return false;
  const auto shown = [&] { return files->index(path).isValid() && list->visualRect(files->index(path)).isValid(); };
  if (!QTest::qWaitFor(shown)) return false;
  const QModelIndex index = files->index(path);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  return true;
}

}  // namespace dialogstest
