/*
 * Connects the button manager to a real frame window: mouse events and layout go into the manager,
 * and its commands and notifications come back through the private CaptionFrame overrides. Each
 * change of buttons, style or width runs a new layout, which can also raise the frame's minimum
 * width. Painting and pressing lay out again first, so that drawing and hit testing use the
 * current button places. Glyphs and tooltips are kept here by button id, outside the manager.
 */
#include "qzstudio/controls/qt/CaptionBar.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QWhatsThis>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtSystemColors.h"
#include "qzstudio/controls/qt/CCustomBitmapButton.h"
#include "qzstudio/controls/qt/RecordMessageEvent.h"
#include "qzstudio/controls/qt/WidgetGeometry.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr int kGlyph = 8;

// The glyphs of the standard buttons, black on white.
QImage StandardGlyph(int entry, bool restore) {
  // Lines are drawn from 0 to 8 with both ends included, so the image needs 9 pixels a side.
  QImage glyph(kGlyph + 1, kGlyph + 1, QImage::Format_RGB32);
  glyph.fill(Qt::white);
  QPainter painter(&glyph);
  painter.setPen(Qt::black);
  switch (entry) {
    case CaptionButtonManager::kClose:
      painter.drawLine(0, 0, kGlyph, kGlyph);
      painter.drawLine(0, kGlyph, kGlyph, 0);
      break;
    case CaptionButtonManager::kMaximize:
      if (restore) {
        // The front window is drawn whole; of the one behind it only the top and right edges show,
        // from (3, 0) by (8, 0) to (8, 5).
        painter.drawRect(0, 3, 5, 5);
        painter.drawLine(3, 0, 8, 0);
        painter.drawLine(8, 0, 8, 5);
      } else {
        painter.drawRect(0, 0, kGlyph, kGlyph);
        // A second line under the top edge makes it look like a title bar.
        painter.drawLine(0, 1, kGlyph, 1);
      }
      break;
    case CaptionButtonManager::kMinimize:
      // A minimized frame's minimize button restores it, so it borrows the maximize button's
      // restore glyph.
      if (restore) return StandardGlyph(CaptionButtonManager::kMaximize, true);
      painter.drawLine(0, kGlyph - 1, kGlyph - 2, kGlyph - 1);
      painter.drawLine(0, kGlyph, kGlyph - 2, kGlyph);
      break;
    default: painter.drawText(glyph.rect(), Qt::AlignCenter, "?"); break;
  }
  return glyph;
}

}  // namespace

CaptionBar::CaptionBar(QWidget* frame, uint32_t style, uint32_t exStyle)
    : QWidget(frame), frame_(frame), style_(style), exStyle_(exStyle) {
  // Without tracking, moves would arrive only with a button held, and the manager could not follow
  // a hovering mouse.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int CaptionBar::Attach(uint32_t iconId) {
  const int answer = manager_.Attach(this, iconId);
  Relayout();
  return answer;
}

int CaptionBar::AddButton(const QRect* rect, uint32_t id, int kind, bool ownWidth) {
  platform::Rect own;
  // QRect's right and bottom are the last pixels inside, while platform::Rect's lie one past them:
  // a QRect at x 10, 20 wide, has right() 29 and becomes 30 here.
  if (rect != nullptr) own = platform::Rect{rect->left(), rect->top(), rect->right() + 1, rect->bottom() + 1};
  const int answer = manager_.AddButton(rect != nullptr ? &own : nullptr, id, kind, ownWidth);
  Relayout();
  return answer;
}

int CaptionBar::SetGlyph(uint32_t id, const QImage& glyph) {
  if (manager_.GetButtonById(id) == nullptr) return -3;
  // A null image is stored as null, which paints the same as an id with no glyph at all.
  glyphs_[id] = glyph.isNull() ? QImage() : glyph.convertToFormat(QImage::Format_Mono);
  update();
  return 0;
}

int CaptionBar::SetToolTipText(uint32_t id, const QString& text) {
  if (manager_.GetButtonById(id) == nullptr) return -3;
  tips_[id] = text;
  return 0;
}

void CaptionBar::SetStyle(uint32_t style, uint32_t exStyle) {
  style_ = style;
  exStyle_ = exStyle;
  Relayout();
}

// The entry must be a valid index into the manager's buttons; it is not checked here.
QPoint CaptionBar::ButtonCentre(int entry) const {
  return ToQRect(manager_.Buttons()[static_cast<std::size_t>(entry)].rect).center();
}

QSize CaptionBar::sizeHint() const { return QSize(200, CaptionButtonManager::StripHeight(style_, exStyle_)); }

// These three answer false once the frame is gone, since the QPointer is then null.
bool CaptionBar::IsIconic() const { return frame_ != nullptr && frame_->isMinimized(); }
bool CaptionBar::IsZoomed() const { return frame_ != nullptr && frame_->isMaximized(); }
bool CaptionBar::IsActive() const { return frame_ != nullptr && frame_->isActiveWindow(); }

// The null check here also covers Maximize and Restore, which use the frame without testing it.
void CaptionBar::SysCommand(uint32_t command) {
  if (frame_ == nullptr) return;
  switch (command) {
    case SC_CLOSE: frame_->close(); break;
    case SC_MAXIMIZE: Maximize(); break;
    case SC_MINIMIZE: frame_->showMinimized(); break;
    case SC_RESTORE: Restore(); break;
    case SC_CONTEXTHELP: QWhatsThis::enterWhatsThisMode(); break;
    default: break;
  }
}

// A frame without the window manager's frame is maximized by its own bar: it takes
// the screen's work area (whether or not a window manager follows the state).
void CaptionBar::Maximize() {
  // The place must be read before the geometry changes below, because Restore puts the frame back
  // there.
  normal_ = frame_->geometry();
  // A geometry set by hand ends the maximized state, so the state comes last.
  if (QScreen* screen = frame_->screen()) frame_->setGeometry(screen->availableGeometry());
  // Only the minimized bit is cleared and the maximized one set; other state bits, such as the
  // active one, stay.
  frame_->setWindowState((frame_->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

// A minimized frame is shown normally and nothing more. Otherwise the maximized bit goes first and
// the saved place is applied after it; normal_ is invalid until Maximize has run, and the geometry
// is then left alone.
void CaptionBar::Restore() {
  if (frame_->isMinimized()) return frame_->showNormal();
  frame_->setWindowState(frame_->windowState() & ~Qt::WindowMaximized);
  if (normal_.isValid()) frame_->setGeometry(normal_);
}

void CaptionBar::Notify(const NotifyHeader& header) {
  if (frame_ == nullptr) return;
  RecordMessageEvent<NotifyHeader> notify(WM_NOTIFY, header.id, header);
  // sendEvent returns after the frame has handled the event, so the event can live on the stack. A
  // receiver must not keep the header's address.
  QCoreApplication::sendEvent(frame_, &notify);
}

void CaptionBar::Relayout() {
  // The width of "W..." in the bar's font goes into the layout, so the minimum depends on the
  // font.
  const int minimum = manager_.Layout(width(), fontMetrics().horizontalAdvance("W..."));
  // The frame's minimum is only ever raised: at 150, a result of 120 changes nothing and 180 makes
  // it 180. Removing buttons does not lower it again.
  if (frame_ != nullptr && frame_->minimumWidth() < minimum) frame_->setMinimumWidth(minimum);
  update();
}

bool CaptionBar::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int entry = manager_.EntryAt(platform::Point{help->pos().x(), help->pos().y()});
  // Only extra buttons have tips. The comparison also turns away standard entries before the list
  // is indexed.
  const auto tip = entry >= CaptionButtonManager::kFirstExtra
                       ? tips_.find(manager_.Buttons()[static_cast<std::size_t>(entry)].id)
                       : tips_.end();
  if (tip == tips_.end()) {
    QToolTip::hideText();
    // Ignoring the event lets Qt offer the tooltip request to the parent widget, although true is
    // returned.
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), tip->second, this);
  }
  return true;
}

void CaptionBar::paintEvent(QPaintEvent*) {
  manager_.Layout(width(), fontMetrics().horizontalAdvance("W..."));
  QPainter painter(this);
  const bool active = IsActive();
  // This fill covers the whole bar, as WA_OpaquePaintEvent requires.
  painter.fillRect(rect(), platform::ToQColor(platform::QtSysColor(active ? platform::kColorActiveCaption
                                                                          : platform::kColorInactiveCaption)));
  const bool sysMenu = (style_ & WS_SYSMENU) != 0;
  int textLeft = 4;
  if (sysMenu) {
    const CaptionMetrics metrics;
    const QImage icon = LoadBitmapResource(static_cast<uint16_t>(manager_.IconId()));
    const QRect iconRect(2, (height() - metrics.smallIcon) / 2, metrics.smallIcon, metrics.smallIcon);
    if (!icon.isNull()) painter.drawImage(iconRect, icon);
    textLeft += metrics.smallIcon;
  }
  const std::vector<CaptionButtonManager::Button>& buttons = manager_.Buttons();
  for (std::size_t entry = 0; entry < buttons.size(); ++entry) {
    const CaptionButtonManager::Button& button = buttons[entry];
    // A button with no width is not shown in this layout and is skipped.
    if (button.rect.right <= button.rect.left) continue;
    const bool standard = entry < CaptionButtonManager::kFirstExtra;
    const bool restore = (entry == CaptionButtonManager::kMaximize && IsZoomed()) ||
                         (entry == CaptionButtonManager::kMinimize && IsIconic());
    const auto own = glyphs_.find(button.id);
    const QImage glyph =
        standard ? StandardGlyph(static_cast<int>(entry), restore) : (own != glyphs_.end() ? own->second : QImage());
    CCustomBitmapButton::DrawButton(painter, ToQRect(button.rect), button.model.VisualState(), button.model.Kind(),
                                    active, glyph);
  }
  // The title ends 2 pixels before the buttons. With textLeft 20 and buttons starting at 15, the
  // difference would be -7, so the width is held at 0 and no negative rectangle reaches the
  // painter.
  const int textRight = manager_.ButtonAreaLeft(width()) - 2;
  const QString title = frame_ != nullptr ? frame_->windowTitle() : QString();
  const QRect textRect(textLeft, 0, std::max(0, textRight - textLeft), height());
  painter.setPen(platform::ToQColor(
      platform::QtSysColor(active ? platform::kColorCaptionText : platform::kColorInactiveCaptionText)));
  painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(title, Qt::ElideRight, textRect.width()));
}

void CaptionBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout();
}

void CaptionBar::Press(QMouseEvent* event, bool twice) {
  using P = BitmapButtonModel::PressCode;
  const bool right = event->button() == Qt::RightButton;
  if (!right && event->button() != Qt::LeftButton) return;
  // The frame is activated before the press goes to the manager, so a click on an inactive frame
  // both activates it and acts on the button.
  if (frame_ != nullptr && !frame_->isActiveWindow()) frame_->activateWindow();
  manager_.Layout(width(), fontMetrics().horizontalAdvance("W..."));
  manager_.Press(PointOf(*event),
                 right ? (twice ? P::kRightDouble : P::kRightDown) : (twice ? P::kLeftDouble : P::kLeftDown));
}

void CaptionBar::mousePressEvent(QMouseEvent* event) { Press(event, false); }
void CaptionBar::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }
void CaptionBar::mouseMoveEvent(QMouseEvent* event) { manager_.Move(PointOf(*event)); }

void CaptionBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) manager_.LeftUp(PointOf(*event));
  if (event->button() == Qt::RightButton) manager_.RightUp(PointOf(*event));
}

void CaptionBar::leaveEvent(QEvent*) { manager_.Leave(); }
