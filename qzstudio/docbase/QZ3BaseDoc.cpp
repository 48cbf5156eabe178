/*
 * Keeps a document's name, title and modified state, and passes its item state on to the one
 * observer shared by all documents. A name goes through UpdateTitle to the frame, and a state goes
 * through SetWorkspaceItemState to the observer, which finds the item by document id. The id must
 * therefore be set before a state is reported.
 */
#include "qzstudio/docbase/QZ3BaseDoc.h"

#include <cstring>

#include "commons/streams/RaiseError.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"

namespace {

constexpr const char* kSource = "docbase/qz3basedoc";
constexpr int kNoItemError = 1;

DocumentItemObserver* itemObserver = nullptr;

}  // namespace

void QZ3BaseDoc::SetDocumentId(uint16_t id) {
  documentId_ = id;
  if (SchemaEditor* sheet = GetSheet()) sheet->SetSheetNumber(id);
}

int QZ3BaseDoc::SaveItemFile(const char*) { return 1; }

int QZ3BaseDoc::WriteItemFile(const char* path) {
  // Both states are noted first because an overriding SaveItemFile may change them. The item state
  // is set back only if it differs, since setting it notifies the observer and raises an error for
  // a document without an item.
  const bool modified = IsModified();
  const int32_t state = itemState_;
  const int written = SaveItemFile(path);
  SetModifiedFlag(modified);
  if (itemState_ != state) SetWorkspaceItemState(state);
  return written;
}

void QZ3BaseDoc::WriteSaveReport(const char*) {}

DocumentItemObserver* SetDocumentItemObserver(DocumentItemObserver* observer) {
  DocumentItemObserver* previous = itemObserver;
  itemObserver = observer;
  return previous;
}

int32_t& NewDocumentCounter() {
  static int32_t counter = 0;
  return counter;
}

int QZ3BaseDoc::OnNewDocument() {
  creationNumber_ = NewDocumentCounter();
  return 1;
}

void QZ3BaseDoc::SetDocumentName(const char* name) {
  const char* text = name != nullptr ? name : "";
  const std::size_t needed = std::strlen(text) + 1;
  // The capacity counts the terminating zero and never shrinks: after "Conveyor" (9 bytes), "Belt"
  // (5) reuses the buffer.
  if (needed > nameCapacity_) {
    name_ = std::make_unique<char[]>(needed);
    nameCapacity_ = needed;
  }
  std::memcpy(name_.get(), text, needed);
  UpdateTitle(name_.get());
}

void QZ3BaseDoc::UpdateTitle(const char* title) {
  title_ = title != nullptr ? title : "";
  if (frame_ != nullptr) frame_->UpdateFrameTitle(title_);
}

int QZ3BaseDoc::NotifyMainFrame() {
  PostMessageToMainFrame(USERMSG_DOCUMENT_ACTIVATED, 0, reinterpret_cast<intptr_t>(this));
  return 1;
}

void QZ3BaseDoc::MarkItemModified() {
  SetModifiedFlag(true);
  if (GetDocumentId() != 0) SetWorkspaceItemState(1);
}

void QZ3BaseDoc::SetWorkspaceItemState(int32_t state) {
  // The state is kept even when no item is reached and the error is raised.
  itemState_ = state;
  const bool reached =
      documentId_ != 0 && itemObserver != nullptr && itemObserver->DocumentItemStateChanged(documentId_, state);
  if (!reached) RaiseError(kNoItemError, 1, 1, kSource, __LINE__, nullptr);
}
