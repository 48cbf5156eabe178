// Find in the workspace: the component references of every sheet matched against a
// search text (in part or whole, with or without case), the sheets read as the build
// reads them (an open document's sheet with its unsaved edits, else the file), one
// scratch sheet for all of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qzstudio/variables/BuildWorkspace.h"

class SchemaEditor;

struct FindSettings {
  std::string text;
  bool matchCase = false;
  bool wholeText = false;
};

// A reference found: on a component, or on a reference label owned by a component.
struct FindHit {
  bool owned = false;
  uint16_t item = 0;  // the sheet's workspace item id
  std::string sheet;
  std::string component;
  std::string reference;
  int32_t x = 0;
  int32_t y = 0;
};

// The code of a search stopped by a sheet that could not be read.
inline constexpr int kFindSheetUnreadable = 16800;

// The whole object text equals, or (without whole text) holds, the search text,
// compared in full whatever their lengths.
bool TextMatches(std::string_view objectText, std::string_view searchText, const FindSettings& settings);

// The hits of one sheet, in object order, appended to `hits`.
void FindInSheet(const SchemaEditor& sheet, const BuildWorkspaceItem& item, const FindSettings& settings,
                 std::vector<FindHit>& hits);

// Every sheet of the workspace in order: 1, or kFindSheetUnreadable when a sheet
// could not be loaded (the search stops there; the hits so far stay).
int FindInWorkspace(BuildWorkspace& workspace, const FindSettings& settings, std::vector<FindHit>& hits);
