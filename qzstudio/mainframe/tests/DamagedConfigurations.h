// The ways a user's config.xml has been found damaged, each made from his good file,
// and the line a start writes when it keeps a damaged file aside. Shared by the
// configuration file's tests and the frame's start tests.
#pragma once

#include <regex>
#include <string>

namespace qztest {

struct ConfigurationDamage {
  const char* name;
  std::string (*make)(const std::string& good);
  // The start shows the content box and keeps the file aside as "<path>.bad".
  bool kept;
};

inline const ConfigurationDamage kConfigurationDamages[] = {
    {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }, true},
    {"garbage",
     [](const std::string&) {
       return std::string(
           "\x7f"
           "ELF\x02\x01 no settings in here");
     },
     true},
    {"another root element",
     [](const std::string&) {
       return std::string("<?xml version=\"1.0\"?>\n<workspace><configuration/></workspace>\n");
     },
     true},
    {"no directories section",
     [](const std::string& good) {
       const std::string end = "</directories>";
       return good.substr(0, good.find("<directories>")) + good.substr(good.find(end) + end.size());
     },
     false},
    {"every folder emptied by an earlier session",
     [](const std::string& good) { return std::regex_replace(good, std::regex("path=\"[^\"]*\""), "path=\"\""); },
     false},
};

// The line of the build tab, the diagnostic log and stderr (after "qzstudio: ").
inline std::string RestoredLine(const std::string& path) {
  return "The settings file could not be read: it is kept as " + path + ".bad and the default settings were restored";
}

}  // namespace qztest
