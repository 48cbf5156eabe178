#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commons/text/typ1131.h"
#include "commons/vars/kQVariant.h"
#include "platform/RecordingDC.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"
#include "symengine/compnent/ComponentV200.h"

namespace rendertest {
namespace {

using platform::Point;
using platform::RecordingDC;

std::size_t FirstIndexOf(const RecordingDC& dc, const std::string& prefix) {
  const std::vector<std::string>& calls = dc.Calls();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return calls.size();
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

// The text colour in force when `text` was last drawn.
std::string ColourOfText(const RecordingDC& dc, const std::string& text) {
  std::string colour;
  std::string found = "not drawn";
  for (const std::string& call : dc.Calls()) {
    if (call.rfind("TextColor(", 0) == 0) colour = call;
    if (call.rfind("DrawText(", 0) == 0 && call.ends_with(",\"" + text + "\")")) found = colour;
  }
  return found;
}

// The reference label of the component at `owner`.
uint16_t ReferenceOf(SchemaEditor& sheet, uint16_t owner) {
  for (int i = 0; i < sheet.GetItemCount(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    const SchemaObject* object = sheet.GetObject(index);
    if (object != nullptr && object->GetType() == kSchemaReference && sheet.GetItem(index)->link == owner) return index;
  }
  return kNoIndex;
}

using SheetDrawing = SheetFixture;

TEST_F(SheetDrawing, BitmapsFirstReferencesLast) {
  RecordingDC dc;
  EXPECT_EQ(renderer.DrawSheet(dc), 0);
  const std::size_t bitmap = FirstIndexOf(dc, "Bitmap(");
  ASSERT_LT(bitmap, dc.Calls().size());
  EXPECT_LT(bitmap, FirstIndexOf(dc, "Polyline("));
  EXPECT_LT(bitmap, FirstIndexOf(dc, "DrawText("));
  // The references' texts are the last texts drawn, in the components' order; the
  // empty reference shows "*" and the page summary's none.
  const std::vector<std::string>& texts = dc.DrawnTexts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(texts.end() - 4, texts.end()),
            (std::vector<std::string>{"%IX0.0", "%QX80.0", "*", "T1"}));
  EXPECT_EQ(Count(texts, "*"), 1);
  EXPECT_EQ(Count(texts, kText), 1);
  EXPECT_EQ(Count(texts, kCaption), 1);
  // One dotted frame in colour 27 for each of the four references, after the texts.
  const std::vector<std::string>& calls = dc.Calls();
  const auto lastText =
      std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) { return c.rfind("DrawText(", 0) == 0; });
  const std::vector<std::string> after(lastText.base(), calls.end());
  EXPECT_EQ(Count(after, "Pen(dot,0,0xFF205C)"), 4);
}

TEST_F(SheetDrawing, DrawWordsFollowTheObjectState) {
  Sheet().GetItem(coil)->flags |= kItemSelected;
  Sheet().GetItem(unnamed)->flags |= kItemEvidenced;
  RecordingDC dc;
  renderer.DrawSheet(dc);
  EXPECT_EQ(WordOf(contact), 0x0001);  // 0x103: normal pen and texts
  EXPECT_EQ(WordOf(coil), 0x0002);     // 0x902: selected pen, no texts
  EXPECT_EQ(WordOf(unnamed), 0x0004);  // 0x1102: evidenced pen, no texts

  // Below full size the symbols lose their texts; a detached renderer is never small.
  WindowlessView half(0.5f);
  renderer.SetView(&half);
  renderer.symbols.clear();
  renderer.DrawSheet(dc);
  EXPECT_EQ(WordOf(contact), 0x4001);
  EXPECT_EQ(WordOf(coil), 0x4002);
  renderer.GetRenderingView().SetDetached(1);
  renderer.symbols.clear();
  renderer.DrawSheet(dc);
  EXPECT_EQ(WordOf(contact), 0x0001);
}

TEST_F(SheetDrawing, ComponentsAreCulledByTheirAnchor) {
  WindowlessView view(1.0f);
  renderer.SetView(&view);
  const platform::Rect window = view.Window();
  const int32_t origin = view.Geometry().GetOriginOffset();
  // Anchors 99 and 101 units right of the window, in sheet coordinates.
  const uint16_t near = Place("INPUT", window.right + 99 - origin, 96, "%IX0.2");
  const uint16_t far = Place("INPUT", window.right + 101 - origin, 96, "%IX0.3");
  RecordingDC dc;
  renderer.DrawSheet(dc);
  EXPECT_NE(WordOf(near), -1);
  EXPECT_EQ(WordOf(far), -1);
  EXPECT_NE(WordOf(contact), -1);
}

TEST_F(SheetDrawing, WiresFollowTheirRouting) {
  struct Case {
    uint8_t routing;
    const char* drawn;
  };
  const Case cases[] = {{0, "Polyline(10,20 10,60 111,60)"},
                        {1, "Polyline(10,20 111,20 111,60)"},
                        {2, "Polyline(10,20 60,20 60,60 111,60)"},
                        {7, nullptr}};
  for (const Case& c : cases) {
    RecordingDC dc;
    renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{10, 20}, Point{111, 60}, c.routing, 0, dc, 0);
    const std::vector<std::string> lines = dc.CallsStartingWith("Polyline");
    EXPECT_EQ(lines, c.drawn ? std::vector<std::string>{c.drawn} : std::vector<std::string>{}) << int{c.routing};
  }
  // Equal x: three segments on one vertical line.
  RecordingDC dc;
  renderer.DrawWire(SchemaEditorBackView::kComponentNormal, Point{10, 20}, Point{10, 60}, 2, 0, dc, 0);
  EXPECT_EQ(dc.CallsStartingWith("Polyline"), std::vector<std::string>{"Polyline(10,20 10,20 10,60 10,60)"});
  // A selected wire: the dotted pen of colour 10 on a transparent background.
  RecordingDC selected;
  renderer.DrawWire(SchemaEditorBackView::kComponentSelected, Point{10, 20}, Point{10, 60}, 2, 0, selected, 0);
  EXPECT_EQ(Count(selected.Calls(), "Pen(dot,0,0x0000FF)"), 1);
  EXPECT_EQ(Count(selected.Calls(), "BkMode(transparent)"), 1);
}

TEST_F(SheetDrawing, ReferenceTextsInTheColourOfTheirState) {
  renderer.SetColor(17, 0x000011);
  renderer.SetColor(18, 0x000022);
  renderer.SetColor(19, 0x000033);
  const uint16_t selected = ReferenceOf(Sheet(), contact);
  const uint16_t evidenced = ReferenceOf(Sheet(), coil);
  ASSERT_NE(selected, kNoIndex);
  ASSERT_NE(evidenced, kNoIndex);
  Sheet().GetItem(selected)->flags |= kItemSelected | kItemEvidenced;  // selected wins
  Sheet().GetItem(evidenced)->flags |= kItemEvidenced;
  struct Case {
    bool blackAndWhite;
    const char* text;
    const char* colour;
  };
  const Case cases[] = {{false, "%IX0.0", "TextColor(0x000022)"}, {false, "%QX80.0", "TextColor(0x000033)"},
                        {false, "T1", "TextColor(0x000011)"},     {true, "%IX0.0", "TextColor(0x000000)"},
                        {true, "%QX80.0", "TextColor(0x000000)"}, {true, "T1", "TextColor(0x000000)"}};
  for (const Case& c : cases) {
    renderer.SetBlackAndWhite(c.blackAndWhite);
    RecordingDC dc;
    dc.SetTextColor(0x999999);
    renderer.DrawSheet(dc);
    EXPECT_EQ(ColourOfText(dc, c.text), c.colour) << c.text << " " << c.blackAndWhite;
  }
}

// A word constant's box shows its value, which its reference is not, wherever the
// sheet is drawn: on the sheet, on a debug diagram and on a printed page; a value set
// later shows from the next drawing on.
TEST_F(SheetDrawing, AConstantShowsItsValue) {
  const uint16_t constant = Place("CONST", 104, 520, "");
  auto& data = *static_cast<SchemaComponent*>(Sheet().GetObject(constant))->GetData();
  const auto drawnTexts = [&](char mode, bool printing) {
    renderer.SetMode(mode);
    renderer.SetPrinting(printing);
    RecordingDC dc;
    renderer.DrawSheet(dc);
    return dc.DrawnTexts();
  };
  for (const uint16_t value : {uint16_t{4711}, uint16_t{65535}}) {
    kQVariant word;
    word.SetFromInteger(kIecWord, value);
    ASSERT_EQ(data.SetResourcePlug(ComponentV200::kOwnData, "VALUE", &word), 1);
    const std::string shown = std::to_string(value);
    for (const auto& [mode, printing] : {std::pair{'N', false}, std::pair{'D', false}, std::pair{'N', true}}) {
      const std::vector<std::string> texts = drawnTexts(mode, printing);
      EXPECT_EQ(Count(texts, shown), 1) << mode << printing;
      EXPECT_EQ(Count(texts, "*"), 1) << "only the unnamed contact's label is a star";
    }
  }
}

TEST_F(SheetDrawing, AnErrorIsARedSquare) {
  RecordingDC dc;
  renderer.DrawSheet(dc);
  const std::size_t pen = FirstIndexOf(dc, "Pen(solid,2,0x0000FF)");
  ASSERT_LT(pen, dc.Calls().size());
  const std::vector<std::string> rest(dc.Calls().begin() + static_cast<std::ptrdiff_t>(pen), dc.Calls().end());
  EXPECT_EQ(Count(rest, "Rectangle(548,548,564,564)"), 1);  // (500, 500) + 56, 8 each side
}

TEST_F(SheetDrawing, SelectedBookmarkHasNoCaption) {
  Sheet().GetItem(bookmark)->flags |= kItemSelected;
  RecordingDC dc;
  renderer.DrawSheet(dc);
  EXPECT_EQ(Count(dc.DrawnTexts(), kCaption), 0);
  EXPECT_EQ(Count(dc.Calls(), "Pen(dot,0,0xFF0000)"), 1);  // the square dotted in its frame colour
}

TEST_F(SheetDrawing, ReferencesAndNodesGoBelowHalfScale) {
  RecordingDC full;
  renderer.DrawNodes(full, false);
  EXPECT_FALSE(full.CallsStartingWith("Rectangle").empty());
  renderer.SetPrintScale(0.4f);
  RecordingDC dc;
  renderer.DrawSheet(dc);
  EXPECT_EQ(Count(dc.DrawnTexts(), "%IX0.0"), 0);
  EXPECT_EQ(Count(dc.DrawnTexts(), kText), 1);
  RecordingDC nodes;
  renderer.DrawNodes(nodes, false);
  EXPECT_TRUE(nodes.CallsStartingWith("Rectangle").empty());
  // A print job draws them at every scale.
  renderer.SetPrinting(true);
  RecordingDC printed;
  renderer.DrawSheet(printed);
  EXPECT_EQ(Count(printed.DrawnTexts(), "%IX0.0"), 1);
}

TEST_F(SheetDrawing, NodeColoursInBlackAndWhite) {
  int good = 0;
  int faulty = 0;
  int unconnected = 0;
  const NodeManager& nodes = Sheet().GetNodeManager();
  for (int i = 0; i < nodes.GetNodeCount(); ++i) {
    const SchemaNode& n = *nodes.GetNode(static_cast<uint16_t>(i));
    if (!(n.flags & NodeManager::kInUse) || (n.flags & NodeManager::kDetached) || !(n.flags & NodeManager::kActive))
      continue;
    ++((n.flags & NodeManager::kDangling) ? faulty : good);
    if (!(n.flags & NodeManager::kResolved)) ++unconnected;
  }
  ASSERT_GT(good + faulty, 0);
  renderer.SetColor(13, 0x00AA00);
  renderer.SetColor(14, 0x0000AA);
  RecordingDC colour;
  renderer.DrawNodes(colour, true);
  EXPECT_EQ(Count(colour.Calls(), "Brush(solid,0x00AA00)"), good);
  EXPECT_EQ(Count(colour.Calls(), "Brush(solid,0x0000AA)"), faulty);
  EXPECT_EQ(Count(colour.Calls(), "Brush(solid,0x004000)"), unconnected);
  // Black and white: every node square white, the unconnected ones dark green again,
  // the numbers black on white.
  renderer.SetBlackAndWhite(true);
  RecordingDC squares;
  renderer.DrawNodes(squares, true);
  EXPECT_EQ(Count(squares.Calls(), "Brush(solid,0xFFFFFF)"), good + faulty);
  EXPECT_EQ(Count(squares.Calls(), "Brush(solid,0x004000)"), unconnected);
  RecordingDC numbers;
  renderer.DrawNodes(numbers, false);
  for (const std::string& c : numbers.CallsStartingWith("TextColor")) EXPECT_EQ(c, "TextColor(0x000000)");
  for (const std::string& c : numbers.CallsStartingWith("BkColor")) EXPECT_EQ(c, "BkColor(0xFFFFFF)");
}

// Drawing for a view visits what can reach into the area drawn: the context's clip
// when it has one, else the window. Far objects are left out, and one moved into
// the area after a drawing is seen at its new place; a long wire crossing the area
// with both ends outside is drawn.
TEST_F(SheetDrawing, ForAViewOnlyWhatReachesTheDrawnAreaIsDrawn) {
  WindowlessView view(1.0f);
  renderer.SetView(&view);
  SchemaText far;
  far.SetText("Far away");
  ASSERT_EQ(Sheet().AddText(Point{104, 9000}, far, false), 1);
  const uint16_t below = Place("INPUT", 104, 9000, "%IX0.5");
  const uint16_t right = Place("INPUT", 700, 96, "%IX0.6");
  RecordingDC all;
  renderer.DrawSheet(all);
  EXPECT_EQ(Count(all.DrawnTexts(), "Far away"), 0);
  EXPECT_EQ(Count(all.DrawnTexts(), kText), 1);
  EXPECT_EQ(WordOf(below), -1);
  EXPECT_NE(WordOf(right), -1);

  Sheet().MoveObject(below, 0, 96 - 9000);
  renderer.symbols.clear();
  RecordingDC moved;
  renderer.DrawSheet(moved);
  EXPECT_NE(WordOf(below), -1) << "moved into the window after the index was made";

  RecordingDC corner;
  const platform::Rect window = view.Window();
  corner.SetClipRect(platform::Rect{window.left, window.top, window.left + 40, window.top + 40});
  renderer.symbols.clear();
  renderer.DrawSheet(corner);
  EXPECT_NE(WordOf(contact), -1) << "within reach of the clip";
  EXPECT_EQ(WordOf(right), -1) << "in the window, out of the clip's reach";

  const int32_t origin = view.Geometry().GetOriginOffset();
  const uint16_t across = AddWire(Point{window.left - 500 - origin, 150}, Point{window.right + 500 - origin, 150}, 1);
  RecordingDC crossing;
  renderer.DrawSheet(crossing);
  const Point start = renderer.ToDrawing(Sheet().GetObject(across)->PickPoint(0));
  bool drawn = false;
  for (const std::string& line : crossing.CallsStartingWith("Polyline"))
    drawn = drawn || line.rfind("Polyline(" + std::to_string(start.x) + ",", 0) == 0;
  EXPECT_TRUE(drawn) << "a wire across the window, both ends outside it";
}

// Printing, detached or without a spatial index, every object is drawn wherever it lies.
TEST_F(SheetDrawing, PrintingDrawsEveryObject) {
  WindowlessView view(1.0f);
  renderer.SetView(&view);
  SchemaText far;
  far.SetText("Far away");
  ASSERT_EQ(Sheet().AddText(Point{104, 9000}, far, false), 1);
  renderer.SetPrinting(true);
  RecordingDC printed;
  renderer.DrawSheet(printed);
  EXPECT_EQ(Count(printed.DrawnTexts(), "Far away"), 1);
  renderer.SetPrinting(false);
  renderer.GetRenderingView().SetDetached(1);
  RecordingDC detached;
  renderer.DrawSheet(detached);
  EXPECT_EQ(Count(detached.DrawnTexts(), "Far away"), 1);
  renderer.GetRenderingView().SetDetached(0);
  renderer.SetAreaIndex(nullptr);
  RecordingDC unindexed;
  renderer.DrawSheet(unindexed);
  EXPECT_EQ(Count(unindexed.DrawnTexts(), "Far away"), 1);
}

TEST_F(SheetDrawing, TheFilterCountsWhatItLetsThrough) {
  const platform::Rect aroundCoil{392, 80, 424, 120};
  RecordingDC dc;
  const int passed = renderer.DrawSheet(dc, Point{}, &aroundCoil);
  EXPECT_GT(passed, 0);
  EXPECT_EQ(passed, renderer.CountObjectsInRect(aroundCoil));
  EXPECT_NE(WordOf(coil), -1);
  EXPECT_EQ(WordOf(contact), -1);
  EXPECT_EQ(renderer.DrawSheet(dc), 0);
}

}  // namespace
}  // namespace rendertest
