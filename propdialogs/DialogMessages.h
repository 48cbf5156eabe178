// The messages between the controls of a property dialog, the dialog and its
// parent, and the command values of the dialog's buttons.
//
// A message travels as a DialogMessageEvent: a numbered message with two values,
// posted to (or, for a bitmap button's mouse click, sent to) the dialog window.
#pragma once

#include <QEvent>
#include <cstdint>

#include "propdialogs/propdialogs_api.h"

class QObject;

enum DialogMessage : uint16_t {
  PDM_SET_CHANNEL_TEXT = 1823,
  PDM_ESCAPE = 1825,
  PDM_CONTROL_CLICKED = 1827,
  PDM_ENTER = 1828,
  PDM_NEXT_CONTROL = 1829,
  PDM_PREVIOUS_CONTROL = 1830,
  PDM_MOVE = 1831,
  PDM_CHANNEL_TEXT = 1832,
};

// Command values of bitmap buttons and the results of a dialog run.
enum DialogCommand : uint16_t {
  PDCMD_CHANNEL = 9997,
  PDCMD_CANCEL = 9998,
  PDCMD_OK = 9999,
};

class PROPDIALOGS_API DialogMessageEvent : public QEvent {
 public:
  DialogMessageEvent(uint16_t message, uintptr_t wParam, intptr_t lParam);
  static QEvent::Type EventType();

  uint16_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

// Queues the message for the receiver; does nothing without a receiver.
PROPDIALOGS_API void PostDialogMessage(QObject* receiver, uint16_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
// Delivers the message at once.
PROPDIALOGS_API void SendDialogMessage(QObject* receiver, uint16_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
