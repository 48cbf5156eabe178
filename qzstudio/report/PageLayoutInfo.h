// The page layout record of the sheet being laid out: the fit option, the tiles the
// sheet falls into on the page and the walk over them, the mapping extents and the
// preview mapping of the last preview paint. Rewritten by every layout; a print job
// works on a copy.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Mapping.h"

struct PageLayoutInfo {
  static constexpr int kMaxUsefulFlags = 2048;

  int fitInPage = 0;    // 1: the whole sheet on the page
  int currentTile = 0;  // the tile the walk reached; the sheet index while a page is drawn
  int tileCount = 0;
  int usefulTileCount = 0;
  std::array<uint8_t, kMaxUsefulFlags> usefulFlags{};  // 1 or 0 for the first tiles
  int tileColumn = 0;
  int tileRow = 0;
  platform::Size tileSize;         // the tile step kept after a layout
  platform::Size windowExtent;     // the logical extent of the sheet mapping
  platform::Point tileOffset;      // origin of the current tile in sheet units
  platform::Mapping savedPreview;  // the preview mapping of the last preview paint
  platform::Size tileStep;         // the sheet units one cell covers
  platform::Size sheetExtent;      // the extent of the sheet, in sheet units
};
