/*
 * Maps paths inside the data folder to the same place below the user's folder and copies files
 * there on demand. Below decides whether a path is inside and yields its relative part, on which
 * the public methods build. Open picks what to copy, CopyMissing walks it and CopyFile handles
 * each file, leaving existing ones alone. The objects hold two fixed paths and no record of
 * copies, so the disk is asked anew each time.
 */
#include "qzstudio/mainframe/UserCopies.h"

#include <algorithm>
#include <system_error>

#include "commons/streams/ReplaceFile.h"
#include "commons/streams/UserFolders.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/File.h"
#include "platform/Format.h"

namespace fs = std::filesystem;

namespace {

// Without a trailing separator ("/" stays).
fs::path WithoutTrailingSeparator(fs::path path) {
  while (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  // A path such as "/a/b/" has an empty file name and the parent "/a/b", so one step of the loop
  // takes the separator off. This matters to Below, where a trailing separator would count as an
  // extra, empty part.
  return path;
}

// The path with ".", ".." and the symbolic links of its existing part resolved.
fs::path Resolved(const std::string& path) {
  std::error_code failed;
  fs::path resolved = fs::weakly_canonical(path, failed);
  // When the file system cannot resolve the path, "." and ".." are still removed by text alone;
  // symbolic links then stay as they are.
  if (failed) resolved = fs::path(path).lexically_normal();
  return WithoutTrailingSeparator(resolved);
}

bool EndsWithSeparator(const std::string& path) { return !path.empty() && path.back() == '/'; }

void Tell(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

}  // namespace

// An empty data folder is kept empty rather than resolved, since Below takes emptiness to mean
// that nothing lies inside.
UserCopies::UserCopies(const std::string& dataFolder, const std::string& userFolder)
    : data_(dataFolder.empty() ? fs::path() : Resolved(dataFolder)),
      user_(WithoutTrailingSeparator(fs::path(userFolder))) {}

UserCopies UserCopies::ForThisUser() { return {GetDataFolder().GetSafeString(), UserFolders::Documents()}; }

bool UserCopies::Below(const std::string& path, fs::path& relative) const {
  if (data_.empty() || path.empty()) return false;
  const fs::path resolved = Resolved(path);
  // Compared part by part, not as text: with the data folder /opt/qz, /opt/qz/samples/a.qzw leaves
  // samples/a.qzw, while /opt/qz2/a.qzw differs at its second part and is outside.
  const auto [inData, inPath] = std::mismatch(data_.begin(), data_.end(), resolved.begin(), resolved.end());
  if (inData != data_.end()) return false;
  relative.clear();
  for (auto part = inPath; part != resolved.end(); ++part) relative /= *part;
  if (relative.empty()) relative = ".";
  return true;
}

bool UserCopies::InDataFolder(const std::string& path) const {
  fs::path relative;
  return Below(path, relative);
}

std::string UserCopies::CopyPath(const std::string& path) const {
  fs::path relative;
  if (!Below(path, relative)) return path;
  // The "." of the data folder itself is not appended, as that would give a path ending in "/.".
  std::string copy = (relative == "." ? user_ : user_ / relative).string();
  if (EndsWithSeparator(path) && !EndsWithSeparator(copy)) copy += '/';
  return copy;
}

std::string UserCopies::Open(const std::string& path, std::string* why) const {
  fs::path relative;
  if (!Below(path, relative)) return path;
  // Copying into the data folder would write where nothing may be written, and the walk could meet
  // its own copies, so this is refused before any file is touched.
  if (fs::path inside; Below(user_.string(), inside)) {
    Tell(why, platform::Format("the copy cannot be made: your documents folder %s lies in the data folder %s",
                               user_.string(), data_.string()));
    return {};
  }
  // What is copied with it: a file's folder, unless that is the data folder.
  std::error_code failed;
  const fs::path source = data_ / relative;
  fs::path copied;
  if (fs::is_directory(source, failed)) {
    // For the data folder itself copied stays empty, and so nothing is copied.
    if (relative != ".") copied = relative;
  } else if (fs::exists(source, failed)) {
    // samples/blinker/blinker.qzw copies the folder samples/blinker; a file directly in the data
    // folder has no parent part and goes alone. A path that does not exist copies nothing, and
    // Open still answers where its copy would lie.
    copied = relative.has_parent_path() ? relative.parent_path() : relative;
  }
  if (!copied.empty() && !CopyMissing(copied, why)) return {};
  return CopyPath(path);
}

bool UserCopies::CopyMissing(const fs::path& relative, std::string* why) const {
  const fs::path source = data_ / relative;
  std::error_code failed;
  if (!fs::is_directory(source, failed)) return CopyFile(relative, why);
  fs::recursive_directory_iterator entry(source, failed);
  // A failed increment sets the error and ends the loop, and the lines after it report that as an
  // unreadable folder.
  for (; !failed && entry != fs::recursive_directory_iterator(); entry.increment(failed)) {
    std::error_code ignored;
    // Folders are not copied as such: CopyFile creates those its files need, so an empty folder
    // has no counterpart on the user's side.
    if (entry->is_regular_file(ignored) && !CopyFile(entry->path().lexically_relative(data_), why)) return false;
  }
  if (failed) Tell(why, platform::Format("the folder %s could not be read", source.string()));
  return !failed;
}

bool UserCopies::CopyFile(const fs::path& relative, std::string* why) const {
  const fs::path source = data_ / relative;
  const fs::path target = user_ / relative;
  std::error_code failed;
  // The link itself is examined, not its target, so even a dangling symbolic link counts as the
  // user's own and is left in place.
  if (fs::exists(fs::symlink_status(target, failed))) return true;  // the user's own, as it is
  fs::create_directories(target.parent_path(), failed);
  std::string bytes;
  // A failed creation still counts as success when the target exists by then, for instance because
  // another instance made it after the check above.
  if (!failed && platform::ReadWholeFile(source.string(), bytes) &&
      (CreateFileContents(target.string(), bytes) || platform::PathExists(target.string())))
    return true;
  Tell(why, platform::Format("%s could not be copied to %s", source.string(), target.string()));
  return false;
}
