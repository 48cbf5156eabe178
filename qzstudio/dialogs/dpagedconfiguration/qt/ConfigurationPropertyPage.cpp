/*
 * Helpers shared by the configuration sheet's pages: a readiness test, a combo box filler and the
 * start folder for file dialogs.
 */
#include "qzstudio/dialogs/dpagedconfiguration/qt/ConfigurationPropertyPage.h"

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/docview/qt/kQC_PropertySheet.h"

bool SheetPagesReady(const kQC_PropertyPage& page) {
  return page.GetSheet() != nullptr && page.GetSheet()->ArePagesReady() != 0;
}

void FillComboChoices(DialogControls& page, int id, const std::vector<std::pair<std::string, int32_t>>& choices) {
  page.ResetComboContent(id);
  for (const auto& [text, value] : choices) page.AddComboItem(id, text.c_str(), value);
}

std::string ImportExportFolder() {
  const IDEConfiguration& config = GetIDEConfiguration();
  const kQC_String& folder = config.ideOptions.folder_impexp;
  std::string path =
      folder.GetStrLength() != 0 ? folder.GetSafeString() : config.directories.application.GetSafeString();
  // An empty path stays empty, since adding a slash would turn it into the root folder; "/data"
  // becomes "/data/".
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}
