/*
 * The tests drive a whole sheet editor over a small symbol library: they place components and
 * wires, undo, modify, save and load, then look at the items, labels and net numbers that result.
 * Placed plugs and wire ends become nodes, and numbering gives one number to the nodes that meet
 * or are joined by a wire, with 1 and 2 kept for the two rails. Net tests compare the numbers kept
 * up step by step with those of a full RebuildNet. Label tests attach a view first, because text
 * is measured through the view's device context. The last tests use wires, texts and the node
 * manager without a sheet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaView.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"
#include "symengine/compnent/ComponentV200.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

using sheettest::FaultCatcher;

// The members' order matters: the sheet keeps a pointer to the library, so the library is declared
// first and destroyed after it. The rails stand at columns 0 and 400.
class SheetEditing : public testing::Test {
 protected:
  static constexpr int32_t kRightRail = 400;

  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    sheet.SetLibrary(&library);
    ASSERT_TRUE(sheet.Init(2000));
    sheet.GetNodeManager().SetRails(0, kRightRail);
  }
  // Places a symbol in a 16 by 16 box with its corner at x, y. A failed placement is recorded
  // without stopping the test, and the result is then kNoIndex.
  uint16_t Place(const char* symbol, int32_t x, int32_t y, const char* reference = "") {
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.reference = reference;
    placement.rect = platform::Rect{x, y, x + 16, y + 16};
    uint16_t index = kNoIndex;
    EXPECT_EQ(sheet.PlaceComponent(placement, nullptr, &index), 1) << symbol;
    return index;
  }
  uint16_t Wire(platform::Point s, platform::Point e) {
    uint16_t index = kNoIndex;
    EXPECT_EQ(sheet.AddWire(s, e, 2, false, &index), 1);
    return index;
  }
  // The cast is unchecked, so the index has to be that of a component. A label or a wire would be
  // read as the wrong class.
  SchemaComponent& Component(uint16_t index) { return *static_cast<SchemaComponent*>(sheet.GetObject(index)); }
  // The node of a component's plug.
  const SchemaNode& PlugNode(uint16_t component, int plug) {
    // Searches all node slots for the plug, skipping those not in use, because slots are reused
    // and their order says nothing about the component.
    const NodeManager& nodes = sheet.GetNodeManager();
    for (int i = 0; i < nodes.GetNodeCount(); ++i) {
      const SchemaNode& n = *nodes.GetNode(static_cast<uint16_t>(i));
      if ((n.flags & NodeManager::kInUse) && n.kind == NodeManager::kPlug && n.object == component && n.plug == plug)
        return n;
    }
    // The failure is recorded, but the function returns a reference and must still hand one out.
    // The static node outlives the call, so the caller's checks can read it.
    ADD_FAILURE() << "no node for plug " << plug << " of " << component;
    static SchemaNode none;
    return none;
  }

  FaultCatcher faults;
  LibraryV200 library;
  SchemaEditor sheet;
};

TEST_F(SheetEditing, RebuildNumbersRailsThenPlugsInColumnOrder) {
  const uint16_t a = Place("CONTACT", 100, 100);  // plugs at (100,108) and (116,108)
  const uint16_t b = Place("CONTACT", 200, 100);
  Wire({116, 108}, {200, 108});
  ASSERT_EQ(sheet.GetNodeManager().RebuildNet(true), 1);
  const NodeManager& nodes = sheet.GetNodeManager();
  EXPECT_EQ(nodes.GetNode(0)->number, 1);
  EXPECT_EQ(nodes.GetNode(1)->number, 2);
  // Each plug has a number of its own in plugNets, counted on from the rails' 1 and 2: a has 3 and
  // 4, b starts at 5. It is the number the plug gets when no earlier net reaches it.
  EXPECT_EQ(Component(a).plugNets[0], 3);
  EXPECT_EQ(Component(a).plugNets[1], 4);
  EXPECT_EQ(Component(b).plugNets[0], 5);
  // Column order 0, R, 2, ... reaches a's IN at 100 first, then a's OUT at 116, which
  // gives its number to b's IN through the wire.
  EXPECT_EQ(PlugNode(a, 0).number, 3);
  EXPECT_EQ(PlugNode(a, 1).number, 4);
  // The wire brings 4 to b's IN, so its own 5 goes unused. The OUT still gets 6: the numbers are
  // not closed up.
  EXPECT_EQ(PlugNode(b, 0).number, 4);
  EXPECT_EQ(PlugNode(b, 1).number, 6);
  EXPECT_TRUE(PlugNode(a, 0).flags & NodeManager::kDangling);
  EXPECT_FALSE(PlugNode(a, 1).flags & NodeManager::kDangling);
  EXPECT_TRUE(faults.codes.empty());
}

// Plugs right of the right rail are numbered too, column by column after the columns
// the rails enclose, whose numbers stay as they were; one in the rail's own column
// joins the rail, one a unit left of it does not.
TEST_F(SheetEditing, PlugsRightOfTheRightRailAreNumberedAfterTheRest) {
  const uint16_t a = Place("CONTACT", 100, 100);
  const uint16_t b = Place("CONTACT", 200, 100);
  Wire({116, 108}, {200, 108});
  const uint16_t c = Place("CONTACT", 500, 100);
  const uint16_t d = Place("CONTACT", 600, 100);
  Wire({516, 108}, {600, 108});
  // A COIL's plug sits on the left edge of its box, 8 below the top, so this one lies at column
  // 400 and takes the rail's 2, while the next lies at 399 and keeps its own number.
  const uint16_t onRail = Place("COIL", kRightRail, 200);
  const uint16_t nearRail = Place("COIL", kRightRail - 1, 300);
  ASSERT_EQ(sheet.GetNodeManager().RebuildNet(true), 1);
  EXPECT_EQ(PlugNode(a, 0).number, 3);
  EXPECT_EQ(PlugNode(a, 1).number, 4);
  EXPECT_EQ(PlugNode(b, 0).number, 4);
  EXPECT_EQ(PlugNode(b, 1).number, 6);
  // The same pattern as left of the rail: c keeps its own two numbers, d's IN takes the one of c's
  // OUT through the wire, and d's OUT keeps its own.
  EXPECT_EQ(PlugNode(c, 0).number, Component(c).plugNets[0]);
  EXPECT_EQ(PlugNode(c, 1).number, Component(c).plugNets[1]);
  EXPECT_EQ(PlugNode(d, 0).number, Component(c).plugNets[1]);
  EXPECT_EQ(PlugNode(d, 1).number, Component(d).plugNets[1]);
  for (const uint16_t right : {c, d}) {
    for (int plug = 0; plug < 2; ++plug) EXPECT_TRUE(PlugNode(right, plug).flags & NodeManager::kResolved);
  }
  EXPECT_EQ(PlugNode(onRail, 0).number, 2);
  EXPECT_EQ(PlugNode(nearRail, 0).number, Component(nearRail).plugNets[0]);
  EXPECT_TRUE(faults.codes.empty());
}

TEST_F(SheetEditing, WireIntoEmptySpaceLeavesOnlyItsFarEndDangling) {
  const uint16_t a = Place("CONTACT", 100, 100);
  const uint16_t w = Wire({116, 108}, {160, 140});
  sheet.GetNodeManager().RebuildNet(true);
  EXPECT_FALSE(PlugNode(a, 1).flags & NodeManager::kDangling);
  const auto& wire = *static_cast<SchemaWire*>(sheet.GetObject(w));
  // The node found here belongs to the wire's end point at (160,140), as the kind check confirms,
  // although the call speaks of the first node.
  const SchemaNode* end = sheet.GetNodeManager().GetNode(wire.GetFirstNodeIndex());
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->kind, NodeManager::kWireEnd);
  EXPECT_TRUE(end->flags & NodeManager::kDangling);
  // Dangling concerns the contact at the point itself: the loose end still carries the net number
  // that reaches it from a's OUT.
  EXPECT_EQ(end->number, PlugNode(a, 1).number);
}

TEST_F(SheetEditing, RailColumnsGiveOneAndTwoAndJoinedRailsAreReported) {
  const uint16_t a = Place("CONTACT", 100, 100);
  const uint16_t c = Place("COIL", 300, 100);
  Wire({0, 20}, {100, 108});
  // Starts at (316,108), but the coil's plug is at (300,108), so this wire ties nothing to the
  // right rail and the coil keeps its own 5: rails 1 and 2, contact 3 and 4, coil 5.
  Wire({316, 108}, {kRightRail, 60});
  sheet.GetNodeManager().RebuildNet(true);
  EXPECT_EQ(PlugNode(a, 0).number, 1);
  EXPECT_EQ(PlugNode(c, 0).number, 5);  // COIL's own plug: nothing joins it
  EXPECT_TRUE(faults.codes.empty());

  Wire({0, 300}, {kRightRail, 300});  // the step's own numbering reports it too
  // Adding the wire has already reported the joined rails, so the list is emptied to count the
  // report of the rebuild alone.
  faults.codes.clear();
  sheet.GetNodeManager().RebuildNet(true);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  // Even with the rails joined, what hangs on the left one keeps 1, and a's OUT, which no wire
  // touches, keeps its own 4.
  EXPECT_EQ(PlugNode(a, 0).number, 1);
  EXPECT_EQ(PlugNode(a, 1).number, 4);
}

TEST_F(SheetEditing, ReferencesAreNumberedPerPrefixInDatabaseOrder) {
  const uint16_t u1 = Place("CONTACT", 10, 10, "X");
  const uint16_t u2 = Place("TON", 50, 10, "X");
  const uint16_t k1 = Place("COIL", 90, 10, "X");
  const uint16_t u3 = Place("CONTACT", 130, 10, "X");
  const uint16_t m = Place("MUX-2", 170, 10, "M");
  // The prefix comes with the symbol and replaces the \"X\" given at placement. Contacts and
  // timers count together under U, so the coil between them does not use up a number: U1, U2, K1,
  // U3. The multiplexer ends as plain M.
  EXPECT_EQ(sheet.AssignReferences(), 1);
  EXPECT_STREQ(Component(u1).reference.GetSafeString(), "U1");
  EXPECT_STREQ(Component(u2).reference.GetSafeString(), "U2");
  EXPECT_STREQ(Component(u3).reference.GetSafeString(), "U3");
  EXPECT_STREQ(Component(k1).reference.GetSafeString(), "K1");
  EXPECT_STREQ(Component(m).reference.GetSafeString(), "M");
  // The new name has to reach the component's data as well as its reference field, since both hold
  // a copy.
  EXPECT_STREQ(Component(k1).GetData()->GetOwnDataReference(), "K1");
  EXPECT_EQ(sheet.GetLabelsDirty(), 1);
}

TEST_F(SheetEditing, FactoryAndRefusals) {
  EXPECT_EQ(sheet.CreateObject(26), nullptr);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  // The created object is not in the sheet, so the test owns it and has to delete it.
  std::unique_ptr<SchemaObject> mark(sheet.CreateObject(27));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetType(), kSchemaError);

  ComponentPlacement big;
  big.symbolName = "BIG17";
  // A refused placement must leave nothing behind, neither component nor label, so the active
  // count stays 0. Each refusal adds one fault to the one from CreateObject: 2, then 3 codes.
  EXPECT_EQ(sheet.PlaceComponent(big, nullptr, nullptr), 0);
  EXPECT_EQ(faults.codes.size(), 2u);
  EXPECT_EQ(sheet.GetActiveCount(), 0);
  big.symbolName = "NOSUCH";
  EXPECT_EQ(sheet.PlaceComponent(big, nullptr, nullptr), 0);
  EXPECT_EQ(faults.codes.size(), 3u);
}

TEST_F(SheetEditing, PlacedComponentHasItsLabelAndOneUndoStep) {
  const uint16_t a = Place("TON", 100, 100, "T1");
  EXPECT_EQ(Component(a).instance, 1);
  EXPECT_EQ(Component(a).plugCount, 4);
  // The label is a member of the component's group and is found by its order word. Its anchor lies
  // 8 units above the corner of the box: 100 - 8 = 92.
  auto* label = static_cast<SchemaReference*>(sheet.FindGroupMember(a, SchemaReference::kOrderWord));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(*label->GetPick(0), SchemaObject::MakePick({100, 92}, 4));
  EXPECT_STREQ(label->GetText(), "T1");
  EXPECT_STREQ(Component(a).GetData()->GetOwnDataReference(), "T1");
  EXPECT_EQ(sheet.GetHighestInstanceNumber(), 1);
  EXPECT_EQ(sheet.FindComponentByInstance(1), &Component(a));
  // One Undo takes back the whole placement. The item stays in the table without being alive, so
  // the search by instance misses it while the highest number remains 1, and Redo brings back the
  // same object.
  sheet.Undo();
  EXPECT_EQ(sheet.FindComponentByInstance(1), nullptr);
  EXPECT_EQ(sheet.GetHighestInstanceNumber(), 1);  // items but none alive
  sheet.Redo();
  EXPECT_EQ(sheet.FindComponentByInstance(1), &Component(a));
  // At the top of the 16-bit range the call must still give 0xFFFF and not wrap to 0.
  sheet.SetInstanceCounter(0xFFFF);
  EXPECT_EQ(sheet.NextInstanceNumber(), 0xFFFF);
}

TEST_F(SheetEditing, ClonesShareNoComponentData) {
  const uint16_t a = Place("TON", 100, 100, "T1");
  std::unique_ptr<SchemaObject> copy(sheet.CloneObject(sheet.GetObject(a), Schema::kClonePrimary));
  auto& c = static_cast<SchemaComponent&>(*copy);
  ASSERT_NE(c.GetData(), nullptr);
  // Two levels have to differ, the data object and the buffer it points to. If either were shared,
  // a change to the clone would reach the placed component.
  EXPECT_NE(c.GetData(), Component(a).GetData());
  EXPECT_NE(c.GetData()->GetDataPointer(), Component(a).GetData()->GetDataPointer());
  EXPECT_STREQ(c.GetData()->GetOwnDataReference(), "T1");
  // The clone is not in the table, so it has no index and the test's unique_ptr owns it. Its
  // instance number is copied, not drawn anew.
  EXPECT_EQ(c.GetDatabaseIndex(), kNoIndex);
  EXPECT_EQ(c.instance, Component(a).instance);
}

TEST_F(SheetEditing, CopyFromReplicatesTheLiveGroups) {
  Place("CONTACT", 10, 10, "A");
  Place("COIL", 50, 10, "B");
  SchemaEditor copy;
  copy.SetLibrary(&library);
  ASSERT_EQ(copy.CopyFrom(&sheet), 1);
  // Each placement makes a component and a label, so two placements give four items. The loop
  // below counts them again by their life window, as an item can fill a slot without being alive.
  EXPECT_EQ(copy.GetActiveCount(), 4);
  int live = 0;
  uint16_t i = 0;
  for (SchemaItem* item = copy.GetFirstItem(i, kMaskInUse, kAtCurrentTime); item;
       item = copy.GetNextItem(i, kMaskInUse, kAtCurrentTime))
    ++live;
  EXPECT_EQ(live, 4);
  EXPECT_EQ(copy.GetInstanceCounter(), sheet.GetInstanceCounter()) << "what it numbers comes after the copied";
  sheettest::ExpectConsistent(copy);
}

TEST_F(SheetEditing, BitmapKeepsItsFileBytesAndGetsPicksFromThePicture) {
  const std::vector<uint8_t> bmp = sheettest::SmallPicture();
  qztest::TempFile file("picture.bmp");
  qztest::WriteFileBytes(file.path(), bmp);
  SchemaBitmap model;
  kQC_String path(file.c_str());
  // The model's first line is the path the picture is read from.
  model.lines.AddItem(&path, 1);
  ASSERT_EQ(sheet.AddBitmap({40, 50}, model, false), 1);
  auto* bitmap = static_cast<SchemaBitmap*>(sheet.FindObjectByType(kSchemaBitmap, 0));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->picture, bmp);
  platform::Rect box;
  bitmap->GetPicksExtent(box, nullptr);
  // The far corner comes from the picture's size, 3 by 2: 40 + 3 = 43 and 50 + 2 = 52.
  EXPECT_EQ(box, (platform::Rect{40, 50, 43, 52}));
  EXPECT_TRUE(faults.codes.empty());

  kQC_String missing("/nonexistent/picture.bmp");
  model.lines.RemoveAllItems();
  model.lines.AddItem(&missing, 1);
  // A file that cannot be read does not stop the insertion: the call still returns 1, and one
  // fault is the sign of it.
  EXPECT_EQ(sheet.AddBitmap({0, 0}, model, false), 1);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
}

TEST_F(SheetEditing, ChangedSymbolKeepsSameNamedValues) {
  const uint16_t a = Place("CONTACT", 100, 100, "C7");
  // The symbol is changed in place, so index a stays valid for the checks below. Name, library
  // index and the data's symbol pointer must all move to the new symbol together, while the
  // reference C7 is kept.
  EXPECT_EQ(sheet.ChangeComponentSymbol(a, "IDENT", false), 1);
  EXPECT_STREQ(Component(a).symbolName.GetSafeString(), "IDENT");
  EXPECT_EQ(Component(a).symbolIndex, library.GetSymbolIndex("IDENT"));
  EXPECT_EQ(Component(a).GetData()->GetSymbol(), library.GetSymbolByName("IDENT", nullptr));
  EXPECT_STREQ(Component(a).GetData()->GetOwnDataReference(), "C7");
  EXPECT_EQ(sheet.ChangeComponentSymbol(kNoIndex - 1, "IDENT", false), 0);
}

// A view without a window: it counts the notifications and draws on a recording device context, so
// measuring needs no screen. With measuresAfterLoad set it claims to measure labels after a load,
// but does not do so itself.
class MeasuringView : public SchemaView {
 public:
  void OnDocumentChanged() override { ++changes; }
  void InvalidateDrawing() override {}
  void PrepareDC(platform::MappedDeviceContext&, bool) override {}
  std::unique_ptr<platform::MappedDeviceContext> CreateClientDC() override {
    return std::make_unique<platform::MappedDeviceContext>(std::make_unique<platform::RecordingDC>());
  }
  void UpdatePageSummary(const SummaryInfo&) override { ++summaries; }
  bool MeasuresLabelsAfterLoad() const override { return measuresAfterLoad; }
  int changes = 0;
  int summaries = 0;
  bool measuresAfterLoad = false;
};

TEST_F(SheetEditing, LabelsAreMeasuredOnlyWithAView) {
  const uint16_t a = Place("CONTACT", 100, 100, "K12");
  auto* label = static_cast<SchemaReference*>(sheet.FindGroupMember(a, SchemaReference::kOrderWord));
  ASSERT_NE(label, nullptr);
  sheet.RefreshLabels();  // quiet sheet: nothing measured
  EXPECT_EQ(label->GetWidth(), 0);
  MeasuringView view;
  sheet.SetView(&view);
  // The label was placed before there was a view, so it has to be attached afterwards.
  sheet.AttachLabelsToView(&view);
  sheet.RefreshLabels();
  // "K12" in the label font (the IDE's, height 14): 3 characters of 7 units;
  // placement 7 puts the block below the anchor, right of it.
  EXPECT_EQ(label->GetWidth(), 21);
  // The first corner is the anchor itself. The second adds the text block: 100 + 21 = 121 and 92 +
  // 14 = 106.
  EXPECT_EQ(*label->GetPick(1), SchemaObject::MakePick({100, 92}, 4));
  EXPECT_EQ(*label->GetPick(2), SchemaObject::MakePick({121, 106}, 4));
  Place("COIL", 200, 100);
  EXPECT_GT(view.changes, 0);
  // The view is a local and dies before the fixture's sheet, which must not keep a pointer to it.
  sheet.SetView(nullptr);
}

// A load measures the labels itself unless its view measures them once the load
// ends; the page summary reaches the view either way.
TEST_F(SheetEditing, LoadLeavesTheLabelsToAViewThatMeasuresAfterIt) {
  const uint16_t a = Place("CONTACT", 100, 100, "K12");
  const SchemaObject* saved = sheet.FindGroupMember(a, SchemaReference::kOrderWord);
  ASSERT_NE(saved, nullptr);
  qztest::TempFile file("labels.dfb");
  // Saved while no view is set, so the label goes into the file unmeasured and any width found
  // after loading comes from the load.
  ASSERT_TRUE(sheet.SaveSheetFile(file.c_str()));
  const struct {
    bool measuresAfterLoad;
    // The second case expects 0 because the load leaves the work to the view, and this view does
    // none.
    int32_t width;
  } cases[] = {{false, 21}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.measuresAfterLoad);
    SchemaEditor loaded;
    loaded.SetLibrary(&library);
    ASSERT_TRUE(loaded.Init(2000));
    MeasuringView view;
    view.measuresAfterLoad = c.measuresAfterLoad;
    loaded.SetView(&view);
    kQC_Stream stream;
    ASSERT_EQ(stream.Open(file.c_str(), kQC_Stream::kRead), 1);
    EXPECT_EQ(loaded.SerializeSheetFile(stream, false), 1);
    const auto* label = static_cast<SchemaReference*>(loaded.FindObjectByType(kSchemaReference, saved->GetSubType()));
    ASSERT_NE(label, nullptr);
    // Read before anything else can refresh the labels, so the width shows what the load itself
    // did.
    EXPECT_EQ(label->GetWidth(), c.width);
    EXPECT_EQ(view.summaries, 1);
    loaded.SetView(nullptr);
  }
}

// The label of a component without a reference draws a star and is measured over
// it, as a label with a text is over its text: the pointer finds it on the star, a
// click there takes it with its component, and a point beside the star finds
// nothing. Its stored text stays empty: the sheet file is the same before and after
// the labels are measured.
TEST_F(SheetEditing, ALabelWithoutAReferenceIsMeasuredOverItsStar) {
  const uint16_t coil = Place("COIL", 100, 100);
  auto* label = static_cast<SchemaReference*>(sheet.FindGroupMember(coil, SchemaReference::kOrderWord));
  ASSERT_NE(label, nullptr);
  qztest::TempFile unmeasured("unmeasured.dfb");
  ASSERT_TRUE(sheet.SaveSheetFile(unmeasured.c_str()));
  MeasuringView view;
  sheet.SetView(&view);
  sheet.AttachLabelsToView(&view);
  sheet.RefreshLabels();
  TextMeasure measure(&view);
  platform::Size star;
  int32_t blockHeight = 0;
  // The expected size is measured through the same view and font as the label's, so the test does
  // not depend on the width of a star.
  ASSERT_TRUE(measure.Measure(sheet.GetLabelFont(), "*", star, blockHeight));
  EXPECT_EQ(label->GetWidth(), star.cx);
  EXPECT_EQ(label->GetHeight(), star.cy);
  // Placement 7 puts the star below the anchor, right of it.
  const platform::Point anchor = label->PickPoint(0);
  const platform::Point middle{anchor.x + star.cx / 2, anchor.y + star.cy / 2};
  // Tested with a tolerance of 1. The far corner still counts as a hit, so the edge is inclusive.
  // The two misses lie 6 units outside, more than the 4 units of a pick's square plus the
  // tolerance.
  const struct {
    platform::Point at;
    bool hits;
  } points[] = {{middle, true},
                {{middle.x + 2, middle.y - 2}, true},
                {{anchor.x + star.cx, anchor.y + star.cy}, true},
                {{anchor.x + star.cx + 6, middle.y}, false},
                {{middle.x, anchor.y - 6}, false}};
  for (const auto& p : points) {
    SchemaHitRecord hit;
    EXPECT_EQ(label->HitTest(p.at, nullptr, 1, hit, 0), p.hits) << p.at.x << "," << p.at.y;
  }
  SelectionRecord click;
  click.kind = SelectionRecord::SELECTION_POINT;
  click.x = static_cast<int16_t>(middle.x);
  click.y = static_cast<int16_t>(middle.y);
  sheet.SelectByRecord(click);
  // The click selects the label itself, while its component is marked as evidenced, a separate
  // state from selected.
  EXPECT_TRUE(sheet.IsSelected(label->GetDatabaseIndex()));
  EXPECT_TRUE(sheet.IsEvidenced(coil));
  EXPECT_STREQ(label->GetText(), "");
  qztest::TempFile measured("measured.dfb");
  ASSERT_TRUE(sheet.SaveSheetFile(measured.c_str()));
  // The two files are saved at different moments, so the save time is taken out before they are
  // compared.
  EXPECT_EQ(sheettest::WithoutSaveTime(qztest::ReadWholeFile(measured.path())),
            sheettest::WithoutSaveTime(qztest::ReadWholeFile(unmeasured.path())));
  sheet.SetView(nullptr);
}

TEST(SchemaClasses, WireRoutesAndHits) {
  SchemaWire wire;
  wire.AddPick(SchemaObject::MakePick({0, 0}, 4));
  wire.AddPick(SchemaObject::MakePick({100, 40}, 4));
  SchemaHitRecord hit;
  // The default route runs level to the middle column, down it, then level again: (0,0), (50,0),
  // (50,40), (100,40). So (50,20) and (25,0) lie on it, while (0,40) is inside the wire's box but
  // off the line.
  EXPECT_TRUE(wire.HitTest({50, 20}, nullptr, 0, hit, 0));
  EXPECT_TRUE(wire.HitTest({25, 0}, nullptr, 0, hit, 0));
  EXPECT_FALSE(wire.HitTest({0, 40}, nullptr, 0, hit, 0));
  EXPECT_EQ(hit.distance, SchemaObject::kNoDistance);
  // The point is one unit past the end in both directions, which the tolerance of 1 allows, and
  // the hit names the pick it found.
  EXPECT_TRUE(wire.HitTest({101, 41}, nullptr, 1, hit, 0));
  EXPECT_EQ(hit.pick, 1);
  // Another style leads the wire along another path, which no longer passes (50,20).
  wire.SetRouteStyle(3);
  EXPECT_FALSE(wire.HitTest({50, 20}, nullptr, 0, hit, 0));
  // MovePick takes the new position, not an offset: the picks are then (0,0) and (10,10), with the
  // centre at (5,5).
  wire.MovePick(1, {10, 10});
  EXPECT_EQ(wire.GetCenter(), (platform::Point{5, 5}));

  SchemaText text;
  text.AddPick(SchemaObject::MakePick({20, 20}, 4));
  EXPECT_TRUE(text.HitTest({24, 20}, nullptr, 0, hit, 0));  // right edge
  EXPECT_FALSE(text.HitTest({25, 20}, nullptr, 0, hit, 0));
  EXPECT_EQ(text.GetLabelPlacement(), 3);

  SchemaBookmarkSquare square;
  square.MakeRectPicks({0, 0, 9, 5});
  EXPECT_EQ(square.GetArea(), (platform::Rect{0, 0, 9, 5}));
  EXPECT_TRUE(square.HitTest({4, 2}, nullptr, 0, hit, 0));
  // A hit inside the area is reported without a pick, so a caller can tell the area from a corner.
  EXPECT_EQ(hit.pick, SchemaObject::kNoPick);
}

// The plugs that share a net, as sets of (component, plug).
std::set<std::set<std::pair<uint16_t, int>>> NetPartition(SchemaEditor& sheet) {
  // The numbers serve to group the plugs and are then dropped, because two numberings may name the
  // same net differently: plugs sharing 5 in one and 9 in the other give the same set.
  std::map<int16_t, std::set<std::pair<uint16_t, int>>> nets;
  const NodeManager& nodes = sheet.GetNodeManager();
  for (int i = 0; i < nodes.GetNodeCount(); ++i) {
    const SchemaNode& n = *nodes.GetNode(static_cast<uint16_t>(i));
    // Wire ends are left out, and so are plugs of deleted items, whose nodes may still be in use.
    if (!(n.flags & NodeManager::kInUse) || n.kind != NodeManager::kPlug || sheet.IsItemDeleted(n.object)) continue;
    nets[n.number].insert({n.object, n.plug});
  }
  std::set<std::set<std::pair<uint16_t, int>>> partition;
  for (auto& [number, plugs] : nets) {
    // The added pair marks a rail's net. Without it, plugs moved from one rail to the other would
    // go unnoticed, as the sets alone would look alike.
    if (number == 1 || number == 2) plugs.insert({0xFFFF, number});  // the rails keep their identity
    partition.insert(plugs);
  }
  return partition;
}

TEST_F(SheetEditing, IncrementalNumberingEqualsAFullRebuild) {
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(1506);
  const char* symbols[] = {"CONTACT", "COIL", "TON", "MUX-2"};
  sheet.GetNodeManager().RebuildNet(true);
  for (int round = 0; round < 30; ++round) {
    for (int step = 0; step < 12; ++step) {
      // Multiples of 8 make plugs and wire ends meet often. For wires grid(51) reaches 8 x 50 =
      // 400 and so both rails; for components grid(45) ends at 352, which keeps their boxes left
      // of the right rail.
      const auto grid = [&](int n) { return static_cast<int32_t>(8 * (rng() % n)); };
      switch (rng() % 6) {
        case 0:
        case 1: Place(symbols[rng() % 4], grid(45), grid(40)); break;
        case 2:
        case 3: Wire({grid(51), grid(42)}, {grid(51), grid(42)}); break;
        case 4: sheet.Undo(); break;
        default: {
          // An empty sheet would make the modulo below divide by zero.
          if (sheet.GetItemCount() == 0) break;
          const uint16_t pick = static_cast<uint16_t>(rng() % sheet.GetItemCount());
          // A random index may name a free slot or an item already deleted, which cannot be
          // selected for deletion.
          if (!sheet.GetItem(pick) || !(sheet.GetItem(pick)->flags & kItemInUse) || sheet.IsItemDeleted(pick)) break;
          sheet.SelectOnly(pick);
          sheet.SelectItem(pick, true);
          sheet.DeleteSelection(true, 0);
        }
      }
    }
    // Taken before the rebuild, which overwrites the numbers that the single steps have kept up.
    const auto incremental = NetPartition(sheet);
    sheet.GetNodeManager().RebuildNet(false);
    EXPECT_EQ(NetPartition(sheet), incremental) << "round " << round;
    // Stops at the first round that differs, since later rounds would build on the same sheet and
    // bury the cause.
    if (HasFailure()) return;
  }
  EXPECT_TRUE(sheet.GetNodeManager().CheckIntegrity());
}

// A step that works on copies (a move, a property dialog's change, a wire's end
// dragged) leaves each pin joined to what meets it at its new place, and only that:
// the copy's pins are its nodes, numbered with the wire they touch.
TEST_F(SheetEditing, AModifiedComponentsPinsJoinWhatTheyMeet) {
  const uint16_t contact = Place("CONTACT", 100, 100, "%IX0.0");  // plugs at (100,108) and (116,108)
  const uint16_t coil = Place("COIL", 300, 100);                  // its plug at (300,108)
  const uint16_t wire = Wire({116, 108}, {300, 108});
  sheet.GetNodeManager().RebuildNet(true);
  // The component's copy, changed by `change` in one step; its index.
  const auto modify = [&](uint16_t index, const std::function<void(uint16_t copy)>& change) {
    // StartModify makes a copy of the selected item, the change is applied to that copy, and
    // EndModify closes the step with the time StartModify gave. Afterwards the selection names the
    // copy, so the caller has to go on with the returned index and not the old one.
    sheet.SelectOnly(index);
    const uint32_t t = sheet.StartModify();
    change(sheet.GetSelectionEntry(0).copy);
    sheet.EndModify(t);
    return sheet.GetSelectionObjectIndex(0);
  };
  const auto joined = [&](uint16_t a, int pa, uint16_t b, int pb) {
    const SchemaNode& x = PlugNode(a, pa);
    const SchemaNode& y = PlugNode(b, pb);
    // An equal number alone is not enough, as it could be left from before the step; the first pin
    // must also be resolved and not dangling. The second pin's flags are not looked at.
    return x.number == y.number && !(x.flags & NodeManager::kDangling) && (x.flags & NodeManager::kResolved);
  };
  const uint16_t renamed = modify(contact, [&](uint16_t copy) { Component(copy).reference = "%IX0.2"; });
  ASSERT_NE(renamed, contact);
  EXPECT_TRUE(joined(renamed, 1, coil, 0)) << "the changed contact's output";
  EXPECT_TRUE(PlugNode(renamed, 0).flags & NodeManager::kDangling) << "its input meets nothing";
  // MoveObject takes an offset: the plug goes from (300,108) to (308,108), while the wire still
  // ends at 300.
  const uint16_t away = modify(coil, [&](uint16_t copy) { sheet.MoveObject(copy, 8, 0); });
  EXPECT_FALSE(joined(renamed, 1, away, 0)) << "the coil moved off the wire's end";
  EXPECT_TRUE(PlugNode(away, 0).flags & NodeManager::kDangling);
  const uint16_t back = modify(away, [&](uint16_t copy) { sheet.MoveObject(copy, -8, 0); });
  EXPECT_TRUE(joined(renamed, 1, back, 0)) << "the coil back on it";
  // Here the end is given as a position, 8 below the coil's plug at (300,108). The wire's new
  // index is not needed afterwards.
  modify(wire, [&](uint16_t copy) { static_cast<SchemaWire*>(sheet.GetObject(copy))->MovePick(1, {300, 116}); });
  EXPECT_FALSE(joined(renamed, 1, back, 0)) << "the wire's end moved off the coil";
  EXPECT_TRUE(PlugNode(back, 0).flags & NodeManager::kDangling);
  // After four modifying steps the nets kept up on the way must equal those of a full rebuild.
  const auto live = NetPartition(sheet);
  sheet.GetNodeManager().RebuildNet(false);
  EXPECT_EQ(NetPartition(sheet), live);
  EXPECT_TRUE(sheet.GetNodeManager().CheckIntegrity());
  EXPECT_TRUE(faults.codes.empty());
}

TEST(NodeManagerChain, LongWireChainNumbersWithoutRecursion) {
  NodeManager nodes;
  nodes.SetRails(0, 19999);
  uint16_t slot = 0;
  nodes.AddNode(NodeManager::kModeLeftRail, 1, 0, -1, NodeManager::kLeftRail, 0, 0, NodeManager::kNone, slot, 0);
  nodes.AddNode(NodeManager::kModeRightRail, 2, 19999, -1, NodeManager::kRightRail, 0, 0, NodeManager::kNone, slot, 0);
  constexpr int kSegments = 32000;  // node slots are 16-bit: two nodes a wire
  // Gives each joint its own point, so a segment meets just its neighbours. Point 0 is on the left
  // rail at (0,5), point 9999 at (10000,5), point 10000 at (1,13) and the last, 32000, at
  // (2001,29).
  const auto point = [](int i) { return platform::Point{i == 0 ? 0 : 1 + (i % 10000), 8 * (i / 10000) + 5}; };
  for (int i = 0; i < kSegments; ++i) {
    uint16_t s = 0, e = 0;
    const platform::Point a = point(i), b = point(i + 1);
    nodes.AddNode(NodeManager::kModeWireStart, -1, a.x, a.y, NodeManager::kWireStart, 0, 0, NodeManager::kNone, s, 0);
    nodes.AddNode(NodeManager::kModeWireEnd, -1, b.x, b.y, NodeManager::kWireEnd, 0, 0, s, e, 0);
    // Both nodes store both ends of their wire, so numbering can cross from either end to the
    // other.
    nodes.GetNode(s)->wireStart = nodes.GetNode(e)->wireStart = s;
    nodes.GetNode(s)->wireEnd = nodes.GetNode(e)->wireEnd = e;
  }
  ASSERT_EQ(nodes.DoIncrementalNet(), 1);
  int numbered = 0;
  // Starts behind the two rail nodes. All 64000 wire nodes must have the left rail's 1, which has
  // to travel through the whole chain to get to the last.
  for (int i = 2; i < nodes.GetNodeCount(); ++i)
    numbered += nodes.GetNode(static_cast<uint16_t>(i))->number == 1 ? 1 : 0;
  EXPECT_EQ(numbered, 2 * kSegments);
  // The last node is the free end of the last wire: it has the net's number but meets nothing.
  EXPECT_TRUE(nodes.GetNode(static_cast<uint16_t>(nodes.GetNodeCount() - 1))->flags & NodeManager::kDangling);
}

TEST(NodeManagerSlots, RangeRemovalAndIntegrity) {
  FaultCatcher faults;
  NodeManager nodes;
  uint16_t a = 0, b = 0, c = 0;
  // Column 20000 is refused with kNone and a fault, while the chain test above uses 19999 for a
  // rail.
  EXPECT_EQ(nodes.AddNode(NodeManager::kModePlug, 7, 20000, 0, NodeManager::kPlug, 1, 0, NodeManager::kNone, a, 0),
            NodeManager::kNone);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  EXPECT_EQ(nodes.AddNode(NodeManager::kModePlug, 7, 10, 0, NodeManager::kPlug, 1, 0, NodeManager::kNone, a, 0), 7);
  nodes.AddNode(NodeManager::kModeWireStart, 9, 10, 4, NodeManager::kWireStart, 2, 0, NodeManager::kNone, b, 0);
  // Passing a as the preceding node links it to c through chainNext. Within column 10 the newest
  // node becomes the head, so the column reads c, b, a.
  nodes.AddNode(NodeManager::kModePlug, 8, 10, 8, NodeManager::kPlug, 1, 1, a, c, 0);
  // The 9 passed for the wire start is not kept: such a node begins without a number, whereas the
  // plug's AddNode returned its 7.
  EXPECT_EQ(nodes.GetNode(b)->number, -1);
  EXPECT_EQ(nodes.GetNode(a)->chainNext, c);
  EXPECT_EQ(nodes.GetColumnHead(10), c);
  // 0 means removed. The column's head moves on to b, whose back link must be cleared, and a
  // second removal of the same slot answers 1 and changes nothing that the later checks rely on.
  EXPECT_EQ(nodes.RemoveNode(c), 0);
  EXPECT_EQ(nodes.GetColumnHead(10), b);
  EXPECT_EQ(nodes.GetNode(b)->xPrevious, NodeManager::kNone);
  EXPECT_EQ(nodes.RemoveNode(c), 1);
  uint16_t d = 0;
  nodes.AddNode(NodeManager::kModePlug, 3, 11, 0, NodeManager::kPlug, 1, 0, NodeManager::kNone, d, 0);
  EXPECT_EQ(d, c);  // the freed slot is reused
  // Checked last, after a refused node, a removal, a repeated removal and a reused slot that now
  // stands in another column.
  EXPECT_TRUE(nodes.CheckIntegrity());
}

}  // namespace
