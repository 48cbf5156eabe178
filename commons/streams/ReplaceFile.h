// Saving a whole file safely: the bytes go to a temporary file in the same folder,
// which then replaces the old file. A failed save leaves the old file intact.
#pragma once

#include <string>
#include <string_view>

#include "platform/File.h"
#include "platform/SaveFile.h"

// True when every byte was written and the file was replaced. A build output passes
// SaveSync::kNone: it is replaced as safely but not flushed to the disk.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         platform::SaveSync sync = platform::SaveSync::kToDisk);

// The bytes as a new file `path`, written and put in place as ReplaceFileContents does,
// but never over a file: false when one has that name (it stays as it is), or appears
// while the bytes are written, or the file could not be made.
bool CreateFileContents(const std::string& path, std::string_view bytes);

// A file written piece by piece that replaces `target` only when committed: an atomic
// save whose temporary file is held open for reading and writing. Without a commit
// the temporary file is removed, so no half-written file is ever left under the
// target's name.
class FileReplacement {
 public:
  explicit FileReplacement(const std::string& target, platform::SaveSync sync = platform::SaveSync::kToDisk);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // True when the temporary file is open for reading and writing.
  bool Ready() const { return file_.IsOpen(); }
  platform::File& File() { return file_; }
  const std::string& TempPath() const { return save_.TempPath(); }
  const std::string& Target() const { return save_.Target(); }
  // Closes the temporary file and puts it in place of the target; true on success.
  // With `before`, that save goes in place first, the two as one unit
  // (platform::CommitPair).
  bool Commit(platform::SaveFile* before = nullptr);

 private:
  platform::SaveFile save_;
  platform::File file_;
};
