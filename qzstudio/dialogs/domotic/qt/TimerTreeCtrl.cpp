/*
 * Gives the weekly-timer tree its two image lists, picks a node's open and closed pictures from
 * the kind in its item data, and handles double clicks itself.
 */
#include "qzstudio/dialogs/domotic/qt/TimerTreeCtrl.h"

#include <QMouseEvent>

#include "qzstudio/dialogs/domotic/TimerTree.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

constexpr int kImageSide = 16;
constexpr std::size_t kImageCount = 4;

}  // namespace

TimerTreeCtrl::TimerTreeCtrl(QWidget* parent) : kQC_TreeCtrl(parent) { setExpandsOnDoubleClick(false); }

int TimerTreeCtrl::CreateImageLists() {
  std::vector<QPixmap> images = LoadImageList(kBitmapTimerTree, kImageSide);
  std::vector<QPixmap> states = LoadImageList(kBitmapTimerTreeStates, kImageSide);
  // Both lists must hold four images before either is installed, so a short one leaves the tree
  // unchanged.
  if (images.size() < kImageCount || states.size() < kImageCount) return 0;
  SetImageLists(std::move(images), std::move(states));
  return 1;
}

int TimerTreeCtrl::GetExpandImages(TreeNode item, int32_t* expandedImage, int32_t* collapsedImage) {
  timer_tree::ImagesOfKind(GetItemData(item), expandedImage, collapsedImage);
  return 1;
}

void TimerTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  uint32_t flags = 0;
  const TreeNode node = HitTest(event->position().toPoint(), &flags);
  // Mode -1 toggles the node. The base handler is not called, so other hits end here.
  if (node != kNoNode && (flags & (kTreeHitIcon | kTreeHitLabel | kTreeHitStateIcon)) != 0) ExpandItem(node, -1);
  event->accept();
}
