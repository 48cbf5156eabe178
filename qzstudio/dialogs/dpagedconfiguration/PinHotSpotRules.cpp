/*
 * Keeps one table of pin rows and derives from it what zones show and where labels and the name
 * editor go. A double click finds the zone, then its row, changes the row if allowed, and tells
 * the caller whether to redraw or open the editor.
 */
#include "qzstudio/dialogs/dpagedconfiguration/PinHotSpotRules.h"

#include <algorithm>

namespace {

// A state still at 0 becomes 1 on the first toggle, then alternates between 2 and 1.
uint8_t Toggled(uint8_t state) { return state == 1 ? 2 : 1; }

}  // namespace

PinHotSpotRows& GetPinHotSpotRows() {
  // One table lives for the whole program, so a change made through the reference is seen by every
  // caller.
  static PinHotSpotRows rows;
  return rows;
}

PinHotSpotRow* PinHotSpotRowOf(PinHotSpotRows& rows, uint16_t pin) {
  return pin >= 1 && pin <= kPinHotSpotRows ? &rows[pin - 1] : nullptr;
}

int ZoneImageIndex(const PinHotSpotRow& row, uint16_t zoneKind) {
  switch (zoneKind) {
    case kZoneMarker:
      switch (row.kind) {
        case 3: return 2;
        case 4: return 3;
        case kPinKindIo: return row.stateB == 1 ? 1 : 0;
        case 6: return 4;
        case 7: return 5;
        case 8: return 6;
        default: return 0;
      }
    case kZoneStateA: return row.stateA == 1 || row.stateA == 2 ? row.stateA : 0;
    // The sense is reversed here: image 0 stands for an I/O pin with a valid state B, image 1 for
    // everything else.
    case kZoneStateB: return row.kind == kPinKindIo && (row.stateB == 1 || row.stateB == 2) ? 0 : 1;
    default: return 0;
  }
}

HotSpotClick DoubleClickZones(const PinHotSpotList& zones, PinHotSpotRows& rows, platform::Point point) {
  HotSpotClick click;
  int index = -1;
  click.zone = zones.FindAt(point, &index);
  if (click.zone == nullptr) return click;
  PinHotSpotRow* row = PinHotSpotRowOf(rows, click.zone->pin);
  // The zone hit is still reported when the pin is not I/O, but the action stays kNone.
  if (row == nullptr || row->kind != kPinKindIo) return click;
  const uint16_t flags = click.zone->flags;
  if (click.zone->kind == kZoneMarker && (flags & kZoneTogglesStateB) != 0) {
    row->stateB = Toggled(row->stateB);
    click.action = HotSpotClick::Action::kRedraw;
  } else if (click.zone->kind == kZoneStateA && (flags & kZoneTogglesStateA) != 0) {
    row->stateA = Toggled(row->stateA);
    click.action = HotSpotClick::Action::kRedraw;
  } else if (click.zone->kind == kZoneName) {
    click.action = HotSpotClick::Action::kEditName;
  }
  return click;
}

PinLabelPlace PinLabelPlaceOf(const PinHotSpotRow& row, const platform::Rect& zone) {
  if (row.labelSide == 1) return {{zone.left - 24, zone.top + 6}, 6};
  return {{zone.left + 56, zone.top + 6}, 4};
}

platform::Rect NameEditRect(const platform::Rect& zone, platform::Size measured) {
  const int32_t right = zone.right + 2;
  const int32_t bottom = zone.bottom + 2;
  // The box grows left and up from its fixed corner. With a zone ending at 300, 50 and a text of
  // 60 x 12, it runs from 162, 32 to 302, 52.
  return {right - (measured.cx + 80), bottom - (measured.cy + 8), right, bottom};
}

std::vector<uint32_t> HotSpotSquareImage() {
  constexpr int n = kHotSpotSquareSide;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // The distance to the nearest edge picks the colour: pixel 1, 50 has distance 1 and is grey.
      const int ring = std::min({x, y, n - 1 - x, n - 1 - y});
      pixels[static_cast<std::size_t>(y) * n + x] = ring == 0 ? 0xFFFFFF : ring == 1 ? 0x5C5C5C : 0x000080;
    }
  }
  return pixels;
}
