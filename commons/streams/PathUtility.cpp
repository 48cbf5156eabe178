/*
 * Cuts, joins and compares path texts, and asks the platform layer about the files and folders
 * they name. The helpers work on string views that borrow the caller's text: NameStart and
 * ExtensionDot find the cut points, Split turns them into four parts, and Elements breaks a folder
 * into its names. WithoutDotSteps gives paths one normal form, which both making a path relative
 * and resolving it rely on.
 */
#include "commons/streams/PathUtility.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/Process.h"

namespace {

std::string_view View(const kQC_String& s) { return s.GetSafeString(); }

// The text is copied into a temporary before out changes, so it may be a view into out itself, as
// when RemoveExtension gets one object as both result and path.
void Assign(kQC_String& out, std::string_view text) { out = std::string(text).c_str(); }

// Fills a member's result string and answers it.
const kQC_String& Hold(kQC_String& result, std::string_view text) {
  Assign(result, text);
  return result;
}

std::string_view WithoutDot(std::string_view extension) { return extension.empty() ? extension : extension.substr(1); }

std::size_t DriveLength(std::string_view path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' ? 2 : 0;
}

// Where the file name starts: after the last separator or drive colon.
std::size_t NameStart(std::string_view path) {
  const std::size_t last = path.find_last_of("/\\:");
  return last == std::string_view::npos ? 0 : last + 1;
}

// The dot that starts the extension of the file name, or npos.
std::size_t ExtensionDot(std::string_view path) {
  // A dot before the name start belongs to a folder: in "/a.b/c" the last dot is at 2 and the name
  // starts at 5, so there is no extension.
  const std::size_t dot = path.rfind('.');
  return dot != std::string_view::npos && dot >= NameStart(path) ? dot : std::string_view::npos;
}

char SeparatorOf(std::string_view path) {
  return path.find('\\') != std::string_view::npos && path.find('/') == std::string_view::npos ? '\\' : '/';
}

bool EndsWithSeparator(std::string_view path) { return !path.empty() && PathUtility::IsSeparator(path.back()); }

struct PathParts {
  std::string_view drive, folder, title, extension;
};

// For "C:/lib/a.fbd" the cuts are 2, 7 and 8, giving "C:", "/lib/", "a" and ".fbd". Without a dot
// the title runs to the end and the extension is empty. The parts borrow the path's text.
PathParts Split(std::string_view path) {
  const std::size_t drive = DriveLength(path);
  const std::size_t name = std::max(NameStart(path), drive);
  const std::size_t dot = ExtensionDot(path);
  const std::size_t end = dot == std::string_view::npos ? path.size() : dot;
  return {path.substr(0, drive), path.substr(drive, name - drive), path.substr(name, end - name), path.substr(end)};
}

std::vector<std::string_view> Elements(std::string_view folder) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  // The loop runs one step past the last character so that a final element without a separator is
  // also stored; the size test comes first and keeps folder[i] in range. Empty elements are
  // dropped, so "a//b/" gives "a" and "b".
  for (std::size_t i = 0; i <= folder.size(); ++i) {
    if (i == folder.size() || PathUtility::IsSeparator(folder[i])) {
      if (i > start) out.push_back(folder.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// The path with single '/' separators and its "." and ".." steps taken; ".." above
// the root of an absolute path stays at the root. A trailing separator stays.
std::string WithoutDotSteps(std::string_view path) {
  const bool absolute = !path.empty() && PathUtility::IsSeparator(path.front());
  std::vector<std::string_view> kept;
  for (const std::string_view element : Elements(path)) {
    if (element == ".") continue;
    // A ".." is kept only when a relative path has no named element left to take back:
    // "../a/../../b" becomes "../../b". Otherwise it removes the element before it, or vanishes at
    // the root, so "/../a" becomes "/a".
    if (element != ".." || (kept.empty() && !absolute) || (!kept.empty() && kept.back() == "..")) {
      kept.push_back(element);
    } else if (!kept.empty()) {
      kept.pop_back();
    }
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < kept.size(); ++i) out += (i == 0 ? "" : "/") + std::string(kept[i]);
  if (!kept.empty() && PathUtility::IsSeparator(path.back())) out += '/';
  return out;
}

// Cuts a path at a dot of its file name within its last four characters.
std::size_t WithoutShortExtension(std::string_view path) {
  // "a.fbd" is cut at 1, since dot and extension take four characters; "a.html" needs five and
  // stays whole. A dot at position 0 is no cut, so ".abc" is not emptied.
  const std::size_t dot = ExtensionDot(path);
  return dot != std::string_view::npos && dot > 0 && path.size() - dot <= 4 ? dot : path.size();
}

}  // namespace

std::string PathUtility::NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

int PathUtility::SplitFolderAndName(const char* text, kQC_String* folder, kQC_String& name) {
  const std::string_view path = text ? text : "";
  const std::size_t start = NameStart(path);
  if (folder) {
    std::string f(path.substr(0, start));
    if (f.find_first_of("/\\") == std::string::npos) f += SeparatorOf(path);
    Assign(*folder, f);
  }
  Assign(name, path.substr(start));
  return static_cast<int>(path.size());
}

int PathUtility::GetPathElements(const char* text, kQC_String& out, int count, int withSeparators) {
  const std::string_view path = text ? text : "";
  if (path.size() > kMaxPath) return 0;
  // The test for an empty path is needed because substr(1) would throw on it.
  const std::vector<std::string_view> all = Elements(path.empty() ? path : path.substr(1));
  const std::size_t n = std::min(all.size(), static_cast<std::size_t>(std::max(count, 0)));
  std::string joined = withSeparators ? "/" : "";
  // For "/a/b/c" and a count of 2 this gives "/a/b/" with separators and "b" without; the answer
  // is 3 in both cases.
  for (std::size_t i = 0; i < n; ++i) {
    joined = withSeparators ? joined + std::string(all[i]) + "/" : std::string(all[i]);
  }
  Assign(out, joined);
  return static_cast<int>(n) + 1;
}

int PathUtility::MakeRelativePathText(kQC_String& out, const char* base, const char* target) {
  const std::string_view b = base ? base : "", t = target ? target : "";
  const std::size_t bd = DriveLength(b), td = DriveLength(t);
  // Drive letters are compared without case, and only when both paths have one; otherwise the
  // folders alone decide. On different drives out stays untouched.
  if (bd && td && std::toupper(static_cast<unsigned char>(b[0])) != std::toupper(static_cast<unsigned char>(t[0]))) {
    return 0;
  }
  // The places the two name, not their spellings: "." and ".." steps taken, and a ':'
  // after the drive is part of a name.
  const std::string basePath = WithoutDotSteps(b.substr(bd)), targetPath = WithoutDotSteps(t.substr(td));
  const auto baseElements = Elements(basePath);
  auto targetElements = Elements(targetPath);
  // The file name is the target's last element, unless the target is a folder: one
  // with a trailing separator, or the base itself.
  std::string_view name;
  if (!targetElements.empty() && !EndsWithSeparator(targetPath) && targetElements != baseElements) {
    name = targetElements.back();
    targetElements.pop_back();
  }
  std::size_t common = 0;
  while (common < baseElements.size() && common < targetElements.size() &&
         baseElements[common] == targetElements[common]) {
    ++common;
  }
  // With base "/p/lib", the target "/p/src/a.fbd" shares one element, so one "../", then "src/"
  // and the name give "../src/a.fbd". The target "/p/lib/a.fbd" shares both and gives "./a.fbd".
  std::string relative = common == baseElements.size() ? "./" : "";
  for (std::size_t i = common; i < baseElements.size(); ++i) relative += "../";
  for (std::size_t i = common; i < targetElements.size(); ++i) relative += std::string(targetElements[i]) + "/";
  relative += name;
  Assign(out, relative);
  return 1;
}

int PathUtility::MakeRelativePath(kQC_String& result, const kQC_String& base, const kQC_String& target) {
  kQC_String relative;
  if (!MakeRelativePathText(relative, base.GetSafeString(), target.GetSafeString())) return 0;
  result = relative;
  return 1;
}

std::string PathUtility::ResolveRelativePath(std::string_view base, std::string_view stored) {
  const std::string_view path = DriveLength(stored) != 0 ? stored.substr(NameStart(stored)) : stored;
  if (!path.empty() && IsSeparator(path.front())) return std::string(path);
  if (base.empty()) return WithoutDotSteps(path);
  // With base "/p/lib" the stored "..\src\a.fbd" gives "/p/src/a.fbd". A base that already ends in
  // a separator gives the same result, as empty elements are dropped.
  return WithoutDotSteps(std::string(base) + "/" + std::string(path));
}

int PathUtility::SplitPath(const kQC_String& path, kQC_String& drive, kQC_String& folder, kQC_String& title,
                           kQC_String& extension) {
  if (View(path).empty()) return 0;
  // The parts are views into path's text, so path must not be passed as an output as well.
  const PathParts parts = Split(View(path));
  Assign(drive, parts.drive);
  Assign(folder, parts.folder);
  Assign(title, parts.title);
  Assign(extension, parts.extension);
  return 1;
}

int PathUtility::GetFolder(kQC_String& result, const kQC_String& path) {
  const PathParts parts = Split(View(path));
  if (parts.folder.empty()) return 0;
  Assign(result, std::string(parts.drive) + std::string(parts.folder));
  return 1;
}

void PathUtility::AddBackslash(kQC_String& path) {
  const std::string_view p = View(path);
  if (EndsWithSeparator(p)) return;
  const char separator[2] = {SeparatorOf(p), '\0'};
  path.Append(separator);
}

int PathUtility::ChangeExtension(kQC_String& path, const char* extension, kQC_String* result) {
  const std::string_view p = View(path);
  const std::size_t dot = ExtensionDot(p);
  if (dot == std::string_view::npos) return 0;
  // The new text is complete before the assignment, so p is no longer needed when path changes in
  // place. A null extension leaves the bare dot: "a.txt" becomes "a.".
  Assign(result ? *result : path, std::string(p.substr(0, dot + 1)) + (extension ? extension : ""));
  return 1;
}

// No separator is put between the two: base must end with one, or "/p" and "x" would make "/px".
int PathUtility::CreateSubFolder(const kQC_String& base, const char* name) {
  return platform::MakeDirectory(NativePath(std::string(View(base)) + (name ? name : ""))) ? 1 : 0;
}

const kQC_String& PathUtility::GetTitle(const kQC_String& path) {
  thread_local kQC_String result;
  return Hold(result, Split(View(path)).title);
}

const kQC_String& PathUtility::GetExtension(const kQC_String& path) {
  thread_local kQC_String result;
  return Hold(result, WithoutDot(Split(View(path)).extension));
}

const kQC_String& PathUtility::GetFileName(const kQC_String& path) {
  thread_local kQC_String result;
  const PathParts parts = Split(View(path));
  return Hold(result, std::string(parts.title) + "." + std::string(WithoutDot(parts.extension)));
}

// The answer can be the argument itself, so it must not be used after path is gone; the same holds
// for WithTrailingBackslash.
const kQC_String& PathUtility::WithoutTrailingBackslash(const kQC_String& path) {
  thread_local kQC_String result;
  const std::string_view p = View(path);
  if (!EndsWithSeparator(p)) return path;
  return Hold(result, p.substr(0, p.size() - 1));
}

const kQC_String& PathUtility::WithTrailingBackslash(const kQC_String& path) {
  thread_local kQC_String result;
  if (EndsWithSeparator(View(path))) return path;
  result = path;
  AddBackslash(result);
  return result;
}

const kQC_String& PathUtility::GetDirectory(const kQC_String& path) {
  thread_local kQC_String result;
  return Hold(result, Split(View(path)).folder);
}

const kQC_String& PathUtility::GetDriveAndDirectory(const kQC_String& path) {
  thread_local kQC_String result;
  const PathParts parts = Split(View(path));
  return Hold(result, std::string(parts.drive) + std::string(parts.folder));
}

char* PathUtility::RemoveExtensionText(char* out, std::size_t capacity, const char* text) {
  if (!out || capacity == 0) return out;
  const std::string_view p = text ? text : "";
  // The cut is found in the whole text before capacity limits it, and one place is kept for the
  // closing null. The two buffers must not overlap, as memcpy requires.
  const std::size_t n = std::min(WithoutShortExtension(p), capacity - 1);
  std::memcpy(out, p.data(), n);
  out[n] = '\0';
  return out;
}

int PathUtility::RemoveExtension(kQC_String& result, const kQC_String& path) {
  const std::string_view p = View(path);
  Assign(result, p.substr(0, WithoutShortExtension(p)));
  return 1;
}

int PathUtility::RemoveExtensionInPlace(kQC_String& path) {
  const std::size_t cut = WithoutShortExtension(View(path));
  if (cut < View(path).size()) path.Left(static_cast<int>(cut));
  return 1;
}

void PathUtility::AppendPath(kQC_String& path, const char* name) {
  AddBackslash(path);
  path.Append(name ? name : "");
}

void PathUtility::ToForwardSlashes(kQC_String& path) {
  char* p = path.GetBuffer();
  if (p) std::replace(p, p + std::strlen(p), '\\', '/');
}

int PathUtility::FileExists(const kQC_String& path) {
  const std::string p = NativePath(View(path));
  platform::File file;
  return platform::IsRegularFile(p) && file.Open(p, platform::FileAccess::Read, platform::FileCreation::OpenExisting)
             ? 1
             : 0;
}

int PathUtility::PathExists(const kQC_String& path) { return platform::PathExists(NativePath(View(path))) ? 1 : 0; }

int PathUtility::CreateFolderTree(const char* text, int isFilePath) {
  const std::string path = NativePath(text ? text : "");
  std::size_t lastSeparator = std::string::npos;
  // Starting at 1 skips a root separator. For "/a/b/c.fbd" the loop makes "/a" and "/a/b"; the
  // result of each call is not looked at, and IsDirectory decides at the end.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (!IsSeparator(path[i])) continue;
    platform::MakeDirectory(path.substr(0, i));
    lastSeparator = i;
  }
  if (isFilePath) {
    // No separator after the first character means there was no folder to make, as for "a.fbd" or
    // "/a.fbd", and counts as success.
    return lastSeparator == std::string::npos || platform::IsDirectory(path.substr(0, lastSeparator)) ? 1 : 0;
  }
  platform::MakeDirectory(path);
  return platform::IsDirectory(path) ? 1 : 0;
}

int PathUtility::GetCurrentFolder() {
  const std::string folder = platform::CurrentFolder();
  // The text and its null must fit the 512 bytes, so 511 characters pass. On failure the stored
  // folder is emptied, not left at the former one.
  if (folder.empty() || folder.size() >= sizeof currentFolder_) {
    currentFolder_[0] = '\0';
    return 0;
  }
  std::memcpy(currentFolder_, folder.c_str(), folder.size() + 1);
  return 1;
}

// Being static, this does not refresh the text CurrentFolder answers; call GetCurrentFolder again
// for that.
int PathUtility::SetCurrentFolder(const char* folder) { return folder && platform::SetCurrentFolder(folder) ? 1 : 0; }
