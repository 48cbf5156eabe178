// File lists by wildcard pattern, file time stamps and temporary file names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"

// A last-write time in UTC calendar fields.
struct FileTimeRecord {
  int32_t year = 0;   // the full year
  uint8_t month = 0;  // 1 to 12
  uint8_t day = 0;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
};

class FileUtility {
 public:
  FileUtility() = default;
  ~FileUtility() { FreeList(); }

  // folder = everything up to and including the last separator or ':' (no separator
  // is added); name = the rest. Answers the length of the text.
  static int SplitPath(const char* text, kQC_String& folder, kQC_String& name);
  // 1 when the text holds a wildcard ('*' or '?').
  static int HasWildcard(const char* text);
  // Lists the entries of the pattern's folder whose names match its last element
  // ('*' any run, '?' one character, letters in either case; "*.*" matches every
  // name), each as the folder + the name, sorted by name. Answers the count, or -1
  // when nothing matches.
  int ListFiles(const char* pattern);
  int GetCount() const { return static_cast<int>(names_.size()); }
  // The listed name at `index`, or null.
  const char* GetFileName(int index) const;
  // The last-write time of the path, or of the first entry a pattern matches; 0 when
  // nothing matches.
  static int GetFileTime(FileTimeRecord& record, const char* path);
  void FreeList() { names_.clear(); }

  // Case-insensitive wildcard match of a whole name.
  static bool Matches(const char* pattern, const char* name);

 private:
  std::vector<std::string> names_;
};

// strstr, for C callers.
const char* StrFind(const char* text, const char* part);

// Advances a temporary file name: "temp", four upper-case hexadecimal digits and
// ".tmp". The last three digits count up with carry and wrap after FFF; the first
// never changes. An empty or foreign name starts from temp0000, so the first name is
// temp0001.tmp. 1.
int MakeTempFileName(kQC_String& name);

// The folder for temporary files with its trailing separator: $TMPDIR, else /tmp.
std::string TempFolderPath();
