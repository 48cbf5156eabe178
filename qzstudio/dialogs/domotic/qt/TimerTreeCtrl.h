// The weekly-timer page's tree: the timer tree's nodes (root, timers, channels)
// with their images from the artwork 735 (root, timer, output off, output on) and
// state images from 736 (2 the root and timers, 3 the channels, 1 a node the tree
// opened). A double click on
// a node's icon, label or state icon opens or closes it; elsewhere it does nothing.
#pragma once

#include "qzstudio/controls/qt/kQC_TreeCtrl.h"

class TimerTreeCtrl : public kQC_TreeCtrl {
 public:
  explicit TimerTreeCtrl(QWidget* parent);

  // Installs both image lists; 0 when the artwork could not be had.
  int CreateImageLists();
  // The images a node shows open and closed, by the kind in its data.
  int GetExpandImages(TreeNode item, int32_t* expandedImage, int32_t* collapsedImage) override;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
