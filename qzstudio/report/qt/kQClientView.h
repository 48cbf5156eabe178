// The print preview's window: a scroll area over its parent (the main frame) that
// lays out the page slots, maps the printer dots of the pages onto the screen (fitted
// or zoomed with scroll bars) and paints them through an off-screen image. It handles
// the two messages of the engine's threads: 2006 completes the preparation, 2004
// closes the progress dialog.
//
// Each slot's page is kept as a picture of its own, drawn again only when what it
// shows changes (its sheet, its size and scale on the screen, or whatever Redraw
// announces: options, margins, colours, the included sheets). A repaint that only
// scrolls or uncovers the window puts the kept pictures together again.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/report/PreviewGeometry.h"
#include "qzstudio/report/kQPrintingRender.h"

class PrintEngine;
struct PrintJobDescription;

class kQClientView : public QAbstractScrollArea {
 public:
  explicit kQClientView(PrintEngine& engine);

  // Creates the window over `parent`, fitted to it; its posted messages arrive in event().
  int Create(QWidget* parent, PrintJobDescription* job);
  // Sizes the window to its parent less the job's insets and the bar's height.
  void FitToParent();
  // The pages show something else: they are drawn again at the next paint.
  void Redraw();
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
  // What a slot's picture shows: its sheet, its slot, the preview mapping with the
  // picture's top left at 0,0 and the Redraw count it was drawn at.
  struct SlotKey {
    int sheet = -1;
    platform::Rect slot;
    platform::Mapping mapping;
    uint64_t generation = 0;
    bool operator==(const SlotKey&) const = default;
  };
  struct SlotPicture {
    SlotKey key;
    QPoint at;  // the picture's place in the window
    QImage image;
  };

  // Lays the pages out and brings the slots' pictures and the window's image up to date.
  void PaintPages(kQPrintingRender& render, QSize size);
  // Draws slot `slot` again when its key changed or it has no picture; true when its
  // picture or its place changed. A slot outside the window gives up its picture.
  bool UpdateSlot(kQPrintingRender& render, int slot, int sheet, const platform::Mapping& mapping, QSize size);
  void ComposeImage(QSize size);
  void OnThumb(int axis, int position);
  void ApplyScrollRanges(const std::array<ScrollRange, 2>& ranges);

  PrintEngine& engine_;
  PrintJobDescription* job_ = nullptr;
  int barHeight_ = 0;
  PreviewGeometry geometry_;
  platform::QtMessageSink sink_{this};
  QImage image_;
  std::array<SlotPicture, PreviewGeometry::kMaxSlots> slots_;
  uint64_t generation_ = 0;
  std::function<void()> onPrintStart_;
  std::function<void()> onPrintStep_;
  std::array<int, 2> positions_{};
  std::array<ThumbScroll, 2> lastScroll_{};
  QRect lastInvalidated_;
};
