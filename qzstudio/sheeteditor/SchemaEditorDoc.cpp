/*
 * Carries one sheet document through creation, loading, editing and saving. Sizes set by hand, by
 * a new document or by a load all end in SetSheetSizeEx, which brings the view, model, renderer,
 * rails and spatial index into line. Edits that alter objects in place check IsEditingAllowed,
 * open a step with StartModify, change the copies named by the selection entries, and close it
 * with EndModify. The view may be null in all of this. A partial load leaves its path in
 * partialFile_, which OnSaveDocument consults before it writes.
 */
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"

#include <cstdio>
#include <utility>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr const char* kSource = "sheeteditor/schemaeditordoc";

// One closer shared by all documents; the local static is built on first use, so it can be set
// before any document exists.
SchemaEditorDoc::CloseHook& OtherDocumentCloser() {
  static SchemaEditorDoc::CloseHook closer;
  return closer;
}

void Trace(const std::string& text) { std::fputs(text.c_str(), stderr); }

}  // namespace

SchemaEditorDoc::SchemaEditorDoc() {
  // Set before any load or new sheet can run. The browsing list is the one the host gives at this
  // moment; a host installed later is not asked again here.
  GetSheet()->SetLibrary(GetSymbolLibrary());
  GetSheet()->SetResourceBrowsingList(GetSheetEditorHost().GetResourceBrowsingList());
}

SchemaEditorDoc::~SchemaEditorDoc() = default;

void SchemaEditorDoc::SetOtherDocumentCloser(CloseHook closer) { OtherDocumentCloser() = std::move(closer); }

// The mode lives in three places, the document, the renderer and the sheet's debug flag, and they
// stay in step only because changes go through here.
void SchemaEditorDoc::SetMode(char mode) {
  mode_ = mode;
  backView_.SetMode(mode);
  GetSheet()->SetDebugMode(mode == kDebug);
}

void SchemaEditorDoc::MarkItemClean() {
  SetModifiedFlag(false);
  if (GetDocumentId() != 0) SetWorkspaceItemState(0);
}

void SchemaEditorDoc::RebuildNets() {
  SchemaEditor& sheet = *GetSheet();
  sheet.GetNodeManager().RebuildNet(true);
  sheet.SyncNodeNumberCounter();
}

// Without a view there is nothing to reset and the answer is 1; otherwise it is the view's own
// result.
int SchemaEditorDoc::SetSheetSize(int32_t width, int32_t height) {
  SetSheetSizeEx(width, height, true, true);
  return view_ != nullptr ? view_->ResetView() : 1;
}

// The order matters: the geometry takes the size first because the rails below are set from its
// usable width, and the nets are rebuilt once the rails stand. setRails counts only together with
// setView and a view; the model and the renderer take the size in any case.
void SchemaEditorDoc::SetSheetSizeEx(int32_t width, int32_t height, bool setView, bool setRails) {
  SchemaEditor& sheet = *GetSheet();
  if (setView && view_ != nullptr) view_->Geometry().SetLogicalSize(width, height);
  sheet.SetSheetSize(width, height);
  backView_.SetSheetSize(width, height);
  if (setView && setRails && view_ != nullptr)
    sheet.GetNodeManager().SetRails(0, view_->Geometry().GetUsableSheetSize().cx);
  sheet.ResetNets();
  RebuildNets();
  if (setView && view_ != nullptr) {
    Quadrants& index = view_->GetQuadrants();
    index.ResetCellBounds();
    index.SetSheetSize(width, height);
  }
}

// Each side is narrowed to 16 bits, which holds up to 32767; a new sheet gives {1000, 1000}.
SchemaEditorDoc::PageSize SchemaEditorDoc::GetPageSize() const {
  const platform::Size size = backView_.GetSheetSize();
  return PageSize{static_cast<int16_t>(size.cx), static_cast<int16_t>(size.cy)};
}

int SchemaEditorDoc::CopySheetSizeFrom(SchemaEditorDoc& other) {
  const platform::Size size = other.GetBackView().GetSheetSize();
  SetSheetSize(size.cx, size.cy);
  return 1;
}

int SchemaEditorDoc::SerializeSheet(kQC_Stream& stream) {
  if (view_ != nullptr) view_->SetLoading(true);
  int result = 0;
  try {
    result = GetSheet()->SerializeSheetFile(stream, false);
  } catch (const kQC_FileError&) {
    // Caught here so that the view still leaves its loading state below. A file error while
    // reading means a sheet cut short; while writing it is a plain 0.
    result = stream.IsStoring() ? 0 : SchemaEditor::kSheetCutShort;
  }
  if (!stream.IsStoring() && (result == 1 || result == SchemaEditor::kSheetPartial)) {
    // The sheet comes back at the size it was saved with, in the view, the renderer,
    // the rails and the spatial index as in the sheet model (which rebuilds the nets).
    const SchemaEditor& sheet = *GetSheet();
    SetSheetSizeEx(sheet.GetSheetWidth(), sheet.GetSheetHeight(), true, true);
    // Still inside the loading bracket, so the view paints nothing while it is being reset.
    if (view_ != nullptr) view_->OnEditRefresh();
  }
  if (view_ != nullptr) view_->SetLoading(false);
  return result;
}

int SchemaEditorDoc::OnNewDocument() {
  if (!QZ3BaseDoc::OnNewDocument()) return 0;
  SchemaEditor& sheet = *GetSheet();
  // Emptied before the size is set, since SetSheetSize rebuilds the nets from whatever the sheet
  // holds.
  sheet.Clear();
  sheet.ResetNets();
  partialFile_.clear();
  SetSheetSize(kNewSheetSize, kNewSheetSize);
  if (view_ != nullptr) {
    view_->SetReady(true);
    // SetSheetSize has already reset the view, but before it was ready; this reset is the one made
    // in the ready state.
    view_->ResetView();
  }
  return 1;
}

int SchemaEditorDoc::OnOpenDocument(const char* path, std::string* why) {
  const std::string full = InWorkspaceFolder(path != nullptr ? path : "");
  LogMessage(full.c_str(), kSource, __LINE__);
  kQC_Stream stream;
  // A file that does not open leaves here without a box or an internal error, and the sheet held
  // so far is untouched.
  if (!stream.Open(full.c_str(), kQC_Stream::kRead)) {
    const std::string refused = platform::Format("Unable to open file \"%s\"\n", full);
    Trace(refused);
    LogMessage(refused.c_str(), kSource, __LINE__);
    if (why != nullptr) *why = SchemaEditor::DescribeReadFault(SchemaEditor::kSheetUnreadable);
    return 0;
  }
  const int result = SerializeSheet(stream);
  stream.Close();
  // A partial sheet raises the internal error too, yet goes on to open; the other results but 1
  // end in RefuseFile.
  if (result != 1) RaiseError(kSheetFileError, 0, 1, kSource, __LINE__, full.c_str());
  if (result != 1 && result != SchemaEditor::kSheetPartial) return RefuseFile(full, result, why);
  partialFile_ = result == SchemaEditor::kSheetPartial ? full : std::string();
  SetDocumentName(full.c_str());
  if (mode_ == kNormal) MarkItemClean();
  return 1;
}

// A file that is not a whole sheet opens as no document: what is wrong goes to the
// trace and the log, and to the user (in a box, or to the caller that tells it).
int SchemaEditorDoc::RefuseFile(const std::string& path, int result, std::string* why) {
  const std::string refused = SchemaEditor::RefusedFileText(path, SchemaEditor::DescribeReadFault(result));
  Trace(refused + "\n");
  LogMessage(refused.c_str(), kSource, __LINE__);
  // The caller gets the fault without the path, because TellRefusedFile adds the path when it is
  // told later.
  if (why != nullptr) {
    *why = SchemaEditor::DescribeReadFault(result);
  } else {
    TellRefusedFile(path, SchemaEditor::DescribeReadFault(result));
  }
  return 0;
}

void SchemaEditorDoc::TellRefusedFile(const std::string& path, const std::string& why) {
  platform::ShowMessage("Sheet", SchemaEditor::RefusedFileText(path, why), platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
}

// A component-edit unit answers 1, so that a caller saving its items does not take the skipped
// file for a failure.
int SchemaEditorDoc::SaveItemFile(const char* path) { return mode_ == kComponentEdit ? 1 : OnSaveDocument(path); }

void SchemaEditorDoc::WriteSaveReport(const char* path) { GetSheet()->DumpDatabase(path); }

int SchemaEditorDoc::OnSaveDocument(const char* path) {
  const std::string target = path != nullptr ? path : "";
  LogMessage(target.c_str(), kSource, __LINE__);
  // The paths are compared as text, and partialFile_ holds the full path that InWorkspaceFolder
  // gave on opening. Another target passes, so a partial sheet can be saved under a new name.
  if (IsPartial() && target == partialFile_) {
    platform::ShowMessage("Sheet",
                          platform::Format("The sheet \"%s\" was opened with symbols missing from the library; "
                                           "saving it would lose them, so the file is kept as it is.",
                                           target),
                          platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return 0;
  }
  if (!GetSheet()->SaveSheetFile(target.c_str())) {
    RaiseError(kSheetFileError, 0, 1, kSource, __LINE__, target.c_str());
    return 0;
  }
  // Reached only after a successful write: a failed one leaves the name, the modified flag and the
  // partial mark alone. From here on the document belongs to the new file and saves over it
  // freely.
  partialFile_.clear();
  SetDocumentName(target.c_str());
  MarkItemClean();
  return 1;
}

void SchemaEditorDoc::OnCloseDocument() {
  if (mode_ == kNormal) {
    GetWorkspaceManager().DocumentClosed(this);
    return;
  }
  // An empty std::function throws when called, hence the test; with no closer installed, closing
  // does nothing here.
  if (OtherDocumentCloser()) OtherDocumentCloser()(*this);
}

void SchemaEditorDoc::OnTick() {
  if (view_ != nullptr) view_->OnViewTick();
}

bool SchemaEditorDoc::IsEditingAllowed() const {
  // Live control is masked out: 0x200 leaves 0 and editing stays allowed, while 0x204 leaves the
  // build bit 0x4 and refuses it.
  return mode_ != kDebug && (GetRunningProcessMask().load() & ~kLiveControlProcess) == 0;
}

int SchemaEditorDoc::MoveSelection(int32_t dx, int32_t dy) {
  SchemaEditor& sheet = *GetSheet();
  // A move by (0, 0) is turned away before StartModify, so it does not open a step that changes
  // nothing.
  if (!IsEditingAllowed() || sheet.GetSelectionCount() == 0 || (dx == 0 && dy == 0)) return 0;
  const uint32_t t = sheet.StartModify();
  for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
    const SelectionEntry& entry = sheet.GetSelectionEntry(p);
    // Entries without a copy are passed over; the move goes to the copy, not to the original at
    // the entry's object index.
    if (entry.copy != kNoIndex) sheet.MoveObject(entry.copy, dx, dy);
  }
  sheet.EndModify(t);
  return 1;
}

int SchemaEditorDoc::DeleteSelection() {
  SchemaEditor& sheet = *GetSheet();
  if (!IsEditingAllowed() || sheet.GetSelectionCount() == 0) return 0;
  sheet.DeleteSelection(true, 0);
  // Clears the list afterwards, so that no entry goes on naming an object just deleted.
  sheet.DeselectAll();
  return 1;
}

int SchemaEditorDoc::MoveWireEnd(int pick, platform::Point to, uint8_t routing) {
  SchemaEditor& sheet = *GetSheet();
  if (!IsEditingAllowed() || sheet.GetSelectionCount() != 1) return 0;
  const uint16_t index = sheet.GetSelectionObjectIndex(0);
  const SchemaObject* object = sheet.GetObject(index);
  if (object == nullptr || object->GetType() != kSchemaWire || object->GetPick(pick) == nullptr) return 0;
  const SchemaPick* other = object->GetPick(pick == 0 ? 1 : 0);
  // Tested before StartModify, so the deletion does not run inside an open step. With ends at
  // (10,10) and (50,10), moving pick 1 to (10,10) would leave a wire of no length, so the wire
  // goes.
  if (other != nullptr && other->x == to.x && other->y == to.y) return DeleteSelection();
  const uint32_t t = sheet.StartModify();
  const SelectionEntry& entry = sheet.GetSelectionEntry(0);
  // The cast rests on the type check above: the copy of a wire is a wire. Without a copy the step
  // is still closed below.
  if (auto* copy = static_cast<SchemaWire*>(sheet.GetObject(entry.copy))) {
    copy->MovePick(pick, to);
    copy->SetRouteStyle(routing);
  }
  sheet.EndModify(t);
  return 1;
}

int SchemaEditorDoc::SetBookmarkArea(const platform::Rect& area) {
  SchemaEditor& sheet = *GetSheet();
  if (!IsEditingAllowed() || sheet.GetSelectionCount() != 1) return 0;
  const SchemaObject* object = sheet.GetObject(sheet.GetSelectionObjectIndex(0));
  if (object == nullptr || object->GetType() != kSchemaBookmarkSquare) return 0;
  const uint32_t t = sheet.StartModify();
  if (SchemaObject* copy = sheet.GetObject(sheet.GetSelectionEntry(0).copy)) copy->MakeRectPicks(area);
  sheet.EndModify(t);
  return 1;
}

int SchemaEditorDoc::ChangeObject(uint16_t index, const std::function<void(SchemaObject& copy)>& change) {
  SchemaEditor& sheet = *GetSheet();
  if (!IsEditingAllowed() || sheet.GetObject(index) == nullptr) return 0;
  // Replaces whatever was selected before, even if no copy comes about afterwards.
  sheet.SelectOnly(index);
  const uint32_t t = sheet.StartModify();
  const uint16_t position = sheet.GetSelectionPosition(index);
  SchemaObject* copy =
      position < sheet.GetSelectionCount() ? sheet.GetObject(sheet.GetSelectionEntry(position).copy) : nullptr;
  // The copy is looked up after StartModify and handed out only for the length of this call;
  // EndModify follows at once, so the callback must not keep the reference.
  if (copy != nullptr) change(*copy);
  sheet.EndModify(t);
  return copy != nullptr ? 1 : 0;
}
