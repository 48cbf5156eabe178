/*
 * Moves a script's text between its file, the document's own copy and the view's buffer. New and
 * open fill the copy and push it to the view through Show, which also clears the modified state.
 * Saving goes the other way: it reads the buffer first and updates the copy once the file is
 * written. Changes of the modified state go through SetModified, which passes them on to the
 * workspace item.
 */
#include "qzstudio/basicscriptlanguageeditor/BasicScriptEditorDoc.h"

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "commons/streams/ReplaceFile.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/CompilerMessages.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace {

constexpr const char* kSource = "basicscriptlanguageeditor/basicscripteditordoc";

}  // namespace

int BasicScriptEditorDoc::OnNewDocument() {
  if (QZ3BaseDoc::OnNewDocument() == 0) return 0;
  text_ = ScriptText();
  Show();
  return 1;
}

int BasicScriptEditorDoc::OnOpenDocument(const char* path) {
  const std::string full = InWorkspaceFolder(path != nullptr ? path : "");
  LogMessage(full.c_str(), kSource, __LINE__);
  std::string bytes;
  // Read into a local, so a failed open leaves the text, the view and the modified state as they
  // were.
  if (!platform::ReadWholeFile(full, bytes)) {
    const std::string report =
        platform::Format("An error occourred loading document %s,\nfile is not existing or not accessible", full);
    LogMessage(report.c_str(), kSource, __LINE__);
    CompilerMessagePushInfo(report.c_str());
    platform::ShowMessage("", report, platform::MessageButtons::Ok, platform::MessageIcon::Error);
    return 0;
  }
  text_ = ScriptText::FromBytes(bytes);
  Show();
  SetDocumentName(full.c_str());
  return 1;
}

int BasicScriptEditorDoc::OnSaveDocument(const char* path) {
  const std::string target = path != nullptr ? path : "";
  ScriptText text = CurrentText();
  if (!ReplaceFileContents(target, text.ToBytes())) {
    RaiseError(kSaveError, 0, 1, kSource, __LINE__, target.c_str());
    return 0;
  }
  // Stored only after the write succeeded, so a failed save leaves text_ unchanged.
  text_ = std::move(text);
  if (view_ != nullptr) view_->MarkSaved();
  SetModified(false);
  return 1;
}

void BasicScriptEditorDoc::OnCloseDocument() { GetWorkspaceManager().DocumentClosed(this); }

void BasicScriptEditorDoc::SetBufferView(ScriptBufferView* view) {
  view_ = view;
  Show();
}

ScriptText BasicScriptEditorDoc::CurrentText() const {
  return view_ != nullptr ? ScriptText::FromBytes(view_->CurrentText()) : text_;
}

void BasicScriptEditorDoc::SetModified(bool modified) {
  // An unchanged state stops here, so the workspace item is told of real changes only; with
  // document id 0 just the flag changes.
  if (modified == IsModified()) return;
  SetModifiedFlag(modified);
  if (GetDocumentId() != 0) SetWorkspaceItemState(modified ? 1 : 0);
}

void BasicScriptEditorDoc::Show() {
  if (view_ != nullptr) view_->ShowText(text_.Joined());
  SetModified(false);
}
