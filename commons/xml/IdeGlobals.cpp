#include "commons/xml/IdeGlobals.h"

#include <string>

namespace {

// Set once at start, before any worker thread runs.
struct ApplicationFolders {
  kQC_String program;
  kQC_String data;
};

ApplicationFolders& Folders() {
  static ApplicationFolders folders;
  return folders;
}

}  // namespace

void SetApplicationFolders(const char* programFolder, const char* dataFolder) {
  ApplicationFolders& folders = Folders();
  folders.program = programFolder != nullptr ? programFolder : "";
  folders.data = dataFolder != nullptr ? dataFolder : "";
}

const kQC_String& GetProgramFolder() { return Folders().program; }

const kQC_String& GetDataFolder() { return Folders().data; }

const kQC_String& GetIdeConfigurationFileName() {
  thread_local kQC_String name;
  std::string text = GetDataFolder().GetSafeString();
  if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '/';
  text += "config.xml";
  name = text.c_str();
  return name;
}

IDEConfiguration& GetIDEConfiguration() {
  static IDEConfiguration configuration;
  return configuration;
}

ParameterTableList& GetParameterTableList() {
  static ParameterTableList list;
  return list;
}
