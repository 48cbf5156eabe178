// The default config.xml of the data folder: every section of the IDE configuration
// with the values a configuration without settings loads (the default colours
// applied first), the toolchain folder the build found, the data folder as the
// folder of the symbol libraries, and the docking section of the main frame's
// toolbars in their starting places.
#pragma once

#include <string>

class IDEConfiguration;
class XMLManager;

struct ConfigFolders {
  std::string program;    // ends with '/'
  std::string data;       // ends with '/'
  std::string toolchain;  // the folder of the GNU ARM tools
};

class ConfigFileWriter {
 public:
  // Writes config.xml at `path` (replacing it); true on success.
  static bool Write(const std::string& path, const ConfigFolders& folders);
  // Fills `config` with the defaults, loading them from an empty document that it
  // writes at `path` into `xml`; true on success.
  static bool LoadDefaults(IDEConfiguration& config, XMLManager& xml, const std::string& path,
                           const ConfigFolders& folders);
  // The toolbars' starting places, one row across the top in the frame's order.
  static bool WriteDocking(XMLManager& xml);
};
