/*
 * Watches key presses on wrapped Qt widgets and turns four of them into dialog messages. A press
 * is resolved to its control, translated in text mode, then mapped to a message posted to that
 * control's notify window.
 */
#include "propdialogs/StandardKeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

#include "propdialogs/DialogMessages.h"
#include "propdialogs/kQC_PropertyDialogEngine.h"

namespace {

kQC_ControlBase* ControlOf(QWidget* widget) {
  // The widget may be a control's own window or one nested in it, such as a drop-down list's edit,
  // so both lookups are tried.
  if (kQC_ControlBase* control = LookupControlByWindow(widget, false)) return control;
  return LookupSubControlByWindow(widget);
}

uint16_t NotificationOf(uint16_t key) {
  switch (key) {
    case KEY_ESCAPE: return PDM_ESCAPE;
    case kVkTab: return PDM_NEXT_CONTROL;
    case KEY_BACKTAB: return PDM_PREVIOUS_CONTROL;
    case KEY_ENTER: return PDM_ENTER;
    default: return 0;
  }
}

}  // namespace

void StandardKeyFilter::Install(QWidget* widget) {
  // One stateless filter serves every widget.
  static StandardKeyFilter filter;
  if (widget) widget->installEventFilter(&filter);
}

bool StandardKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  kQC_ControlBase* control = widget ? ControlOf(widget) : nullptr;
  if (!control) return false;
  const KeyStroke stroke = KeyStrokeOf(*static_cast<QKeyEvent*>(event));
  // Shift+Tab arrives as Key_Backtab, becomes kVkTab with shift set, then KEY_BACKTAB, then
  // PDM_PREVIOUS_CONTROL.
  const uint16_t notification = NotificationOf(TranslateKey(stroke.key, stroke.keyData, kTextMode, stroke.state));
  if (notification == 0) return false;
  PostDialogMessage(control->GetNotifyWindow(), notification);
  return true;
}
