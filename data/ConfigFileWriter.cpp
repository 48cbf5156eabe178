#include "data/ConfigFileWriter.h"

#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/xmlmanager.h"
#include "data/TarvexDocument.h"
#include "qzstudio/core/DockingLayout.h"

namespace {

constexpr int32_t kToolbarOrder[] = {kToolbarCompile, kToolbarLibrary, kToolbarStandard, kToolbarDiagramTools};
constexpr int32_t kToolbarWidth = 200;
constexpr int32_t kToolbarHeight = 28;

}  // namespace

bool ConfigFileWriter::LoadDefaults(IDEConfiguration& config, XMLManager& xml, const std::string& path,
                                    const ConfigFolders& folders) {
  if (!TarvexDocument::Begin(xml, path)) return false;
  config.ideOptions.ApplyDefaultColours(kDefaultColourRows);
  if (config.LoadAll(xml, folders.program.c_str(), folders.data.c_str()) != 1) return false;
  config.directories.toolchain = folders.toolchain.c_str();
  // The standard symbol library lies in the data folder.
  config.directories.slifiles = folders.data.c_str();
  return true;
}

bool ConfigFileWriter::WriteDocking(XMLManager& xml) {
  DockingLayout layout([](uint8_t, int32_t id, DockingPaneState& out) {
    int32_t column = 0;
    while (kToolbarOrder[column] != id) ++column;
    out.dockedRect = {column * kToolbarWidth, 0, (column + 1) * kToolbarWidth, kToolbarHeight};
    out.column = column;
    return int32_t{1};
  });
  for (int32_t id : kToolbarOrder) layout.CaptureState(DOCKINGSET_EDIT, id);
  return layout.WriteDockingSection(xml) == 1;
}

bool ConfigFileWriter::Write(const std::string& path, const ConfigFolders& folders) {
  IDEConfiguration config;
  XMLManager xml;
  if (!LoadDefaults(config, xml, path, folders)) return false;
  return config.SaveAll(xml) == 1 && WriteDocking(xml) && xml.Save(path.c_str()) == 1;
}
