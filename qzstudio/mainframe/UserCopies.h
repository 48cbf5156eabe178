// The user's own copies of what the data folder holds. The data folder holds what is
// installed (the samples among it) and is never written while the IDE runs: a
// workspace or sheet of it that the user opens opens from his copy instead, at the
// same place below his documents folder (UserFolders::Documents) as below the data
// folder: <data>/samples/blinker/blinker.qzw opens as
// <documents>/samples/blinker/blinker.qzw, where the build's Out, Obj and Lst folders
// and every save go too.
//
// A copy is made when it is asked for: of a file with the folder that holds it and
// everything below that folder (a sample is a folder: its workspace, its project
// configuration, its sheets and scripts), of a folder with everything below it; the
// data folder itself is never copied whole (a file directly in it is copied alone).
// File by file, and only where the user has no file of that name yet: a copy that is
// there, changed or not, stays as it is. Each copy is written to a temporary file
// beside it and renamed into place, never over a file.
#pragma once

#include <filesystem>
#include <string>

class UserCopies {
 public:
  // Folders with or without their trailing '/'; an empty data folder has no copies.
  UserCopies(const std::string& dataFolder, const std::string& userFolder);
  // The program's data folder and this user's documents folder.
  static UserCopies ForThisUser();

  // True when `path` is the data folder or lies inside it, once ".", ".." and symbolic
  // links are resolved.
  bool InDataFolder(const std::string& path) const;
  // Where the user's copy of `path` lies (with `path`'s trailing '/'), made or not;
  // `path` itself when it is not inside the data folder.
  std::string CopyPath(const std::string& path) const;
  // What to open in place of `path`: `path` itself when it is not inside the data
  // folder; else the user's copy, made first as above. Empty, with the reason in `why`,
  // when a file of it could not be copied (what was copied stays).
  std::string Open(const std::string& path, std::string* why = nullptr) const;

 private:
  // The part of `path` below the data folder ("." for the folder itself); false when
  // `path` is not inside it.
  bool Below(const std::string& path, std::filesystem::path& relative) const;
  // Every file below `relative` (a file or a folder of the data folder) that the user
  // has no file for, copied; false with the reason when one could not be.
  bool CopyMissing(const std::filesystem::path& relative, std::string* why) const;
  bool CopyFile(const std::filesystem::path& relative, std::string* why) const;

  std::filesystem::path data_;  // resolved, without a trailing separator
  std::filesystem::path user_;  // as given, without a trailing separator
};
