// A generated sheet for the drawing and printing benchmarks: rungs of a contact, a
// wire and a coil with their references, and a text every fourth rung, six rungs a
// row (or as many as asked), until the sheet holds the asked number of live objects.
#pragma once

#include <utility>

#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace rendertest {

inline void GenerateRungs(SchemaEditor& sheet, LibraryV200& library, int objects, int columns = 6) {
  sheet.SetLibrary(&library);
  sheet.GetNodeManager().SetRails(0, 3888);
  SchemaText label;
  label.SetText("Rung");
  for (int rung = 0; sheet.GetActiveCount() < objects; ++rung) {
    const int32_t x = 64 + (rung % columns) * 640;
    const int32_t y = 64 + (rung / columns) * 64;
    for (const auto& [symbol, at] : {std::pair{"INPUT", x}, std::pair{"OUTPUT", x + 320}}) {
      ComponentPlacement placement;
      placement.symbolName = symbol;
      placement.reference = "%IX0.0";
      placement.rect = platform::Rect{at, y, at + 16, y + 16};
      sheet.PlaceComponent(placement, nullptr, nullptr);
    }
    sheet.AddWire(platform::Point{x + 16, y + 8}, platform::Point{x + 320, y + 8}, 2, false, nullptr);
    if (rung % 4 == 0) sheet.AddText(platform::Point{x + 120, y + 24}, label, false);
  }
  sheet.GetNodeManager().RebuildNet(true);
}

}  // namespace rendertest
