// The pin hot-spot page's rules without a window: the table of the board's 40 pin
// rows, the image each zone shows, what a double click on a zone does (toggle a
// state, or edit the pin's name in place), where a pin's label goes, and the
// generated square picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "commons/text/kQC_String.h"
#include "commons/xml/PinHotSpotList.h"
#include "platform/Geometry.h"

struct PinHotSpotRow {
  kQC_String tagName;      // the label, edited in place
  uint8_t kind = 0;        // the pin's function code (5: I/O)
  uint8_t stateA = 0;      // 1 or 2, toggled on the state A zone
  uint8_t stateB = 0;      // 1 or 2, toggled on the marker zone
  uint16_t labelSide = 0;  // 1: the label left of the zone, else right
};

inline constexpr int kPinHotSpotRows = 40;
inline constexpr uint8_t kPinKindIo = 5;
using PinHotSpotRows = std::array<PinHotSpotRow, kPinHotSpotRows>;

// The program's rows (row i is pin i + 1), empty at start.
PinHotSpotRows& GetPinHotSpotRows();
// The row of a pin id, or null outside 1..40.
PinHotSpotRow* PinHotSpotRowOf(PinHotSpotRows& rows, uint16_t pin);

// Zone kinds and the flag bits that allow a toggle.
enum : uint16_t { kZoneMarker = 1, kZoneStateA = 2, kZoneStateB = 3, kZoneName = 4 };
inline constexpr uint16_t kZoneTogglesStateA = 1;
inline constexpr uint16_t kZoneTogglesStateB = 2;

// The image a zone of that kind shows for the row.
int ZoneImageIndex(const PinHotSpotRow& row, uint16_t zoneKind);

// What a double click on the zones did.
struct HotSpotClick {
  enum class Action { kNone, kRedraw, kEditName } action = Action::kNone;
  const PinHotSpot* zone = nullptr;  // the zone hit, if any
};
// The first zone at the point: on an I/O pin, the marker zone toggles state B and
// the state A zone state A (each when its flag allows), a name zone asks for the
// in-place edit.
HotSpotClick DoubleClickZones(const PinHotSpotList& zones, PinHotSpotRows& rows, platform::Point point);

// Where an I/O pin's label is drawn for a marker zone: the anchor and its placement
// code (6: the text ends there, 4: it begins there).
struct PinLabelPlace {
  platform::Point anchor;
  uint8_t placement = 0;
};
PinLabelPlace PinLabelPlaceOf(const PinHotSpotRow& row, const platform::Rect& zone);

// The in-place name edit for a name zone and the measured size of the sample text:
// its bottom-right corner 2 pixels beyond the zone's, 80 wider and 8 higher.
platform::Rect NameEditRect(const platform::Rect& zone, platform::Size measured);

// The generated square: 100 x 100 pixels (0x00BBGGRR, rows top down), a white outer
// ring, a grey 0x5C5C5C ring inside it and 0x000080 within.
inline constexpr int kHotSpotSquareSide = 100;
std::vector<uint32_t> HotSpotSquareImage();
