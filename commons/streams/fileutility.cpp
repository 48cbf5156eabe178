/*
 * Matches file names against wildcard patterns, lists a folder's matches, reads write times as UTC
 * fields and makes temporary names. A pattern is split after its last separator: the folder part
 * is listed, the rest is compared with each entry, and the sorted results stay in names_ until the
 * next listing or FreeList. The temporary name is its own counter: the caller passes the last name
 * back in to get the next.
 */
#include "commons/streams/fileutility.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "commons/streams/PathUtility.h"
#include "platform/File.h"

namespace {

bool SameLetter(char a, char b) {
  // tolower is undefined for negative values other than EOF, so bytes above 127 must go through
  // unsigned char.
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// Iterative wildcard match: on a mismatch the last '*' takes one more character.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    // A '*' in the pattern is kept out of the letter comparison; otherwise a '*' in the name would
    // use it up as a plain character.
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && SameLetter(pattern[p], name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Also reached when the pattern is used up but the name is not. For "a*c" and "abcc" the
      // star first takes "b", the pattern ends at the first c, and the retry lets the star take
      // "bc" so that the last c matches.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FillTime(FileTimeRecord& record, const std::string& path) {
  int64_t seconds = 0;
  if (!platform::LastWriteTime(path, seconds)) return false;
  const auto time = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!::gmtime_r(&time, &tm)) return false;
  // tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  record.year = tm.tm_year + 1900;
  record.month = static_cast<uint8_t>(tm.tm_mon + 1);
  record.day = static_cast<uint8_t>(tm.tm_mday);
  record.hour = static_cast<uint8_t>(tm.tm_hour);
  record.minute = static_cast<uint8_t>(tm.tm_min);
  record.second = static_cast<uint8_t>(tm.tm_sec);
  return true;
}

}  // namespace

int FileUtility::SplitPath(const char* text, kQC_String& folder, kQC_String& name) {
  const std::string_view path = text ? text : "";
  const std::size_t last = path.find_last_of("/\\:");
  const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
  folder = std::string(path.substr(0, start)).c_str();
  name = std::string(path.substr(start)).c_str();
  return static_cast<int>(path.size());
}

int FileUtility::HasWildcard(const char* text) { return text && std::strpbrk(text, "*?") ? 1 : 0; }

bool FileUtility::Matches(const char* pattern, const char* name) {
  const std::string_view p = pattern ? pattern : "", n = name ? name : "";
  // The plain match would demand a dot and pass over names without one.
  if (p == "*.*") return true;
  return MatchWildcard(p, n);
}

int FileUtility::ListFiles(const char* pattern) {
  FreeList();
  kQC_String folder, name;
  SplitPath(pattern, folder, name);
  PathUtility::ToForwardSlashes(folder);
  const std::string prefix = folder.GetSafeString();
  std::vector<std::string> entries;
  // With no folder in the pattern the current one is listed, and the names stay without a "./" in
  // front.
  if (!platform::ListFolder(prefix.empty() ? "." : prefix, entries)) return -1;
  for (const std::string& entry : entries) {
    if (Matches(name.GetSafeString(), entry.c_str())) names_.push_back(prefix + entry);
  }
  // The order is by byte value, upper case before lower, and decides which entry GetFileTime takes
  // for a pattern.
  std::sort(names_.begin(), names_.end());
  return names_.empty() ? -1 : GetCount();
}

const char* FileUtility::GetFileName(int index) const {
  return index >= 0 && index < GetCount() ? names_[static_cast<std::size_t>(index)].c_str() : nullptr;
}

int FileUtility::GetFileTime(FileTimeRecord& record, const char* path) {
  if (!path) return 0;
  if (!HasWildcard(path)) return FillTime(record, PathUtility::NativePath(path)) ? 1 : 0;
  FileUtility list;
  return list.ListFiles(path) > 0 && FillTime(record, list.GetFileName(0)) ? 1 : 0;
}

const char* StrFind(const char* text, const char* part) { return text && part ? std::strstr(text, part) : nullptr; }

int MakeTempFileName(kQC_String& name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::string_view current = name.GetSafeString();
  int first = 0, counter = 0;
  // Just the first eight characters are tested, and lower-case hexadecimal digits count as
  // foreign.
  const bool ours = current.size() >= 8 && current.substr(0, 4) == "temp" &&
                    std::all_of(current.begin() + 4, current.begin() + 8, [](char c) { return HexDigit(c) >= 0; });
  if (ours) {
    first = HexDigit(current[4]);
    counter = HexDigit(current[5]) << 8 | HexDigit(current[6]) << 4 | HexDigit(current[7]);
  }
  // The mask keeps the carry away from the first digit: tempA00F gives tempA010.tmp, and tempAFFF
  // gives tempA000.tmp.
  counter = (counter + 1) & 0xFFF;
  const char next[] = {'t',
                       'e',
                       'm',
                       'p',
                       kDigits[first],
                       kDigits[counter >> 8],
                       kDigits[(counter >> 4) & 0xF],
                       kDigits[counter & 0xF],
                       '.',
                       't',
                       'm',
                       'p',
                       '\0'};
  name = next;
  return 1;
}

std::string TempFolderPath() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}
