// The print preview's window: a scroll area over its parent (the main frame) that
// lays out the page slots, maps the printer dots of the pages onto the screen (fitted
// or zoomed with scroll bars) and paints them through an off-screen image. It handles
// the two messages of the engine's threads: 2006 completes the preparation, 2004
// closes the progress dialog.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <array>
#include <functional>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/report/PreviewGeometry.h"

class PrintEngine;
struct PrintJobDescription;

class kQClientView : public QAbstractScrollArea {
 public:
  explicit kQClientView(PrintEngine& engine);

  // Creates the window over `parent`, fitted to it; its posted messages arrive in event().
  int Create(QWidget* parent, PrintJobDescription* job);
  // Sizes the window to its parent less the job's insets and the bar's height.
  void FitToParent();
  // The height of the preview bar above the window (0 without one).
  void SetBarHeight(int height) { barHeight_ = height; }
  PreviewGeometry& GetGeometry() { return geometry_; }
  platform::MessageSink& GetSink() { return sink_; }
  // What the messages of the engine's threads do besides the engine's own part.
  void SetMessageHandlers(std::function<void()> onPrintStart, std::function<void()> onPrintStep) {
    onPrintStart_ = std::move(onPrintStart);
    onPrintStep_ = std::move(onPrintStep);
  }
  // The last thumb drag: the shift and the strip painted again, per axis.
  const std::array<ThumbScroll, 2>& LastThumbScroll() const { return lastScroll_; }
  // The strip of the viewport the last thumb drag asked to paint again.
  QRect LastInvalidated() const { return lastInvalidated_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OnThumb(int axis, int position);
  void ApplyScrollRanges(const std::array<ScrollRange, 2>& ranges);

  PrintEngine& engine_;
  PrintJobDescription* job_ = nullptr;
  int barHeight_ = 0;
  PreviewGeometry geometry_;
  platform::QtMessageSink sink_{this};
  QImage image_;
  std::function<void()> onPrintStart_;
  std::function<void()> onPrintStep_;
  std::array<int, 2> positions_{};
  std::array<ThumbScroll, 2> lastScroll_{};
  QRect lastInvalidated_;
};
