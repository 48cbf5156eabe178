// The balloon message window (BalloonMessage in a frameless popup of the UI
// thread): the box of the balloon tips with the pointer's tip on the anchor (or
// the mouse cursor), the icon of its kind, the title and the text. It closes
// itself (deleteLater) once it has been shown for 4000 ms; its 30 ms timer only
// wakes it up, the time is read on the clock of the balloon messages.
//
// ShowBalloonMessage may be called from any thread and never waits: off the UI
// thread the window is made there. With balloon messages switched off the message
// shows as a message box instead.
#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "platform/SteadyClock.h"
#include "qzstudio/controls/BalloonMessage.h"
#include "qzstudio/controls/TimeLimit.h"

class CBalloonMsgWnd : public QWidget {
 public:
  explicit CBalloonMsgWnd(const BalloonMessage& message);

  const BalloonMessage& Message() const { return message_; }
  // What the timer does: closes the window once its time is up.
  void Tick();

  // The clock the windows read (the system clock unless a test gives another).
  static void SetClock(const platform::SteadyClock& clock);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  BalloonMessage::Layout layout_;
  BalloonMessage message_;
  TimeLimit limit_;
  QTimer timer_;
  bool closing_ = false;
};

// `title` and `text` in the system's 8-bit code page, `anchor` in screen
// coordinates or null; icon kinds as BalloonMessage.
void ShowBalloonMessage(const char* title, const char* text, const QPoint* anchor, int icon);
// Anchored at the centre of `window` (none without one); with balloon messages
// switched off the window also takes the keyboard focus.
void ShowBalloonMessageAtWindow(const char* title, const char* text, QWidget* window, int icon);
void ShowBalloonMessageAtWnd(const char* title, const char* text, QWidget* window, int icon);
