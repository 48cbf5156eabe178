// Unique temporary folders and files for test programs that run side by side. A
// folder is removed with everything in it when its holder goes; a file gets a folder
// of its own, so that its temporary siblings go with it.
#pragma once

#include <string>

namespace qztest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, with a trailing '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class TempFile {
 public:
  // `name` is the file's name inside its own folder; the file itself is not created.
  explicit TempFile(const std::string& name = "file.bin");

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  // The file's own folder, with a trailing '/'.
  const std::string& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::string path_;
};

}  // namespace qztest
