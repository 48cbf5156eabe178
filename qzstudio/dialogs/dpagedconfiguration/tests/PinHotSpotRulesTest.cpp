// The pin hot-spot page's rules: zone images, double clicks by zone kind and flag
// bits, label places, the name edit's rectangle and the generated square.
#include <gtest/gtest.h>

#include "qzstudio/dialogs/dpagedconfiguration/PinHotSpotRules.h"

namespace {

// The marker zone's image goes by the pin kind, and for kind 5 also by stateB: 1 gives image 1 and
// 2 gives image 0. The two state zones read their own state byte, so each row leaves the other
// byte at 0.
TEST(PinHotSpotRules, ZoneImagesByKindAndState) {
  const struct {
    uint8_t kind, stateA, stateB;
    uint16_t zone;
    int image;
  } cases[] = {
      {3, 0, 0, kZoneMarker, 2}, {4, 0, 0, kZoneMarker, 3}, {5, 0, 1, kZoneMarker, 1}, {5, 0, 2, kZoneMarker, 0},
      {6, 0, 0, kZoneMarker, 4}, {8, 0, 0, kZoneMarker, 6}, {9, 0, 0, kZoneMarker, 0}, {5, 1, 0, kZoneStateA, 1},
      {5, 2, 0, kZoneStateA, 2}, {5, 3, 0, kZoneStateA, 0}, {5, 0, 2, kZoneStateB, 0}, {5, 0, 3, kZoneStateB, 1},
      {4, 0, 1, kZoneStateB, 1},
  };
  for (const auto& c : cases) {
    PinHotSpotRow row;
    row.kind = c.kind;
    row.stateA = c.stateA;
    row.stateB = c.stateB;
    // The cast makes a failure print the kind as a number; a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(ZoneImageIndex(row, c.zone), c.image) << int(c.kind) << "/" << c.zone;
  }
}

TEST(PinHotSpotRules, DoubleClicksToggleOnlyWhatTheFlagsAllow) {
  PinHotSpotRows rows;
  rows[0].kind = kPinKindIo;  // pin 1
  rows[1].kind = 4;           // pin 2: not an I/O pin
  PinHotSpotList zones;
  // The zones lie side by side, ten pixels each, so the x of a click alone picks the zone. Their
  // first argument is the pin number counted from 1: pin 1 is rows[0].
  zones.Add(1, kZoneMarker, kZoneTogglesStateB, 0, {0, 0, 9, 9}, 0);
  zones.Add(1, kZoneStateA, kZoneTogglesStateA, 0, {10, 0, 19, 9}, 0);
  zones.Add(1, kZoneStateA, 0, 0, {20, 0, 29, 9}, 0);  // no toggle allowed
  zones.Add(1, kZoneName, 0, 0, {30, 0, 39, 9}, 0);
  zones.Add(2, kZoneMarker, kZoneTogglesStateB, 0, {40, 0, 49, 9}, 0);
  zones.Add(41, kZoneMarker, kZoneTogglesStateB, 0, {50, 0, 59, 9}, 0);  // no such pin
  using A = HotSpotClick::Action;
  // The clicks run in this order on the same rows, so the states add up. Three clicks at x 5 take
  // stateB from 0 to 1, 2 and back to 1, never to 0 again; the click at 15 then changes stateA
  // alone.
  const struct {
    int x;
    A action;
    uint8_t stateA, stateB;  // pin 1 afterwards
  } cases[] = {{5, A::kRedraw, 0, 1},  {5, A::kRedraw, 0, 2}, {5, A::kRedraw, 0, 1},
               {15, A::kRedraw, 1, 1}, {25, A::kNone, 1, 1},  {35, A::kEditName, 1, 1},
               {45, A::kNone, 1, 1},   {55, A::kNone, 1, 1},  {99, A::kNone, 1, 1}};
  for (const auto& c : cases) {
    const HotSpotClick click = DoubleClickZones(zones, rows, {c.x, 4});
    EXPECT_EQ(click.action, c.action) << c.x;
    // The last zone ends at x 59, so only the click at 99 misses. A zone is returned even where
    // the action is kNone, as at 45 and 55.
    EXPECT_EQ(click.zone != nullptr, c.x < 60) << c.x;
    EXPECT_EQ(rows[0].stateA, c.stateA) << c.x;
    EXPECT_EQ(rows[0].stateB, c.stateB) << c.x;
  }
  EXPECT_EQ(rows[1].stateB, 0) << "only I/O pins toggle";
}

TEST(PinHotSpotRules, LabelsNameEditAndSquare) {
  PinHotSpotRow row;
  row.labelSide = 1;
  const platform::Rect zone{100, 50, 120, 70};
  // Side 1 puts the anchor 24 left of the zone, 100 - 24 = 76, and side 0 puts it 36 right of it,
  // 120 + 36 = 156.
  EXPECT_EQ(PinLabelPlaceOf(row, zone).anchor, (platform::Point{76, 56}));
  EXPECT_EQ(PinLabelPlaceOf(row, zone).placement, 6);
  row.labelSide = 0;
  EXPECT_EQ(PinLabelPlaceOf(row, zone).anchor, (platform::Point{156, 56}));
  EXPECT_EQ(PinLabelPlaceOf(row, zone).placement, 4);
  // The lower right corner lies 2 beyond the zone's, and the rectangle extends left and up from
  // there: left is 122 - 140 = -18.
  const platform::Rect edit = NameEditRect(zone, {60, 14});
  EXPECT_EQ(edit.right, 122);
  EXPECT_EQ(edit.bottom, 72);
  EXPECT_EQ(edit.right - edit.left, 140);
  EXPECT_EQ(edit.bottom - edit.top, 22);

  const std::vector<uint32_t> square = HotSpotSquareImage();
  // This must stop the test on failure, because the lambda below indexes the vector without a
  // range check.
  ASSERT_EQ(square.size(), 100u * 100u);
  const auto at = [&](int x, int y) { return square[static_cast<std::size_t>(y) * 100 + x]; };
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{99, 50}, std::pair{50, 99}}) EXPECT_EQ(at(x, y), 0xFFFFFFu);
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{98, 50}, std::pair{1, 98}}) EXPECT_EQ(at(x, y), 0x5C5C5Cu);
  for (const auto& [x, y] : {std::pair{2, 2}, std::pair{50, 50}, std::pair{97, 97}}) EXPECT_EQ(at(x, y), 0x000080u);
  EXPECT_EQ(PinHotSpotRowOf(GetPinHotSpotRows(), 40), &GetPinHotSpotRows()[39]);
  EXPECT_EQ(PinHotSpotRowOf(GetPinHotSpotRows(), 0), nullptr);
}

}  // namespace
