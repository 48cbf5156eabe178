#include "qzstudio/controls/qt/ScrollingDockPane.h"

#include <QEvent>

#include "qzstudio/core/GlobalObjects.h"

ScrollingDockPane::ScrollingDockPane(const QString& title, QWidget* parent)
    : DockingPane(title, parent), content_(new QWidget(this)), pane_(new ScrollPane(content_)) {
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
