// The base of the project configuration sheet's Target and Variables pages, and the
// test every page of the sheet makes before it loads or saves its data.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "qzstudio/docview/qt/kQC_PropertyPage.h"

class ConfigurationPropertyPage : public kQC_PropertyPage {
 public:
  explicit ConfigurationPropertyPage(int templateId = 0, QWidget* parent = nullptr)
      : kQC_PropertyPage(templateId, parent) {}
};

// The sheet's pages load and save their data only once the sheet has made all of
// its pages (a page outside a sheet never does).
bool SheetPagesReady(const kQC_PropertyPage& page);

// The folder the sheet's import and export dialogs start in: the IDE's import and
// export folder, or the program's folder while that is empty; with a closing slash.
std::string ImportExportFolder();

// Empties the combo box and adds the choices, each text with its value.
void FillComboChoices(DialogControls& page, int id, const std::vector<std::pair<std::string, int32_t>>& choices);
