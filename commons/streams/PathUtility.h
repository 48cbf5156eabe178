// Path operations of the IDE: splitting a path into drive, folder, title and
// extension, trailing separators and extensions, paths relative to the project
// folder, folder trees and existence tests.
//
// Paths are native ('/'), and paths read from stored files may use '\': every member
// accepts both separators. A separator a member adds follows the path: '\' when the
// path uses only '\', else '/'. A drive ("C:") is recognised at the start of a stored
// path. Paths are never lower-cased.
//
// Members that answer a string answer one that belongs to that member (one per
// thread) and is overwritten by the member's next call: copy it before calling the
// same member again.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commons/text/kQC_String.h"

class PathUtility {
 public:
  static constexpr std::size_t kMaxPath = 511;

  static bool IsSeparator(char c) { return c == '/' || c == '\\'; }
  // The path with every '\\' turned into '/', as the file system takes it.
  static std::string NativePath(std::string_view path);

  // folder = everything up to and including the last separator or ':', with a
  // separator appended when it has none (a bare name gives the folder "/"); name =
  // the rest. Answers the length of the text.
  static int SplitFolderAndName(const char* text, kQC_String* folder, kQC_String& name);
  // The elements of a path "/e1/e2/..." (its first character is skipped), at most
  // `count` of them: with separators "/e1/e2/.../ek/", without only the last element
  // read. Answers the number read + 1, or 0 for a text longer than 511 characters.
  static int GetPathElements(const char* text, kQC_String& out, int count, int withSeparators);
  // The target file relative to the base folder ("./" when it lies in the base,
  // one "../" per base element left), or 0 when the two lie on different drives.
  // Both are taken as the places they name ("." and ".." steps taken first): the
  // base folder itself, however spelt, is "./", and a relative path resolved back
  // (ResolveRelativePath) gives the same text again.
  static int MakeRelativePathText(kQC_String& out, const char* base, const char* target);
  // As MakeRelativePathText; the result is kept only on success.
  static int MakeRelativePath(kQC_String& result, const kQC_String& base, const kQC_String& target);
  // The file a stored path names, seen from the base folder (the way back of
  // MakeRelativePath), with its "." and ".." steps taken and '/' separators: a path
  // with or without folders ("a.fbd", "./a.fbd", "../other/a.fbd", either separator)
  // lies below the base, an empty one is the base itself (with a trailing '/'); an
  // absolute path is itself, as it is given.
  // A path with a drive ("C:\x\a.fbd", written on another system) names no place
  // here: its file name in the base. Without a base the path stays relative.
  static std::string ResolveRelativePath(std::string_view base, std::string_view stored);
  // drive ("C:" or empty), folder (with its leading and trailing separator), title,
  // extension (with its dot). 0 for an empty path.
  static int SplitPath(const kQC_String& path, kQC_String& drive, kQC_String& folder, kQC_String& title,
                       kQC_String& extension);
  // drive + folder; 0 when the path has no folder.
  static int GetFolder(kQC_String& result, const kQC_String& path);
  static void AddBackslash(kQC_String& path);
  // Replaces what follows the last dot of the file name (a dot in a folder name does
  // not count) with `extension` (given without its dot), into `result` or in place.
  // 0, changing nothing, when the file name has no dot.
  static int ChangeExtension(kQC_String& path, const char* extension, kQC_String* result = nullptr);
  // Creates the folder base + name; 1 when it was created.
  static int CreateSubFolder(const kQC_String& base, const char* name);
  static const kQC_String& GetTitle(const kQC_String& path);
  static const kQC_String& GetExtension(const kQC_String& path);
  // title + "." + extension ("readme." for a name without extension).
  static const kQC_String& GetFileName(const kQC_String& path);
  // The path itself when it has no trailing separator, else a copy without it.
  static const kQC_String& WithoutTrailingBackslash(const kQC_String& path);
  // The path itself when it ends with a separator, else a copy with one appended.
  static const kQC_String& WithTrailingBackslash(const kQC_String& path);
  static const kQC_String& GetDirectory(const kQC_String& path);
  static const kQC_String& GetDriveAndDirectory(const kQC_String& path);
  // Copies the text into `out` (at most capacity - 1 characters) and cuts it at a
  // dot of the file name within its last four characters. Answers out.
  static char* RemoveExtensionText(char* out, std::size_t capacity, const char* text);
  static int RemoveExtension(kQC_String& result, const kQC_String& path);
  static int RemoveExtensionInPlace(kQC_String& path);
  // AddBackslash, then the name.
  static void AppendPath(kQC_String& path, const char* name);
  static void ToForwardSlashes(kQC_String& path);
  // 1 when the path names a regular file that opens for reading.
  static int FileExists(const kQC_String& path);
  static int PathExists(const kQC_String& path);
  // Creates every folder of the path. With isFilePath the last element is a file
  // name: 1 when its folder exists; otherwise 1 when the whole path is a folder.
  static int CreateFolderTree(const char* text, int isFilePath);

  // The current folder, kept in this object (at most 511 characters). 1, or 0 when
  // the folder cannot be read or changed.
  int GetCurrentFolder();
  const char* CurrentFolder() const { return currentFolder_; }
  static int SetCurrentFolder(const char* folder);

 private:
  char currentFolder_[kMaxPath + 1] = {};
};
