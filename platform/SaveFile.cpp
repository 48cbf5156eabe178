#include "platform/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "platform/File.h"

namespace platform {

namespace {

constexpr mode_t kNewFileMode = 0644;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes a file's data to the disk.
bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace

SaveFile::SaveFile(std::string target, SaveSync sync) : target_(std::move(target)), sync_(sync) {}

SaveFile::~SaveFile() {
  if (!temp_.empty()) RemoveFile(temp_);
}

bool SaveFile::Begin() {
  if (target_.empty() || !temp_.empty()) return false;
  std::string pattern = target_ + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  struct stat old {};
  const mode_t mode = ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
  const bool ready = ::fchmod(fd, mode) == 0;
  ::close(fd);
  temp_ = std::move(pattern);
  return ready;
}

bool SaveFile::Commit() {
  const bool toDisk = sync_ == SaveSync::kToDisk;
  if (temp_.empty() || (toDisk && !SyncFile(temp_)) || std::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  return !toDisk || SyncFolder(FolderOf(target_));
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

}  // namespace platform
