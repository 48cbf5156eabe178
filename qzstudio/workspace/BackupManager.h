// The project backup archive: the workspace file, its project configuration file
// and the workspace's sheet files packed into one file of the project's "bck"
// folder, listed and written back after a crash.
//
// Archive layout (little-endian, front to back): a header of 1688 bytes (signature
// text, flags, two magic words at 132 and 136, version 0x0100, entry count, total
// size, time stamp in seconds since 2000, workspace file path); per file an entry
// header of 1076 bytes (marker, two magic words, source path, relative path, time
// stamp, data length, check value), the file's bytes and a 32-byte trailer; then an
// end block of 48 bytes. The compact layout has no marker, trailers or end block.
//
// Every write goes through a temporary file beside the archive: an archive that
// cannot be written whole leaves nothing under its name. Readers trust no field: a
// text is cut at its field's size and a length never reaches past the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One file of an archive: where it was taken from, and where it lies relative to
// the folder of the workspace file ("./plant.qzw").
struct BackupEntry {
  std::string sourcePath;
  std::string relativePath;
  uint32_t stamp = 0;  // when it was packed, in seconds since 2000 (read from an archive)
};

class BackupManager {
 public:
  static constexpr std::size_t kHeaderSize = 1688;
  static constexpr std::size_t kEntryHeaderSize = 1076;
  static constexpr std::size_t kTrailerSize = 32;
  static constexpr std::size_t kEndBlockSize = 48;
  static constexpr uint32_t kMagic1 = 0x5645584F;
  static constexpr uint32_t kMagic2 = 0x21AA7755;
  static constexpr uint16_t kVersion = 0x0100;
  // Longest path a field keeps (the field holds it with its terminating zero).
  static constexpr std::size_t kMaxPath = 511;
  // Header flag: a restore does not compare the workspace file's time stamp.
  static constexpr uint32_t kNoTimeCheck = 0x1;
  // Archives PruneArchives keeps.
  static constexpr int kKeptArchives = 5;
  // SetOpenStatus: the project was left open.
  static constexpr int kLeftOpen = -2;

  using Header = std::array<uint8_t, kHeaderSize>;
  enum class Layout { kFull, kCompact };

  // "Backup_YYYYMMDD_hhmmss.bak" of a time in seconds since 2000.
  static std::string MakeBackupArchiveName(uint32_t seconds);

  // The file list. 1.
  int Clear();
  int AddFile(const std::string& sourcePath, const std::string& relativePath);
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // The entry at the index, or null out of range.
  const BackupEntry* Get(int index) const;

  // Writes the archive of the file list, stamped with the current time. 1; 0 when a
  // path is longer than kMaxPath, a source does not open or a write fails: the
  // archive is then not written at all.
  int WriteArchive(const std::string& archivePath, const std::string& workspacePath, uint32_t flags,
                   Layout layout = Layout::kFull);
  int WriteCompactArchive(const std::string& archivePath, const std::string& workspacePath, uint32_t flags) {
    return WriteArchive(archivePath, workspacePath, flags, Layout::kCompact);
  }

  // Empties the list, reads the header into `header` and lists the archive's
  // entries. 1; 0 when the archive does not open or its header is short.
  int ReadArchiveDirectory(Header& header, const std::string& archivePath);

  // 1 when the file opens and its header holds both magic words (what was read in
  // `header`, the rest zero).
  static int IsArchive(Header& header, const std::string& path);

  // The names of the folder's "*.bak" files, sorted; none when it cannot be read.
  static std::vector<std::string> ListArchives(const std::string& folder);

  // The archive of the folder with the latest header time stamp (ties: the first
  // found; a stamp of 0 never counts), told as "Recent file date/time ...". 1, or 0
  // when the folder holds no "*.bak" file.
  static int FindMostRecentArchive(std::string& path, uint32_t& stamp, const std::string& folder);

  // Deletes every archive of the folder but the kKeptArchives with the greatest
  // names; a "*.bak" file that is not an archive is left alone. 1, or 0 when the
  // folder holds no "*.bak" file.
  static int PruneArchives(const std::string& folder);

  // The project-open status file. With `check`, a file that says the project is
  // open answers kLeftOpen and stays as it is; otherwise the file is written anew
  // with the open state (`open` without `check`, open with it): 0, or -1 when it
  // cannot be written.
  static int SetOpenStatus(const std::string& path, int check, int open);

  // Writes every file of the archive back into `workspaceFolder` by its relative
  // path, each file only when its bytes match the entry's length and check value.
  // The header's workspace path and flags come back; files newer than `reference`
  // are told. 1; 0 when the archive does not open, its magic words are wrong, an
  // entry is damaged or its path is absolute or climbs out of the folder with "..",
  // or a file cannot be written (files written before stay).
  int RestoreArchive(const std::string& archivePath, const std::string& workspaceFolder, uint32_t reference,
                     std::string& workspacePath, uint32_t& flags);
  // Reads every entry back; 1 when every length and check value match.
  int VerifyArchive(const std::string& archivePath);

  // The target of a stored relative path inside `folder` (which ends with a
  // separator), or empty when the path is absolute, empty or holds "..".
  static std::string RestoreTarget(const std::string& folder, const std::string& relativePath);

 private:
  std::vector<BackupEntry> entries_;
};
