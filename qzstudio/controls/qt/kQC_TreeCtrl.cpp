/*
 * Ties numeric tree nodes to Qt items in both directions: items_ leads from node to item, and a
 * data role on the item leads back. Images, state bits and user data live in further roles, and
 * the icon a row shows is composed from them whenever they change. A left press followed by enough
 * movement starts a drag; from then on mouse moves and timer ticks move the picture and the drop
 * target until the button is released.
 */
#include "qzstudio/controls/qt/kQC_TreeCtrl.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "platform/TextCodec.h"

namespace {

// Data roles of column 0; they start above Qt::UserRole so they can't collide with the roles Qt
// uses itself.
enum TreeRole : int {
  kNodeRole = Qt::UserRole + 1,
  kTreeDataRole,
  kTreeImageRole,
  kSelectedImageRole,
  kStateRole,
};

}  // namespace

// TreeStore precedes TreeControl in the base list, so the reference passed here names a finished
// base. The members, items_ among them, are not yet constructed at that moment.
kQC_TreeCtrl::kQC_TreeCtrl(QWidget* parent) : QTreeWidget(parent), TreeControl(static_cast<TreeStore&>(*this)) {
  setHeaderHidden(true);
  autoScroll_.setInterval(kAutoScrollMs);
  // The timer reads the cursor itself because a mouse held still near an edge sends no move
  // events.
  connect(&autoScroll_, &QTimer::timeout, this, [this] { AutoScrollTick(viewport()->mapFromGlobal(QCursor::pos())); });
  // A null current item reaches SelectionChanged as kNoNode.
  connect(this, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { SelectionChanged(NodeOf(current)); });
}

kQC_TreeCtrl::~kQC_TreeCtrl() = default;

void kQC_TreeCtrl::SetImageLists(std::vector<QPixmap> images, std::vector<QPixmap> stateImages) {
  images_ = std::move(images);
  stateImages_ = std::move(stateImages);
  // The first image sets the size for all. With 16x16 images and state images 13 wide, the icon is
  // 29x16; without normal images the height is 16.
  const QSize one = images_.empty() ? QSize(16, 16) : images_.front().size();
  setIconSize(QSize(IconWidth(), one.height()));
  for (int i = 0; i < topLevelItemCount(); ++i) UpdateAllIcons(topLevelItem(i));
}

int kQC_TreeCtrl::IconWidth() const {
  const int image = images_.empty() ? 0 : images_.front().width();
  const int state = stateImages_.empty() ? 0 : stateImages_.front().width();
  return image + state;
}

// Draws the state image at the left edge and the normal image after it. The normal image keeps its
// offset even when the node has no state image, so images line up from row to row. Indexes outside
// the lists draw nothing, and neither does state image 0.
QPixmap kQC_TreeCtrl::ComposeIcon(int32_t image, int32_t stateImage) const {
  QPixmap icon(iconSize());
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  const int stateWidth = stateImages_.empty() ? 0 : stateImages_.front().width();
  if (stateImage > 0 && stateImage < static_cast<int32_t>(stateImages_.size()))
    painter.drawPixmap(0, 0, stateImages_[static_cast<size_t>(stateImage)]);
  if (image >= 0 && image < static_cast<int32_t>(images_.size()))
    painter.drawPixmap(stateWidth, 0, images_[static_cast<size_t>(image)]);
  return icon;
}

void kQC_TreeCtrl::UpdateIcon(QTreeWidgetItem* item) {
  if (images_.empty() && stateImages_.empty()) return;
  // The state image index sits in the state word from bit 12 up: 0x2000 within the mask becomes 2.
  const int32_t stateImage = static_cast<int32_t>((item->data(0, kStateRole).toUInt() & kTreeStateImageMask) >> 12);
  QIcon icon;
  icon.addPixmap(ComposeIcon(item->data(0, kTreeImageRole).toInt(), stateImage), QIcon::Normal);
  icon.addPixmap(ComposeIcon(item->data(0, kSelectedImageRole).toInt(), stateImage), QIcon::Selected);
  item->setIcon(0, icon);
}

void kQC_TreeCtrl::UpdateAllIcons(QTreeWidgetItem* item) {
  UpdateIcon(item);
  for (int i = 0; i < item->childCount(); ++i) UpdateAllIcons(item->child(i));
}

// HitTest reuses the gap this leaves, iconLeft - cell.left(), as the spacing around icon and
// label, so both must agree with how the style lays out a row.
int kQC_TreeCtrl::IconLeft(const QRect& cell) const {
  return cell.left() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

// Outside the viewport only direction bits are returned, and they combine: above and to the left
// gives 0x0900. Inside, an item is found by row and then x alone decides the part. With the cell
// at 20, a gap of 3, state images 13 wide, images 16 wide and text 40 wide, the state icon starts
// at 23, the image at 36, the label at 58 and the space right of it at 104.
TreeNode kQC_TreeCtrl::HitTest(const QPoint& at, uint32_t* flags) const {
  const QRect port = viewport()->rect();
  uint32_t hit = 0;
  if (at.y() < port.top()) hit |= kTreeHitAbove;
  if (at.y() > port.bottom()) hit |= kTreeHitBelow;
  if (at.x() < port.left()) hit |= kTreeHitToLeft;
  if (at.x() > port.right()) hit |= kTreeHitToRight;
  QTreeWidgetItem* item = hit == 0 ? itemAt(at) : nullptr;
  if (item == nullptr) {
    if (flags != nullptr) *flags = hit != 0 ? hit : kTreeHitNowhere;
    return kNoNode;
  }
  const QRect cell = visualItemRect(item);
  const int iconLeft = IconLeft(cell);
  const int stateWidth = stateImages_.empty() ? 0 : stateImages_.front().width();
  const int labelLeft = iconLeft + (item->icon(0).isNull() ? 0 : IconWidth() + 2 * (iconLeft - cell.left()));
  const int labelRight = labelLeft + fontMetrics().horizontalAdvance(item->text(0)) + 2 * (iconLeft - cell.left());
  // Left of the cell, only the last indentation step counts as the button, and only if the item
  // has children.
  if (at.x() < cell.left())
    hit = at.x() >= cell.left() - indentation() && item->childCount() > 0 ? kTreeHitButton : kTreeHitIndent;
  else if (at.x() < iconLeft + stateWidth && stateWidth > 0 && !item->icon(0).isNull())
    hit = kTreeHitStateIcon;
  else if (at.x() < labelLeft)
    hit = kTreeHitIcon;
  else
    hit = at.x() < labelRight ? kTreeHitLabel : kTreeHitRight;
  if (flags != nullptr) *flags = hit;
  return NodeOf(item);
}

TreeNode kQC_TreeCtrl::HitTestAtMessagePos(uint32_t* flags) const {
  return HitTest(viewport()->mapFromGlobal(QCursor::pos()), flags);
}

// Takes a picture of the row as drawn, cut down to icon, label and a little margin. With a gap of
// 3, icons 29 wide and text 40 wide, a 300-wide row is cut to 80. An unknown node, a row scrolled
// out of view or an empty picture gives false and leaves any earlier drag image in place.
bool kQC_TreeCtrl::CreateDragImage(TreeNode node) {
  QTreeWidgetItem* item = ItemOf(node);
  if (item == nullptr) return false;
  QRect row = visualItemRect(item);
  row.setWidth(std::min(row.width(),
                        IconLeft(row) - row.left() + IconWidth() + fontMetrics().horizontalAdvance(item->text(0)) + 8));
  if (!row.intersects(viewport()->rect())) return false;
  const QPixmap picture = viewport()->grab(row);
  if (picture.isNull()) return false;
  // A window without a parent, so the picture can leave the tree's bounds; mouse events pass
  // through it.
  dragImage_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dragImage_->setPixmap(picture);
  dragImage_->resize(picture.size());
  // Placed before it is shown, so it doesn't first appear elsewhere.
  MoveDragImage(QCursor::pos());
  dragImage_->show();
  return true;
}

void kQC_TreeCtrl::DeleteDragImage() { dragImage_.reset(); }

void kQC_TreeCtrl::MoveDragImage(const QPoint& global) {
  if (dragImage_ != nullptr) dragImage_->move(global + QPoint(kDragImageOffset, kDragImageOffset));
}

TreeNode kQC_TreeCtrl::NodeOf(const QTreeWidgetItem* item) const {
  return item != nullptr ? item->data(0, kNodeRole).toUInt() : kNoNode;
}

QTreeWidgetItem* kQC_TreeCtrl::ItemOf(TreeNode node) const {
  const auto found = items_.find(node);
  return found != items_.end() ? found->second : nullptr;
}

// A parent of kNoNode means the top level, while an unknown parent or a negative insertion index
// creates nothing and returns kNoNode.
TreeNode kQC_TreeCtrl::Insert(TreeNode parent, TreeNode after, const std::string& text) {
  QTreeWidgetItem* parentItem = ItemOf(parent);
  if (parent != kNoNode && parentItem == nullptr) return kNoNode;
  const int index = InsertionIndex(GetChildren(parent), after);
  if (index < 0) return kNoNode;
  auto* item = new QTreeWidgetItem;
  // Numbers only count up, so a number kept after its node was deleted finds nothing instead of a
  // different item.
  const TreeNode node = next_++;
  item->setData(0, kNodeRole, node);
  // Callers work in code page 1252 while Qt holds Unicode; GetText converts back.
  item->setText(0, QString::fromStdString(Cp1252ToUtf8(text)));
  if (parentItem != nullptr)
    parentItem->insertChild(index, item);
  else
    insertTopLevelItem(index, item);
  items_[node] = item;
  return node;
}

// Must run while the items still exist, because it reads each node number from its item. Deleting
// a Qt item also deletes its children, so every descendant has to leave the map or its pointer
// would dangle.
void kQC_TreeCtrl::ForgetBranch(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) ForgetBranch(item->child(i));
  items_.erase(NodeOf(item));
}

void kQC_TreeCtrl::Delete(TreeNode node) {
  QTreeWidgetItem* item = ItemOf(node);
  if (item == nullptr) return;
  ForgetBranch(item);
  // The highlighted node may be any descendant of the deleted one; Exists can tell only because
  // the branch has already left the map.
  if (highlighted_ != kNoNode && !Exists(highlighted_)) highlighted_ = kNoNode;
  // Comes last: Qt may change the current item during removal, and SelectionChanged then finds the
  // map already up to date.
  delete item;
}

TreeNode kQC_TreeCtrl::GetParent(TreeNode node) const {
  const QTreeWidgetItem* item = ItemOf(node);
  return item != nullptr ? NodeOf(item->parent()) : kNoNode;
}

// kNoNode lists the top-level nodes, an unknown parent gives an empty list.
std::vector<TreeNode> kQC_TreeCtrl::GetChildren(TreeNode parent) const {
  std::vector<TreeNode> children;
  if (parent == kNoNode) {
    for (int i = 0; i < topLevelItemCount(); ++i) children.push_back(NodeOf(topLevelItem(i)));
    return children;
  }
  const QTreeWidgetItem* item = ItemOf(parent);
  for (int i = 0; item != nullptr && i < item->childCount(); ++i) children.push_back(NodeOf(item->child(i)));
  return children;
}

std::string kQC_TreeCtrl::GetText(TreeNode node) const {
  const QTreeWidgetItem* item = ItemOf(node);
  return item != nullptr ? Utf8ToCp1252(item->text(0).toStdString()) : std::string();
}

void kQC_TreeCtrl::SetText(TreeNode node, const std::string& text) {
  if (QTreeWidgetItem* item = ItemOf(node)) item->setText(0, QString::fromStdString(Cp1252ToUtf8(text)));
}

int32_t kQC_TreeCtrl::GetData(TreeNode node) const {
  const QTreeWidgetItem* item = ItemOf(node);
  return item != nullptr ? item->data(0, kTreeDataRole).toInt() : 0;
}

void kQC_TreeCtrl::SetData(TreeNode node, int32_t data) {
  if (QTreeWidgetItem* item = ItemOf(node)) item->setData(0, kTreeDataRole, data);
}

void kQC_TreeCtrl::GetImages(TreeNode node, int32_t* image, int32_t* selectedImage) const {
  const QTreeWidgetItem* item = ItemOf(node);
  if (image != nullptr) *image = item != nullptr ? item->data(0, kTreeImageRole).toInt() : 0;
  if (selectedImage != nullptr) *selectedImage = item != nullptr ? item->data(0, kSelectedImageRole).toInt() : 0;
}

void kQC_TreeCtrl::SetImages(TreeNode node, int32_t image, int32_t selectedImage) {
  QTreeWidgetItem* item = ItemOf(node);
  if (item == nullptr) return;
  item->setData(0, kTreeImageRole, image);
  item->setData(0, kSelectedImageRole, selectedImage);
  UpdateIcon(item);
}

uint32_t kQC_TreeCtrl::GetState(TreeNode node) const {
  const QTreeWidgetItem* item = ItemOf(node);
  if (item == nullptr) return 0;
  // The expanded bit is taken from the widget and not from the stored word, since the user can
  // open and close branches without SetState.
  const uint32_t stored = item->data(0, kStateRole).toUInt() & ~kTreeExpanded;
  return stored | (item->isExpanded() ? kTreeExpanded : 0);
}

void kQC_TreeCtrl::SetState(TreeNode node, uint32_t state, uint32_t mask) {
  QTreeWidgetItem* item = ItemOf(node);
  if (item == nullptr) return;
  // Bits outside the mask keep their value: 0x1002 with state 0x2000 and mask 0xF000 becomes
  // 0x2002.
  const uint32_t merged = (GetState(node) & ~mask) | (state & mask);
  item->setData(0, kStateRole, merged & ~kTreeExpanded);
  if (mask & kTreeStateImageMask) UpdateIcon(item);
  if (mask & kTreeExpanded) item->setExpanded((merged & kTreeExpanded) != 0);
}

// An unknown node gives a null item, which leaves the tree without a current item.
void kQC_TreeCtrl::Select(TreeNode node) { setCurrentItem(ItemOf(node)); }

TreeNode kQC_TreeCtrl::GetSelected() const { return NodeOf(currentItem()); }

void kQC_TreeCtrl::EnsureVisible(TreeNode node) {
  if (QTreeWidgetItem* item = ItemOf(node)) scrollToItem(item);
}

void kQC_TreeCtrl::SetDropHighlight(TreeNode node) {
  // The old highlight goes first; a node without an item therefore just clears it.
  if (QTreeWidgetItem* old = ItemOf(highlighted_)) old->setBackground(0, QBrush());
  highlighted_ = node;
  if (QTreeWidgetItem* item = ItemOf(node)) item->setBackground(0, palette().highlight());
}

void kQC_TreeCtrl::mousePressEvent(QMouseEvent* event) {
  pressPoint_ = event->position().toPoint();
  // Only a left press on an item marks a node for dragging; other buttons clear the mark.
  pressed_ = event->button() == Qt::LeftButton ? NodeOf(itemAt(pressPoint_)) : kNoNode;
  QTreeWidget::mousePressEvent(event);
}

void kQC_TreeCtrl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QPoint global = event->globalPosition().toPoint();
  // During a drag the base class gets no moves, so Qt doesn't change the selection along the way.
  if (IsDragging()) {
    MoveDragImage(global);
    DragOver(NodeOf(itemAt(at)));
    return;
  }
  const bool far = (at - pressPoint_).manhattanLength() >= QApplication::startDragDistance();
  // BeginDrag is tried last, once the button, the node and the distance fit. If it refuses, the
  // move goes to the base class and the next move tries again.
  if ((event->buttons() & Qt::LeftButton) && pressed_ != kNoNode && far && BeginDrag(pressed_)) {
    MoveDragImage(global);
    ticks_ = 0;
    autoScroll_.start();
    return;
  }
  QTreeWidget::mouseMoveEvent(event);
}

void kQC_TreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QTreeWidget::mouseReleaseEvent(event);
  // Read before Drop, which may end the drag. The base class sees the release only if no drag was
  // running and Drop returned true.
  const bool wasDragging = IsDragging();
  autoScroll_.stop();
  pressed_ = kNoNode;
  if (!Drop() || wasDragging) return;
  QTreeWidget::mouseReleaseEvent(event);
}

// Near the top or bottom edge the tree scrolls one step on every nth tick, with n taken from
// AutoScrollSlowness, which must not be zero as it is a divisor. For n = 3, ticks 3, 6 and 9
// scroll. The vertical zone also reaches past the edge, but horizontal scrolling needs the cursor
// inside the viewport and happens on each tick.
void kQC_TreeCtrl::AutoScrollTick(const QPoint& cursor) {
  ++ticks_;
  MoveDragImage(viewport()->mapToGlobal(cursor));
  const QRect r = viewport()->rect();
  QScrollBar* vertical = verticalScrollBar();
  QScrollBar* horizontal = horizontalScrollBar();
  if (cursor.x() >= r.left() - kEdgeZone && cursor.x() <= r.right() + kEdgeZone) {
    if (cursor.y() < r.top() + kEdgeZone && vertical->value() > 0) {
      if (ticks_ % AutoScrollSlowness(r.top() + kEdgeZone - cursor.y()) == 0) {
        // Read before scrolling up, so the target is the row that was on top; when scrolling down
        // it is read afterwards and is the row that has come to the bottom.
        const TreeNode firstVisible = NodeOf(itemAt(r.left() + 1, r.top() + 1));
        vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
        SetDropTarget(firstVisible);
      }
    } else if (cursor.y() > r.bottom() - kEdgeZone && vertical->value() < vertical->maximum()) {
      if (ticks_ % AutoScrollSlowness(cursor.y() - r.bottom() + kEdgeZone) == 0) {
        vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        SetDropTarget(NodeOf(itemAt(r.left() + 1, r.bottom() - 1)));
      }
    }
  }
  if (!r.contains(cursor)) return;
  if (cursor.x() < r.left() + kEdgeZone && horizontal->value() > 0) {
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepSub);
  } else if (cursor.x() > r.right() - kEdgeZone && horizontal->value() < horizontal->maximum()) {
    horizontal->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  }
}
