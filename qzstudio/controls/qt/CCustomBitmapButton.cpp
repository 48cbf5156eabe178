/*
 * Turns mouse events into calls on the button model, repaints from the state the model then
 * reports, and tells the parent when a release yields a notification code. CreateButton has to
 * come first, since it supplies the parent and the id that notifications need. Painting goes
 * through the static DrawButton, which takes everything it needs as arguments and so works without
 * a button object.
 */
#include "qzstudio/controls/qt/CCustomBitmapButton.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtSystemColors.h"
#include "qzstudio/controls/qt/RecordMessageEvent.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"

namespace {}  // namespace

int CCustomBitmapButton::CreateButton(uint32_t /*style*/, const QRect& rect, QWidget* parent, unsigned id) {
  // The parent is set before the geometry, which is relative to it. Changing the parent also hides
  // the widget.
  setParent(parent);
  setGeometry(rect);
  // Without tracking, moves arrive only while a button is held, and the model would not learn that
  // the pointer is merely passing over.
  setMouseTracking(true);
  // Qt no longer clears the background, so the face has to cover the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  id_ = id;
  return 1;
}

int CCustomBitmapButton::SetButtonKind(int kind) {
  const int answer = model_.SetButtonKind(kind);
  // A refused kind returns before the theme and the picture are touched.
  if (answer != 0) return answer;
  // The skin comes from the visual style of the kind's class: without one (always
  // here) the face is drawn the classic way.
  hasSkin_ = theme_.OpenThemeData(this, nullptr) != 0;
  update();
  return 0;
}

int CCustomBitmapButton::SetGlyph(const QImage& glyph) {
  // One bit per pixel leaves just two colours, which DrawButton tells apart by their grey value.
  glyph_ = glyph.isNull() ? QImage() : glyph.convertToFormat(QImage::Format_Mono);
  update();
  return 0;
}

int CCustomBitmapButton::EnableButton(bool enable) {
  // A real change raises EnabledChange, and changeEvent passes it on to the model.
  setEnabled(enable);
  update();
  return 0;
}

int CCustomBitmapButton::SetToolTipText(const QString& text) {
  setToolTip(text);
  return 0;
}

void CCustomBitmapButton::DrawButton(QPainter& painter, const QRect& rect, int32_t state, int32_t kind,
                                     bool frameActive, const QImage& glyph) {
  {
    platform::QtDeviceContext dc(painter);
    BitmapButtonModel::PaintClassicFace(dc, RectOf(rect), state, platform::QtSysColor);
  }
  if (glyph.isNull()) return;
  // The glyph's black pixels in the state's colour; its white ones leave the face.
  const int32_t image = BitmapButtonModel::ImageIndex(state, kind, frameActive);
  QImage coloured(glyph.size(), QImage::Format_ARGB32);
  coloured.fill(Qt::transparent);
  const QColor colour = platform::ToQColor(BitmapButtonModel::GlyphColor(image, platform::QtSysColor));
  for (int y = 0; y < glyph.height(); ++y) {
    for (int x = 0; x < glyph.width(); ++x) {
      // Grey values run from 0 to 255, so black (0) is coloured and white (255) stays transparent
      // and lets the face show.
      if (qGray(glyph.pixel(x, y)) < 128) coloured.setPixelColor(x, y, colour);
    }
  }
  // Centres the glyph with whole pixels: 15 in a width of 20 leaves 2 on the left and 3 on the
  // right. A larger glyph gets a negative offset, so 24 in 20 starts 2 pixels outside.
  const QPoint at(rect.left() + (rect.width() - glyph.width()) / 2, rect.top() + (rect.height() - glyph.height()) / 2);
  painter.drawImage(at, coloured);
}

void CCustomBitmapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  DrawButton(painter, rect(), model_.VisualState(), model_.Kind(), true, glyph_);
}

void CCustomBitmapButton::Press(QMouseEvent* event, bool twice) {
  using P = BitmapButtonModel::PressCode;
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  const P code = right ? (twice ? P::kRightDouble : P::kRightDown) : (twice ? P::kLeftDouble : P::kLeftDown);
  if (model_.Press(code, rect().contains(event->position().toPoint()))) update();
}

void CCustomBitmapButton::mousePressEvent(QMouseEvent* event) { Press(event, false); }
// Qt sends the second press of a double click as this event instead of a press, so it has to reach
// the model from here.
void CCustomBitmapButton::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void CCustomBitmapButton::mouseMoveEvent(QMouseEvent* event) {
  // While a button is held Qt keeps sending moves from outside the widget, hence the test of the
  // position.
  model_.Move(rect().contains(event->position().toPoint()));
  update();
}

void CCustomBitmapButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  const std::optional<int32_t> code = model_.Release(right, rect().contains(event->position().toPoint()));
  update();
  // The parent's handler runs inside this call, so it comes last, after the model and the repaint
  // are settled.
  if (code.has_value()) Notify(*code);
}

void CCustomBitmapButton::leaveEvent(QEvent*) {
  model_.Leave();
  update();
}

void CCustomBitmapButton::changeEvent(QEvent* event) {
  // This event also comes when a parent is enabled or disabled, so the model follows that too.
  if (event->type() == QEvent::EnabledChange) model_.SetEnabled(isEnabled());
  QWidget::changeEvent(event);
}

void CCustomBitmapButton::Notify(int32_t code) {
  if (parentWidget() == nullptr) return;
  // The event lives on the stack, which works because sendEvent returns only after delivery; the
  // parent must not keep the header's address.
  RecordMessageEvent<NotifyHeader> notify(WM_NOTIFY, id_, NotifyHeader{this, id_, code});
  QCoreApplication::sendEvent(parentWidget(), &notify);
}
