// Unique temporary files for test programs that run side by side: each file gets a
// folder of its own in the temporary folder, removed with everything in it (the
// file, its temporary siblings) when the holder goes.
#pragma once

#include <string>

namespace qztest {

class TempFile {
 public:
  // `name` is the file's name inside its own folder; the file itself is not created.
  explicit TempFile(const std::string& name = "file.bin");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }
  // The file's own folder, with a trailing '/'.
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::string path_;
};

}  // namespace qztest
