// A pane that shows a LayoutTree scrolled: the tree's controls are moved and its
// frames and captions painted with the negated scroll position. The scroll ranges
// follow the contents (range = contents - client, page = client), so every part of
// the contents can be reached. While a scroll box is dragged combo boxes keep their
// plain height; the relayout at the end of the drag gives them their drop height.
#pragma once

#include <QWidget>

#include "qzstudio/controls/LayoutTree.h"
#include "qzstudio/core/UserMessages.h"

class QScrollBar;

inline constexpr platform::Color kScrollPaneBackground = 15781068;  // 0xF0CCCC

class ScrollPane : public QWidget {
 public:
  explicit ScrollPane(QWidget* parent);

  void SetNotifyWindow(QWidget* owner) { owner_ = owner; }
  LayoutTree& Layout() { return layout_; }
  LayoutNode* GetRootNode() { return layout_.GetRoot(); }
  // Option 1 sets the background colour; the tree takes the call as well.
  void SetColor(int option, platform::Color color);
  void ArrangeLayout() { layout_.ArrangeDefault(); }
  // The pane's size; moves it to the parent's corner and lays the contents out.
  void SetContentSize(int width, int height);
  // The smallest size that shows every item whole beside the scroll bars.
  QSize NeededSize();
  QScrollBar* VerticalBar() const { return vertical_; }
  QScrollBar* HorizontalBar() const { return horizontal_; }
  int32_t GetScrollX() const { return scrollX_; }
  int32_t GetScrollY() const { return scrollY_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Each item's need from its control and its label or text, as they are now.
  void TakeNeeds();
  void Relayout(bool dragging);
  void UpdateScrollBars();
  void Scrolled(bool ended);

  QWidget* owner_ = nullptr;
  LayoutTree layout_;
  QScrollBar* vertical_;
  QScrollBar* horizontal_;
  int paneWidth_ = 0;
  int paneHeight_ = 0;
  int32_t scrollX_ = 0;
  int32_t scrollY_ = 0;
  platform::Color background_ = kScrollPaneBackground;
};
