// Saving a whole file safely: the bytes go to a temporary file in the same folder,
// which then replaces the old file. A failed save leaves the old file intact.
#pragma once

#include <string>
#include <string_view>

#include "platform/File.h"

// True when every byte was written and the file was replaced.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// A file written piece by piece that replaces `target` only when committed: the
// temporary file beside the target is removed when the replacement goes without a
// commit, so no half-written file is ever left under the target's name.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // True when the temporary file is open for reading and writing.
  bool Ready() const { return file_.IsOpen(); }
  platform::File& File() { return file_; }
  const std::string& TempPath() const { return temp_; }
  // Flushes, closes and renames the temporary file over the target; true on success.
  bool Commit();

 private:
  std::string target_;
  std::string temp_;
  platform::File file_;
  bool committed_ = false;
};
