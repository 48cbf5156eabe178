// The simple filtered edit of the project configuration's target page: it takes
// the characters of CEditExFilter (any other gives the OK sound and is dropped)
// and shows cyan on black.
#pragma once

#include <QLineEdit>

namespace ide {

class CEditEx : public QLineEdit {
 public:
  explicit CEditEx(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace ide
