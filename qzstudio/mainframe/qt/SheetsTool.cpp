/*
 * Carries out the frame's sheet commands, which the constructor registers as commands and
 * messages. Most start from a workspace item, found by document id or tree node, go from it to its
 * document and from there to the SchemaEditorFrame whose view is changed; a document with another
 * kind of frame is passed over. The dialogs work on local records, and the sheet or text is
 * changed only after the user accepts. Generated files take another path: their text is put in a
 * fresh script window that belongs to no item.
 */
#include "qzstudio/mainframe/qt/SheetsTool.h"

#include <QMdiSubWindow>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/RaiseError.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/FindRequest.h"
#include "qzstudio/dialogs/SheetSizeRecord.h"
#include "qzstudio/dialogs/TextProperties.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"
#include "qzstudio/mainframe/WorkspaceFind.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

constexpr const char* kSheetsSource = "mainframe/sheets";
constexpr int kDocumentMenuKind = 16;
constexpr int16_t kEmptySheetSmallest = 400;
constexpr int16_t kSheetLargest = 20000;
constexpr int32_t kSheetRounding = 8;
// The colour table: the view's slots 1 to 8, the renderer's 9 to 19, the library's
// six from entry 20.
constexpr int kViewColourSlots = 8;
constexpr int kFirstLibraryColour = 20;
constexpr int kLibraryColourCount = 6;

}  // namespace

SheetsTool::SheetsTool(FrameServices& frame, CommandRegistry& commands) : frame_(frame) {
  commands.Add(
      kCmdFind, [this] { FindCommand(); }, [] { return GetDialogTable().IsRegistered(kDialogFind); });
  commands.Add(kCmdFindNext, [] {});
  commands.Add(kCmdOutputFiles, [this] { OpenOutputFiles(); });
  const auto node = [](intptr_t lParam) { return static_cast<TreeNode>(lParam); };
  commands.AddMessage(kCmdPageProperties, [this, node](uintptr_t, intptr_t lParam) {
    PagePropertiesCommand(node(lParam));
    return intptr_t{0};
  });
  // The same id is registered as a command and as a message, so a menu and a posted message both
  // end in OpenOutputFiles.
  commands.AddMessage(kCmdOutputFiles, [this](uintptr_t, intptr_t) {
    OpenOutputFiles();
    return intptr_t{0};
  });
  // One handler serves both messages. The flag is captured by value because the loop variable is
  // gone when the handler runs.
  for (const bool onlyIfOpen : {false, true}) {
    commands.AddMessage(onlyIfOpen ? USERMSG_GOTO_SOURCE_IF_OPEN : USERMSG_GOTO_SOURCE,
                        [this, onlyIfOpen](uintptr_t wParam, intptr_t lParam) {
                          GotoSource(static_cast<uint16_t>(wParam), lParam, onlyIfOpen);
                          return intptr_t{0};
                        });
  }
  commands.AddMessage(USERMSG_DOCUMENT_CONTEXTMENU, [this](uintptr_t wParam, intptr_t lParam) {
    OnDocumentContextMenu(static_cast<uint16_t>(wParam), lParam);
    return intptr_t{0};
  });
}

// ------------------------------------------------------------------ find

int SheetsTool::FindCommand() {
  FindRequest request;
  if (GetDialogTable().Run(kDialogFind, frame_.DialogParent(), request) != QDialog::Accepted) return 0;
  // Set only after the dialog is accepted, so a cancelled find keeps the settings of the one
  // before.
  findSettings_ = {request.text.GetSafeString(), request.caseSensitive != 0, request.wholeWord != 0};
  COutputWnd* output = frame_.GetOutputPane();
  // The old hits are cleared before the search starts. Without an output pane the search still
  // runs and its result is returned, but no hit is listed.
  if (output != nullptr) {
    output->ClearFindOutput();
    output->ShowFindTab();
  }
  std::vector<FindHit> hits;
  const int result = FindInWorkspace(GetWorkspaceManager(), findSettings_, hits);
  if (output == nullptr) return result;
  for (const FindHit& hit : hits) {
    if (hit.owned)
      output->AddFindOwnedResult(hit.item, hit.sheet.c_str(), hit.component.c_str(), hit.reference.c_str(), hit.x,
                                 hit.y);
    else
      output->AddFindResult(hit.item, hit.sheet.c_str(), hit.component.c_str(), hit.reference.c_str(), hit.x, hit.y);
  }
  // A result other than 1 gets no count line, since the total would not cover the whole workspace.
  // The hits found until then stay listed.
  if (result == 1) output->AddFindCount(static_cast<int32_t>(hits.size()));
  return result;
}

// ------------------------------------------------------------------ go to a point

int SheetsTool::GotoSource(uint16_t id, intptr_t point, bool onlyIfOpen) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(id);
  if (item == nullptr || item->type != WSITEM_SHEET) return 0;
  // The item's document pointer tells whether the sheet is open. This test must come before
  // OpenItemDocumentById, which would open it.
  if (onlyIfOpen && item->document == nullptr) return 0;
  QZ3BaseDoc* document = frame_.OpenItemDocumentById(id);
  auto* frame = dynamic_cast<SchemaEditorFrame*>(frame_.GetDocumentFrame(document));
  if (frame == nullptr) return 0;
  // Each half is narrowed to a signed 16-bit number, so negative coordinates survive the packing.
  // 0x00C80064 gives x 100 and y 200, and a low half of 0xFFFF gives x -1.
  const platform::Point at{static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF)};
  SelectionRecord mark;
  mark.kind = SelectionRecord::SELECTION_POINT;
  mark.x = static_cast<int16_t>(at.x);
  mark.y = static_cast<int16_t>(at.y);
  document->GetSheet()->SelectByRecord(mark);
  frame->GetView().CenterOnPoint(at, true);
  frame->GetView().update();
  return 1;
}

// ------------------------------------------------------------------ the document menu

int SheetsTool::OnDocumentContextMenu(uint16_t id, intptr_t point) {
  const WorkspaceItem* item = GetWorkspaceManager().GetItemById(id);
  if (item == nullptr || (item->type != WSITEM_SHEET && item->type != WSITEM_SCRIPT)) return 0;
  // Screen coordinates are unpacked as signed halves too, since a screen to the left of or above
  // the main one has negative positions.
  const int x = static_cast<int16_t>(point & 0xFFFF);
  const int y = static_cast<int16_t>((point >> 16) & 0xFFFF);
  const int command = documentMenu_->Show(kDocumentMenuKind, x, y, frame_.GetMDIClient(), 0);
  // Closing needs an open document. An answer other than close or save changes nothing here.
  if (command == kCmdCloseDocument && item->document != nullptr) frame_.CloseItemDocument(*item);
  if (command == kCmdSaveDocument) frame_.SaveItemDocument(*item);
  return 0;
}

// ------------------------------------------------------------------ page and text properties

int SheetsTool::PagePropertiesCommand(TreeNode node) {
  WorkspaceManager& workspace = GetWorkspaceManager();
  WorkspaceItem* item = workspace.GetItemByTreeItem(node);
  if (item == nullptr || item->type != WSITEM_SHEET) return 0;
  // A sheet that is not open (the debug diagram shows it while the editor is closed)
  // is opened: the dialog measures and resizes the sheet its editor holds.
  auto* document = dynamic_cast<SchemaEditorDoc*>(
      item->document != nullptr ? item->document : frame_.OpenItemDocumentById(item->documentId));
  auto* frame = dynamic_cast<SchemaEditorFrame*>(frame_.GetDocumentFrame(document));
  if (frame == nullptr) return 0;
  SchemaEditor& sheet = *document->GetSheet();
  platform::Rect extent;
  platform::Size size;
  sheet.GetAllObjectsExtent(extent, &size);
  // Room left beyond the outermost object: the view's origin offset on both sides and 32 more.
  // With an offset of 10 the margin is 52.
  const int32_t margin = 2 * frame->GetView().Geometry().GetOriginOffset() + 32;
  const auto smallest = [&](int32_t edge, int32_t length) {
    // A direction in which the objects have no length counts as empty and gets the fixed smallest
    // size, whatever the edge says.
    if (length <= 0) return kEmptySheetSmallest;
    const int32_t rounded = Schema::RoundToGrid(edge + margin, kSheetRounding, false);
    // Clamped while still 32 bits wide, so the narrowing cannot overflow. With a margin of 52, an
    // edge at 100 gives 152, which is raised to 400; an edge at 700 gives 752, which stays; an
    // edge at 30000 ends at 20000.
    return static_cast<int16_t>(std::clamp<int32_t>(rounded, kEmptySheetSmallest, kSheetLargest));
  };
  SheetSizeRecord record;
  // The record holds width and height in pairs: the smallest in 0 and 1, the largest in 2 and 3,
  // and in 4 and 5 the current size, which the dialog replaces with the chosen one.
  record.sizes[0] = smallest(extent.right, size.cx);
  record.sizes[1] = smallest(extent.bottom, size.cy);
  record.sizes[2] = record.sizes[3] = kSheetLargest;
  record.sizes[4] = static_cast<int16_t>(sheet.GetSheetWidth());
  record.sizes[5] = static_cast<int16_t>(sheet.GetSheetHeight());
  // OK without a change counts as no resize, so neither the sheet nor the workspace is marked
  // modified.
  if (GetDialogTable().Run(kDialogPageProperties, frame_.DialogParent(), record) != kIdSheetOk || !record.modified)
    return 0;
  document->SetSheetSize(record.sizes[4], record.sizes[5]);
  frame->GetView().update();
  // The new size lives in the open document until a save. The item is marked first, then its tree
  // image is refreshed, and the workspace is marked as well.
  document->MarkItemModified();
  workspace.RefreshItemImage(*item);
  workspace.SetModified(1);
  return 1;
}

int SheetsTool::EditTextProperties(SchemaText& text) {
  TextProperties properties;
  // A text without a string is edited as an empty one, so the dialog never gets a null pointer.
  properties.text = text.GetText() != nullptr ? text.GetText() : "";
  properties.font = text.font;
  properties.style = text.style;
  const int answer = GetDialogTable().Run(kDialogTextProperties, frame_.DialogParent(), properties);
  // Any answer but Accepted leaves the text object untouched and goes back to the caller as it is.
  if (answer != QDialog::Accepted) return answer;
  text.SetText(properties.text.GetSafeString());
  text.font = properties.font;
  text.style = properties.style;
  return answer;
}

// ------------------------------------------------------------------ colours

void SheetsTool::ApplyEnvironmentColors() {
  const DisplayColour* table = GetColorTable();
  // Without a symbol library its six colours are skipped, but the open sheets are still coloured
  // below.
  if (LibraryV200* library = GetSymbolLibrary()) {
    for (int kind = 1; kind <= kLibraryColourCount; ++kind) {
      const DisplayColour& entry = table[kFirstLibraryColour + kind - 1];
      if (entry.present != 0) library->SetColors(kind, entry.colour);
    }
  }
  // Done last: it invalidates each sheet's drawing, and the redraw must find the library's new
  // colours already set.
  ApplyColorsToAllSheets();
}

void SheetsTool::ApplyColorsToAllSheets() {
  const DisplayColour* table = GetColorTable();
  for (QZ3BaseDoc* document : frame_.GetDocuments()) {
    auto* frame = dynamic_cast<SchemaEditorFrame*>(frame_.GetDocumentFrame(document));
    if (frame == nullptr) continue;
    SchemaEditorView& view = frame->GetView();
    for (int slot = 1; slot <= kViewColourSlots; ++slot) {
      // The view's slot number is the table index itself, and so is the renderer's below. Only the
      // library counts its colours from 1 and needs an offset: its kind 3 is entry 22.
      if (table[slot].present != 0) view.Painting().SetColorSlot(slot, table[slot].colour);
    }
    // The cast relies on the frame test above: a document shown in a SchemaEditorFrame is taken to
    // be a SchemaEditorDoc.
    SchemaEditorBackView& renderer = static_cast<SchemaEditorDoc*>(document)->GetBackView();
    for (int index = kViewColourSlots + 1; index < kFirstLibraryColour; ++index) {
      if (table[index].present != 0) renderer.SetColor(index, table[index].colour);
    }
    view.InvalidateDrawing();  // its screen picture is drawn again, not only shown again
  }
}

// ------------------------------------------------------------------ generated files

// The generated files are a workspace's: with none open there are none to read.
int SheetsTool::OpenOutputFiles() {
  const std::string folder = GetWorkspaceState().GetOpenFolder();
  if (folder.empty()) {
    platform::ShowMessage("",
                          "No workspace is open: the generated files are those of a workspace's build, in its folder",
                          platform::MessageButtons::Ok, platform::MessageIcon::None);
    return 0;
  }
  // The names are appended directly, so the folder must end with a separator. OpenTextFile tells
  // the user about a file it cannot read; that neither stops the other file nor changes the
  // result.
  OpenTextFile(folder + "Lst/diag.txt");
  const WorkspaceItem* project = GetWorkspaceManager().GetItemByType(WSITEM_PROJECT);
  if (project != nullptr) OpenTextFile(folder + "Out/" + project->displayName + ".asm");
  return 1;
}

int SheetsTool::OpenTextFile(const std::string& path) {
  std::string bytes;
  // Read before a document is made, so a missing file leaves no empty window behind.
  if (!platform::ReadWholeFile(path, bytes)) {
    platform::ShowMessage("", platform::Format("File %s does not exist", path), platform::MessageButtons::Ok,
                          platform::MessageIcon::None);
    return 0;
  }
  QZ3BaseDoc* document = frame_.CreateDocumentFromTemplate(kScriptTemplate);
  auto* frame = dynamic_cast<BasicScriptEditorFrame*>(frame_.GetDocumentFrame(document));
  if (frame == nullptr) {
    RaiseError(1, 1, 1, kSheetsSource, __LINE__, path.c_str());
    return 0;
  }
  BasicScriptEditorView& view = frame->GetView();
  // The file's bytes are split into lines and joined again by ScriptText, then converted from code
  // page 1252 to the UTF-8 that QString expects. Without the conversion, accented letters would be
  // shown wrongly.
  view.setText(QString::fromStdString(Cp1252ToUtf8(ScriptText::FromBytes(bytes).Joined().c_str())));
  view.setReadOnly(true);
  // Filling the editor counts as an edit; clearing the flag keeps the window from looking like a
  // changed script.
  view.setModified(false);
  document->UpdateTitle(PathUtility::GetFileName(kQC_String(path.c_str())).GetSafeString());
  return 1;
}
