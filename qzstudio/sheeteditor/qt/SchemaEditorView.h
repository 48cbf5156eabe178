// SchemaEditorView: the one view of a sheet document. On the client view it paints
// the sheet in layers (background and grid off-screen, the sheet and its nodes through
// the document's renderer, one copy to the screen, then the feedback of the tools in
// XOR on the screen), keeps the tools' state, runs two one-second timers on the
// client view's steady clock (the debug animation refresh and the pin-help delay)
// and keeps the spatial index of the unselected objects that moving the selection
// tests against.
//
// The tools, the mouse and the keys are in SchemaEditorViewTools.cpp, what each tool
// draws and inserts in SchemaEditorViewGhosts.cpp.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SteadyClock.h"
#include "qzstudio/controls/TreeStore.h"
#include "qzstudio/controls/qt/ContextMenu.h"
#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/SheetCommandState.h"

struct FileChooserRequest;
class RulerView;
class SchemaAnimation;
class SchemaComponent;
class QKeyEvent;
class QMouseEvent;

class SchemaEditorView : public kQC_ClientView, public SheetDocumentView, public SchemaView {
 public:
  // Tools.
  enum SheetTool : uint8_t {
    kPointer = 2,
    kSelectArea = 3,
    kPlaceComponent = 4,
    kPlaceWire = 5,
    kPlaceText = 6,
    kPlaceBitmap = 7,
    kBookmark = 8,
    kPaste = 9,
    kZoomIn = 10,
    kZoomOut = 11,
  };
  // What the pointer carries, by object type code.
  static constexpr int32_t kCarryNothing = -1;
  static constexpr int32_t kCarryIdle = 20;
  static constexpr int32_t kCarryComponent = 21;
  static constexpr int32_t kCarryWire = 22;
  static constexpr int32_t kCarryText = 23;
  static constexpr int32_t kCarryBitmap = 24;
  static constexpr int32_t kCarryBookmark = 28;
  static constexpr int32_t kCarryPaste = 29;
  // The cursor states beyond 0 (the client view's own cursor).
  static constexpr uint16_t kCursorOverSelection = 14;
  static constexpr uint16_t kCursorOverPick = 15;
  static constexpr int kOverlapCursorSlot = 16;
  static constexpr int16_t kWholeSelection = 9999;
  // Above this many selected objects the moving feedback is one rectangle.
  static constexpr int kLargeSelection = 10;
  static constexpr int32_t kLogicalWidth = 4000;
  static constexpr int32_t kLogicalHeight = 20000;
  static constexpr int32_t kTimerSeconds = 1;
  static constexpr int kAnimationTimer = 0;
  static constexpr int kPinHelpTimer = 1;
  static constexpr platform::Color kLargeSelectionColor = 0xFF8080;
  // The marks over the place-component tool's ghost: a blue cross and corner ticks.
  static constexpr platform::Color kPlacementMarkColor = 0xFF0000;
  // The bitmap tool's file types; the folder it starts in, when the configured one
  // cannot be made, is the home folder.
  static constexpr const char* kBitmapFilter = "BMP Files (*.bmp)|*.bmp||";
  // A new bookmark square: its frame colour and the caption it starts with. The tool
  // drags its bottom-right corner (handle 7).
  static constexpr platform::Color kBookmarkColor = 0x40205C;
  static constexpr const char* kBookmarkCaption = "Bookmark";
  static constexpr int kBookmarkCorner = 7;
  // What the status bar says when an edit of the sheet is refused because the
  // controller runs the program.
  static constexpr const char* kHeldWhileRunningText =
      "The sheet is held while the controller runs the program: stop it (Online > Stop, F8) or disconnect "
      "(Online > Disconnect) to edit it";

  enum TimerState : uint8_t { kArmed = 0, kExpired = 1, kConsumed = 2 };

  SchemaEditorView(SchemaEditorDoc& document, QWidget* parent = nullptr);
  ~SchemaEditorView() override;

  SchemaEditorDoc& GetDocument() { return doc_; }
  SchemaEditor& Sheet() { return *doc_.GetSheet(); }

  // ---- What the document asks of its view ---------------------------------------------
  ViewGeometry& Geometry() override { return kQC_ClientView::Geometry(); }
  Quadrants& GetQuadrants() override { return quadrants_; }
  int ResetView() override;
  void SetLoading(bool loading) override { kQC_ClientView::SetLoading(loading); }
  void SetReady(bool ready) override { kQC_ClientView::SetReady(ready); }
  void OnEditRefresh() override;
  void OnViewTick() override { OnTick(); }

  // ---- What the sheet model asks of its view -------------------------------------------
  void OnDocumentChanged() override;
  void InvalidateDrawing() override { kQC_ClientView::InvalidateDrawing(); }
  // The whole picture drawn again now, not at the next paint.
  void RepaintNow();
  void PrepareDC(platform::MappedDeviceContext& dc, bool scrolling) override {
    kQC_ClientView::PrepareDC(dc, scrolling);
  }
  std::unique_ptr<platform::MappedDeviceContext> CreateClientDC() override;
  void ResetSpatialIndex(int32_t width, int32_t height) override;
  // A document's load ends with a reset of this view, which measures the labels.
  bool MeasuresLabelsAfterLoad() const override { return IsLoading(); }
  bool ShowsSelectionHandles() const override { return pickMarks_; }

  // ---- Client view hooks -----------------------------------------------------------------
  int OnAreaSelected(int history, int kind, SelectionRecord* selection, int radius, int extra,
                     uint8_t* changed) override;
  void OnTick() override;
  void OnBeforeZoom() override;
  void OnZoomChanged(float zoom) override;
  void OnScrolled() override;
  // In a debug diagram while the controller runs, a finished scroll stops the
  // animation until its next upload: the animation list goes inactive, its values go
  // and the placeholders are drawn (DrawAnimationPlaceholders).
  void OnScrollEnded() override;
  void OnSize(int cx, int cy) override;

  // ---- Services --------------------------------------------------------------------------
  // Keeps the zoom and the sheet point in the middle of the window; brings them back
  // (zoom layout, that point in the middle).
  void SaveZoom();
  void RestoreZoom();
  // Colour schemes 0 (the diagram) and 5 (the debug diagram); others keep the common part.
  void SetColorScheme(int scheme);
  void RearmTimer(int index);
  void RearmTimers();
  // 1 (and the timer consumed) when it expired; else 0.
  int ConsumeTimer(int index);
  TimerState GetTimerState(int index) const { return timers_[static_cast<std::size_t>(index)].state; }
  int32_t GetTickState() const { return tickState_; }
  // The value on the snap grid: away from zero, or with `floor` toward minus infinity.
  int32_t SnapToGrid(int32_t value, bool floor);
  // The object's first pick and the centre of its picks' extent; all four 0 for an
  // object without picks. 1.
  static int GetObjectAnchor(const SchemaObject& object, platform::Point& first, platform::Point& centre);
  // Moves the rectangle by the smallest shift into the usable sheet; the shift in
  // `correction` when asked. 1.
  int ClampRectToSheet(platform::Rect& rect, platform::Point* correction = nullptr);
  int GetUsableSheetRect(platform::Rect& rect);
  static void NormalizeRect(platform::Rect& rect);
  static bool IsRectEmpty(const platform::Rect& rect) { return rect.Width() == 0 || rect.Height() == 0; }
  // Moves the edges the handle names (0 left-top ... 7 right-bottom) to the point,
  // within the bounds.
  static void ResizeRectByHandle(platform::Rect& rect, platform::Point point, const platform::Rect& bounds, int handle,
                                 bool normalize);
  // The view's images (bitmap 358, 32 x 32, magenta transparent) for the debug display.
  const std::vector<platform::Bitmap>& GetImageList() const { return images_; }
  // Draws an image of the list transparently on the sheet point, its top-left corner
  // there or (centred) 16 pixels up and left of it; the point comes back in device
  // pixels. An index outside the list draws nothing.
  void DrawImageAt(platform::MappedDeviceContext& dc, platform::Point& point,
                   const std::vector<platform::Bitmap>& images, int index, bool centre);
  void InvalidateSelection();
  void RebuildSpatialIndex();
  void RefreshSelectionFrame();
  void SetRulers(RulerView* top, RulerView* left);
  void ResetRulers();
  void UpdateRulers(bool redraw);
  bool IsLargeSelection() const { return largeSelection_; }
  const platform::Rect& GetSelectionFrame() const { return selectionFrame_; }

  // ---- Debug animation (SchemaAnimation.cpp) ------------------------------------------
  SchemaAnimation& GetAnimation() { return *animation_; }
  // A debug diagram whose sheet was loaded animates it at once: the items in view are
  // collected and their upload asked for now, not when the animation timer runs out.
  void RestartAnimation();
  // After the properties of a memory-access block changed: proposes a project variable
  // for an operand that names none yet (the variable dialog, preset). 1, or 0 for an
  // operand that starts with neither '%' nor a letter.
  int NewVariableForBlock(SchemaComponent& component);
  static constexpr int kNewVariableDialog = 313;
  static constexpr uint32_t kNewVariableFlags = 0x2000;
  // Receives the live-control thread's status (flags, cycle count) after each good poll.
  void SetStatusReceiver(std::function<void(uint32_t, uint32_t)> receiver) { statusReceiver_ = std::move(receiver); }

  // ---- Tools (SchemaEditorViewTools.cpp) -----------------------------------------------
  uint8_t GetSheetTool() const { return tool_; }
  int32_t GetCarriedKind() const { return carried_; }
  uint16_t GetCursorState() const { return cursorState_; }
  // The tool of a tool command (kCmdPointer ... kCmdZoomOut); false when it is not taken.
  bool SelectToolCommand(uint16_t command);
  void SelectPointerTool();
  // The bookmark square tool (8): a drag draws a new square. No command selects it.
  void SelectBookmarkTool();
  void DeselectAllAndPointer();
  void SetToolCursor();
  bool OnSetCursor() override;
  // 1 when the point lies on the selection.
  int PickAtPoint(platform::Point sheet);
  // The sheet point under the pointer at the device point itself, not the nearest
  // grid point: where a click selects, and so where a double click and the right
  // button look for the object the click selected.
  platform::Point PointUnderPointer(platform::Point device);
  // The object a hit on the sheet at the database index stands for: a component's
  // reference label stands for its component, any other object for itself.
  uint16_t ObjectStoodFor(uint16_t hit);
  uint8_t GetWireRouting() const { return wire_.routing; }
  // What the text tool places.
  const SchemaText& GetTextTemplate() const { return textTemplate_; }
  // Where the place-component tool's ghost stands.
  platform::Point GetGhostPoint() const { return ghostPoint_; }

  // Mouse and keys in device pixels, as the window delivers them.
  void OnLButtonDown(platform::Point device) override;
  void OnLButtonUp(platform::Point device) override;
  void OnRButtonDown(platform::Point device) override;
  void OnMouseMove(platform::Point device) override;
  void OnLButtonDblClk(platform::Point device);
  void OnRButtonUp(platform::Point device);
  // A key pressed; true when the view handled it.
  bool OnKeyDown(int key, bool control);
  // The command of a key with its modifiers (the sheet view keys of the command
  // table; "+" and "-" with or without Shift), or 0.
  static uint16_t CommandOfKey(int key, Qt::KeyboardModifiers modifiers);

  // ---- Tool feedback (SchemaEditorViewGhosts.cpp) -----------------------------------------
  void CancelPlacement();

  // ---- Commands, clipboard and menus (SchemaEditorViewCommands.cpp, ...Menus.cpp) -------
  // What the enabling rules look at, and the state of one command.
  SheetCommandContext GetCommandContext();
  SheetCommandState QueryCommand(uint16_t id);
  // Runs a command of the view when it is enabled; false when the view does not have
  // it or it is disabled.
  bool OnCommand(uint16_t id);
  // Undo or redo one step of the sheet; the document counts as modified.
  void StepHistory(bool redo);
  // Cut (the Delete key and every menu's "Delete"): the selection goes to the
  // clipboard and leaves the sheet as one step; 0 when the sheet has no room for the
  // step ("Can't undo") or nothing is selected.
  int CutSelection();
  void CopySelection();
  // The clipboard's objects as one step in the middle of the visible sheet, or with
  // their corner at the right button's point, snapped and kept inside the sheet.
  void PasteCentered();
  void PasteAtCursor();
  // The selection into a block file, a block file onto the paste tool; 1 when done.
  int ExportBlock();
  int ImportBlock();
  // The paste tool carrying the copied extent's block (after Import Block).
  void SelectPasteTool();
  platform::Size GetPasteSize() const { return pasteSize_; }
  // The grid and reference-grid switches, shared by every sheet view, and their look.
  static bool& GridSwitch();
  static bool& ReferenceGridSwitch();
  void ApplyDisplaySwitches();
  // The right button's menus: the runner shows the built menu (tests record it).
  void SetContextMenuRunner(ContextMenu::Runner runner) { menuRunner_ = std::move(runner); }
  // The menu for a right press at the device point; the command chosen, run.
  void ShowContextMenu(platform::Point device);

  // ---- Object properties (SchemaEditorViewProperties.cpp) --------------------------------
  // The properties of the object at the database index (a component's dialog, the
  // page summary, a text's properties); 0 for a component without symbol or data.
  int OpenObjectProperties(uint16_t index);
  int DoTextProperties(uint16_t index);
  // Writes the summary into the page summary component's six fields; 0 when the
  // sheet has none (or no library or symbol for it).
  int WritePageSummary(const SummaryInfo& summary);
  void UpdatePageSummary(const SummaryInfo& summary) override { WritePageSummary(summary); }
  static bool IsIoComponent(const char* symbol);
  static bool IsInputComponent(const char* symbol);
  static bool IsVariableReader(const char* symbol, int& width);
  // The WorkSpace tree's node of the sheet's item (the debug diagram's: of the sheet it
  // shows), as the tree's own menu names it to the frame; kNoNode without one.
  TreeNode GetWorkspaceNode() const;
  // A command of the component menu for the component at the index.
  void RunComponentCommand(int command, uint16_t index);

  // ---- Tooltips (SchemaEditorViewTooltips.cpp) --------------------------------------------
  // The pin-help balloon for the sheet point; false when no pin is there. The
  // component's balloon (its symbol and parameters); false without a component.
  virtual bool ShowPinTooltip(platform::Point sheet);
  virtual bool ShowComponentTooltip(platform::Point sheet);
  // Shows a balloon with the text at the device point; 1.
  int ShowBalloon(const std::string& text, platform::Point device);
  QWidget* GetBalloon() const { return balloon_; }
  // The balloon shown last goes (a key or a command may change what it tells of).
  void CloseBalloon();

 protected:
  void OnDraw(platform::MappedDeviceContext& dc) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  // The animation display's placeholders over a debug diagram (every LED without its
  // value, every label "-"): 1 when drawn, 0 while the animation list is active.
  virtual int DrawAnimationPlaceholders();

 private:
  struct Timer {
    platform::SteadyClock::time_point start{};
    TimerState state = kArmed;
  };
  struct WireSketch {
    platform::Point start, end;
    uint8_t routing = 2;
  };

  bool EditingAllowed() const;
  // EditingAllowed, and when only the controller's run holds the sheet the status bar
  // says so (kHeldWhileRunningText).
  bool EditingAllowedOrTold() const;
  bool PointerInClient() const;
  // Scrolls the sheet's top-left corner into the window's; whether it is there.
  void ShowSheetCorner();
  bool ShowsSheetCorner();
  // ---- Tools ----
  void SetSheetTool(uint8_t tool, uint8_t editMode, uint8_t clientTool, int32_t carried);
  void MoveSelectionFeedback(platform::Point sheet);
  void DrawMovingSelection(platform::MappedDeviceContext& dc, platform::Point offset);
  platform::Point DragOffset() const;
  void CommitMove();
  // ---- Ghosts ----
  void DrawCarriedFeedback(platform::MappedDeviceContext& dc);
  void TrackComponentPlacement(platform::Point sheet);
  void DrawPlacementGhost(platform::MappedDeviceContext& dc, platform::Point at);
  void ErasePlacementGhost();
  void PlaceComponent();
  void BeginWire(platform::Point sheet);
  void TrackWire(platform::Point sheet);
  void DrawWireGhost(platform::MappedDeviceContext& dc, uint32_t flags);
  void EraseWireGhost();
  void CycleWireRouting();
  void EndWire();
  void TrackPlacementPoint(platform::Point sheet);
  void DrawPlacementMarks(platform::MappedDeviceContext& dc, platform::Point at);
  void RenewTextTemplate();
  void TrackText(platform::Point sheet);
  void DrawTextGhost(platform::MappedDeviceContext& dc);
  void EraseTextGhost();
  void PlaceText();
  void PlaceBitmap();
  void BeginBookmark(platform::Point sheet);
  // Moves the edges the handle names (a pick of the square) to the point.
  void TrackBookmark(platform::Point sheet, int handle);
  void DrawBookmarkGhost(platform::MappedDeviceContext& dc);
  void EraseBookmarkGhost();
  void EndBookmark();

  SchemaEditorDoc& doc_;
  std::unique_ptr<SchemaAnimation> animation_;
  std::function<void(uint32_t, uint32_t)> statusReceiver_;
  Quadrants quadrants_;
  RulerView* topRuler_ = nullptr;
  RulerView* leftRuler_ = nullptr;
  std::array<Timer, 2> timers_{};
  int32_t tickState_ = 0;
  // Tool state.
  uint8_t tool_ = kPointer;
  uint16_t cursorState_ = 0;
  int32_t carried_ = kCarryIdle;
  bool overlap_ = false;
  bool overSelection_ = false;
  bool pickMarks_ = true;
  bool dragMove_ = false;
  bool ignoreNextPress_ = false;
  bool wireToggle_ = false;
  int16_t hitIndex_ = kWholeSelection;
  uint16_t hitItem_ = 0;
  bool largeSelection_ = false;
  platform::Rect selectionFrame_;
  platform::Point dragStart_, current_;
  platform::Point lastMove_{-1, -1};
  bool blockDropArmed_ = false;
  WireSketch wire_;
  int16_t symbolIndex_ = -1;
  platform::Size symbolSize_;
  platform::Point ghostPoint_;
  SchemaText textTemplate_;
  SchemaBitmap bitmapTemplate_;
  SchemaBookmarkSquare bookmarkTemplate_;
  BookmarkArea bookmark_;
  bool bookmarkArmed_ = false;
  platform::Point lastDevice_{-1, -1};
  std::vector<platform::Bitmap> images_;
  float savedZoom_ = 1.0f;
  ShortPoint savedCentre_{};
  // Commands and menus.
  bool ZoomAllowed() const;
  void AfterPaste();
  bool PasteWithOffset(platform::Point offset);
  // A file chosen in the import and export folder, which follows the choice.
  std::optional<std::string> ChooseInImpExpFolder(FileChooserRequest request, const char* pattern);
  void DrawPasteGhost(platform::MappedDeviceContext& dc);
  void ErasePasteGhost();
  void TrackPasteBlock(platform::Point sheet);
  void DropPaste(platform::Point sheet);
  int ObjectMenuKind(uint16_t index, uint32_t& flags);
  void RunMenuCommand(int command, uint16_t index);
  ContextMenu::Runner menuRunner_;
  platform::Point menuPoint_;
  platform::Size pasteSize_;
  QPointer<QWidget> balloon_;
};
