/*
 * Finds the file that tells where the program and data folders are, and checks what it names
 * before accepting it. Candidates builds an ordered list of paths; Search hands them to Read one
 * by one and stops at the first that Read accepts. Read works on the head of the file alone and
 * writes the folders into the caller's struct before it checks them, so program and data count
 * only after a return of 1.
 */
#include "qzstudio/mainframe/RootFile.h"

#include <algorithm>
#include <cstdlib>

#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "qzstudio/mainframe/IniFile.h"

namespace {

constexpr const char* kRootFileName = "veltrona.dat";
constexpr const char* kProgramKey = "Tarvex_ARM";
constexpr const char* kDataKey = "Tarvex_ARM_DATA";
constexpr const char* kDefaultFolder = "/";

void ShowMissingPath(const std::string& path) {
  platform::ShowMessage(kRootFileMessageTitle, platform::Format("FATAL: PATH \"%s\" does not exists", path.c_str()));
}

// The first kScanSize bytes of the file, or none when it cannot be read.
bool ReadHead(const std::string& path, std::string& head) {
  platform::File file;
  if (path.empty() || !file.Open(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting)) return false;
  head.resize(RootFile::kScanSize);
  // An empty file gives 0 here, not a failure: the head is then empty and Read refuses it for lack
  // of the key names.
  const int64_t got = file.Read(head.data(), head.size());
  if (got < 0) return false;
  // Cut to what was really read; otherwise the zero bytes from the first resize would reach the
  // key search and the INI parser.
  head.resize(static_cast<std::size_t>(got));
  return true;
}

// An unset variable and one set to nothing both come back empty, so Candidates needs one test for
// the two cases.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

std::string RootFile::NormalizeFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  // "\opt\qz" becomes "/opt/qz/", and an empty folder becomes "/". Callers rely on the closing '/'
  // to append a file name directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::vector<std::string> RootFile::Candidates(const std::string& executableFolder) {
  std::vector<std::string> places;
  const std::string named = Environment("QZSTUDIO_ROOT_FILE");
  if (!named.empty()) places.push_back(named);
  places.push_back(NormalizeFolder(executableFolder) + kRootFileName);
  std::string config = Environment("XDG_CONFIG_HOME");
  if (config.empty()) config = Environment("HOME") + "/.config";
  places.push_back(NormalizeFolder(config) + "Veltrona Research/" + kRootFileName);
  places.push_back(std::string("/etc/Veltrona/") + kRootFileName);
  return places;
}

int32_t RootFile::Read(const std::string& path, RootFileFolders& folders) {
  std::string head;
  if (!ReadHead(path, head)) return 0;
  // Tested before any folder is looked at, so an unrelated file is passed over without a message
  // box.
  if (head.find(kProgramKey) == std::string::npos || head.find(kDataKey) == std::string::npos) return 0;
  const IniFile ini(head);
  folders.program = NormalizeFolder(ini.Read("Root", kProgramKey, kDefaultFolder));
  if (!platform::IsDirectory(folders.program)) {
    ShowMissingPath(folders.program);
    return 0;
  }
  folders.data = NormalizeFolder(ini.Read("Root", kDataKey, kDefaultFolder));
  const std::string config = folders.data + "config.xml";
  if (!platform::IsRegularFile(config)) {
    ShowMissingPath(config);
    return 0;
  }
  return 1;
}

int32_t RootFile::Search(const std::vector<std::string>& candidates, RootFileFolders& folders) {
  // Cleared up front, so that rootFile is empty after a failed search even when refused candidates
  // left folders behind.
  folders.rootFile.clear();
  for (const std::string& candidate : candidates) {
    if (Read(candidate, folders) == 0) continue;
    folders.rootFile = candidate;
    return 1;
  }
  platform::ShowMessage(kRootFileMessageTitle, "FATAL: CAN'T FIND ANY OR SUITABLE ROOT FILE");
  return 0;
}
