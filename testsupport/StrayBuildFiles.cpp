/*
 * Probes the root and then the current folder for five fixed names and returns the path of each
 * one that exists.
 */
#include "testsupport/StrayBuildFiles.h"

#include <filesystem>

namespace qztest {

std::vector<std::string> StrayBuildFiles() {
  std::vector<std::string> found;
  // When the current folder is the root itself, the second entry is "//", so a find there is
  // listed under both spellings.
  for (const std::string& folder : {std::string("/"), std::filesystem::current_path().string() + "/"}) {
    for (const char* name : {"Out", "Obj", "Lst", "link.cmd", "prjinfar.xml"}) {
      if (std::filesystem::exists(folder + name)) found.push_back(folder + name);
    }
  }
  return found;
}

}  // namespace qztest
