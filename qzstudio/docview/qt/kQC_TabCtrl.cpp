/*
 * Sets tab texts from Windows-1252 strings and, once owner drawing is switched on, paints the tabs
 * itself in index order; until then QTabBar does the painting.
 */
#include "qzstudio/docview/qt/kQC_TabCtrl.h"

#include <QPainter>

#include "platform/TextCodec.h"

namespace {

// The height of a window edge: the unselected tabs sit this much lower.
constexpr int kEdgeHeight = 2;

// Red is the lowest byte, so 0x0000FF gives (255, 0, 0).
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

void kQC_TabCtrl::InitColors() { brush_ = QBrush(FromColorRef(kTabBackgroundColor)); }

void kQC_TabCtrl::SetTabText(int index, const char* text) {
  if (index < 0 || index >= count()) return;
  setTabText(index, QString::fromStdString(Cp1252ToUtf8(text != nullptr ? text : "")));
}

void kQC_TabCtrl::SetOwnerDraw(bool on) {
  ownerDraw_ = on;
  update();
}

void kQC_TabCtrl::paintEvent(QPaintEvent* event) {
  if (!ownerDraw_) {
    QTabBar::paintEvent(event);
    return;
  }
  QPainter painter(this);
  for (int i = 0; i < count(); ++i) DrawItem(painter, i);
}

void kQC_TabCtrl::DrawItem(QPainter& painter, int index) const {
  painter.save();
  QRect rect = tabRect(index).adjusted(0, kEdgeHeight, 0, 0);
  painter.fillRect(rect, FromColorRef(kTabBackgroundColor));
  painter.setBrush(brush_);
  const bool selected = index == currentIndex();
  painter.setPen(selected ? Qt::black : Qt::white);
  // The tab is filled already; only the text area regains the 2 pixels, so in a tab 20 high the
  // selected text is centred over 20, not 18.
  if (selected) rect.setTop(rect.top() - kEdgeHeight);
  const int alignment = Qt::AlignHCenter | Qt::TextSingleLine | (selected ? Qt::AlignVCenter : Qt::AlignBottom);
  painter.drawText(rect, alignment, tabText(index));
  painter.restore();
}
