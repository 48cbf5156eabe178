// The folders each user of the programs has to himself, after the XDG base-directory
// rules: a "qzstudio" folder under each base. A base variable that is unset, empty or
// not an absolute path takes its default under the home folder. The program's own
// folders (the program and data folders the root file names) hold what is installed
// and are never written while it runs; what a user's sessions write lives here, and
// his documents in his documents folder.
#pragma once

#include <string>

class UserFolders {
 public:
  // The folder each base holds for the programs.
  static constexpr const char* kName = "qzstudio";

  // Every path ends in '/'; nothing is created here (MakePrivateFolders does).
  // $XDG_CONFIG_HOME/qzstudio/ (~/.config/qzstudio/): the user's config.xml.
  static std::string Settings();
  // $XDG_STATE_HOME/qzstudio/ (~/.local/state/qzstudio/): the diagnostic logs and backups.
  static std::string State();
  // $XDG_CACHE_HOME/qzstudio/ (~/.cache/qzstudio/): scratch files kept between sessions.
  static std::string Cache();
  // $XDG_RUNTIME_DIR/qzstudio/ when the session has a runtime folder, else Cache():
  // scratch files that live only while their process runs.
  static std::string Runtime();
  // $XDG_DOCUMENTS_DIR/qzstudio/, else ~/Documents/qzstudio/ when ~/Documents is a
  // folder, else ~/qzstudio/: the user's own copies of the samples the data folder holds.
  static std::string Documents();
  // The user's home folder ($HOME, else the one the system keeps for the user).
  static std::string Home();
};
