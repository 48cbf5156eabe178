#include "qzstudio/dialogs/qt/PageWidgets.h"

#include <QGroupBox>
#include <QLabel>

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
