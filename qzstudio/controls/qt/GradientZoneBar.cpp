/*
 * Paints a bar of coloured zones that is cut off at a position. The setters only store their
 * values and ask for a repaint; paintEvent works out all the geometry again from those values and
 * the widget's current size, so the setters can be called in any order and a resize needs no extra
 * work.
 */
#include "qzstudio/controls/qt/GradientZoneBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtSystemColors.h"
#include "platform/qt/QtText.h"

GradientZoneBar::GradientZoneBar(QWidget* parent) : QWidget(parent) {}

void GradientZoneBar::SetBackgroundColor(platform::Color color) {
  background_ = color;
  update();
}

void GradientZoneBar::SetText(const char* text, bool bold) {
  text_ = text != nullptr ? text : "";
  bold_ = bold;
  update();
}

void GradientZoneBar::SetZones(std::vector<Zone> zones) {
  zones_ = std::move(zones);
  update();
}

void GradientZoneBar::SetPos(int position) {
  position_ = std::clamp(position, 1, 100);
  update();
}

void GradientZoneBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(rect(), platform::ToQColor(background_));
  // Whole-number division rounds down: an inner width of 198 at position 50 fills 99 pixels. The
  // zones are laid out over the whole width and only clipped to this part, so a zone keeps its
  // place and colours when the position moves.
  const int filled = inner.width() * position_ / 100;
  painter.save();
  painter.setClipRect(QRect(inner.left(), inner.top(), filled, inner.height()));
  int left = inner.left();
  for (const Zone& zone : zones_) {
    const int width = inner.width() * zone.percent / 100;
    QLinearGradient gradient(left, 0, left + width, 0);
    gradient.setColorAt(0, platform::ToQColor(zone.start));
    gradient.setColorAt(1, platform::ToQColor(zone.end));
    painter.fillRect(QRect(left, inner.top(), width, inner.height()), gradient);
    left += width;
  }
  painter.restore();
  painter.setPen(platform::ToQColor(platform::QtSysColor(platform::kColorButtonShadow)));
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (text_.empty()) return;
  QFont font = painter.font();
  font.setBold(bold_);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(inner, Qt::AlignCenter, platform::ToQString(text_));
}
