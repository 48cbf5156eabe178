// What the user does to a page's controls in the configuration sheet's tests: read
// and type a text, make a choice in a list; and in a real window, where a user does
// it: click a pin's row in the pin page's list, type over an edit's text.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "platform/qt/tests/ControlsUnderTheMouse.h"
#include "qzstudio/controls/qt/kQC_ListCtrl.h"
#include "qzstudio/dialogs/dpagedconfiguration/qt/GraphicalPinConfigurationPage.h"
#include "qzstudio/docview/qt/DialogControls.h"

namespace pagetest {

inline std::string Text(DialogControls& page, int id) {
  std::string text;
  page.GetControlText(id, text);
  return text;
}

inline void Type(DialogControls& page, int id, const char* text) {
  static_cast<QLineEdit*>(page.GetControl(id))->setText(text);
}

// A choice in a list as the user makes it.
inline void Choose(DialogControls& page, int id, int32_t data) {
  auto* combo = static_cast<QComboBox*>(page.GetControl(id));
  const int index = combo->findData(data);
  ASSERT_GE(index, 0) << data;
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// The pin's tag name; "(no pin)" when the list has no pin of that id.
inline std::string Tag(const PinPropertiesList& pins, int32_t id) {
  const PinPropertiesItem* pin = pins.GetPinById(id);
  return pin != nullptr ? pin->tagName.GetSafeString() : "(no pin)";
}

// Where a pin's cell is clicked: in its middle (past a short text, beside it), or on
// its text.
enum class CellSpot { kMiddle, kText };

// A click on the pin's cell of that column (0: its name), as far as the pin list shows
// it.
inline void ClickPinRow(GraphicalPinConfigurationPage& page, int32_t id, int column = 0,
                        CellSpot spot = CellSpot::kMiddle) {
  kQC_ListCtrl& list = page.List();
  const int row = list.FindRowByData(id);
  const QRect shown = list.visualRect(list.model()->index(row, column)) & list.viewport()->rect();
  ASSERT_FALSE(shown.isEmpty()) << id;
  QPoint at = shown.center();
  if (spot == CellSpot::kText)
    at.setX(shown.left() + list.fontMetrics().horizontalAdvance(list.topLevelItem(row)->text(column)) / 2);
  ASSERT_TRUE(platform::testing::ClickControl(list.viewport(), at)) << id;
}

// The edit clicked, its text selected with End and Shift+Home, and `text` typed over it.
inline void TypeOver(QLineEdit& edit, const char* text) {
  QWindow* window = edit.window()->windowHandle();
  ASSERT_TRUE(platform::testing::ClickControl(&edit));
  QTest::keyClick(window, Qt::Key_End);
  QTest::keyClick(window, Qt::Key_Home, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), &edit);
  QTest::keyClicks(QApplication::focusWidget(), text);
}

}  // namespace pagetest
