// SchemaEditorDoc: the document of one sheet, for the diagram, the debug diagram and
// the component edit unit alike (the mode letter tells them apart). It embeds the
// sheet renderer, which owns the sheet model; keeps the sheet size the same in the
// view, the sheet model, the renderer, the node manager's rails and the view's
// spatial index; opens and saves the sheet file; and hands the main frame's tick on
// to its view.
//
// A sheet read with missing symbols opens marked partial: saving it over its file
// is refused, since the file holds what the sheet lost. While the build copies the
// open sheets (the build bit of the running-process mask), and in a debug diagram,
// the document refuses every change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"

class Quadrants;
class ViewGeometry;
class kQC_Stream;

// What the document asks of the view that shows it.
class SheetDocumentView {
 public:
  // The view's geometry: its logical size and usable sheet.
  virtual ViewGeometry& Geometry() = 0;
  // The unselected objects by cells, used while dragging.
  virtual Quadrants& GetQuadrants() = 0;
  // Cancels the tool feedback, zoom 1.0, labels, scroll bars, rulers and timers.
  virtual int ResetView() = 0;
  // While loading, the view paints nothing; until ready, only its background.
  virtual void SetLoading(bool loading) = 0;
  virtual void SetReady(bool ready) = 0;
  // After a load: the pointer tool, a reset view, fresh labels and timers.
  virtual void OnEditRefresh() = 0;
  // The main frame's tick.
  virtual void OnViewTick() = 0;

 protected:
  ~SheetDocumentView() = default;
};

class SchemaEditorDoc : public QZ3BaseDoc {
 public:
  static constexpr char kNormal = 'N';
  static constexpr char kDebug = 'D';
  static constexpr char kComponentEdit = 'L';
  static constexpr int32_t kNewSheetSize = 1000;
  // The running-process bits other than live control; while one is set, nothing edits.
  static constexpr uint32_t kLiveControlProcess = 0x200;
  static constexpr uint32_t kBuildProcess = 0x4;
  // The internal error of a sheet file that failed.
  static constexpr int kSheetFileError = 18;

  SchemaEditorDoc();
  ~SchemaEditorDoc() override;

  // ---- Document operations -----------------------------------------------------------
  int OnNewDocument() override;
  // Opens the sheet file named by `path` (in the workspace folder when one is set);
  // 0 when it cannot be read (logged, and with `why` given the reason handed back
  // there) or is not a whole sheet file: foreign, cut short or damaged (logged and
  // told in a box, or with `why` given, what is wrong handed back there instead). A
  // sheet read with symbols missing opens partial.
  // Error marks are not read back: they belong to the last build.
  int OnOpenDocument(const char* path, std::string* why = nullptr);
  // Tells the user in a box that the file `path` opened as no sheet and why (what
  // OnOpenDocument handed back): for callers that take the reason to tell it.
  static void TellRefusedFile(const std::string& path, const std::string& why);
  // Saves through a temporary file that replaces `path`; 0 when it cannot be
  // written (the old file and the modified state stay, internal error 18) or when the
  // sheet opened partial from that very file.
  int OnSaveDocument(const char* path);
  // In mode 'N' the workspace learns that the document closes; in the others the
  // installed closer (the main frame forgetting its debug document) does.
  void OnCloseDocument();
  void OnTick() override;
  SchemaEditor* GetSheet() override { return &backView_.GetSchemaEditor(); }
  // A sheet of the workspace is saved with the dump of its database as its report; a
  // component-edit unit keeps no file of its own and writes nothing.
  int SaveItemFile(const char* path) override;
  bool ReportsOnSave() const override { return mode_ != kComponentEdit; }
  void WriteSaveReport(const char* path) override;

  // ---- Own operations ---------------------------------------------------------------
  SchemaEditorBackView& GetBackView() { return backView_; }
  // The view showing the document (not owned; null: none).
  void SetEditorView(SheetDocumentView* view) { view_ = view; }
  SheetDocumentView* GetEditorView() const { return view_; }
  char GetMode() const { return mode_; }
  // The renderer takes the letter too. A debug diagram's sheet is a copy that no one
  // edits: what is loaded into it is no change of a workspace sheet.
  void SetMode(char mode);
  int SetSheetSize(int32_t width, int32_t height);
  // The page of the sheet, as a copy of it for the build takes it: the sheet size.
  struct PageSize {
    int16_t width, height;
  };
  PageSize GetPageSize() const;
  void SetSheetSizeEx(int32_t width, int32_t height, bool setView, bool setRails);
  int CopySheetSizeFrom(SchemaEditorDoc& other);
  // Reads or writes the sheet file on an open stream; the serializer's result. A sheet
  // read takes the size its file gives everywhere the document keeps it.
  int SerializeSheet(kQC_Stream& stream);
  // The file this document read with symbols missing (empty: none).
  const std::string& GetPartialFile() const { return partialFile_; }
  bool IsPartial() const { return !partialFile_.empty(); }

  // ---- Editing ------------------------------------------------------------------------
  // False in a debug diagram and while a process other than live control runs.
  bool IsEditingAllowed() const;
  // One step of the sheet each; 0 (nothing changed) when editing is not allowed or
  // there is nothing to change.
  int MoveSelection(int32_t dx, int32_t dy);
  int DeleteSelection();
  // Moves one end (pick) of the only selected wire and gives it the routing; an end
  // moved onto the other removes the wire.
  int MoveWireEnd(int pick, platform::Point to, uint8_t routing);
  // Gives the only selected bookmark square a new area (its eight picks anew).
  int SetBookmarkArea(const platform::Rect& area);
  // Changes the object at `index` as one step: the object alone is selected and
  // copied, and `change` is made on the copy, which takes its place; undo shows the
  // object as it was. 1, or 0 when editing is not allowed or there is no object.
  int ChangeObject(uint16_t index, const std::function<void(SchemaObject& copy)>& change);

  // The main frame's hand for documents that are not workspace sheets when they close.
  using CloseHook = std::function<void(SchemaEditorDoc&)>;
  static void SetOtherDocumentCloser(CloseHook closer);

 private:
  void RebuildNets();
  int RefuseFile(const std::string& path, int result, std::string* why);
  // A document of a workspace item tells the workspace; one outside it has no item.
  void MarkItemClean();

  char mode_ = kNormal;
  SchemaEditorBackView backView_;
  SheetDocumentView* view_ = nullptr;
  std::string partialFile_;
};
