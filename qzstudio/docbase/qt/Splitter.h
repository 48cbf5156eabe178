// The fixed grid in which an editor frame lays out its panes: two rows and two
// columns 2 pixels apart, without handles (clicks and moves on the gaps do
// nothing). The first row and column take their panes' sizes, the second ones the
// rest. It always sits 20 pixels below the top of the space its frame gives it,
// leaving room for the tab strip above it.
#pragma once

#include <QGridLayout>
#include <QWidget>

class Splitter : public QWidget {
 public:
  static constexpr int kGap = 2;
  static constexpr int kTopOffset = 20;

  explicit Splitter(QWidget* parent = nullptr);

  void SetPane(int row, int column, QWidget* pane);
  QWidget* GetPane(int row, int column) const;
  // Takes the rectangle the frame asks for, moved down by 20 and 20 lower.
  void Place(const QRect& requested);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QGridLayout* grid_;
};
