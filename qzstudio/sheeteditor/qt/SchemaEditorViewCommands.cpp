// The sheet view's commands: their enabling, zoom, undo and redo, cut, copy and
// paste through the sheet clipboard, Export Block and Import Block with the paste
// tool that drops an imported block, the display switches, the library shortcuts and
// the commands handed to the IDE around the view.
#include <QDir>
#include <array>

#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaConstants.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

using platform::Point;
using platform::Rect;

namespace {

constexpr const char* kCommandsSource = "sheeteditor/schemaeditorview";
constexpr const char* kBlockFilter = "Import/Export Block (*.ieb)|*.ieb||";
constexpr const char* kBlockExtension = "ieb";
// The message of a sheet with no room for another step.
constexpr const char* kCantUndo = "Can't undo";
// The components the Ctrl+Shift shortcuts (kCmdShortcutGnd ... kCmdShortcutOutput) place.
constexpr std::array<const char*, 7> kShortcutComponents = {"GND",     "IDENT", "CONST", "INPUT",
                                                            "NCINPUT", "RELAY", "OUTPUT"};

// A length rounded to the nearest multiple of the step (half a step rounds up).
int32_t RoundToStep(int32_t value, int32_t step) {
  // A step of zero or less hands the value back unchanged, which also keeps the remainder below
  // from dividing by zero.
  if (step <= 0) return value;
  const int32_t rest = value % step;
  // With step 10, 24 leaves 4, and 8 is below 10, so it becomes 20; 25 leaves 5, and 10 reaches
  // the step, so it becomes 30. Doubling the rest avoids halving an odd step.
  return rest * 2 >= step ? value - rest + step : value - rest;
}

// Shifts both corners by the same amount, so width and height stay as they were.
Rect Moved(const Rect& r, Point by) { return Rect{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

}  // namespace

// ---- Enabling --------------------------------------------------------------------------------

SheetCommandContext SchemaEditorView::GetCommandContext() {
  SchemaEditor& sheet = Sheet();
  const IDEConfiguration& configuration = GetIDEConfiguration();
  SheetCommandContext c;
  c.mode = doc_.GetMode();
  c.processMask = GetRunningProcessMask().load();
  c.tool = tool_;
  c.editMode = sheet.GetEditMode();
  // Climbs from the view through its parent widgets to the nearest sheet frame. Without one, for
  // instance in a view that stands alone, currentTab keeps the context's default.
  for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
    if (const auto* frame = dynamic_cast<const SchemaEditorFrame*>(w)) {
      c.currentTab = frame->GetCurrentTab();
      break;
    }
  }
  c.canUndo = sheet.CanUndo();
  c.canRedo = sheet.CanRedo();
  c.hasSelection = sheet.CanCut();
  c.hasObjects = sheet.GetActiveCount() > 0;
  c.canPaste = sheet.CanPaste(kSheetClipboardObjectType);
  c.libraryShortcuts = GetSheetEditorHost().LibraryShortcutsEnabled();
  c.grid = GridSwitch();
  c.referenceGrid = ReferenceGridSwitch();
  c.nodeNumbers = configuration.ideOptions.nodenums != 0;
  c.pinHelp = configuration.ideOptions.pinhelp != 0;
  return c;
}

// The context is gathered anew for each query, so the answer follows the sheet, the tool and the
// running process as they are now.
SheetCommandState SchemaEditorView::QueryCommand(uint16_t id) { return GetSheetCommandState(id, GetCommandContext()); }

// True means that the command was taken, not that it changed something: a refused cut or a
// cancelled export still returns true. False lets the caller offer the command elsewhere.
bool SchemaEditorView::OnCommand(uint16_t id) {
  const SheetCommandState state = QueryCommand(id);
  if (!state.handled || !state.enabled) return false;
  CloseBalloon();
  // The shortcut ids must be consecutive and in the order of kShortcutComponents, because the
  // distance from the first id is the array index: the third id gives index 2, "CONST".
  if (id >= kCmdShortcutGnd && id <= kCmdShortcutOutput) {
    // A placement under way ends before the library selection changes, so that it doesn't go on
    // with another component than it began with.
    CancelPlacement();
    SelectLibraryComponentByName(kShortcutComponents[id - kCmdShortcutGnd]);
    SelectToolCommand(kCmdPlaceComponent);
    return true;
  }
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  switch (id) {
    case kCmdPointer:
    case kCmdPlaceComponent:
    case kCmdPlaceWire:
    case kCmdSelectArea:
    case kCmdPlaceText:
    case kCmdPlaceBitmap:
    case kCmdZoomIn:
    case kCmdZoomOut: SelectToolCommand(id); return true;
    case kCmdZoomFit:
      CancelPlacement();
      FitToWindow();
      return true;
    case kCmdZoomOneToOne: ResetView(); return true;
    case kCmdZoomInCentre:
    case kCmdZoomOutCentre:
      // In the debug diagram the command counts as handled but leaves the zoom alone.
      if (doc_.GetMode() == SchemaEditorDoc::kDebug) return true;
      CancelPlacement();
      if (id == kCmdZoomInCentre) {
        ZoomInKeepCentre(true);
      } else {
        ZoomOutKeepCentre(true);
      }
      return true;
    case kCmdUndo:
    case kCmdRedo: StepHistory(id == kCmdRedo); return true;
    case kCmdCut:
      // When nothing was cut the selection stays as it is. After a cut the selection still has to
      // be cleared here, since CutSelection itself doesn't do it.
      if (CutSelection()) {
        Sheet().DeselectAll();
        RefreshSelectionFrame();
      }
      return true;
    case kCmdCopy: CopySelection(); return true;
    case kCmdPaste: PasteCentered(); return true;
    case kCmdExportBlock: ExportBlock(); return true;
    case kCmdImportBlock: ImportBlock(); return true;
    case kCmdSaveAll: GetSheetEditorHost().SaveAllDocuments(); return true;
    case kCmdGrid:
    case kCmdReferenceGrid:
      (id == kCmdGrid ? GridSwitch() : ReferenceGridSwitch()) ^= true;
      // The switch is shared by the sheet views, so this view takes on the new state first and the
      // host is then told to apply it too.
      ApplyDisplaySwitches();
      GetSheetEditorHost().ApplyDisplaySwitches();
      return true;
    case kCmdNodeNumbers:
      options.nodenums = options.nodenums != 0 ? 0 : 1;
      // The net is rebuilt just when the numbers are switched on, so that they are drawn from the
      // present objects; hiding them needs no more than the repaint.
      if (options.nodenums != 0) Sheet().GetNodeManager().RebuildNet(true);
      InvalidateDrawing();
      GetSheetEditorHost().ApplyDisplaySwitches();
      return true;
    case kCmdPinHelp: options.pinhelp = options.pinhelp != 0 ? 0 : 1; return true;
    case kCmdNoAction: return true;
    case kCmdSheetProperties:
      PostMessageToMainFrame(kCmdPageProperties, 0, static_cast<intptr_t>(GetWorkspaceNode()));
      return true;
    default: return false;  // the main frame's own: the library pane's shortcuts, the test, Ctrl+W
  }
}

TreeNode SchemaEditorView::GetWorkspaceNode() const {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(doc_.GetDocumentId());
  return item != nullptr ? item->treeNode : kNoNode;
}

// ---- Display switches --------------------------------------------------------------------------

bool& SchemaEditorView::GridSwitch() {
  // One static value serves every sheet view of the process and starts as on. Returning a
  // reference lets OnCommand flip it in place; the flip shows once ApplyDisplaySwitches has run.
  static bool on = true;
  return on;
}

bool& SchemaEditorView::ReferenceGridSwitch() {
  static bool on = true;
  return on;
}

void SchemaEditorView::ApplyDisplaySwitches() {
  Painting().SetGridShown(GridSwitch() ? 1 : 0);
  Geometry().SetFrameShown(ReferenceGridSwitch() ? 1 : 0);
  InvalidateDrawing();
}

// ---- Undo and redo -----------------------------------------------------------------------------

void SchemaEditorView::StepHistory(bool redo) {
  // Neither CanUndo nor CanRedo is tested here. OnCommand asks for the command's state first;
  // another caller has to make sure that there is a step to take.
  SchemaEditor& sheet = Sheet();
  if (redo) {
    sheet.Redo();
  } else {
    sheet.Undo();
  }
  sheet.OnHistoryStep();
  // A step can bring objects back or take them away, so the net is derived again from what is now
  // on the sheet.
  sheet.GetNodeManager().RebuildNet(true);
  // Cleared before RefreshSelectionFrame, so that the state of the selection before the step isn't
  // carried over.
  largeSelection_ = false;
  sheet.RefreshLabels();
  RefreshSelectionFrame();
  // The step changed the sheet: a save must follow before the sheet closes clean.
  OnDocumentChanged();
  InvalidateDrawing();
}

// ---- Cut, copy and paste -------------------------------------------------------------------------

int SchemaEditorView::CutSelection() {
  SchemaEditor& sheet = Sheet();
  // Room for the undo step is tested before anything is touched, so a refusal leaves the sheet,
  // the clipboard and the watches unchanged.
  if (!sheet.HasRoomForSelection()) {
    platform::ShowMessage("Sheet", kCantUndo, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return 0;
  }
  if (!sheet.CanCut()) return 0;
  // The watches go before the cut, while the selected components can still be reached through
  // their indexes on the sheet. After Cut this loop would no longer find them.
  for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
    const SchemaObject* object = sheet.GetObject(sheet.GetSelectionObjectIndex(p));
    if (object != nullptr && object->GetType() == kSchemaComponent)
      GetSheetEditorHost().RemoveComponentWatches(doc_.GetDocumentId(), *static_cast<const SchemaComponent*>(object));
  }
  sheet.Cut(kSheetClipboardObjectType, 0);  // its new step marks the document modified
  sheet.RefreshLabels();
  sheet.GetNodeManager().RebuildNet(true);
  InvalidateDrawing();
  return 1;
}

void SchemaEditorView::CopySelection() { Sheet().Copy(kSheetClipboardObjectType); }

bool SchemaEditorView::PasteWithOffset(Point offset) {
  // The offset is a shift from where the objects were copied, not a target position; the callers
  // subtract the copied corner for that reason.
  const bool whole = Sheet().PasteAt(kSheetClipboardObjectType, offset.x, offset.y);
  // Runs whatever PasteAt returned, so that labels, net and index also match the sheet after a
  // paste that wasn't whole.
  AfterPaste();
  return whole;
}

// What every paste ends with; its step has marked the document modified.
void SchemaEditorView::AfterPaste() {
  SchemaEditor& sheet = Sheet();
  // The labels are marked dirty before they are refreshed; the net, the selection frame and the
  // spatial index follow, and the repaint comes last to show the finished state.
  sheet.SetLabelsDirty(1);
  sheet.RefreshLabels();
  sheet.GetNodeManager().RebuildNet(true);
  RefreshSelectionFrame();
  RebuildSpatialIndex();
  InvalidateDrawing();
}

void SchemaEditorView::PasteCentered() {
  const Rect visible = Geometry().GetVisibleSheetRect(true);
  const Rect copied = Sheet().GetCopiedExtent();
  const int32_t step = Geometry().GetSnapStep();
  // The size is rounded to the grid before it is halved. With step 10, a visible range from 0 to
  // 1000 and a block from 200 to 324, the width 124 becomes 120, x is 500 - 60 = 440 and the
  // offset passed on is 440 - 200 = 240.
  const int32_t width = RoundToStep(copied.Width(), step);
  const int32_t height = RoundToStep(copied.Height(), step);
  const int32_t x = SnapToGrid(visible.left + visible.Width() / 2 - width / 2, true);
  const int32_t y = SnapToGrid(visible.top + visible.Height() / 2 - height / 2, true);
  PasteWithOffset(Point{x - copied.left, y - copied.top});
}

void SchemaEditorView::PasteAtCursor() {
  const Rect copied = Sheet().GetCopiedExtent();
  // The copied extent is moved so that its top-left corner lies on the menu point; the clamp then
  // tells how far it must still shift to fit. If the usable sheet ended at 4000, a block 300 wide
  // at 3900 would reach 4200, get a shift of -200 and land at 3700.
  Rect block = Moved(copied, Point{menuPoint_.x - copied.left, menuPoint_.y - copied.top});
  Point shift;
  ClampRectToSheet(block, &shift);
  PasteWithOffset(Point{menuPoint_.x - copied.left + shift.x, menuPoint_.y - copied.top + shift.y});
}

// ---- Export and import ---------------------------------------------------------------------------

// The chooser starts in the import and export folder (the home folder when that one
// cannot be made), which then follows the choice.
std::optional<std::string> SchemaEditorView::ChooseInImpExpFolder(FileChooserRequest request, const char* pattern) {
  // A reference into the configuration, so the assignment further down changes the remembered
  // folder itself.
  kQC_String& remembered = GetIDEConfiguration().ideOptions.folder_impexp;
  std::string folder = remembered.GetSafeString();
  // mkpath creates a missing folder and also succeeds for one that exists, so the home folder is
  // the fallback for an empty or unusable setting.
  if (folder.empty() || !QDir().mkpath(QString::fromStdString(folder))) folder = QDir::homePath().toStdString();
  request.folder = folder;
  request.fileName = pattern;
  std::optional<std::string> chosen = ChooseFile(this, request);
  // A cancelled choice returns before the remembered folder is changed.
  if (!chosen) return chosen;
  kQC_String chosenFolder;
  PathUtility::GetFolder(chosenFolder, kQC_String(chosen->c_str()));
  remembered = chosenFolder;
  // This marks the options as modified; the export and import code asks the host to save them.
  GetIDEConfiguration().ideOptions.SetModified(1);
  return chosen;
}

int SchemaEditorView::ExportBlock() {
  SchemaEditor& sheet = Sheet();
  if (!sheet.CanCopy()) return 0;
  const std::optional<std::string> path =
      ChooseInImpExpFolder(FileChooserRequest::Make(true, "Export Block", kBlockFilter, kBlockExtension), "*.ieb");
  if (!path) return 0;
  kQC_Stream stream;
  if (!stream.Open(path->c_str(), kQC_Stream::kWrite)) {
    RaiseError(1, 0, 1, kCommandsSource, __LINE__, path->c_str());
    return 0;
  }
  Rect extent;
  sheet.GetSelectedObjectsExtent(extent, true);
  // Left and top snap downward and right and bottom away from zero, so at positive coordinates the
  // frame grows outward to the grid: with step 10, 13 to 47 becomes 10 to 50. The size is taken
  // after this, so that it agrees with the extent written.
  extent = Rect{SnapToGrid(extent.left, true), SnapToGrid(extent.top, true), SnapToGrid(extent.right, false),
                SnapToGrid(extent.bottom, false)};
  Point size{extent.Width(), extent.Height()};
  int written = 0;
  try {
    written = sheet.SerializeExportBlock(stream, size, extent);
    // Closing inside the try block makes a file error raised while closing count as a failed
    // export too.
    stream.Close();
  } catch (const kQC_FileError&) {
    written = 0;
  }
  if (written != 1) {
    RaiseError(1, 0, 1, kCommandsSource, __LINE__, path->c_str());
    return 0;
  }
  GetSheetEditorHost().SaveConfiguration();
  return 1;
}

int SchemaEditorView::ImportBlock() {
  const std::optional<std::string> path =
      ChooseInImpExpFolder(FileChooserRequest::Make(false, "Import Block", kBlockFilter, kBlockExtension), "*.ieb");
  if (!path) {
    SelectPointerTool();
    return 0;
  }
  kQC_Stream stream;
  if (!stream.Open(path->c_str(), kQC_Stream::kRead)) {
    RaiseError(1, 0, 1, kCommandsSource, __LINE__, path->c_str());
    return 0;
  }
  Point size;
  Rect extent;
  int read = 0;
  try {
    // The same function writes a block for ExportBlock; here the stream is open for reading, and
    // size and extent are filled from the file.
    read = Sheet().SerializeExportBlock(stream, size, extent);
  } catch (const kQC_FileError&) {
    read = 0;
  }
  stream.Close();
  // Saved before the result is looked at, because the folder choice is kept even when the file
  // turns out not to be a block.
  GetSheetEditorHost().SaveConfiguration();
  if (read != 1) {  // not a block, or a damaged one: nothing to drop
    RaiseError(1, 0, 1, kCommandsSource, __LINE__, path->c_str());
    SelectPointerTool();
    return 0;
  }
  // The extent must be set before the paste tool is selected, since SelectPasteTool takes the size
  // of its ghost from it.
  Sheet().SetCopiedExtent(extent);
  SelectPasteTool();
  return 1;
}

// ---- The paste tool ------------------------------------------------------------------------------

void SchemaEditorView::SelectPasteTool() {
  SetSheetTool(kPaste, 16, kToolNone, kCarryPaste);
  const Rect copied = Sheet().GetCopiedExtent();
  pasteSize_ = platform::Size{copied.Width(), copied.Height()};
  // No ghost is on the screen yet. With the count at 0 the first mouse move skips the erase, which
  // would otherwise draw a stray frame.
  SetXorObjectCount(0);
}

void SchemaEditorView::DrawPasteGhost(platform::MappedDeviceContext& dc) {
  SchemaEditorBackView& renderer = doc_.GetBackView();
  // The frame is drawn in XOR, so a second call with the same ghostPoint_ and pasteSize_ removes
  // it. Neither may change while the ghost is showing.
  const Rect block{ghostPoint_.x, ghostPoint_.y, ghostPoint_.x + pasteSize_.cx, ghostPoint_.y + pasteSize_.cy};
  renderer.DrawDottedFrame(dc, renderer.SheetRectToDrawing(block), kLargeSelectionColor, true);
}

void SchemaEditorView::ErasePasteGhost() {
  // The count tells whether a ghost is on the screen; drawing without one would put a frame up
  // instead of taking it away.
  if (GetXorObjectCount() == 0) return;
  ClientDC dc(*this);
  DrawPasteGhost(dc);
  SetXorObjectCount(0);
}

void SchemaEditorView::TrackPasteBlock(Point p) {
  if (!PointerInClient()) {
    // Once the pointer has left the client area, a capture still held is given up and the ghost
    // goes with it.
    if (IsCapturing()) {
      ErasePasteGhost();
      EndCapture();
    }
    return;
  }
  // The old ghost is erased while ghostPoint_ still holds the place where it was drawn.
  ErasePasteGhost();
  current_ = p;
  // The point is clamped first and then the block around it, so near the right or bottom edge the
  // ghost stays inside the sheet and no longer has its corner under the pointer.
  const Point corner = Geometry().ClampPointToUsableSheet(p);
  const Rect block =
      Geometry().ClampRectToUsableSheet(Rect{corner.x, corner.y, corner.x + pasteSize_.cx, corner.y + pasteSize_.cy});
  ghostPoint_ = Point{block.left, block.top};
  // The new position is kept even when nothing may be drawn; the count stays 0, so the next erase
  // does nothing.
  if (!IsBandRedrawAllowed()) return;
  ClientDC dc(*this);
  DrawPasteGhost(dc);
  SetXorObjectCount(1);
}

// The block lands where its ghost stood: the point, kept inside the sheet with the
// block's size, its copied corner snapped down to the grid.
void SchemaEditorView::DropPaste(Point p) {
  // The ghost goes first, before the paste repaints the sheet and before pasteSize_ is reset, as
  // both would spoil the XOR erase.
  ErasePasteGhost();
  const Rect copied = Sheet().GetCopiedExtent();
  const Point corner = Geometry().ClampPointToUsableSheet(p);
  const Rect block =
      Geometry().ClampRectToUsableSheet(Rect{corner.x, corner.y, corner.x + pasteSize_.cx, corner.y + pasteSize_.cy});
  // When editing isn't allowed the block is dropped without a paste, but the tool still ends.
  // Snapping the copied corner down keeps the objects' distance from the grid: with step 10, a
  // copied left of 203 counts as 200, so for a block at 500 the offset is 300 and the object lands
  // at 503.
  if (doc_.IsEditingAllowed())
    PasteWithOffset(Point{block.left - SnapToGrid(copied.left, true), block.top - SnapToGrid(copied.top, true)});
  pasteSize_ = platform::Size{};
  SelectPointerTool();
}
