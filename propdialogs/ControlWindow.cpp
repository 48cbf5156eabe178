/*
 * Turns the Qt events of a control's widget into Windows-style messages and calls the matching
 * operation of the control. Each event first looks up the control registered for this window;
 * without one, or for an event type not handled here, the event goes on to QWidget. Handled events
 * stop here, even when they led to no call, as with the right mouse button.
 */
#include "propdialogs/ControlWindow.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "platform/qt/QtColor.h"
#include "platform/qt/QtDeviceContext.h"
#include "propdialogs/DialogPainting.h"
#include "propdialogs/kQC_ControlBase.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"

namespace {

ControlMessage MouseMessage(QWidget* window, uint16_t code, const QMouseEvent& event) {
  // The position is relative to this widget and is rounded to whole pixels before packing.
  const QPoint p = event.position().toPoint();
  return ControlMessage{window, code, 0, ControlMessage::PackPoint(p.x(), p.y()), {}};
}

ControlMessage KeyMessage(QWidget* window, uint16_t code, const KeyStroke& stroke) {
  return ControlMessage{window, code, stroke.key, static_cast<int32_t>(stroke.keyData), stroke.state};
}

}  // namespace

ControlWindow::ControlWindow(QWidget* parent, bool doubleClicks) : QWidget(parent), doubleClicks_(doubleClicks) {
  // With tracking on, OnMouseMove is called even while no button is held.
  setMouseTracking(true);
  // Neither a click nor the Tab key moves the focus here by itself; it has to be set by code.
  setFocusPolicy(Qt::NoFocus);
  // Controls paint over the dialog colour, as the dialog window's background shows.
  const uint32_t face = GetDialogColor(1);
  QPalette background = palette();
  background.setColor(QPalette::Window, platform::ToQColor(face));
  setPalette(background);
  setAutoFillBackground(true);
}

bool ControlWindow::event(QEvent* event) {
  // The lookup is repeated for each event, so no pointer to a removed control is kept.
  kQC_ControlBase* control = LookupControlByWindow(this, false);
  if (control && Dispatch(*control, event)) return true;
  return QWidget::event(event);
}

bool ControlWindow::Dispatch(kQC_ControlBase& control, QEvent* event) {
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(this);
      platform::QtDeviceContext dc(painter);
      control.OnPaint(dc);
      return true;
    }
    case QEvent::KeyPress: {
      const KeyStroke stroke = KeyStrokeOf(*static_cast<QKeyEvent*>(event));
      control.OnKeyDown(KeyMessage(this, WM_KEYDOWN, stroke));
      if (stroke.character) {
        // Follows OnKeyDown for the same stroke. The cast through uint8_t keeps codes above 127
        // positive: 0xE4 arrives as 228, not as -28 where char is signed.
        control.OnChar(ControlMessage{this, WM_CHAR, static_cast<uint8_t>(stroke.character), 0, stroke.state});
      }
      return true;
    }
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      // A held key repeats OnKeyDown, but OnKeyUp comes only once, at the real release.
      if (!key->isAutoRepeat()) control.OnKeyUp(KeyMessage(this, WM_KEYUP, KeyStrokeOf(*key)));
      return true;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonPress: {
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      if (mouse.button() != Qt::LeftButton) return true;
      if (event->type() == QEvent::MouseButtonDblClick && doubleClicks_) {
        control.OnLButtonDblClk(MouseMessage(this, WM_LBUTTONDBLCLK, mouse));
      } else {
        control.OnLButtonDown(MouseMessage(this, WM_LBUTTONDOWN, mouse));
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto& mouse = *static_cast<QMouseEvent*>(event);
      if (mouse.button() == Qt::LeftButton) control.OnLButtonUp(MouseMessage(this, WM_LBUTTONUP, mouse));
      return true;
    }
    case QEvent::MouseMove:
      control.OnMouseMove(MouseMessage(this, WM_MOUSEMOVE, *static_cast<QMouseEvent*>(event)));
      return true;
    case QEvent::FocusIn: control.OnSetFocus(ControlMessage{this, WM_SETFOCUS, 0, 0, {}}); return true;
    case QEvent::FocusOut: control.OnKillFocus(ControlMessage{this, WM_KILLFOCUS, 0, 0, {}}); return true;
    default: return false;
  }
}
