// The sheet view's tools: which tool a command takes, what a press, a move and a
// release do with each, how the pointer picks and moves the selection, the double
// click that toggles the wire tool, and the keys.
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "platform/qt/QtMessageSink.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/qt/RulerView.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

using platform::Point;
using platform::Rect;

namespace {

// Turns mouse, key and posted events into edits of the sheet. Choosing a tool sets tool_, the
// sheet's edit mode, the client view's tool and usually carried_ together; press, move and release
// then act by tool_. With the pointer tool, PickAtPoint runs on idle moves and on the press and
// decides what a drag would move. The drag itself updates only current_, wire_ or bookmark_ and
// the ghost; CommitMove writes the outcome to the document on release. CancelPlacement must run
// before carried_ changes, because it reads carried_ to know which ghost to erase.
constexpr int32_t kUnchanged = -2;

// A tool command and what it sets: the tool, the sheet's edit mode, the client view's
// tool and what the pointer carries.
struct ToolRow {
  uint16_t command;
  uint8_t tool, editMode, clientTool;
  // kUnchanged keeps what is carried now, as the zoom tools do.
  int32_t carried;
};
// The edit modes 1, 11, 12 and 13 are also tested as plain numbers by the picking, double click
// and right-button code, so a change here has to be made there too.
constexpr ToolRow kToolRows[] = {
    {kCmdPointer, SchemaEditorView::kPointer, 1, kQC_ClientView::kToolSelectAdd, SchemaEditorView::kCarryNothing},
    {kCmdSelectArea, SchemaEditorView::kSelectArea, 10, kQC_ClientView::kToolSelectAdd,
     SchemaEditorView::kCarryNothing},
    {kCmdPlaceComponent, SchemaEditorView::kPlaceComponent, 11, kQC_ClientView::kToolNone,
     SchemaEditorView::kCarryComponent},
    {kCmdPlaceWire, SchemaEditorView::kPlaceWire, 12, kQC_ClientView::kToolNone, SchemaEditorView::kCarryWire},
    {kCmdPlaceText, SchemaEditorView::kPlaceText, 13, kQC_ClientView::kToolNone, SchemaEditorView::kCarryText},
    {kCmdPlaceBitmap, SchemaEditorView::kPlaceBitmap, 14, kQC_ClientView::kToolNone, SchemaEditorView::kCarryBitmap},
    {kCmdZoomIn, SchemaEditorView::kZoomIn, 0, kQC_ClientView::kToolZoomWindow, kUnchanged},
    {kCmdZoomOut, SchemaEditorView::kZoomOut, 0, kQC_ClientView::kToolZoomOut, kUnchanged},
};
// The bookmark square tool has no command; its edit mode lies between the text and
// bitmap tools' and the paste tool's.
constexpr ToolRow kBookmarkRow{0, SchemaEditorView::kBookmark, 15, kQC_ClientView::kToolNone,
                               SchemaEditorView::kCarryBookmark};

bool SamePoint(Point a, Point b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Stricter than the document's own answer: it also refuses while the run state is 'R'. Moving and
// double clicking ask this one; the placing tools ask the document alone.
bool SchemaEditorView::EditingAllowed() const { return doc_.IsEditingAllowed() && GetPLCStatus().GetRunState() != 'R'; }

bool SchemaEditorView::EditingAllowedOrTold() const {
  if (EditingAllowed()) return true;
  // The status text appears only if the running controller is the sole obstacle; a document that
  // forbids editing is refused silently.
  if (doc_.IsEditingAllowed()) GetSheetEditorHost().ShowStatusText(kHeldWhileRunningText);
  return false;
}

// ---- Tools ------------------------------------------------------------------------------

void SchemaEditorView::SetSheetTool(uint8_t tool, uint8_t editMode, uint8_t clientTool, int32_t carried) {
  // First, while carried_ and tool_ still describe the ghost on screen.
  CancelPlacement();
  tool_ = tool;
  Sheet().SetEditMode(editMode);
  SetTool(clientTool);
  if (carried != kUnchanged) carried_ = carried;
  // The sum works only while the tools from kPlaceComponent to kPlaceBitmap have consecutive
  // values and their cursor slots the same order. State 0 means no cursor of the tool's own.
  cursorState_ = tool >= kPlaceComponent && tool <= kPlaceBitmap ? static_cast<uint16_t>(tool + 6)
                 : tool == kBookmark                             ? 17
                 : tool == kPaste                                ? 18
                                                                 : 0;
  SetToolCursor();
}

bool SchemaEditorView::SelectToolCommand(uint16_t command) {
  for (const ToolRow& row : kToolRows) {
    if (row.command != command) continue;
    // The refusals all come before SetSheetTool, so a command that returns false leaves the
    // current tool in place. Pointer, area selection and zoom do not need permission to edit.
    const bool zoom = row.tool == kZoomIn || row.tool == kZoomOut;
    if (zoom && doc_.GetMode() == SchemaEditorDoc::kDebug) return false;
    if (!zoom && row.tool != kPointer && row.tool != kSelectArea && !doc_.IsEditingAllowed()) return false;
    if (row.tool == kPlaceComponent) {
      kQC_String name;
      LibraryV200* library = doc_.GetBackView().GetLibrary();
      if (GetSelectedLibraryComponent(name) < 0 || library == nullptr) return false;
      int index = -1;
      const SymbolV200* symbol = library->GetSymbolByName(name.GetSafeString(), &index);
      if (symbol == nullptr) return false;
      symbolIndex_ = static_cast<int16_t>(index);
      symbolSize_ = platform::Size{symbol->GetFullXSize(), symbol->GetFullYSize()};
    }
    SetSheetTool(row.tool, row.editMode, row.clientTool, row.carried);
    // The next double click on an empty spot then takes the wire tool again.
    if (row.tool == kPointer) wireToggle_ = false;
    if (row.tool == kPlaceText) RenewTextTemplate();
    if (row.tool == kPlaceBitmap) bitmapTemplate_.CopyFrom(SchemaBitmap());
    SetXorObjectCount(0);
    return true;
  }
  return false;
}

void SchemaEditorView::SelectPointerTool() { SelectToolCommand(kCmdPointer); }

void SchemaEditorView::SelectBookmarkTool() {
  if (!doc_.IsEditingAllowed()) return;
  SetSheetTool(kBookmarkRow.tool, kBookmarkRow.editMode, kBookmarkRow.clientTool, kBookmarkRow.carried);
  SetXorObjectCount(0);
}

void SchemaEditorView::DeselectAllAndPointer() {
  CancelPlacement();
  Sheet().DeselectAll();
  InvalidateDrawing();
  SelectPointerTool();
  SetToolCursor();
}

void SchemaEditorView::SetToolCursor() {
  // The live control process is masked out: if its bit is the only one set, the view does not
  // count as running.
  const bool running = (GetRunningProcessMask().load() & ~SchemaEditorDoc::kLiveControlProcess) != 0 &&
                       GetPLCStatus().GetRunState() == 'R';
  int slot = 5;
  // Running wins over overlap, and overlap over the tool's cursor; slot 5 remains for the rest.
  if (!running && overlap_) slot = kOverlapCursorSlot;
  if (!running && !overlap_ && cursorState_ >= 10 && cursorState_ <= 18) slot = cursorState_;
  if (const QCursor* cursor = GetCursorHandle(slot)) viewport()->setCursor(*cursor);
}

bool SchemaEditorView::OnSetCursor() {
  if (cursorState_ != 0 || overlap_) {
    SetToolCursor();
    return true;
  }
  return kQC_ClientView::OnSetCursor();
}

// Finds what a drag from p would take hold of and returns 1 if p hits a selected object. The
// result is left in hitItem_, hitIndex_, overSelection_, dragStart_ and carried_.
int SchemaEditorView::PickAtPoint(Point p) {
  // While captured it returns before touching that state, so a drag in progress keeps its target.
  // OnLButtonDown therefore calls it before BeginCapture.
  if (!IsPainted() || IsCapturing()) return 0;
  SchemaEditor& sheet = Sheet();
  carried_ = kCarryIdle;
  overSelection_ = false;
  cursorState_ = 0;
  if (!sheet.IsEditMode(1)) return 0;
  SchemaHitRecord hit;
  // Only selected objects are tested, so an object has to be selected before it can be dragged.
  if (!sheet.HitTestSelected(p, nullptr, 1, hit)) {
    SetToolCursor();
    return 0;
  }
  hitItem_ = hit.index;
  hitIndex_ = hit.pick;
  const int selected = sheet.GetSelectionCount();
  const SchemaObject* object = sheet.GetObject(hit.index);
  // With several objects selected even a hit on a single pick moves them all; hitIndex_ is changed
  // to match further down.
  if (hit.pick == kWholeSelection || selected > 1) {
    const bool running = GetPLCStatus().GetRunState() == 'R';
    overSelection_ = !running;
    cursorState_ = running ? 0 : kCursorOverSelection;
    dragStart_ = p;
  } else if (object != nullptr && object->GetType() == kSchemaWire) {
    const auto* wire = static_cast<const SchemaWire*>(object);
    overSelection_ = true;
    cursorState_ = kCursorOverPick;
    dragStart_ = p;
    carried_ = kCarryWire;
    const Point first = wire->PickPoint(0), second = wire->PickPoint(1);
    const uint8_t routing = wire->GetRouteStyle();
    // TrackWire moves only wire_.end, so the grabbed pick has to be the end. For pick 0 the ends
    // are swapped, and routing 0 and 1 change places while 2 stays: a wire from A to B with
    // routing 0, taken at A, becomes a sketch from B to A with routing 1.
    wire_ = hit.pick != 0 ? WireSketch{first, second, routing}
                          : WireSketch{second, first, static_cast<uint8_t>(routing == 2 ? 2 : 1 - routing)};
  } else if (object != nullptr && object->GetType() == kSchemaBookmarkSquare) {
    overSelection_ = true;
    cursorState_ = kCursorOverPick;
    dragStart_ = p;
    carried_ = kCarryBookmark;
    const Point first = object->PickPoint(0), last = object->PickPoint(kBookmarkCorner);
    bookmark_.area = Rect{first.x, first.y, last.x, last.y};
    // TrackBookmark ignores moves unless this is set.
    bookmarkArmed_ = true;
  }
  if (hit.pick != kWholeSelection && selected > 1) hitIndex_ = kWholeSelection;
  SetToolCursor();
  return 1;
}

// ---- Mouse --------------------------------------------------------------------------------

void SchemaEditorView::OnLButtonDown(Point device) {
  doc_.NotifyMainFrame();
  overlap_ = false;
  SetToolCursor();
  setFocus();
  if (ignoreNextPress_) {
    ignoreNextPress_ = false;
    return;
  }
  const Point p = Geometry().DeviceToSheet(device);
  current_ = p;
  lastDevice_ = device;
  if (GetTool() == kToolSelectAdd) {
    // The order matters: PickAtPoint sets overSelection_, and the editing test comes last so that
    // its status text appears only when a real drag is refused.
    dragMove_ = PickAtPoint(p) == 1 && overSelection_ && EditingAllowedOrTold();
    if (dragMove_) SetXorObjectCount(0);
  }
  BeginCapture();
  // A press on the selection is kept from the base class, which would otherwise handle it as a
  // selecting press.
  if (IsMouseTool() && !overSelection_) kQC_ClientView::OnLButtonDown(device);
  // Text and bitmap are missing below because they are placed on release.
  if (!Geometry().IsInsideUsableSheet(p) || !doc_.IsEditingAllowed()) return;
  if (tool_ == kPlaceComponent) PlaceComponent();
  if (tool_ == kPlaceWire) BeginWire(p);
  if (tool_ == kBookmark) BeginBookmark(p);
  // A release drops the paste block only after a press inside the usable sheet.
  if (tool_ == kPaste) blockDropArmed_ = true;
}

void SchemaEditorView::OnMouseMove(Point device) {
  // Compared before lastDevice_ is overwritten. A repeated event at the same place does not
  // restart the pin help timer.
  const bool moved = !SamePoint(device, lastDevice_);
  lastDevice_ = device;
  if (!IsPainted()) return;
  const Point p = Geometry().DeviceToSheet(device);
  if (topRuler_ != nullptr) topRuler_->SetMarker(p.x);
  if (leftRuler_ != nullptr) leftRuler_->SetMarker(p.y);
  GetSheetEditorHost().ShowCursorPosition(p.x, p.y, Geometry().GetZoneReference(p).c_str());
  if (moved) {
    tickState_ = 0;
    RearmTimer(kPinHelpTimer);
  }
  if (!doc_.IsEditingAllowed()) {
    if (IsMouseTool()) kQC_ClientView::OnMouseMove(device);
    return;
  }
  if (IsMouseTool() && (!overSelection_ || !IsCapturing())) kQC_ClientView::OnMouseMove(device);
  if (IsCapturing() && dragMove_) MoveSelectionFeedback(p);
  // The test is in sheet units: several device pixels can fall on one sheet point, and the tools
  // need no new ghost then.
  if (SamePoint(p, lastMove_)) return;
  lastMove_ = p;
  switch (tool_) {
    case kPointer:
      // Hovering picks as well, so the cursor shows beforehand what a press would do.
      if (!IsCapturing()) {
        current_ = p;
        PickAtPoint(p);
      }
      break;
    case kPlaceComponent: TrackComponentPlacement(p); break;
    case kPlaceWire: TrackWire(p); break;
    case kPlaceText: TrackText(p); break;
    case kBookmark: TrackBookmark(p, kBookmarkCorner); break;
    case kPlaceBitmap: TrackPlacementPoint(p); break;
    case kPaste: TrackPasteBlock(p); break;
    default: break;
  }
}

void SchemaEditorView::MoveSelectionFeedback(Point p) {
  // A single pick is dragged through the same tracking as a new wire or bookmark; what follows
  // moves the whole selection.
  if (hitIndex_ != kWholeSelection) {
    if (carried_ == kCarryBookmark) return TrackBookmark(p, hitIndex_);
    if (carried_ != kCarryWire) return;
    return TrackWire(Geometry().ClampPointToUsableSheet(p));
  }
  const int selected = Sheet().GetSelectionCount();
  // In this case XOR is not used: each step asks for a full redraw instead.
  const bool repaint = selected > kLargeSelection && !Geometry().IsFitLayout();
  if (!repaint && GetXorObjectCount() != 0 && IsBandRedrawAllowed()) {
    // Erases at the old offset, so it has to happen before current_ changes.
    ClientDC dc(*this);
    DrawMovingSelection(dc, DragOffset());
  }
  SetXorObjectCount(0);
  Rect moved = selectionFrame_;
  const Point offset{p.x - dragStart_.x, p.y - dragStart_.y};
  moved = Rect{moved.left + offset.x, moved.top + offset.y, moved.right + offset.x, moved.bottom + offset.y};
  Point correction;
  ClampRectToSheet(moved, &correction);
  // The correction goes to the pointer position, which holds the selection on the sheet. With
  // dragStart_.x 100, p.x 75 and a correction of 15, current_.x becomes 90 and the selection moves
  // by -10, not -25. It is set even if no ghost may be drawn, so the release still commits the
  // right distance.
  current_ = Point{p.x + correction.x, p.y + correction.y};
  if (!IsBandRedrawAllowed()) return;
  if (repaint) return InvalidateDrawing();
  ClientDC dc(*this);
  DrawMovingSelection(dc, DragOffset());
  SetXorObjectCount(1);
}

void SchemaEditorView::OnLButtonUp(Point device) {
  doc_.NotifyMainFrame();
  overlap_ = false;
  SetToolCursor();
  if (ignoreNextPress_) {
    ignoreNextPress_ = false;
    EndCapture();
    return;
  }
  if (dragMove_) {
    if (GetXorObjectCount() != 0 && hitIndex_ == kWholeSelection) {  // a pick's ghost goes with its commit
      ClientDC dc(*this);
      DrawMovingSelection(dc, DragOffset());
      SetXorObjectCount(0);
    }
    dragMove_ = false;
    EndCapture();
    // Needs hitIndex_ and carried_ as the pick left them, so carried_ is reset only afterwards.
    CommitMove();
    carried_ = kCarryIdle;
    overSelection_ = false;
    InvalidateDrawing();
    // The next drag starts from this frame, so it is taken again from the moved objects.
    Sheet().GetSelectionListExtent(selectionFrame_);
    RefreshSelectionFrame();
    return;
  }
  const Point p = Geometry().DeviceToSheet(device);
  if (IsMouseTool()) {
    kQC_ClientView::OnLButtonUp(device);
    RefreshSelectionFrame();
  }
  EndCapture();
  if (IsMouseTool() && Sheet().GetActiveCount() > 0) {
    if (GetTool() >= kToolZoomWindow && GetTool() <= kToolZoomWindowToo) Sheet().SetLabelsDirty(1);
    if (Sheet().GetSelectionCount() > 0) {
      InvalidateDrawing();
      // A running debug diagram shows its live values again at once, not at the next paint.
      if (doc_.GetMode() == SchemaEditorDoc::kDebug && GetPLCStatus().IsRunning()) animation_->OnAnimationReady();
    }
  }
  const bool inside = Geometry().IsInsideUsableSheet(p);
  switch (tool_) {
    case kPlaceWire: EndWire(); break;
    case kBookmark: EndBookmark(); break;
    case kPlaceText:
      if (inside) {
        PlaceText();
      } else {
        // A release outside the usable sheet places nothing, but the tool stays selected.
        carried_ = kCarryIdle;
      }
      break;
    case kPlaceBitmap:
      if (inside) {
        PlaceBitmap();
      } else {
        carried_ = kCarryIdle;
      }
      break;
    case kPaste:
      if (blockDropArmed_) DropPaste(p);
      blockDropArmed_ = false;
      break;
    default: break;
  }
}

void SchemaEditorView::CommitMove() {
  // Asked again because the controller may have started during the drag; the document then stays
  // unchanged.
  if (!EditingAllowed()) return;
  if (hitIndex_ == kWholeSelection) {
    doc_.MoveSelection(current_.x - dragStart_.x, current_.y - dragStart_.y);
  } else if (carried_ == kCarryWire) {
    EraseWireGhost();
    // wire_.routing is the routing as seen with the moved pick at the end, matching the swap in
    // PickAtPoint.
    doc_.MoveWireEnd(hitIndex_, wire_.end, wire_.routing);
  } else if (carried_ == kCarryBookmark) {
    EraseBookmarkGhost();
    bookmarkArmed_ = false;
    NormalizeRect(bookmark_.area);
    // A square dragged to nothing keeps its former area.
    if (!IsRectEmpty(bookmark_.area)) doc_.SetBookmarkArea(bookmark_.area);
  }
  current_ = dragStart_;
}

Point SchemaEditorView::PointUnderPointer(Point device) {
  Point under;
  Geometry().DeviceToSheet(device, &under);
  return under;
}

uint16_t SchemaEditorView::ObjectStoodFor(uint16_t hit) {
  if (Sheet().GetObjectType(hit) != kSchemaReference) return hit;
  // A reference label is answered by the object it links to, so a click on the label acts on the
  // component.
  return Sheet().GetItem(hit)->link;
}

void SchemaEditorView::OnLButtonDblClk(Point device) {
  if (!EditingAllowedOrTold()) return;
  if (PickAtPoint(PointUnderPointer(device)) == 1) {
    const uint16_t object = ObjectStoodFor(hitItem_);
    const uint8_t type = Sheet().GetObjectType(object);
    if (type == kSchemaComponent || type == kSchemaText) OpenObjectProperties(object);
    // Also ends here for a selected wire or other type, so a double click on the selection does
    // not switch tools.
    return;
  }
  if (!Sheet().IsEditMode(12) && !Sheet().IsEditMode(1)) return;
  const bool wire = !wireToggle_;
  if (wire) {
    SelectToolCommand(kCmdPlaceWire);
  } else {
    SelectPointerTool();
  }
  // Set after the tool change, because choosing the pointer tool clears it.
  wireToggle_ = wire;
  // Qt sends one more release after a double click. The flag makes OnLButtonUp swallow it, so that
  // it does not act with the tool just chosen.
  ignoreNextPress_ = true;
}

void SchemaEditorView::OnRButtonDown(Point device) {
  doc_.NotifyMainFrame();
  overlap_ = false;
  SetToolCursor();
  // During a drag the right button only cancels; no menu opens.
  if (dragMove_) {
    CancelPlacement();
    return;
  }
  // In the component, wire and bookmark modes the right button returns to the pointer tool instead
  // of opening a menu.
  if (Sheet().IsEditMode(11) || Sheet().IsEditMode(12) || Sheet().IsEditMode(kBookmarkRow.editMode)) {
    CancelPlacement();
    EndCapture();
    SelectPointerTool();
    return;
  }
  if (Sheet().IsEditMode(13)) EraseTextGhost();
  if (IsCapturing()) kQC_ClientView::OnRButtonDown(device);
  ShowContextMenu(device);
}

void SchemaEditorView::OnRButtonUp(Point /*device*/) {
  if (doc_.GetMode() == SchemaEditorDoc::kDebug) return;
  doc_.NotifyMainFrame();
  setFocus();
}

// ---- Keys -----------------------------------------------------------------------------------

uint16_t SchemaEditorView::CommandOfKey(int key, Qt::KeyboardModifiers modifiers) {
  // Built once, at the first key press, from the actions that have a view key; only the first
  // combination of a key sequence counts.
  static const std::vector<std::pair<QKeyCombination, uint16_t>> keys = [] {
    std::vector<std::pair<QKeyCombination, uint16_t>> all;
    for (const CommandAction& action : CommandActions()) {
      if (*action.viewKey != '\0') all.emplace_back(QKeySequence(QString::fromLatin1(action.viewKey))[0], action.id);
    }
    return all;
  }();
  // "+" takes Shift on most keyboards.
  if (key == Qt::Key_Plus || key == Qt::Key_Minus) modifiers &= ~Qt::ShiftModifier;
  const QKeyCombination pressed(modifiers, static_cast<Qt::Key>(key));
  // If two actions share a key, the one earlier in the action table wins.
  for (const auto& [combination, command] : keys) {
    if (combination == pressed) return command;
  }
  return 0;
}

bool SchemaEditorView::OnKeyDown(int key, bool control) {
  if (key == Qt::Key_W && control) {
    // Posted rather than called, so this handler returns before the main frame acts on it.
    PostMessageToMainFrame(kCmdCtrlW, 0, 0);
    return true;
  }
  if (key == Qt::Key_Escape) {
    DeselectAllAndPointer();
    return true;
  }
  // CycleWireRouting does nothing without capture, but the key still counts as handled.
  if (key == Qt::Key_Control && carried_ == kCarryWire) {
    CycleWireRouting();
    return true;
  }
  if (key == Qt::Key_Delete) {  // Delete is Cut: the objects go to the clipboard
    OnCommand(kCmdCut);
    return true;
  }
  return false;
}

void SchemaEditorView::keyPressEvent(QKeyEvent* event) {
  CloseBalloon();
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  if (const uint16_t command = CommandOfKey(event->key(), modifiers)) {
    OnCommand(command);
    event->accept();
    return;
  }
  // Auto-repeat is left out, or holding Ctrl would keep cycling the wire's routing. Commands from
  // the key table, handled above, do repeat.
  if (!event->isAutoRepeat() && OnKeyDown(event->key(), (event->modifiers() & Qt::ControlModifier) != 0)) {
    event->accept();
    return;
  }
  kQC_ClientView::keyPressEvent(event);
}

void SchemaEditorView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDblClk(Point{event->pos().x(), event->pos().y()});
  event->accept();
}

void SchemaEditorView::mouseReleaseEvent(QMouseEvent* event) {
  kQC_ClientView::mouseReleaseEvent(event);
  if (event->button() == Qt::RightButton) OnRButtonUp(Point{event->pos().x(), event->pos().y()});
}

bool SchemaEditorView::event(QEvent* event) {
  if (event->type() == platform::PostedMessageEvent::EventType()) {
    const platform::PostedMessage& posted = static_cast<platform::PostedMessageEvent*>(event)->message();
    const uint32_t message = posted.message;
    // The main frame's start-up is complete: the view may paint.
    if (message == USERMSG_IDE_INIT_COMPLETE) {
      SetReady(true);
      ResetView();
    }
    if (message == USERMSG_ANIMATION_READY) animation_->OnAnimationReady();
    if (message == USERMSG_DEBUG_STATUS && statusReceiver_) {
      statusReceiver_(static_cast<uint32_t>(posted.wParam), static_cast<uint32_t>(posted.lParam));
    }
    // Posted messages end here whatever their number; the base class does not see them.
    return true;
  }
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver Escape and Delete as ordinary key presses instead of
    // triggering a shortcut, so they reach OnKeyDown.
    if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Delete) {
      event->accept();
      return true;
    }
  }
  return kQC_ClientView::event(event);
}
