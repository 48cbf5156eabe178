// The IDE's file chooser: a non-native QFileDialog offering the file types of the
// system's filter string (FileFilters.h). Texts and paths cross it in the system's
// 8-bit forms. Tests answer it with a script instead of a window. A request may name
// a variant of the chooser in the dialog table (one with a preview), which serves it
// once registered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

// The dialog id of the chooser of bitmap files with a picture preview.
inline constexpr int kDialogBitmapFile = 5000;

struct FileChooserRequest {
  bool save = false;             // a file to write (it need not exist) instead of one to open
  bool chooseFolder = false;     // an existing folder instead of a file
  std::string caption;           // the window title, what is chosen; empty: "Open", "Save As" or "Choose Folder"
  std::string folder;            // the folder shown first; empty for the current one
  std::string fileName;          // the name proposed
  std::string defaultExtension;  // appended to a typed name without one ("fbd"); empty for none
  std::vector<std::string> filters;
  int dialogId = 0;  // the variant of the dialog table that serves the request when registered

  // A request with the system's filter string converted.
  static FileChooserRequest Make(bool save, const char* caption, const char* systemFilter,
                                 const char* defaultExtension = "");
};

// What a variant is run with: the request, and the chosen path when it answers
// QDialog::Accepted.
struct FileChoice {
  FileChooserRequest request;
  std::string path;
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> ChooseFile(QWidget* parent, const FileChooserRequest& request);

// A chooser's dialog set up for the request (non-native, mode, folder, filters,
// default extension, proposed name), and the path it chose.
void PrepareFileDialog(QFileDialog& dialog, const FileChooserRequest& request);
std::optional<std::string> ChosenPath(const QFileDialog& dialog);

// Installs (or, with an empty function, removes) the answer of every choice.
using FileChooserScript = std::function<std::optional<std::string>(const FileChooserRequest&)>;
void SetFileChooserScript(FileChooserScript script);

class ScopedFileChooserScript {
 public:
  explicit ScopedFileChooserScript(FileChooserScript script) { SetFileChooserScript(std::move(script)); }
  ~ScopedFileChooserScript() { SetFileChooserScript({}); }
  ScopedFileChooserScript(const ScopedFileChooserScript&) = delete;
  ScopedFileChooserScript& operator=(const ScopedFileChooserScript&) = delete;
};
