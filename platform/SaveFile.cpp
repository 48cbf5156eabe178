/*
 * Saves a file by filling a temporary one beside it and renaming that onto the target, so the
 * target is not seen half written. Begin creates the temporary, the caller fills it, and a commit
 * flushes, renames and, if asked, syncs the folder; without a commit the destructor deletes it. A
 * program-wide set of held paths keeps the clean-up of leftovers away from saves still running
 * here.
 */
#include "platform/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "platform/File.h"

namespace platform {

namespace {

constexpr mode_t kNewFileMode = 0644;
constexpr char kTempMark[] = ".~";
// mkstemp replaces six trailing X characters, and IsTemporaryName knows leftovers by the same
// count, so the two must agree.
constexpr std::size_t kTempLetters = 6;

// The temporary files of the saves still running in this program.
std::mutex heldMutex;
std::set<std::string>& Held() {
  static std::set<std::string> held;
  return held;
}

void Hold(const std::string& temp) {
  std::lock_guard lock(heldMutex);
  Held().insert(temp);
}

void Release(const std::string& temp) {
  std::lock_guard lock(heldMutex);
  Held().erase(temp);
}

bool IsHeld(const std::string& temp) {
  std::lock_guard lock(heldMutex);
  return Held().count(temp) != 0;
}

// An entry beginning with "<name>.~" (its `prefix`) that ends in six letters or
// digits: a temporary file of a save of `name`.
bool IsTemporaryName(const std::string& entry, std::size_t prefix) {
  if (entry.size() != prefix + kTempLetters) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix), entry.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes a file's data to the disk.
bool SyncFile(const std::string& path) {
  // A new read-only descriptor is enough: fsync works on the file, including data written through
  // descriptors closed since.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

SaveFile::SaveFile(std::string target, SaveSync sync) : target_(std::move(target)), sync_(sync) {}

SaveFile::~SaveFile() {
  // Empty when Begin made no file or a commit has moved it away; nothing is left to delete then.
  if (temp_.empty()) return;
  RemoveFile(temp_);
  Release(temp_);
}

bool SaveFile::Begin() {
  if (target_.empty() || !temp_.empty()) return false;
  std::string pattern = target_ + kTempMark + std::string(kTempLetters, 'X');
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  // Held before RemoveStaleSaves runs below, which would otherwise delete this new file as a
  // leftover.
  Hold(pattern);
  struct stat old {};
  // mkstemp creates the file for its owner alone, so the target's permissions are copied; a target
  // of mode 0600 stays private after the save.
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
  const bool ready = ::fchmod(fd, mode) == 0;
  ::close(fd);
  temp_ = std::move(pattern);
  RemoveStaleSaves(target_);
  // On false the temporary is still owned: the destructor removes it, and another Begin on this
  // object is refused.
  return ready;
}

bool SaveFile::Commit() {
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents. The folder is synced last, to make the rename itself last; if only that
  // fails, the result is false though the target is already replaced.
  if (!Flush() || !Rename()) return false;
  return sync_ == SaveSync::kNone || SyncFolder(FolderOf(target_));
}

bool SaveFile::CommitNew() {
  if (!Flush() || !Rename(false)) return false;
  return sync_ == SaveSync::kNone || SyncFolder(FolderOf(target_));
}

bool SaveFile::Flush() const { return !temp_.empty() && (sync_ == SaveSync::kNone || SyncFile(temp_)); }

bool SaveFile::Rename(bool overTarget) {
  if (temp_.empty()) return false;
  if (overTarget ? std::rename(temp_.c_str(), target_.c_str()) != 0 : !MoveToNewName(temp_, target_)) return false;
  Release(temp_);
  temp_.clear();
  return true;
}

bool CommitPair(SaveFile& first, SaveFile& second) {
  // Both files are flushed before either is renamed, so a failed flush leaves both targets as they
  // were.
  if (!first.Flush() || !second.Flush() || !first.Rename()) return false;
  if (!second.Rename()) {
    // The other half of the new pair stays beside its target for the next reader.
    Release(second.temp_);
    // Forgotten here so that the destructor does not delete it. LeftSaves can now find it, until
    // the next Begin on that target clears it away.
    second.temp_.clear();
    return false;
  }
  const std::string folder = FolderOf(first.target_);
  const bool toDisk = first.sync_ == SaveSync::kToDisk || second.sync_ == SaveSync::kToDisk;
  return !toDisk ||
         (SyncFolder(folder) && (FolderOf(second.target_) == folder || SyncFolder(FolderOf(second.target_))));
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

std::vector<std::string> LeftSaves(const std::string& target) {
  // Paths spelled as the target is, as the saves hold them.
  const std::size_t slash = target.find_last_of('/');
  const std::string lead = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  // No file name to look for: the target is empty or ends in '/'.
  if (lead.size() == target.size()) return {};
  const std::string prefix = target.substr(lead.size()) + kTempMark;
  std::vector<std::string> entries;
  if (!ListFolder(FolderOf(target), prefix, entries)) return {};
  std::vector<std::string> left;
  for (const std::string& entry : entries) {
    const std::string path = lead + entry;
    if (IsTemporaryName(entry, prefix.size()) && !IsHeld(path) && IsRegularFile(path)) left.push_back(path);
  }
  return left;
}

int RemoveStaleSaves(const std::string& target) {
  int removed = 0;
  for (const std::string& path : LeftSaves(target)) {
    if (RemoveFile(path)) ++removed;
  }
  return removed;
}

bool PutLeftSaveInPlace(const std::string& left, const std::string& target) {
  // False may also mean that the rename succeeded and only the folder's sync failed; the left file
  // is then already in place.
  return std::rename(left.c_str(), target.c_str()) == 0 && SyncFolder(FolderOf(target));
}

}  // namespace platform
