/*
 * Puts a scroll pane inside a docking pane, with a client widget between them. The client's size
 * hint reports what the scroll pane needs, and an event filter on the client passes its new size
 * on at each resize, which lays the contents out again.
 */
#include "qzstudio/controls/qt/ScrollingDockPane.h"

#include <QEvent>

#include "qzstudio/core/GlobalObjects.h"

class ScrollingDockPane::Client : public QWidget {
 public:
  explicit Client(QWidget* parent) : QWidget(parent), pane_(new ScrollPane(this)) {}
  ScrollPane* Pane() const { return pane_; }
  QSize sizeHint() const override { return pane_->NeededSize(); }

 private:
  ScrollPane* pane_;
};

// content_ is declared before pane_, so the client exists by the time it is asked for its pane.
ScrollingDockPane::ScrollingDockPane(const QString& title, QWidget* parent)
    : DockingPane(title, parent), content_(new Client(this)), pane_(content_->Pane()) {
  resize(200, 120);
  setWidget(content_);
  content_->installEventFilter(this);
  pane_->SetNotifyWindow(this);
  pane_->SetColor(1, kScrollPaneBackground);
  if (const platform::Font* font = GetIdeFont(3)) pane_->Layout().SetFont(*font);
}

bool ScrollingDockPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == content_ && event->type() == QEvent::Resize)
    pane_->SetContentSize(content_->width(), content_->height());
  return DockingPane::eventFilter(watched, event);
}
