/*
 * Wraps POSIX calls so that results come back as values and the error number stays with the File
 * object. In its methods a failed call goes through Fail or FailCount, which copy errno at once,
 * and a successful one sets the stored error back to 0. The free functions work on paths and
 * report only success or failure. Those that handle whole contents use a local File, whose
 * destructor closes the descriptor on every early return.
 */
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace platform {
namespace {

// A unique file's permissions: readable by all, writable by its owner.
constexpr mode_t kNewFileMode = 0644;
// A user's own folders: entered, read and written by their owner only.
constexpr mode_t kPrivateFolderMode = 0700;

int OpenFlags(FileAccess access, FileCreation creation) {
  // Keeps the descriptor from passing to programs that this process starts with exec.
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
  }
  if (creation == FileCreation::CreateAlways) flags |= O_CREAT | O_TRUNC;
  // With O_EXCL the test for an existing file and the creation are one step, so two processes
  // cannot both succeed.
  if (creation == FileCreation::CreateNew) flags |= O_CREAT | O_EXCL;
  if (creation == FileCreation::OpenAlways) flags |= O_CREAT;
  return flags;
}

int Whence(SeekOrigin origin) {
  switch (origin) {
    case SeekOrigin::Current: return SEEK_CUR;
    case SeekOrigin::End: return SEEK_END;
    default: return SEEK_SET;
  }
}

// Follows symbolic links: a link to a folder counts as a folder, and a link whose target is
// missing counts as nothing. On failure `mode` is left alone.
bool StatMode(const std::string& path, mode_t& mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  mode = st.st_mode;
  return true;
}

}  // namespace

File::~File() { Close(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), error_(std::exchange(other.error_, 0)) {}

File& File::operator=(File&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    error_ = std::exchange(other.error_, 0);
  }
  return *this;
}

bool File::Fail() {
  error_ = errno;
  return false;
}

int64_t File::FailCount() {
  error_ = errno;
  return -1;
}

bool File::Open(const std::string& path, FileAccess access, FileCreation creation) {
  // The old file is closed first, so when the new one cannot be opened the object is left with no
  // file at all.
  Close();
  // The process umask narrows these permissions: 022 turns 0666 into 0644.
  const int fd = ::open(path.c_str(), OpenFlags(access, creation), 0666);
  if (fd < 0) return Fail();
  fd_ = fd;
  error_ = 0;
  return true;
}

bool File::Close() {
  if (fd_ < 0) return true;
  const int fd = std::exchange(fd_, -1);
  // The descriptor is gone even when close reports an error; retrying could close
  // a descriptor that another thread has just been given.
  if (::close(fd) != 0 && errno != EINTR) return Fail();
  error_ = 0;
  return true;
}

int64_t File::Read(void* data, std::size_t n) {
  auto* p = static_cast<unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::read(fd_, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    // An error after some bytes have arrived still answers -1; the count is lost although the file
    // position has moved.
    if (r < 0) return FailCount();
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  error_ = 0;
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* data, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t r = ::write(fd_, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return FailCount();
    // No progress and no error would repeat this loop for ever. The system set no error number
    // here, so one is set for FailCount to pick up.
    if (r == 0) {
      errno = ENOSPC;
      return FailCount();
    }
    done += static_cast<std::size_t>(r);
  }
  error_ = 0;
  return static_cast<int64_t>(done);
}

int64_t File::Seek(int64_t offset, SeekOrigin origin) {
  const off_t r = ::lseek(fd_, static_cast<off_t>(offset), Whence(origin));
  if (r < 0) return FailCount();
  error_ = 0;
  return static_cast<int64_t>(r);
}

bool File::SetSize(int64_t size) {
  // The file position does not move, even when the cut leaves it beyond the new end.
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) return Fail();
  error_ = 0;
  return true;
}

int64_t File::Tell() { return Seek(0, SeekOrigin::Current); }

int64_t File::Size() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return FailCount();
  error_ = 0;
  return static_cast<int64_t>(st.st_size);
}

int64_t File::Remaining() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return FailCount();
  if (!S_ISREG(st.st_mode)) return -1;
  const int64_t position = Tell();
  // A position may lie beyond the end: size 100 and position 120 give 0, not -20.
  return position < 0 ? -1 : std::max<int64_t>(0, static_cast<int64_t>(st.st_size) - position);
}

std::string File::ErrorText() const { return error_ == 0 ? std::string() : std::strerror(error_); }

bool OverwriteFile(const std::string& path, std::string_view bytes) {
  File file;
  if (!file.Open(path, FileAccess::Write, FileCreation::OpenAlways)) return false;
  const auto length = static_cast<int64_t>(bytes.size());
  if (file.Write(bytes.data(), bytes.size()) != length) return false;
  const int64_t size = file.Size();
  // The cut comes after the write and only when old bytes are left over: 4 bytes over a file of 10
  // leave a size of 10, which is then set to 4.
  if (size < 0 || (size > length && !file.SetSize(length))) return false;
  // Closed by hand because the destructor would drop an error that only close reports.
  return file.Close();
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  File file;
  // The kind is tested before opening, since opening a named pipe to read would wait for a writer.
  if (!IsRegularFile(path) || !file.Open(path, FileAccess::Read, FileCreation::OpenExisting)) return false;
  const int64_t size = file.Size();
  if (size < 0) return false;
  // The size is taken once, so bytes added to the file after that are not read.
  bytes.resize(static_cast<std::size_t>(size));
  const int64_t read = file.Read(bytes.data(), bytes.size());
  if (read < 0) return false;
  bytes.resize(static_cast<std::size_t>(read));  // the file shrank while it was read
  return true;
}

bool IsRegularFile(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode) && S_ISREG(mode);
}

bool IsDirectory(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode) && S_ISDIR(mode);
}

bool PathExists(const std::string& path) {
  mode_t mode = 0;
  return StatMode(path, mode);
}

bool MakeDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool MakePrivateFolders(const std::string& path) {
  // The search starts at 1 to skip the root's slash: "/a/b/c" makes "/a", then "/a/b", and the
  // whole path after the loop.
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    ::mkdir(path.substr(0, at).c_str(), kPrivateFolderMode);
  }
  ::mkdir(path.c_str(), kPrivateFolderMode);
  // The results of mkdir are not looked at, because it also fails for folders that exist already;
  // those keep their permissions. Only this last test decides.
  return IsDirectory(path);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool ReplaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

bool MoveToNewName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two mean that the kernel or the file system lacks the flag. Any other error, such as an
  // existing `to`, is final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that rename: a second name, which is never made over an
  // existing one, then the first name removed.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

std::string CreateUniqueFile(const std::string& prefix, const std::string& suffix) {
  std::string pattern = prefix + "XXXXXX" + suffix;
  // The six X are replaced in place, so `pattern` holds the real path afterwards; the suffix
  // length tells where they end.
  const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
  if (fd < 0) return {};
  // mkstemps lets only the owner in. fchmod is not narrowed by the umask, so the mode comes out
  // exactly as given; if it fails, the new file is removed again.
  const bool ready = ::fchmod(fd, kNewFileMode) == 0;
  ::close(fd);
  if (ready) return pattern;
  ::unlink(pattern.c_str());
  return {};
}

bool ListFolder(const std::string& folder, std::vector<std::string>& names) { return ListFolder(folder, {}, names); }

bool ListFolder(const std::string& folder, std::string_view prefix, std::vector<std::string>& names) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // substr stops at the end of a short name, so "ab" does not match the prefix "abc", and an
    // empty prefix matches everything. Names are added behind those already in `names`, copied
    // because the next readdir may overwrite the entry.
    if (name.substr(0, prefix.size()) == prefix && name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return true;
}

bool LastWriteTime(const std::string& path, int64_t& seconds) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  // Fractions of a second are dropped, so two writes within one second can give the same time.
  seconds = static_cast<int64_t>(st.st_mtime);
  return true;
}

}  // namespace platform
