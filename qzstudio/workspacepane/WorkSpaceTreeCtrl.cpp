/*
 * Turns mouse input on the workspace tree into selection, expansion, context menus and messages to
 * the main frame. Each mouse handler starts with a hit test; the kind stored in the node's data
 * then picks the menu in ShowMenu and the drop rule in OnDragOver. A chosen menu command goes on
 * to RunCommand, which does expand and collapse on the tree itself and passes the others to the
 * main frame, mostly with the node as the last argument.
 */
#include "qzstudio/workspacepane/WorkSpaceTreeCtrl.h"

#include <QBitmap>
#include <QMouseEvent>

#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "qzstudio/workspace/WorkspaceTree.h"

namespace {

#include "qzstudio/workspacepane/resources/bmp971.xpm"
#include "qzstudio/workspacepane/resources/bmp972.xpm"

constexpr int kImageSize = 16;

// The strip's 16 x 16 images, magenta transparent.
std::vector<QPixmap> ImageList(const char* const* xpm) {
  QPixmap strip(xpm);
  strip.setMask(strip.createMaskFromColor(QColor(255, 0, 255)));
  std::vector<QPixmap> images;
  // The bound keeps every copy whole: a strip 40 pixels wide gives images at 0 and 16 and drops
  // the last 8.
  for (int x = 0; x + kImageSize <= strip.width(); x += kImageSize) {
    images.push_back(strip.copy(x, 0, kImageSize, kImageSize));
  }
  return images;
}

// Menu kinds by node kind (the high byte of the node's data); -1: no menu.
constexpr int kMenuKinds[] = {-1, 0, 3, -1, 4, 5, 6, 22, -1, 20, 21};

// Tested as a mask, so a hit on either the icon or the label counts; the rest of a node's row does
// not.
constexpr uint32_t kOnItem = kTreeHitIcon | kTreeHitLabel;

}  // namespace

WorkSpaceTreeCtrl::WorkSpaceTreeCtrl(QWidget* parent, ContextMenu::Runner menuRunner)
    : kQC_TreeCtrl(parent), menu_(std::move(menuRunner)) {
  SetImageLists(ImageList(bmp971), ImageList(bmp972));
}

// Lets a drag start from any node; what this class restricts is the target, in OnDragOver.
int WorkSpaceTreeCtrl::CanDragItem(TreeNode /*item*/) { return 1; }

int WorkSpaceTreeCtrl::OnDragOver(TreeNode item) {
  const uint32_t kind = NodeKind(GetItemData(item));
  const bool folder = kind == kSourceFolderNodeKind || kind == kUserFolderNodeKind;
  const Qt::CursorShape wanted = folder ? Qt::ArrowCursor : Qt::ForbiddenCursor;
  // Compared first, so that moving within rows of the same sort does not set the cursor again.
  if (viewport()->cursor().shape() != wanted) viewport()->setCursor(wanted);
  return folder ? 1 : 0;
}

void WorkSpaceTreeCtrl::DeleteDragImage() {
  kQC_TreeCtrl::DeleteDragImage();
  // Drops the cursor OnDragOver set, so the viewport shows its inherited one again.
  viewport()->unsetCursor();
}

int WorkSpaceTreeCtrl::MenuKindOf(int32_t data) {
  const uint32_t kind = NodeKind(data);
  // The kind can exceed the table, hence the bound: kind 7 gives menu 22, kind 11 or more gives
  // -1.
  return kind < std::size(kMenuKinds) ? kMenuKinds[kind] : -1;
}

void WorkSpaceTreeCtrl::mousePressEvent(QMouseEvent* event) {
  uint32_t where = 0;
  const TreeNode node = HitTest(event->position().toPoint(), &where);
  // A press below the last node ends here, so the selection stays as it was.
  if (node == kNoNode) return;
  if (event->button() == Qt::RightButton) {
    setFocus();
    Select(node);
    // A right press in the row but beside icon and label, as in the indentation, has selected the
    // node by now but shows no menu.
    if ((where & kOnItem) == 0) return kQC_TreeCtrl::mousePressEvent(event);
    return ShowMenu(node, event->globalPosition().toPoint());
  }
  if (event->button() == Qt::LeftButton && where == kTreeHitButton) {
    setFocus();
    Select(node);
    ::SetExpandState(*this, node, kToggleNode);
    return;
  }
  kQC_TreeCtrl::mousePressEvent(event);
}

void WorkSpaceTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
  // The press over a node has already been answered with the menu, so its release is kept from the
  // base class.
  if (event->button() == Qt::RightButton && HitTest(event->position().toPoint(), nullptr) != kNoNode) return;
  kQC_TreeCtrl::mouseReleaseEvent(event);
}

void WorkSpaceTreeCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  uint32_t where = 0;
  const TreeNode node = HitTest(event->position().toPoint(), &where);
  if (node == kNoNode || event->button() != Qt::LeftButton) return;
  // Runs before the item lookup, so a node without a workspace item still opens and closes.
  if ((where & (kOnItem | kTreeHitButton)) != 0) ::SetExpandState(*this, node, kToggleNode);
  const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
  if ((where & kOnItem) == 0 || item == nullptr) return;
  if (item->type == WSITEM_SHEET || item->type == WSITEM_SCRIPT)
    SendMessageToMainFrame(kCmdOpenDocument, 0, static_cast<intptr_t>(node));
  if (item->type == WSITEM_VARIABLES) SendMessageToMainFrame(kCmdVariables, 0, 0);
}

void WorkSpaceTreeCtrl::ShowMenu(TreeNode node, const QPoint& global) {
  const int kind = MenuKindOf(GetItemData(node));
  if (kind < 0) return;
  // The flag enables the debug window entry, which stays grey while the PLC is not running.
  const uint32_t flags = GetPLCStatus().IsRunning() != 0 ? static_cast<uint32_t>(kMenuDebugWindow) : 0u;
  const int command = menu_.Show(kind, global.x(), global.y(), this, flags);
  if (command != 0) RunCommand(node, static_cast<uint32_t>(command));
}

void WorkSpaceTreeCtrl::RunCommand(TreeNode node, uint32_t command) {
  const auto withNode = static_cast<intptr_t>(node);
  const uint32_t kind = NodeKind(GetItemData(node));
  switch (command) {
    case kCmdExpand: ::SetExpandState(*this, node, kExpandNode); return;
    case kCmdCollapse: ::SetExpandState(*this, node, kCollapseNode); return;
    case kCmdOpenDocumentMenu: SendMessageToMainFrame(kCmdOpenDocument, 0, withNode); return;
    case kCmdActivateDebugWindow: {
      const WorkspaceItem* item = GetWorkspaceManager().GetItemByTreeItem(node);
      if (item != nullptr) SendMessageToMainFrame(USERMSG_CHANGE_DEBUG_DOCUMENT, 0, item->documentId);
      return;
    }
    case kCmdRename: PostMessageToMainFrame(kind == kSheetNodeKind ? kCmdRenameSheet : kCmdRename, 0, withNode); return;
    // The workspace's own node is passed as 0: adding a project from its menu posts kCmdAddProject
    // with 0, while deleting a sheet posts the sheet's node.
    default: PostMessageToMainFrame(command, 0, kind == kWorkspaceNodeKind ? 0 : withNode); return;
  }
}
