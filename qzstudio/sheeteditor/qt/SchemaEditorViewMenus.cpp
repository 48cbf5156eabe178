// The sheet view's right-button menus: the object menus of a component (its
// reference label included), a wire, a text or a bitmap when one object is selected
// and the press lies on it; else the empty-area menu (paste), the selection menu
// (copy, delete, paste) or the sheet menu. The menus come from the context menu's
// kind table; the view runs the command chosen.
#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaConstants.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

using platform::Point;
using platform::Rect;

namespace {

// Menu kinds of the kind table.
enum MenuKind : int {
  kMenuComponent = 7,
  kMenuWire = 8,
  kMenuText = 9,
  kMenuEmptyArea = 10,
  kMenuSelection = 11,
  kMenuBitmap = 12,
  kMenuSheet = 15,
};

bool Contains(const Rect& r, Point p) { return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom; }

// The selected objects, each with its group (a component with its label) counting once.
int SelectedObjects(const SchemaEditor& sheet) {
  int count = 0;
  for (int p = 0; p < sheet.GetSelectionCount(); ++p)
    count += sheet.IsPrimary(sheet.GetSelectionObjectIndex(p)) ? 1 : 0;
  return count;
}

}  // namespace

// The object menu of the object at the index with its state bits; -1 for an object
// that has none (error marks, bookmark squares; a reference label stands for its
// component before this is asked).
int SchemaEditorView::ObjectMenuKind(uint16_t index, uint32_t& flags) {
  const SchemaObject* object = Sheet().GetObject(index);
  if (object == nullptr) return -1;
  const bool debug = doc_.GetMode() == SchemaEditorDoc::kDebug;
  const bool running = GetPLCStatus().IsRunning() != 0;
  flags = 0;
  switch (object->GetType()) {
    case kSchemaComponent: {
      const auto& component = *static_cast<const SchemaComponent*>(object);
      const char* symbol = component.symbolName.GetSafeString();
      int width = 0;
      if (!debug) flags |= kMenuCanDelete;
      if (GetSheetEditorHost().CanWatchComponent(component)) flags |= kMenuCanAddWatch;
      if (IsIoComponent(symbol) && !debug && !running) flags |= kMenuCanChangeType;
      if (IsInputComponent(symbol) && running) flags |= kMenuCanChangeStatus;
      if (IsVariableReader(symbol, width) && running) flags |= kMenuCanChangeValue;
      return kMenuComponent;
    }
    case kSchemaWire: return kMenuWire;
    case kSchemaText: return kMenuText;
    case kSchemaBitmap:
      if (Sheet().CanCopy()) flags |= kMenuCanCopy;
      return kMenuBitmap;
    default: return -1;
  }
}

void SchemaEditorView::ShowContextMenu(Point device) {
  SchemaEditor& sheet = Sheet();
  const Point p = Geometry().DeviceToSheet(device);
  menuPoint_ = p;
  const Point under = PointUnderPointer(device);
  PickAtPoint(under);
  Rect frame;
  sheet.GetSelectionListExtent(frame);
  const bool inside = sheet.GetSelectionCount() > 0 && Contains(frame, p);
  const bool debug = doc_.GetMode() == SchemaEditorDoc::kDebug;
  const bool running = GetPLCStatus().IsRunning() != 0;
  const bool canPaste = sheet.CanPaste(kSheetClipboardObjectType);
  int kind = kMenuSheet;
  uint32_t flags = 0;
  uint16_t object = kNoIndex;
  SchemaHitRecord hit;
  const int selected = SelectedObjects(sheet);
  if (selected == 1 && sheet.HitTestSelected(under, nullptr, 1, hit)) {
    object = ObjectStoodFor(hit.index);
    kind = ObjectMenuKind(object, flags);
    if (kind < 0) return;
  } else if (selected == 1) {
    SelectPointerTool();
    if (!debug && !running && canPaste) {
      kind = kMenuEmptyArea;
      flags = kMenuCanPaste;
    }
  } else {
    SelectPointerTool();
    if (inside && !debug && !running) {
      if (sheet.CanCut()) flags |= kMenuCanDelete;
      if (sheet.CanCopy()) flags |= kMenuCanCopy;
    }
    if (!running && canPaste) flags |= kMenuCanPaste;
    if (flags != 0) kind = kMenuSelection;
  }
  const QPoint screen = viewport()->mapToGlobal(QPoint(device.x, device.y));
  ContextMenu menu(menuRunner_);
  const int command = menu.Show(kind, screen.x(), screen.y(), this, flags);
  if (command != 0) RunMenuCommand(command, object);
}

void SchemaEditorView::RunMenuCommand(int command, uint16_t index) {
  switch (command) {
    case kCmdContextCopy: CopySelection(); break;
    case kCmdContextDelete:
    case kCmdDeleteComponent:
      CutSelection();
      RefreshSelectionFrame();
      break;
    case kCmdDeleteWire:
      if (CutSelection()) Sheet().GetNodeManager().RebuildNet(true);
      RefreshSelectionFrame();
      break;
    case kCmdContextPaste: PasteCentered(); break;
    case kCmdContextPasteAtCursor: PasteAtCursor(); break;
    case kCmdResetPointer: SelectPointerTool(); break;
    case kCmdDeselectAll:
      Sheet().DeselectAll();
      RefreshSelectionFrame();
      InvalidateDrawing();
      break;
    case kCmdPageProperties: OnCommand(kCmdSheetProperties); break;
    case kCmdTextProperties: DoTextProperties(index); break;
    default: RunComponentCommand(command, index); break;
  }
}
