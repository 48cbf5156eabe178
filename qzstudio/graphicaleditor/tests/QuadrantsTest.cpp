#include <gtest/gtest.h>

#include <memory>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/Schema.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaWire.h"

namespace {

class QuadrantsTest : public testing::Test {
 protected:
  void SetUp() override {
    previousLog_ = SetLogMessageHandler([](const LogMessageReport&) {});
    previousError_ = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
    ASSERT_TRUE(sheet.Init(10));
    index.SetSchema(&sheet);
    index.SetSheetSize(1000, 700);
  }
  void TearDown() override {
    SetLogMessageHandler(previousLog_);
    SetRaiseErrorHandler(previousError_);
  }
  template <class T>
  uint16_t Add(std::unique_ptr<T> object) {
    uint16_t slot = kNoIndex;
    EXPECT_EQ(sheet.InsertObject(kItemInUse, 0, kNeverDeleted, slot, object.release()), 0);
    platform::Rect box;
    sheet.GetObject(slot)->GetPicksExtent(box, nullptr);
    index.Insert(box, slot);
    return slot;
  }
  static std::unique_ptr<SchemaWire> Wire(platform::Point s, platform::Point e) {
    auto wire = std::make_unique<SchemaWire>();
    wire->AddPick(SchemaObject::MakePick(s, 4));
    wire->AddPick(SchemaObject::MakePick(e, 4));
    return wire;
  }

  Schema sheet;
  Quadrants index;
  std::vector<int> codes;
  LogMessageHandler previousLog_;
  RaiseErrorHandler previousError_;
};

TEST_F(QuadrantsTest, SheetSizeRoundsToCells) {
  EXPECT_EQ(index.GetWidth(), 1024);
  EXPECT_EQ(index.GetHeight(), 704);
  EXPECT_EQ(index.GetCellWidth(), 32);
  EXPECT_EQ(index.GetCellHeight(), 22);
  index.SetSheetSize(20, 20);
  EXPECT_EQ(index.GetCellWidth(), 1);
  index.SetSheetSize(0, 0);
  EXPECT_EQ(index.GetCellHeight(), 1);
}

TEST_F(QuadrantsTest, EmptyIndexAnswersFalse) {
  EXPECT_FALSE(index.Overlaps({10, 10, 500, 500}));
  EXPECT_FALSE(index.TouchesOccupied({10, 10, 500, 500}));
}

TEST_F(QuadrantsTest, VerticalWire) {
  Add(Wire({100, 10}, {100, 200}));
  EXPECT_TRUE(index.Overlaps({99, 50, 110, 60}));
  EXPECT_FALSE(index.Overlaps({100, 50, 110, 60}));
  EXPECT_TRUE(index.TouchesOccupied({101, 50, 110, 60}));
  const Quadrants::Cell& cell = index.GetCell(3, 2);
  EXPECT_EQ(cell.minX, 98);
  EXPECT_EQ(cell.maxX, 102);
  EXPECT_EQ(cell.indexes, std::vector<uint16_t>{0});
  EXPECT_FALSE(index.TouchesOccupied({300, 300, 310, 310}));
}

TEST_F(QuadrantsTest, ComponentEdgeTouchIsNoOverlap) {
  auto component = std::make_unique<SchemaComponent>();
  component->AddPick(SchemaObject::MakePick({200, 200}, 4));
  component->AddPick(SchemaObject::MakePick({240, 232}, 4));
  Add(std::move(component));
  EXPECT_FALSE(index.Overlaps({240, 210, 260, 220}));
  EXPECT_TRUE(index.Overlaps({239, 210, 260, 220}));
}

TEST_F(QuadrantsTest, OutsideTheGridIsBlockedAndNotInserted) {
  index.Insert({-5, 10, 20, 20}, 3);
  EXPECT_EQ(codes, std::vector<int>{Quadrants::kFaultCode});
  EXPECT_TRUE(index.Overlaps({-20, 10, 5, 20}));
  EXPECT_TRUE(index.TouchesOccupied({10, 10, 5000, 20}));
  EXPECT_FALSE(index.TouchesOccupied({0, 0, 30, 30}));
}

TEST(QuadrantsIntersect, WidensZeroSizes) {
  platform::Rect out;
  ASSERT_TRUE(Quadrants::Intersect(&out, {0, 0, 10, 10}, {5, 5, 5, 20}, false));
  EXPECT_EQ(out, (platform::Rect{3, 5, 7, 10}));
  EXPECT_FALSE(Quadrants::Intersect(&out, {0, 0, 10, 10}, {11, 0, 20, 10}, false));
  platform::Rect r{10, 20, 0, 5};
  Quadrants::Normalize(r);
  EXPECT_EQ(r, (platform::Rect{0, 5, 10, 20}));
}

}  // namespace
