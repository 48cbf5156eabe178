// Files by handle: a small owner of a POSIX file descriptor.
//
// Every failure is explicit: an operation that fails answers false or -1 and keeps
// the system's error number, which Error() and ErrorText() give until the next
// operation. Transfers move whole requests: they retry interrupted and partial
// system calls, so a read answers fewer bytes than asked only at the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class FileAccess : uint8_t { Read, Write, ReadWrite };

// OpenExisting fails when the file is missing; CreateAlways creates the file or
// empties an existing one; CreateNew fails when the file exists; OpenAlways creates
// the file or opens an existing one as it is.
enum class FileCreation : uint8_t { OpenExisting, CreateAlways, CreateNew, OpenAlways };

enum class SeekOrigin : uint8_t { Begin, Current, End };

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Closes a file already open, then opens `path`.
  bool Open(const std::string& path, FileAccess access, FileCreation creation);
  // True when nothing was open or the descriptor closed cleanly.
  bool Close();
  bool IsOpen() const { return fd_ >= 0; }
  int Descriptor() const { return fd_; }

  // The number of bytes moved, or -1 on error. A read answers less than `n` only
  // at the end of the file; a write answers `n` or -1 (a full device is an error).
  int64_t Read(void* data, std::size_t n);
  int64_t Write(const void* data, std::size_t n);

  // Cuts the file to `size` bytes or extends it with zeros; false on error.
  bool SetSize(int64_t size);

  // The new position from the start, or -1.
  int64_t Seek(int64_t offset, SeekOrigin origin);
  int64_t Tell();
  // The size in bytes, or -1.
  int64_t Size();
  // Bytes between the position and the end of a regular file; -1 when unknown
  // (a device or a pipe).
  int64_t Remaining();
  // The system error number of the last failed operation, 0 after a success.
  int Error() const { return error_; }
  std::string ErrorText() const;

 private:
  bool Fail();
  int64_t FailCount();

  int fd_ = -1;
  int error_ = 0;
};

// Writes `bytes` over the file from its start, creating it when missing, and cuts it
// to their length: the contents of a file created anew, without emptying an existing
// file first (which is slow on some file systems). False on any failure.
bool OverwriteFile(const std::string& path, std::string_view bytes);
// Replaces `bytes` with the whole contents of the regular file `path`; false when it
// is missing, not a regular file or cannot be read (`bytes` is then unspecified).
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Small file-system queries shared by the path helpers.
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
bool PathExists(const std::string& path);
// Creates one folder; true when it was created.
bool MakeDirectory(const std::string& path);
// Creates the folder and each missing folder above it, readable only by their owner;
// true when the folder is there afterwards.
bool MakePrivateFolders(const std::string& path);
bool RemoveFile(const std::string& path);
// Renames `from` over `to` in one step (both in one folder or file system): a reader
// of `to` sees the old file or the new one, never a part; true when it was renamed.
bool ReplaceFile(const std::string& from, const std::string& to);
// Renames `from` to `to` only while nothing has the name `to`, in one step (both in one
// folder or file system); true when it was renamed. An entry of that name stays as it
// is, and so does `from`.
bool MoveToNewName(const std::string& from, const std::string& to);
// Creates a new empty file `prefix` + six letters or digits + `suffix` that no other
// file has (`prefix` holds the folder), readable by all and writable by its owner;
// its path, or empty when the folder refuses it.
std::string CreateUniqueFile(const std::string& prefix, const std::string& suffix);
// The names of a folder's entries ("." and ".." left out) in the order the system
// gives them; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>& names);
// The same, keeping only the names that begin with `prefix`.
bool ListFolder(const std::string& folder, std::string_view prefix, std::vector<std::string>& names);
// The last-write time in seconds since 1970-01-01 UTC; false when the path is missing.
bool LastWriteTime(const std::string& path, int64_t& seconds);

}  // namespace platform
