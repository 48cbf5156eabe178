// What the user does to a page's controls in the configuration sheet's tests: read
// and type a text, make a choice in a list.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <string>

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

}  // namespace pagetest
