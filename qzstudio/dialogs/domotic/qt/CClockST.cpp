/*
 * Paints the time as a row of digit and colon pictures centred on a panel picture, which is itself
 * centred in the widget. SetBitmaps must supply the artwork before anything is drawn.
 */
#include "qzstudio/dialogs/domotic/qt/CClockST.h"

#include <QPainter>

#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr int kDigitWidth = 14;
constexpr int kSeparatorWidth = 6;
constexpr std::size_t kColon = 0;

}  // namespace

CClockST::CClockST(QWidget* parent) : ClockWidget(parent) {}

void CClockST::SetBitmaps(uint16_t digitsId, uint16_t separatorsId, uint16_t panelId) {
  digits_ = LoadImageList(digitsId, kDigitWidth);
  separators_ = LoadImageList(separatorsId, kSeparatorWidth);
  panel_ = QPixmap::fromImage(LoadBitmapResource(panelId));
  update();
}

void CClockST::paintEvent(QPaintEvent* /*event*/) {
  // The drawing below indexes the digits by value up to 9 and takes the first separator, so
  // incomplete artwork draws nothing.
  if (panel_.isNull() || digits_.size() < 10 || separators_.empty()) return;
  QPainter painter(this);
  const QPoint corner((width() - panel_.width()) / 2, (height() - panel_.height()) / 2);
  painter.drawPixmap(corner, panel_);
  const std::string text = clock_face::DigitalText(Time());
  int textWidth = 0;
  // Measured first so the row can be centred: "12:34:56" takes 6 * 14 + 2 * 6 = 96 pixels.
  for (const char c : text) textWidth += c == ':' ? kSeparatorWidth : kDigitWidth;
  int x = corner.x() + (panel_.width() - textWidth) / 2;
  const int y = corner.y() + (panel_.height() - digits_.front().height()) / 2;
  for (const char c : text) {
    const QPixmap& glyph = c == ':' ? separators_[kColon] : digits_[static_cast<std::size_t>(c - '0')];
    painter.drawPixmap(x, y, glyph);
    x += glyph.width();
  }
}
