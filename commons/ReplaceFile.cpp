/*
 * Builds the new contents in a uniquely named file beside the target: the constructor prepares it,
 * the caller writes through File(), and Commit renames it, or else the destructor deletes it.
 */
#include "commons/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

FileReplacement::FileReplacement(const std::string& target) : target_(target) {
  if (target.empty()) return;
  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return;
  ::close(fd);
  temp_ = temp;
  struct stat old {};
  // mkstemp creates the file with mode 0600, so an old target's permission bits are carried over;
  // a new target gets 0644.
  const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (!file_.Open(temp_, platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways) ||
      ::fchmod(file_.Descriptor(), mode) != 0) {
    file_.Close();
  }
}

FileReplacement::~FileReplacement() {
  file_.Close();
  if (!committed_ && !temp_.empty()) platform::RemoveFile(temp_);
}

bool FileReplacement::Commit() {
  if (!file_.IsOpen()) return false;
  // The bytes must reach the disk before the rename puts them under the target's name.
  bool ok = ::fsync(file_.Descriptor()) == 0;
  ok = file_.Close() && ok;
  committed_ = ok && std::rename(temp_.c_str(), target_.c_str()) == 0;
  return committed_;
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
  FileReplacement replacement(path);
  return replacement.Ready() &&
         replacement.File().Write(bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size()) &&
         replacement.Commit();
}
