/*
 * Arranges the panes in a grid layout and keeps mouse events on its gaps to itself.
 */
#include "qzstudio/docbase/qt/Splitter.h"

#include <QMouseEvent>

Splitter::Splitter(QWidget* parent) : QWidget(parent), grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(kGap);
  // Only row and column 1 stretch, so extra space goes to the pane at (1, 1) and its neighbours.
  grid_->setRowStretch(1, 1);
  grid_->setColumnStretch(1, 1);
}

void Splitter::SetPane(int row, int column, QWidget* pane) { grid_->addWidget(pane, row, column); }

QWidget* Splitter::GetPane(int row, int column) const {
  const QLayoutItem* item = grid_->itemAtPosition(row, column);
  return item != nullptr ? item->widget() : nullptr;
}

// Only the top edge moves, so the bottom stays where the frame asked.
void Splitter::Place(const QRect& requested) { setGeometry(requested.adjusted(0, kTopOffset, 0, 0)); }

// Accepting the event stops Qt from passing it on to the parent widget.
void Splitter::mousePressEvent(QMouseEvent* event) { event->accept(); }

void Splitter::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
