// The default config.xml of the data folder: every section of the IDE configuration
// with the values a configuration without settings loads (the default colours
// applied first), the toolchain folder the build found, and the docking section of
// the main frame's toolbars in their starting places. Its folders are those of the
// build tree: the program's folder, the default board's folder (which holds its
// targetinfo.xml), the controller's library objects, the data folder for the symbol
// libraries and the sample projects as the projects folder; the other folders it
// names there (help, images, ...) are made by Write. The folders a session writes
// (scratch files, backups, logs, imports and exports) it names "{default}": each user
// has his own (UserFolders).
#pragma once

#include <string>
#include <utility>
#include <vector>

class IDEConfiguration;
class XMLManager;

struct ConfigFolders {
  std::string program;    // ends with '/'
  std::string data;       // ends with '/'
  std::string toolchain;  // the folder of the GNU ARM tools
  std::string libobj;     // the controller's library objects, ends with '/'
};

class ConfigFileWriter {
 public:
  // The board whose description a fresh start loads.
  static constexpr const char* kDefaultBoard = "Kestrel";

  // Writes config.xml at `path` (replacing it) and makes each folder it names under
  // the program or data folder that is missing; true on success.
  static bool Write(const std::string& path, const ConfigFolders& folders);
  // Fills `config` with the defaults, loading them from an empty document that it
  // writes at `path` into `xml`; true on success.
  static bool LoadDefaults(IDEConfiguration& config, XMLManager& xml, const std::string& path,
                           const ConfigFolders& folders);
  // The toolbars' starting places, one row across the top in the frame's order.
  static bool WriteDocking(XMLManager& xml);
  // The "default" festivities: the holidays of a fixed date.
  static void WriteDefaultFestivities(XMLManager& xml);
  // The folders a config.xml names (element name and its "path"), in document order;
  // false when the file does not read.
  static bool NamedFolders(const std::string& path, std::vector<std::pair<std::string, std::string>>& folders);
};
