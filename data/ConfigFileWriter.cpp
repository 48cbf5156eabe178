/*
 * Builds the default config.xml by loading an IDEConfiguration from a fresh document and saving it
 * back. Write sets the order: LoadDefaults fills the configuration, then SaveAll and the docking,
 * user-folder and festivity steps work on the document in memory, and only then does Save put the
 * result on disk. NamedFolders parses the saved file again, so the folders are made from what was
 * really written.
 */
#include "data/ConfigFileWriter.h"

#include <pugixml.hpp>

#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/xmlmanager.h"
#include "data/TarvexDocument.h"
#include "platform/File.h"
#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/dialogs/domotic/FestivityTable.h"

namespace {

// The frame's default rows: "Compile Toolbar" left of "FBD Diagram Tools", then
// "Standard & Edit" left of "Library Short-cut" (the start puts these rows back).
struct DefaultToolbar {
  int32_t id;
  int32_t row;
  int32_t column;
};
constexpr DefaultToolbar kDefaultToolbars[] = {
    {kToolbarCompile, 0, 0}, {kToolbarDiagramTools, 0, 1}, {kToolbarStandard, 1, 0}, {kToolbarLibrary, 1, 1}};
constexpr int32_t kToolbarWidth = 200;
constexpr int32_t kToolbarHeight = 28;

// The holidays of a fixed date that the festivities page offers as its default list.
struct FixedHoliday {
  const char* name;
  uint8_t day;
  uint8_t month;
};
constexpr FixedHoliday kDefaultFestivities[] = {
    {"New Year's Day", 1, 1},   {"Epiphany", 6, 1},        {"Labour Day", 1, 5},   {"Assumption", 15, 8},
    {"All Saints' Day", 1, 11}, {"Christmas Day", 25, 12}, {"Boxing Day", 26, 12},
};

// The size test keeps the root folder "/" itself; "/b/images//" becomes "/b/images".
std::string WithoutTrailingSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

}  // namespace

bool ConfigFileWriter::LoadDefaults(IDEConfiguration& config, XMLManager& xml, const std::string& path,
                                    const ConfigFolders& folders) {
  if (!TarvexDocument::Begin(xml, path)) return false;
  config.ideOptions.ApplyDefaultColours(kDefaultColourRows);
  if (config.LoadAll(xml, folders.program.c_str(), folders.data.c_str()) != 1) return false;
  DirectoriesSection& directories = config.directories;
  // These folders are assigned after LoadAll, since a later load could replace them with loaded
  // values.
  directories.application = folders.program.c_str();
  // The data folder ends with a slash, so "/b/data/" gives "/b/data/targets/Kestrel/".
  directories.appdata = (folders.data + "targets/" + kDefaultBoard + "/").c_str();
  directories.libobj = folders.libobj.c_str();
  directories.toolchain = folders.toolchain.c_str();
  // The standard symbol library lies in the data folder.
  directories.library = folders.data.c_str();
  directories.slifiles = folders.data.c_str();
  directories.project = (folders.data + "samples/").c_str();
  config.ideOptions.folder_lastprojectdir = directories.project;
  return true;
}

bool ConfigFileWriter::WriteDocking(XMLManager& xml) {
  // The layout asks this callback for a pane's state; the table answers in place of a live
  // toolbar, with 1 for a listed id and 0 otherwise.
  DockingLayout layout([](uint8_t, int32_t id, DockingPaneState& out) {
    for (const DefaultToolbar& toolbar : kDefaultToolbars) {
      if (toolbar.id != id) continue;
      // Row 1, column 1 gives {200, 28, 400, 56}: one width to the right and one height down.
      out.dockedRect = {toolbar.column * kToolbarWidth, toolbar.row * kToolbarHeight,
                        (toolbar.column + 1) * kToolbarWidth, (toolbar.row + 1) * kToolbarHeight};
      out.row = toolbar.row;
      out.column = toolbar.column;
      return int32_t{1};
    }
    return int32_t{0};
  });
  for (const DefaultToolbar& toolbar : kDefaultToolbars) layout.CaptureState(DOCKINGSET_EDIT, toolbar.id);
  return layout.WriteDockingSection(xml) == 1;
}

void ConfigFileWriter::WriteDefaultFestivities(XMLManager& xml) {
  PCTimFestivityList list;
  for (const FixedHoliday& holiday : kDefaultFestivities) {
    PCTimFestivity festivity;
    festivity.name = holiday.name;
    festivity.day = holiday.day;
    festivity.month = holiday.month;
    list.Add(festivity);
  }
  festivity_config::Write(xml, festivity_config::kDefault, list);
}

bool ConfigFileWriter::Write(const std::string& path, const ConfigFolders& folders) {
  IDEConfiguration config;
  XMLManager xml;
  if (!LoadDefaults(config, xml, path, folders)) return false;
  std::vector<std::pair<std::string, std::string>> named;
  if (config.SaveAll(xml) != 1 || !WriteDocking(xml)) return false;
  // This works on the document, not on config, so it has to follow SaveAll, and it must come
  // before Save to reach the file.
  IDEConfiguration::ResetUserFolders(xml, "/");
  WriteDefaultFestivities(xml);
  if (xml.Save(path.c_str()) != 1 || !NamedFolders(path, named)) return false;
  for (const auto& [element, folder] : named) {
    // rfind with position 0 tests for a prefix. The trailing slash of both prefixes keeps
    // "/b/database/" from matching "/b/data/"; a toolchain elsewhere or a "{default}" entry is
    // left alone.
    const bool ours = folder.rfind(folders.program, 0) == 0 || folder.rfind(folders.data, 0) == 0;
    if (ours && !platform::IsDirectory(folder) && !platform::MakeDirectory(WithoutTrailingSlash(folder))) return false;
  }
  return true;
}

bool ConfigFileWriter::NamedFolders(const std::string& path,
                                    std::vector<std::pair<std::string, std::string>>& folders) {
  pugi::xml_document document;
  if (!document.load_file(path.c_str())) return false;
  for (const pugi::xpath_node& node : document.select_nodes("//*[@path]")) {
    // Entries are appended without clearing the list, and elements at any depth count if they
    // carry a path attribute, even an empty one.
    folders.emplace_back(node.node().name(), node.node().attribute("path").value());
  }
  return true;
}
