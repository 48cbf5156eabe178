/*
 * Paints a colour swatch on a button and turns a click into a colour choice. Choose runs the
 * dialog, stores the result through SetColor and then calls the handler; a direct SetColor
 * repaints without calling it.
 */
#include "qzstudio/dialogs/qt/ColorPicker.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

#include "qzstudio/docview/qt/DialogTable.h"

// Red is the low byte: 0x000080FF gives red 255, green 128 and blue 0.
QColor ToQColor(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

uint32_t FromQColor(const QColor& colour) {
  return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8 |
         static_cast<uint32_t>(colour.blue()) << 16;
}

ColorPicker::ColorPicker(QWidget* parent) : QPushButton(parent) {
  setObjectName("ColorPicker");
  connect(this, &QPushButton::clicked, this, [this] { Choose(); });
}

void ColorPicker::SetColor(uint32_t colour) {
  // Dropping the top byte keeps the value comparable with FromQColor's result in Choose.
  colour_ = colour & 0xFFFFFF;
  update();
}

void ColorPicker::Choose() {
  QColorDialog dialog(ToQColor(colour_), this);
  dialog.setObjectName("ColorDialog");
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (ExecModal(dialog) != QDialog::Accepted) return;
  const uint32_t chosen = FromQColor(dialog.selectedColor());
  if (chosen == colour_) return;
  SetColor(chosen);
  if (changed_) changed_(colour_);
}

void ColorPicker::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  QPainter painter(this);
  // The outline runs one pixel past the rectangle at the right and bottom, so -6 there leaves the
  // same 5-pixel margin on all sides.
  const QRect swatch = rect().adjusted(5, 5, -6, -6);
  painter.fillRect(swatch, ToQColor(colour_));
  painter.setPen(QColor(0x5C, 0x5C, 0x5C));
  painter.drawRect(swatch);
}
