// The check of the build tree's data folder: each board's description loads, every
// library it links with has its file in the library-objects folder, and the
// component table and the standard library name the same symbols, and every folder
// config.xml names exists. Each failed
// check adds one line to Faults().
#pragma once

#include <string>
#include <vector>

class DataCheck {
 public:
  // The boards whose descriptions the data folder holds (targets/<board>/targetinfo.xml).
  static const std::vector<std::string>& Boards();
  static std::string TargetInfoPath(const std::string& dataFolder, const std::string& board);

  void CheckBoard(const std::string& dataFolder, const std::string& board, const std::string& libraryObjects);
  void CheckComponentTable(const std::string& componentTable, const std::string& libraryFile);
  // Every folder the configuration file names exists.
  void CheckConfigFolders(const std::string& configFile);

  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  std::vector<std::string> faults_;
};
