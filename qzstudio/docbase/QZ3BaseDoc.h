// The base of every editor document (sheets, scripts): it ties the document to its
// workspace item by the item's document id, keeps a display name and the last item
// state it reported, and the creation number by which the main frame recognises a
// document it has just asked for. It never asks to save: the shell asks itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "qzstudio/core/UserMessages.h"

class SchemaEditor;

// The window that shows a document and titles itself after it.
class DocumentFrameLink {
 public:
  virtual ~DocumentFrameLink() = default;
  virtual void UpdateFrameTitle(const std::string& title) = 0;
};

// Who keeps the items of the documents (the workspace): told when a document reports
// its item state.
class DocumentItemObserver {
 public:
  virtual ~DocumentItemObserver() = default;
  // Marks the item of the document id modified (1) or not (0); false when no item
  // has the id.
  virtual bool DocumentItemStateChanged(uint16_t documentId, int32_t state) = 0;
};

// Installs the observer every document reports to (not owned; null: none) and
// returns the previous one.
DocumentItemObserver* SetDocumentItemObserver(DocumentItemObserver* observer);

// The main frame's count of the documents it has asked to create; a new document
// takes it as its creation number.
int32_t& NewDocumentCounter();

class QZ3BaseDoc {
 public:
  QZ3BaseDoc() = default;
  virtual ~QZ3BaseDoc() = default;
  QZ3BaseDoc(const QZ3BaseDoc&) = delete;
  QZ3BaseDoc& operator=(const QZ3BaseDoc&) = delete;

  // A new, empty document: takes the main frame's counter as its creation number.
  virtual int OnNewDocument();
  // Closing never asks: 1.
  virtual int SaveModified() { return 1; }
  // Called on every tick of the main frame's timer.
  virtual void OnTick() {}
  // The sheet a sheet document edits; null for other documents.
  virtual SchemaEditor* GetSheet() { return nullptr; }
  // Writes the document to the file of its workspace item: 1, or 0 when it could not
  // be written. A document that keeps no file of its own writes nothing: 1.
  virtual int SaveItemFile(const char* path);
  // The same write as the workspace's save makes it: the document's modified state and
  // its item's state stay as they were. 1, or 0 when it could not be written.
  int WriteItemFile(const char* path);
  // What the document reports of its item as it is saved: whether a diagnostic report
  // goes with the save (its file is made only then), and that report written to the file.
  virtual bool ReportsOnSave() const { return false; }
  virtual void WriteSaveReport(const char* path);

  // The id of the document's workspace item; a sheet document's sheet takes it as its
  // number, by which the sheet's watches know it.
  void SetDocumentId(uint16_t id);
  uint16_t GetDocumentId() const { return documentId_; }
  int32_t GetCreationNumber() const { return creationNumber_; }
  void SetModifiedFlag(bool modified) { modified_ = modified; }
  bool IsModified() const { return modified_; }
  // The document modified, and its item with it when it has one: the next save writes
  // it (a document just made, never edited, as much as an edited one).
  void MarkItemModified();

  // The frame showing the document (not owned; null: none).
  void SetFirstView(DocumentFrameLink* frame) { frame_ = frame; }
  DocumentFrameLink* GetFirstView() const { return frame_; }

  // Keeps a copy of the name (its buffer reused when the name fits) and retitles.
  void SetDocumentName(const char* name);
  // Null until a name is set.
  const char* GetDocumentName() const { return name_.get(); }
  // Sets the title and has the frame show it.
  void UpdateTitle(const char* title);
  const std::string& GetTitle() const { return title_; }

  // Posts USERMSG_DOCUMENT_ACTIVATED with the document to the main frame; 1.
  int NotifyMainFrame();

  // Keeps the state (1 modified, 0 not) and passes it to the observer for the item of
  // the document's id; internal error 1 when the id is 0 or no item has it.
  void SetWorkspaceItemState(int32_t state);
  int32_t GetWorkspaceItemState() const { return itemState_; }

 private:
  std::unique_ptr<char[]> name_;
  std::size_t nameCapacity_ = 0;
  int32_t itemState_ = 0;
  int32_t creationNumber_ = 0;
  uint16_t documentId_ = 0;
  bool modified_ = false;
  std::string title_;
  DocumentFrameLink* frame_ = nullptr;
};
