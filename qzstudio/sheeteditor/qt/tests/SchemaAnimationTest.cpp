// The debug diagram's animation: the LED images and value labels of the collected
// items, drawn from a filled packet on the fixture sheet shown as a debug diagram.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "commons/text/typ1131.h"
#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "symengine/DataStructItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/compnent/ShowFieldItem.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

using platform::testing::MatchesGolden;

std::string GoldenPath(const char* name) {
  const char* data = std::getenv("QZ_TEST_DATA");
  return std::string(data != nullptr ? data : ".") + "/" + name;
}

TEST(SchemaAnimationLeds, ImageByOverlayStateAndInversion) {
  struct Case {
    uint8_t overlay;
    bool present, on, inverted;
    int image;
  };
  const Case cases[] =
      {
          {1, true, true, false, 2}, {1, true, false, false, 1}, {1, false, true, false, 3},
          {2, true, true, false, 5}, {3, true, false, false, 4}, {5, false, false, false, 6},
          {1, true, true, true, 1},  {2, true, true, true, 4},   {4, true, false, true, 5},
          {0, true, true, false, 2}, {9, true, false, false, 1},  // outside 1 to 5: the centre
      };
  for (const Case& c : cases) {
    EXPECT_EQ(SchemaAnimation::LedImage(c.overlay, c.present, c.on, c.inverted), c.image)
        << int{c.overlay} << c.present << c.on << c.inverted;
  }
  const std::pair<uint8_t, platform::Point> offsets[] = {{1, {0, 0}},   {2, {-22, -8}}, {3, {22, -8}},
                                                         {4, {-22, 8}}, {5, {22, 8}},   {7, {0, 0}}};
  for (const auto& [overlay, offset] : offsets) EXPECT_EQ(SchemaAnimation::LedOffset(overlay), offset);
}

TEST(SchemaAnimationLabels, FormsOfTheValueAtTheEntrysOffset) {
  struct Case {
    uint16_t type;
    uint32_t value;
    uint32_t format;
    const char* text;
  };
  const Case cases[] = {
      {kIecDint, 0xFFFFFFFFu, 3, "-1\nFFFFFFFFH"}, {kIecWord, 0x8000, 4, "-2048.0"}, {kIecInt, 7, 2, "?"},
      {kIecReal, 0x3FC00000, 3, "1.500000"},       {kIecWord, 24, 4, "+1.5"},        {kIecWord, 24, 8, "+15.0"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> data(SchemaAnimation::kDataBlockSize, 0);
    SchemaAnimation::Item item;
    item.flags = WATCHENTRY_SHOWN;
    item.dataOffset = 10;
    for (int i = 0; i < 4; ++i) data[10 + i] = static_cast<uint8_t>(c.value >> (8 * i));
    std::string text;
    EXPECT_EQ(SchemaAnimation::BuildValueLabel(text, item, c.type, data, c.format), 1);
    EXPECT_EQ(text, c.text) << c.type << " " << c.format;
  }
  std::vector<uint8_t> data(SchemaAnimation::kDataBlockSize, 0);
  SchemaAnimation::Item item;
  std::string text;
  EXPECT_EQ(SchemaAnimation::BuildValueLabel(text, item, kIecWord, data, 1), 0);  // no value yet
  EXPECT_EQ(text, "-");
  item.flags = WATCHENTRY_SHOWN;
  item.dataOffset = 254;
  EXPECT_EQ(SchemaAnimation::BuildValueLabel(text, item, kIecWord, data, 1), 1);
  item.dataOffset = 253;  // a DINT there passes the block's end
  EXPECT_EQ(SchemaAnimation::BuildValueLabel(text, item, kIecDint, data, 1), 0);
  EXPECT_EQ(text, "-");
  std::string form;
  const uint8_t word[2] = {0x18, 0x00};
  EXPECT_EQ(SchemaAnimation::FormatValue(form, kIecWord, word, 2, SchemaAnimation::kKindSixteenths), 1);
  EXPECT_EQ(form, "+1.5");
}

// The fixture sheet as a debug diagram, with the standard library as it is: its
// contacts and its coil are lamps (input and output blocks shown by a LED) and its
// timer shows its elapsed time in a value label.
class SchemaAnimationView : public viewtest::SheetViewFixture {
 protected:
  void SetUp() override {
    doc.SetMode(SchemaEditorDoc::kDebug);
    SheetViewFixture::SetUp();
    GetWatchInfoManager().RemoveAll();
  }
  void TearDown() override {
    GetWatchInfoManager().RemoveAll();
    GetEnvironmentBlock().ani_led_pos = 1;
    GetEnvironmentBlock().debug_win_num_fmt = 0;
    SheetViewFixture::TearDown();
  }
  ComponentV200& TimerData() { return *static_cast<SchemaComponent*>(DocSheet().GetObject(timer))->GetData(); }
  WatchManager& List() { return GetWatchInfoManager().GetAnimationManager(); }
  // Places a component on the document's sheet with its extent's top-left corner at
  // the point, as large as the fixture's of its symbol; its index.
  uint16_t PlaceAt(const char* symbol, platform::Point at) {
    platform::Rect probe;
    DocSheet().GetObject(symbol == std::string("TON") ? timer : coil)->GetExtent(probe, nullptr);
    const platform::Point pick = PickOf(symbol == std::string("TON") ? timer : coil);
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.reference = "%QX80.1";
    placement.rect =
        platform::Rect{at.x + pick.x - probe.left, at.y + pick.y - probe.top,
                       at.x + pick.x - probe.left + probe.Width(), at.y + pick.y - probe.top + probe.Height()};
    uint16_t index = kNoIndex;
    EXPECT_EQ(DocSheet().PlaceComponent(placement, nullptr, &index), 1);
    return index;
  }
  platform::Size ExtentSize(uint16_t index) {
    platform::Rect extent;
    DocSheet().GetObject(index)->GetExtent(extent, nullptr);
    return platform::Size{extent.Width(), extent.Height()};
  }
  std::vector<const SchemaObject*> Collected() {
    std::vector<const SchemaObject*> objects;
    for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot()) objects.push_back(item.component);
    return objects;
  }
  // The packet after an upload: every entry placed and shown, the coil's bit and the
  // timer's value set.
  std::vector<uint8_t> Fill(bool lamp, uint32_t elapsed) {
    std::vector<uint8_t> data(SchemaAnimation::kDataBlockSize, 0);
    const auto lock = List().LockEntries();
    for (int i = 0; i < List().GetEntries().GetCount(); ++i) {
      WatchEntry& e = *List().GetEntries().Get(i);
      e.flags |= WATCHENTRY_SHOWN;
      e.watchOffset = static_cast<uint16_t>(4 * i);
      e.watchBit = 0;
      if (e.type == kIecBool && lamp) data[e.watchOffset] = 1;
      if (e.type != kIecBool) {
        for (int k = 0; k < 4; ++k) data[e.watchOffset + k] = static_cast<uint8_t>(elapsed >> (8 * k));
      }
    }
    List().SetActive(1);
    GetWatchInfoManager().StoreAnimationPacket(data);
    return data;
  }
  QImage Picture() {
    Settle();
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(SchemaAnimationView, CollectsTheLedAndTheValueOfTheComponentsInView) {
  ASSERT_EQ(view.GetAnimation().CollectAnimationItems(1), 1);
  EXPECT_EQ(List().GetActive(), 0);  // until the live-control thread has uploaded it
  const std::vector<SchemaAnimation::Item> items = SchemaAnimation::Snapshot();
  ASSERT_EQ(items.size(), 4u);
  int leds = 0;
  for (const SchemaAnimation::Item& item : items) {
    platform::Rect extent;
    ASSERT_TRUE(item.component->GetExtent(extent, nullptr));
    EXPECT_EQ(item.anchor, (platform::Point{extent.left, extent.top}));
    EXPECT_EQ(item.centre, (platform::Point{extent.left + extent.Width() / 2, extent.top + extent.Height() / 2}));
    leds += (item.flags & SchemaAnimation::kLedItem) != 0;
    EXPECT_EQ(item.flags & WATCHENTRY_SHOWN, 0u);
  }
  EXPECT_EQ(leds, 3);  // two contacts and the coil
  EXPECT_EQ(TimerData().pSearchFieldByName("ET")->dataType, kIecDuration32);
  // The controller reads a lamp's bit at its address and gives a block's member from
  // the block's hook.
  const WatchEntryList& entries = List().GetEntries();
  for (int i = 0; i < entries.GetCount(); ++i) {
    const WatchEntry& e = *entries.Get(i);
    EXPECT_EQ(e.hook != 0, (e.flags & SchemaAnimation::kLedItem) == 0) << e.itemName.GetSafeString();
  }
  EXPECT_EQ(view.GetAnimation().CollectAnimationItems(0), 0);  // the controller is not running
}

TEST_F(SchemaAnimationView, CollectsAComponentWithin56UnitsLeftOrAboveTheWindow) {
  view.CenterOnPoint(platform::Point{2000, 3000}, true);
  Settle();
  const platform::Point topLeft = view.Geometry().DeviceToSheet(platform::Point{0, 0});
  const platform::Size size = ExtentSize(coil);
  struct Case {
    platform::Point at;
    bool collected;
  };
  const Case cases[] = {
      {{topLeft.x - 50 - size.cx, topLeft.y + 100}, true},   // its right edge 50 left of the window
      {{topLeft.x - 62 - size.cx, topLeft.y + 100}, false},  // 62 left
      {{topLeft.x + 100, topLeft.y - 50 - size.cy}, true},   // its bottom 50 above
      {{topLeft.x + 100, topLeft.y - 62 - size.cy}, false},  // 62 above
      {{topLeft.x + 780 + 20, topLeft.y + 100}, false},      // right of the window
      {{topLeft.x + 100, topLeft.y + 580 + 20}, false},      // below it
  };
  std::vector<std::pair<uint16_t, bool>> placed;
  for (const Case& c : cases) placed.emplace_back(PlaceAt("OUTPUT", c.at), c.collected);
  ASSERT_EQ(view.GetAnimation().CollectAnimationItems(1), 1);
  const std::vector<const SchemaObject*> collected = Collected();
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const SchemaObject* object = DocSheet().GetObject(placed[i].first);
    EXPECT_EQ(std::count(collected.begin(), collected.end(), object), placed[i].second ? 1 : 0) << "case " << i;
  }
}

TEST_F(SchemaAnimationView, StopsAfterTheComponentThatReaches64Entries) {
  // 59 lamps with the fixture's three lamps and timer make 63 entries; a timer of two
  // watched fields brings 65, and the lamps after it are left out.
  for (int i = 0; i < 59; ++i) PlaceAt("OUTPUT", platform::Point{40 + 40 * (i % 14), 360 + 40 * (i / 14)});
  const uint16_t wide = PlaceAt("TON", platform::Point{100, 300});
  auto* data = static_cast<SchemaComponent*>(DocSheet().GetObject(wide))->GetData();
  ShowFieldItem field;
  field.name = "current";
  data->GetFields()->AddItem(&field, 1);
  SymbolV200* ton = library.GetSymbolByName("TON", nullptr);
  DataStructItemList* items = ton->GetLanguagePertinentDataStructure(SchemaAnimation::kTargetLanguage);
  for (int i = 0; i < items->GetCount(); ++i) {
    if (items->Get(i)->name == kQC_String("current")) items->Get(i)->exportFlag = 1;
  }
  for (int i = 0; i < 3; ++i) PlaceAt("OUTPUT", platform::Point{500 + 48 * i, 300});
  ASSERT_EQ(view.GetAnimation().CollectAnimationItems(1), 1);
  EXPECT_EQ(List().GetEntries().GetCount(), 65);
  EXPECT_EQ(Collected().back(), DocSheet().GetObject(wide));
}

TEST_F(SchemaAnimationView, LedsAndLabelsPerOverlayPosition) {
  ASSERT_EQ(view.GetAnimation().CollectAnimationItems(1), 1);
  struct Case {
    uint8_t overlay;
    bool lamp;
    const char* golden;
  };
  const Case cases[] = {{1, true, "animation-centre-on.png"},
                        {3, false, "animation-topright-off.png"},
                        {4, true, "animation-bottomleft-on.png"}};
  for (const Case& c : cases) {
    GetEnvironmentBlock().ani_led_pos = c.overlay;
    GetEnvironmentBlock().debug_win_num_fmt = 3;
    Fill(c.lamp, 1500);
    view.InvalidateDrawing();
    EXPECT_TRUE(MatchesGolden(Picture(), GoldenPath(c.golden), {24, 40})) << c.golden;
  }
  // Before the first data after an upload request: no-value LEDs and "-" labels.
  List().ClearEntryFlag8();
  view.InvalidateDrawing();
  EXPECT_TRUE(MatchesGolden(Picture(), GoldenPath("animation-no-value.png"), {24, 40}));
}

// A release that leaves objects selected repaints the sheet; while the controller runs
// a debug diagram puts its live values on the screen at once, before the repaint.
TEST_F(SchemaAnimationView, AReleaseWithASelectionRedrawsTheLiveValuesWhileRunning) {
  ASSERT_EQ(view.GetAnimation().CollectAnimationItems(1), 1);
  platform::Point lamp;
  for (const SchemaAnimation::Item& item : SchemaAnimation::Snapshot())
    if ((item.flags & SchemaAnimation::kLedItem) != 0) lamp = item.centre;
  const platform::Point at = view.Geometry().SheetToDevice(lamp);
  const QRect led(at.x - 12, at.y - 12, 24, 24);
  const auto screenLed = [&] { return view.ScreenPicture().copy(led).convertToFormat(QImage::Format_RGB32); };
  struct Case {
    char runState;
    bool redrawn;
  };
  const Case cases[] = {{PLCStatus::kStopped, false}, {PLCStatus::kRunning, true}};
  for (const Case& c : cases) {
    GetPLCStatus().runState = c.runState;
    Fill(true, 1500);
    view.InvalidateDrawing();
    Picture();
    const QImage lit = screenLed();
    Fill(false, 1500);  // the next packet, not drawn yet
    Press(PickOf(timer));
    Release(PickOf(timer));
    EXPECT_GT(DocSheet().GetSelectionCount(), 0) << c.runState;
    EXPECT_EQ(screenLed() != lit, c.redrawn) << c.runState;
    DocSheet().DeselectAll();
  }
  GetPLCStatus().runState = PLCStatus::kStopped;
}

}  // namespace
