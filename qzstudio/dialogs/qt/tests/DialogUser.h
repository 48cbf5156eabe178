// The user of a dialog in the widget tests: a control by id, a click as the user
// makes it (toggling a check box and reporting the click) and typing that replaces
// an edit's text key by key (so the edit's filter screens it).
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "qzstudio/docview/qt/DialogControls.h"

namespace qztest {

template <class Widget>
Widget* Control(const DialogControls& dialog, int id) {
  auto* widget = dynamic_cast<Widget*>(dialog.GetControl(id));
  EXPECT_NE(widget, nullptr) << "control " << id;
  return widget;
}

inline void Click(const DialogControls& dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }

inline void Type(const DialogControls& dialog, int id, const char* text) {
  auto* edit = Control<QLineEdit>(dialog, id);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

}  // namespace qztest
