// SaveFile: an atomic save. The new contents go to a temporary file beside the
// target (same folder, so the rename stays on one file system, with the target's
// permissions, 0644 for a new target); Commit flushes it to the disk, renames it
// over the target and flushes the folder, so the new name survives a power loss.
// A build output, made again by the next build, skips both flushes: the rename
// still never leaves a half-written file under the target's name.
// A save that is not committed leaves the target as it was and removes its
// temporary file. The temporary file is named "<target>.~XXXXXX" (six letters or
// digits); one that a killed save left behind is removed by the next save of the
// same target (or by RemoveStaleSaves) unless a save of this program still holds it.
// A file made once and never replaced (a copy that must not overwrite one a user
// has) goes in place with CommitNew.
// Two files that are one document on the disk are put in place together (CommitPair).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Whether a save waits for the disk: a user's document does, a build output need not.
enum class SaveSync { kToDisk, kNone };

class SaveFile {
 public:
  explicit SaveFile(std::string target, SaveSync sync = SaveSync::kToDisk);
  ~SaveFile();
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  // Creates the temporary file (empty, closed); false when the folder refuses it.
  bool Begin();
  // Where the writer puts the bytes; empty before Begin.
  const std::string& TempPath() const { return temp_; }
  const std::string& Target() const { return target_; }
  // Puts the temporary file in place of the target. False when it could not (the
  // target is then as it was) or when the folder could not be flushed after the rename.
  bool Commit();
  // As Commit, for a target that must not be there yet: false when an entry (a file, a
  // folder, a link) has its name; that entry stays as it is, and the temporary file
  // goes with the save.
  bool CommitNew();

 private:
  friend bool CommitPair(SaveFile& first, SaveFile& second);
  // Writes the temporary file to the disk (a build output's is left to the system).
  bool Flush() const;
  // Renames the temporary file over the target, or only to a free target name.
  bool Rename(bool overTarget = true);

  std::string target_;
  std::string temp_;
  SaveSync sync_;
};

// Puts two saves in place as one unit: both temporary files are flushed to the disk
// before either is renamed, `first` is renamed before `second`, then the folders are
// flushed. A save stopped in between leaves the targets as they were, or `first` new
// beside `second`'s old target and its complete temporary file, which stays (see
// LeftSaves) when only the second rename fails. True when both are in place.
bool CommitPair(SaveFile& first, SaveFile& second);

// Flushes a folder's entries (a rename in it) to the disk.
bool SyncFolder(const std::string& folder);

// The temporary files of `target` that no save of this program holds: what saves
// killed before their commit left beside it.
std::vector<std::string> LeftSaves(const std::string& target);

// Removes the files LeftSaves finds; the number removed.
int RemoveStaleSaves(const std::string& target);

// Puts a file LeftSaves found in place of `target` and flushes the folder; false when
// the rename failed (the target is then as it was) or the folder was not flushed.
bool PutLeftSaveInPlace(const std::string& left, const std::string& target);

}  // namespace platform
