// The root file "veltrona.dat": an INI text whose [Root] section names the program
// folder (Tarvex_ARM) and the data folder (Tarvex_ARM_DATA). The IDE reads the first
// usable one of its candidate places at start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "qzstudio/core/UiTexts.h"

// The message boxes of the search go through platform::ShowMessage with this title.
inline constexpr const char* kRootFileMessageTitle = kProductName;

struct RootFileFolders {
  std::string rootFile;  // the accepted root file
  std::string program;   // ends in '/'
  std::string data;      // ends in '/'
};

class RootFile {
 public:
  // Only this much of the file is looked at.
  static constexpr std::size_t kScanSize = 4096;

  // The places in their order: the file QZSTUDIO_ROOT_FILE names (when set),
  // "veltrona.dat" in `executableFolder`, "$XDG_CONFIG_HOME/Veltrona Research/veltrona.dat"
  // (XDG_CONFIG_HOME defaulting to ~/.config), "/etc/Veltrona/veltrona.dat".
  static std::vector<std::string> Candidates(const std::string& executableFolder);

  // 1 when `path` is a usable root file. The folders are stored in `folders` as soon
  // as they are read, so a refused file may leave them set. A folder that does not
  // exist, or a data folder without config.xml, is shown as "FATAL: PATH ... does not
  // exists"; a file without both key names is refused without a message.
  static int32_t Read(const std::string& path, RootFileFolders& folders);

  // The first candidate that Read accepts: 1 with `folders.rootFile` set. When none is,
  // shows "FATAL: CAN'T FIND ANY OR SUITABLE ROOT FILE" and returns 0.
  static int32_t Search(const std::vector<std::string>& candidates, RootFileFolders& folders);

  // The stored folder with '/' for every '\' and a trailing '/'.
  static std::string NormalizeFolder(std::string folder);
};
