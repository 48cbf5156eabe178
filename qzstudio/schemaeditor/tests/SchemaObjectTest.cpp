/*
 * Checks pick geometry, the placing of text picks by measured text, and the replaceable watch
 * hooks, all without a sheet. The text test needs a view, since the object measures its text
 * through a device context the view creates; a recording context makes the measures repeatable.
 * The hooks are shared by the whole process, so their test puts the previous ones back.
 */
#include <gtest/gtest.h>

#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/SchemaObjectView.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/WatchInfoHooks.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"

namespace {

using namespace sheettest;

TEST(SchemaObject, PicksAndExtents) {
  // The pick is followed by its area, the point less and plus the radius: 10 - 4 = 6, 20 - 4 = 16,
  // then 14 and 24.
  EXPECT_EQ(SchemaObject::MakePick({10, 20}, 4), (SchemaPick{10, 20, 6, 16, 14, 24}));
  TestObject empty;
  platform::Rect rect;
  platform::Size size;
  empty.GetPicksExtent(rect, &size);
  // With no picks the extent stays inverted, left and top above right and bottom, so callers can't
  // take it for a real area.
  EXPECT_EQ(rect, (platform::Rect{32767, 32767, 0, 0}));
  EXPECT_EQ(empty.GetDatabaseIndex(), kNoIndex);
  EXPECT_EQ(empty.GetGroupLink(), kNoIndex);

  TestObject o(kSchemaWire, "w", {{0, 0}, {100, 40}});
  EXPECT_EQ(o.GetPick(2), nullptr);
  int32_t x = 0, y = 0;
  EXPECT_FALSE(o.GetPickPoint(2, x, y));
  EXPECT_TRUE(o.GetPickPoint(1, x, y));
  EXPECT_EQ(x, 100);
  o.GetAreasExtent(rect, &size);
  // The areas reach 4 units beyond the picks, hence -4 and 104 for picks at 0 and 100.
  EXPECT_EQ(rect, (platform::Rect{-4, -4, 104, 44}));
  EXPECT_TRUE(SchemaObject::IsPointInRect({104, 44}, rect));
  EXPECT_FALSE(SchemaObject::IsPointInRect({105, 44}, rect));

  o.SetGroupLink(3);
  // Replaces the two picks by eight around the rectangle and drops the group link. Middle points
  // are halved downwards: 9 / 2 = 4 and 5 / 2 = 2.
  o.MakeRectPicks({0, 0, 9, 5});
  ASSERT_EQ(o.GetPickCount(), 8);
  EXPECT_EQ(o.GetGroupLink(), kNoIndex);
  EXPECT_EQ(o.GetPick(1)->x, 4);
  EXPECT_EQ(o.GetPick(3)->y, 2);
  EXPECT_EQ(o.GetPick(7)->x, 9);

  const std::unique_ptr<TestObject> copy = o.Clone();
  EXPECT_EQ(copy->GetPickCount(), 8);
  // The clone must own its picks, or moving one object would move the other.
  EXPECT_NE(copy->GetPick(0), o.GetPick(0));
}

class Label : public SchemaObjectView {
 public:
  Label() : SchemaObjectView(kSchemaReference) {}
};

class FakeView : public SchemaView {
 public:
  void OnDocumentChanged() override {}
  void InvalidateDrawing() override {}
  void PrepareDC(platform::MappedDeviceContext&, bool) override { ++prepared; }
  std::unique_ptr<platform::MappedDeviceContext> CreateClientDC() override {
    return std::make_unique<platform::MappedDeviceContext>(std::make_unique<platform::RecordingDC>());
  }
  int prepared = 0;
};

TEST(SchemaObjectView, TextPicksFollowTheMeasuredBlock) {
  Label label;
  label.SetText("AB");
  // Pick 0 is the anchor; picks 1 and 2 are the ones the placement overwrites.
  for (int i = 0; i < 3; ++i) label.AddPick(SchemaObject::MakePick({100, 50}, 4));
  SchemaFontDescription font;
  SchemaTextBlockStyle style;
  style.placement = 9;  // below the anchor, left of it
  label.PlaceTextPicks(font, style);
  EXPECT_EQ(label.GetPick(1)->x, 100);  // no view: nothing happens

  FakeView view;
  label.SetView(&view);
  label.PlaceTextPicks(font, style);
  EXPECT_EQ(view.prepared, 1);
  // The recording context: height 10, 5 units a character.
  EXPECT_EQ(label.GetWidth(), 10);
  EXPECT_EQ(label.GetHeight(), 10);
  // The block is 10 wide and 10 high, so the side pick lands at 100 - 10 = 90 and the lower one at
  // 50 + 10 = 60.
  EXPECT_EQ(*label.GetPick(1), SchemaObject::MakePick({90, 50}, 4));
  EXPECT_EQ(*label.GetPick(2), SchemaObject::MakePick({100, 60}, 4));
  EXPECT_STREQ(label.GetText(), "AB");
}

TEST(WatchInfoHooks, AnswerOneUnlessReplaced) {
  EXPECT_EQ(WatchInfo_ComponentRemoved(1, nullptr), 1);
  EXPECT_EQ(WatchInfo_SelectComponent(1, 7), 1);
  int seen = 0;
  // The lambda returns the instance it was given, so a 7 proves it was called and its answer
  // passed on. An empty hook keeps the default answer of 1.
  WatchInfoHooks previous = SetWatchInfoHooks({nullptr, [&](uint16_t, uint16_t instance) { return seen = instance; }});
  EXPECT_EQ(WatchInfo_SelectComponent(2, 7), 7);
  EXPECT_EQ(WatchInfo_ComponentRemoved(1, nullptr), 1);
  // The lambda refers to a local variable, so it must not stay installed after the test.
  SetWatchInfoHooks(previous);
}

}  // namespace
