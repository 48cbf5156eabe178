// config.xml, the IDE's settings file: each user has his own in his settings folder,
// made from the default of the data folder at his first start (and again when it is
// found damaged); read once while the main frame is created, written in full when the
// IDE closes and in part whenever a command changes settings. Its only way in and out
// is the configuration object's section loaders and savers through an XMLManager.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qzstudio/core/UiTexts.h"

class DockingLayout;
class IDEConfiguration;
class XMLManager;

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

  // Reads `path` into the configuration and makes the per-user folders it names;
  // `defaultPath` is the default file of the data folder. A section that `path` lacks,
  // and a folder that it lacks or leaves empty, come from the default. A file that
  // cannot be opened shows a message box; one that does not parse or is no config.xml
  // shows another, and is kept as "<path>.bad" and made again from the default as at
  // the first start, which a line in the build tab, the diagnostic log and on stderr
  // tells. 1 when settings were read, else 0 with every setting left as it was.
  int32_t Load(const std::string& path, const std::string& defaultPath, const std::string& programFolder,
               const std::string& dataFolder);

  // Writes `path` (through a temporary file beside it): flag 1 every section, 0 the
  // modified ones; always the docking set captured just before. What the existing
  // file holds and no saver writes stays. A file that does not parse or is no
  // config.xml is first kept as "<path>.bad". A write that fails leaves the old file,
  // writes an error line to the build tab and shows a message box. Answers 0 either
  // way, 1 only in `written`.
  int32_t Save(const std::string& path, int32_t flag, bool* written = nullptr);

 private:
  // The default file in `xml`, its per-user folders made the user's own; false when
  // it does not read as a config.xml.
  static bool ReadDefault(XMLManager& xml, const std::string& defaultPath, const std::string& dataFolder);
  // The damaged `path` kept aside and made again from the default, then read.
  int32_t Restore(const std::string& path, const std::string& defaultPath, const std::string& programFolder,
                  const std::string& dataFolder);
  // The document (a config.xml), filled from the default, into the configuration, and
  // the per-user folders it names made (the log's among them); 1.
  int32_t Read(XMLManager& xml, const std::string& defaultPath, const std::string& programFolder,
               const std::string& dataFolder);
  void OpenExisting(XMLManager& xml, const std::string& path);

  IDEConfiguration& configuration_;
  DockingLayout& layout_;
  std::function<void()> captureLayout_;
};
