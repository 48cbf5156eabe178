// The IDE's file chooser: a non-native QFileDialog offering the file types of the
// system's filter string (FileFilters.h). Texts and paths cross it in the system's
// 8-bit forms. Tests answer it with a script instead of a window.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

struct FileChooserRequest {
  bool save = false;             // a file to write (it need not exist) instead of one to open
  bool chooseFolder = false;     // an existing folder instead of a file
  std::string caption;           // the window title; empty for the default
  std::string folder;            // the folder shown first; empty for the current one
  std::string fileName;          // the name proposed
  std::string defaultExtension;  // appended to a typed name without one ("fbd"); empty for none
  std::vector<std::string> filters;

  // A request with the system's filter string converted.
  static FileChooserRequest Make(bool save, const char* caption, const char* systemFilter,
                                 const char* defaultExtension = "");
};

// The chosen path, or nothing when the user cancelled.
std::optional<std::string> ChooseFile(QWidget* parent, const FileChooserRequest& request);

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
