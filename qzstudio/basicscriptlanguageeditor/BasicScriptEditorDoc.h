// BasicScriptEditorDoc: the document of one BrioBASIC script of the workspace. It
// keeps the script's text as read from or written to its file; while a view shows
// it, the view's buffer is the live text (the document asks it when saving), and
// every change of the view's modified state reaches the document and the
// workspace item of its id.
//
// A script opens from the workspace folder whatever folder its path names; a file
// that cannot be read is reported (log, build messages, a box) and the document is
// not opened. A save goes through a temporary file that replaces the script: a
// failed save keeps the old file and the modified state.
#pragma once

#include <string>

#include "qzstudio/basicscriptlanguageeditor/ScriptText.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"

// The editor that shows the document's text.
class ScriptBufferView {
 public:
  // The edited text, lines joined with LF.
  virtual std::string CurrentText() const = 0;
  // Replaces the edited text (lines joined with LF) and marks it not modified.
  virtual void ShowText(const std::string& text) = 0;
  // Marks the edited text not modified (it was saved).
  virtual void MarkSaved() = 0;

 protected:
  ~ScriptBufferView() = default;
};

class BasicScriptEditorDoc : public QZ3BaseDoc {
 public:
  // The internal error of a failed save.
  static constexpr int kSaveError = -5;
  static constexpr const char* kExtension = "bas";

  // An empty text.
  int OnNewDocument() override;
  // Loads the file of `path`'s name in the workspace folder (the path itself without
  // a workspace folder); 0, with the reports, when it cannot be read.
  int OnOpenDocument(const char* path);
  // Writes the text with CR LF line ends over `path`; 0 after internal error -5 when
  // it cannot be written (the old file and the modified state stay).
  int OnSaveDocument(const char* path);
  int SaveItemFile(const char* path) override { return OnSaveDocument(path); }
  // The workspace forgets the document.
  void OnCloseDocument();

  // The view showing the text (not owned; null: none). It is shown the text at once.
  void SetBufferView(ScriptBufferView* view);
  ScriptBufferView* GetBufferView() const { return view_; }
  // The current text: the view's while one shows it.
  ScriptText CurrentText() const;
  // The view's modified state: the document's, and its workspace item's.
  void SetModified(bool modified);

 private:
  void Show();

  ScriptText text_;
  ScriptBufferView* view_ = nullptr;
};
