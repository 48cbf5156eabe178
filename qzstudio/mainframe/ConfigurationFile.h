// config.xml, the IDE's settings file: each user has his own in his settings folder,
// made from the default of the data folder at his first start; read once while the
// main frame is created, written in full when the IDE closes and in part whenever a
// command changes settings. Its only way in and out is the configuration object's
// section loaders and savers through an XMLManager.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qzstudio/core/UiTexts.h"

class DockingLayout;
class IDEConfiguration;

// Message boxes go through platform::ShowMessage with this title.
inline constexpr const char* kConfigurationMessageTitle = kProductName;

class ConfigurationFile {
 public:
  ConfigurationFile(IDEConfiguration& configuration, DockingLayout& layout, std::function<void()> captureLayout)
      : configuration_(configuration), layout_(layout), captureLayout_(std::move(captureLayout)) {}

  // The user's file `path`, made when it is missing from the default file of the data
  // folder (a user's own file of an older build lies there too, and is taken over so):
  // its folders that the user's sessions write, named inside the data folder, become
  // the user's own (IDEConfiguration::ResetUserFolders). The folders above `path` are
  // made. True when `path` is there afterwards; the data folder is only read.
  static bool MakeUserFile(const std::string& path, const std::string& defaultPath, const std::string& dataFolder);

  // Reads `path` into the configuration: 1, or 0 after a message box (a file that
  // cannot be opened, or one that does not parse) with every setting left as it was.
  int32_t Load(const std::string& path, const std::string& programFolder, const std::string& dataFolder);

  // Writes `path` (through a temporary file beside it): flag 1 every section, 0 the
  // modified ones; always the docking set captured just before. What the existing
  // file holds and no saver writes stays. A file that does not parse is first kept
  // as "<path>.bad". A write that fails leaves the old file, writes an error line to
  // the build tab and shows a message box. Answers 0 either way, 1 only in `written`.
  int32_t Save(const std::string& path, int32_t flag, bool* written = nullptr);

 private:
  void OpenExisting(class XMLManager& xml, const std::string& path);

  IDEConfiguration& configuration_;
  DockingLayout& layout_;
  std::function<void()> captureLayout_;
};
