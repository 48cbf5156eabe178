/*
 * Holds the folder paths and the two shared objects of the process in function-local statics, so
 * each is built at its first use, whatever the start order of other globals. The two config.xml
 * names are derived from the settings and data folders at each call, so SetApplicationFolders must
 * run before they are asked for.
 */
#include "commons/xml/IdeGlobals.h"

#include <string>

namespace {

// Set once at start, before any worker thread runs.
struct ApplicationFolders {
  kQC_String program;
  kQC_String data;
  kQC_String settings;
};

ApplicationFolders& Folders() {
  static ApplicationFolders folders;
  return folders;
}

std::string ConfigurationFileIn(const kQC_String& folder) {
  std::string text = folder.GetSafeString();
  // An empty folder gets no separator, which would point at the root: "" gives "config.xml", while
  // "C:/data" gives "C:/data/config.xml".
  if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '/';
  return text + "config.xml";
}

}  // namespace

void SetApplicationFolders(const char* programFolder, const char* dataFolder, const char* settingsFolder) {
  ApplicationFolders& folders = Folders();
  folders.program = programFolder != nullptr ? programFolder : "";
  folders.data = dataFolder != nullptr ? dataFolder : "";
  folders.settings = settingsFolder != nullptr ? settingsFolder : "";
}

const kQC_String& GetProgramFolder() { return Folders().program; }

const kQC_String& GetDataFolder() { return Folders().data; }

const kQC_String& GetSettingsFolder() { return Folders().settings; }

const kQC_String& GetIdeConfigurationFileName() {
  // One buffer per thread lets the function return a reference without another thread's call
  // changing the text behind it.
  thread_local kQC_String name;
  name = ConfigurationFileIn(GetSettingsFolder()).c_str();
  return name;
}

std::string GetDefaultConfigurationFileName() { return ConfigurationFileIn(GetDataFolder()); }

IDEConfiguration& GetIDEConfiguration() {
  static IDEConfiguration configuration;
  return configuration;
}

ParameterTableList& GetParameterTableList() {
  static ParameterTableList list;
  return list;
}
