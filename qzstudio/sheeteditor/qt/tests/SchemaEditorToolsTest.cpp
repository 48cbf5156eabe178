// The sheet view's tools driven by the mouse and the keys on the fixture sheet: the
// band, moving the selection as one step and to the sheet's edges, editing a wire's
// end, placing a library component, drawing wires with their routing, the double
// click, Escape, releases outside the sheet, the large selection, placing texts and
// bitmaps (the picture chosen through the file chooser), Ctrl+W handed to the main
// frame, and ghosts that leave the screen exactly as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <functional>
#include <optional>
#include <vector>

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/tests/FrameRecorder.h"
#include "qzstudio/docview/qt/FileChooser.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "testsupport/TempFile.h"

namespace {

using platform::Point;
using platform::Rect;

// Drives the view with mouse and key events and reads the outcome from the document's sheet.
// Indexes such as contact and wires belong to the fixture's own sheet, so a test turns them into
// document indexes with Doc() before it uses them on DocSheet(). An edit can leave the object
// under another index, so tests look it up again through the selection or the last primary object.
class SheetTools : public viewtest::SheetViewFixture {
 protected:
  // The document's copy of a fixture object: the live object of the same type whose
  // first pick is where the fixture's is.
  uint16_t Doc(uint16_t fixtureIndex) {
    const SchemaObject* wanted = Sheet().GetObject(fixtureIndex);
    uint16_t index = 0;
    // GetNextItem advances index in place, so on a match index already names the item. If two
    // objects share type and first pick, the first in database order wins.
    for (SchemaItem* item = DocSheet().GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = DocSheet().GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
      const SchemaObject* o = item->object;
      if (o != nullptr && o->GetType() == wanted->GetType() && o->PickPoint(0).x == wanted->PickPoint(0).x &&
          o->PickPoint(0).y == wanted->PickPoint(0).y)
        return index;
    }
    // Also the result once a test has moved the object, because its pick no longer equals the
    // fixture's.
    return kNoIndex;
  }
  // Selects the objects with their groups and lets the view show them.
  void Select(const std::vector<uint16_t>& indexes) {
    // The sheet is changed directly here, not through the view, so the view's selection frame and
    // drawing are refreshed and settled before a test presses a button on them.
    DocSheet().DeselectAll();
    for (uint16_t i : indexes) DocSheet().SelectItem(i, true);
    view.RefreshSelectionFrame();
    view.InvalidateDrawing();
    Settle();
  }
  // Live primary objects of the document's sheet, in database order.
  std::vector<uint16_t> Primaries() {
    // A component's reference label is not listed beside it. Tests take back() as the object
    // placed last, so the database order matters.
    std::vector<uint16_t> out;
    uint16_t index = 0;
    for (SchemaItem* item = DocSheet().GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = DocSheet().GetNextItem(index, kMaskInUse, kAtCurrentTime))
      if (item->object != nullptr && DocSheet().IsPrimary(index)) out.push_back(index);
    return out;
  }
  Rect SelectionExtent() {
    Rect r;
    DocSheet().GetSelectionListExtent(r);
    return r;
  }
  // Installs a library pane whose selected component is `name` (none when null).
  static void LibrarySelects(const char* name) {
    // The comma with void() makes the returned expression void, which lets a void function clear
    // the source and leave in one statement.
    if (name == nullptr) return SetLibrarySelectionSource(nullptr), void();
    // The lambda keeps the pointer and not the text, so name must live as long as the source is
    // installed; the string literals passed by the tests do.
    SetLibrarySelectionSource([name](kQC_String& out) {
      out = name;
      return 0;
    });
  }
  // A bookmark square added to the document's sheet; its index.
  uint16_t AddBookmark(const Rect& area) {
    uint16_t index = kNoIndex;
    // ASSERT_EQ needs a function that returns void, so this helper records a failure and carries
    // on.
    EXPECT_EQ(DocSheet().AddBookmark(area, SchemaBookmarkSquare(), false, &index), 1);
    return index;
  }
  // A double click as the window delivers it: press, release, double click, release.
  void DoubleClickAt(Point p) {
    const QPoint at = At(p);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
      const bool down = type != QEvent::MouseButtonRelease;
      // The first button argument is the one that changed, the second is what is still held after
      // the event, so a release passes NoButton there.
      QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                        down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      // sendEvent delivers at once and with the given type, so the result does not depend on the
      // system's double click interval.
      QCoreApplication::sendEvent(view.viewport(), &event);
    }
  }
};

TEST_F(SheetTools, APressOnEmptySheetStartsABandThatSelects) {
  const uint16_t contactCopy = Doc(contact);
  Press(Point{88, 80});
  EXPECT_TRUE(view.IsCapturing());
  Move(Point{100, 90});
  Move(Point{140, 130});
  EXPECT_EQ(view.GetBand().right, 144);  // on the snap grid
  Release(Point{140, 130});
  EXPECT_TRUE(DocSheet().IsSelected(contactCopy));
  EXPECT_FALSE(view.IsCapturing());
}

TEST_F(SheetTools, APressOnTheSelectionMovesItAsOneUndoableStep) {
  const uint16_t contactCopy = Doc(contact);
  const Point start = PickOf(contactCopy);
  Select({contactCopy});
  // Pressing 8 units inside the pick takes hold of the object itself. The distance counts from the
  // press: 8 to 40 is 32 across and 8 to 24 is 16 down, as checked below.
  Press(Point{start.x + 8, start.y + 8});
  Move(Point{start.x + 24, start.y + 8});
  Move(Point{start.x + 40, start.y + 24});
  Release(Point{start.x + 40, start.y + 24});
  // The moved object is found through the selection, since the old index need not name it after
  // the move. The old index is read again once Undo has run.
  const uint16_t moved = DocSheet().GetSelectionObjectIndex(0);
  EXPECT_EQ(PickOf(moved).x, start.x + 32);
  EXPECT_EQ(PickOf(moved).y, start.y + 16);
  DocSheet().Undo();  // one step back
  EXPECT_EQ(PickOf(contactCopy).x, start.x);
}

TEST_F(SheetTools, ThePickOfTheOnlySelectedWireEditsIt) {
  const uint16_t wire = Doc(wires[0]);  // (136, 112) to (400, 112)
  Select({wire});
  // This is the wire's second pick. With the wire as the only selected object, the press carries
  // that end instead of moving the whole wire.
  Press(Point{400, 112});
  EXPECT_EQ(view.GetCarriedKind(), SchemaEditorView::kCarryWire);
  Move(Point{400, 136});
  Move(Point{400, 160});
  Release(Point{400, 160});
  const uint16_t edited = DocSheet().GetSelectionObjectIndex(0);
  // The first pick stays at x 136, while the second follows the pointer down from y 112 to 160 and
  // keeps its x of 400.
  EXPECT_EQ(PickOf(edited, 0).x, 136);
  EXPECT_EQ(PickOf(edited, 1).y, 160);
  EXPECT_EQ(PickOf(edited, 1).x, 400);
}

TEST_F(SheetTools, AMovedSelectionStopsAtTheSheetEdges) {
  const int32_t usable = view.Geometry().GetUsableSheetSize().cx;
  struct Case {
    int32_t toX;
    std::function<int32_t(const Rect&)> edge;
    int32_t expected;
  };
  // Both targets lie well outside the sheet: -400 must leave the left edge at 0, and 900 past the
  // usable width must leave the right edge exactly on that width.
  const Case cases[] = {{-400, [](const Rect& r) { return r.left; }, 0},
                        {usable + 900, [](const Rect& r) { return r.right; }, usable}};
  uint16_t moving = Doc(contact);
  for (const Case& c : cases) {
    Select({moving});
    const Point start = PickOf(moving);
    Press(Point{start.x + 8, start.y + 8});
    Move(Point{start.x + 16, start.y + 8});
    Move(Point{c.toX, start.y + 8});
    Release(Point{c.toX, start.y + 8});
    // The extent of everything selected is measured, because a pick point need not lie on the edge
    // that touches the border.
    EXPECT_EQ(c.edge(SelectionExtent()), c.expected);
    // The second case goes on from where the first left the object, at the left edge, and needs
    // its present index for that.
    moving = DocSheet().GetSelectionObjectIndex(0);
    view.ResetView();
    Settle();
  }
}

TEST_F(SheetTools, PlaceComponentPutsTheSelectedSymbolAtTheGhost) {
  // With no component chosen in the library the command is refused and the pointer stays the tool.
  LibrarySelects(nullptr);
  EXPECT_FALSE(view.SelectToolCommand(kCmdPlaceComponent));
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPointer);
  LibrarySelects("INPUT");
  ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceComponent));
  EXPECT_EQ(view.GetCursorState(), 10);
  const int before = DocSheet().GetActiveCount();
  Move(Point{597, 203});
  Move(Point{603, 205});
  // Neither 597, 203 nor 603, 205 is a multiple of 8, so this shows that the ghost snaps. It is
  // read before the press, as the place where the component has to land.
  const Point ghost = view.GetGhostPoint();
  EXPECT_EQ(ghost.x % 8, 0);
  EXPECT_EQ(ghost.y % 8, 0);
  Press(Point{603, 205});
  Release(Point{603, 205});
  // The exact increase is left open because a component can bring a reference label that counts as
  // an object of its own.
  ASSERT_GT(DocSheet().GetActiveCount(), before);
  bool found = false;
  for (uint16_t i : Primaries()) {
    const SchemaObject* o = DocSheet().GetObject(i);
    found = found || (o->GetType() == kSchemaComponent && o->PickPoint(0).x == ghost.x && o->PickPoint(0).y == ghost.y);
  }
  EXPECT_TRUE(found);
}

TEST_F(SheetTools, WiresFollowTheirRoutingAndAZeroLengthWireIsNotInserted) {
  ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceWire));
  const int before = DocSheet().GetActiveCount();
  // Press and release at one point give a wire of length zero, which must not change the count.
  Press(Point{600, 200});
  Release(Point{600, 200});
  EXPECT_EQ(DocSheet().GetActiveCount(), before);

  Press(Point{600, 200});
  Move(Point{640, 240});
  Move(Point{680, 264});
  EXPECT_EQ(view.GetWireRouting(), 2);
  const uint8_t steps[] = {0, 1, 2};
  for (uint8_t expected : steps) {
    // Each tap of Ctrl while the button is held moves the routing on by one and wraps after 2: it
    // starts at 2, so three taps give 0, 1, 2. The fourth tap below makes it 0 again, the style
    // the placed wire must have.
    QTest::keyPress(&view, Qt::Key_Control);
    QTest::keyRelease(&view, Qt::Key_Control);
    EXPECT_EQ(view.GetWireRouting(), expected);
  }
  QTest::keyPress(&view, Qt::Key_Control);
  QTest::keyRelease(&view, Qt::Key_Control);
  Release(Point{680, 264});
  ASSERT_EQ(DocSheet().GetActiveCount(), before + 1);
  const auto* wire = static_cast<const SchemaWire*>(DocSheet().GetObject(Primaries().back()));
  EXPECT_EQ(wire->GetRouteStyle(), 0);
  EXPECT_EQ(wire->PickPoint(1).x, 680);
}

TEST_F(SheetTools, ADoubleClickOnEmptySheetTogglesTheWireToolAndSwallowsTheRelease) {
  const int before = DocSheet().GetActiveCount();
  DoubleClickAt(Point{600, 200});
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPlaceWire);
  EXPECT_EQ(DocSheet().GetActiveCount(), before);
  // The wire tool is active now, so the first press and release of this double click draw a wire
  // of length zero, and the count must stay the same.
  DoubleClickAt(Point{600, 200});
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPointer);
  // The third round starts from a pointer that a double click brought back, so any state left over
  // from the second would show here.
  DoubleClickAt(Point{600, 200});
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPlaceWire);
  EXPECT_EQ(DocSheet().GetActiveCount(), before);
}

TEST_F(SheetTools, EscapeGivesThePointerWithNothingSelected) {
  // The pointer is included because Escape must clear the selection even when there is no tool to
  // leave.
  for (uint16_t command : {kCmdPlaceWire, kCmdSelectArea, kCmdPointer}) {
    Select({Doc(contact)});
    ASSERT_TRUE(view.SelectToolCommand(command));
    Key(Qt::Key_Escape);
    EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPointer);
    EXPECT_EQ(DocSheet().GetSelectionCount(), 0);
  }
}

TEST_F(SheetTools, TextAndBitmapReleasedOutsideTheSheetPlaceNothing) {
  for (uint16_t command : {kCmdPlaceText, kCmdPlaceBitmap}) {
    ASSERT_TRUE(view.SelectToolCommand(command));
    const int before = DocSheet().GetActiveCount();
    Press(Point{-30, -30});
    Release(Point{-30, -30});
    EXPECT_EQ(DocSheet().GetActiveCount(), before);
    // Placing nothing is not enough: the view must also stop carrying the object and give up the
    // mouse, or the next command would start in the middle of a gesture.
    EXPECT_EQ(view.GetCarriedKind(), SchemaEditorView::kCarryIdle);
    EXPECT_FALSE(view.IsCapturing());
  }
}

TEST_F(SheetTools, ElevenSelectedObjectsRepaintPerMoveTenDrawAGhost) {
  // Components count twice (with their reference labels): they go first.
  std::vector<uint16_t> components, singles;
  for (uint16_t i : Primaries())
    (DocSheet().GetObject(i)->GetType() == kSchemaComponent ? components : singles).push_back(i);
  struct Case {
    std::size_t components, singles;
    bool repaints;
  };
  // Five components with their labels make 2 * 5 = 10 selected objects, still drawn as a ghost;
  // one single object more makes 11 and turns to repainting.
  for (const Case c : {Case{5, 0, false}, Case{5, 1, true}}) {
    std::vector<uint16_t> chosen(components.begin(), components.begin() + static_cast<long>(c.components));
    chosen.insert(chosen.end(), singles.begin(), singles.begin() + static_cast<long>(c.singles));
    Select(chosen);
    const std::size_t count = 2 * c.components + c.singles;
    ASSERT_EQ(DocSheet().GetSelectionCount(), static_cast<int>(count));
    const Point at = PickOf(Doc(contact));
    Press(Point{at.x + 8, at.y + 8});
    const int paints = view.paints;
    for (int step = 1; step <= 3; ++step) {
      Move(Point{at.x + 8 + 8 * step, at.y + 8});
      // Qt merges pending updates, so the queue runs after every move; otherwise three moves could
      // end in a single paint.
      QCoreApplication::processEvents();
    }
    EXPECT_EQ(view.paints - paints >= 3, c.repaints) << count;
    EXPECT_EQ(view.GetXorObjectCount() == 1, !c.repaints) << count;
    // The right button cancels the drag at its last point, 8 + 3 * 8 = 32 from the pick. The
    // contact stays where it was, so the next case can find it through Doc() again.
    RightPress(Point{at.x + 32, at.y + 8});
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, At(Point{at.x + 32, at.y + 8}));
    Settle();
  }
}

// Each tool's moves and a cancel by the right button leave the screen byte for byte
// as it was, without a repaint.
TEST_F(SheetTools, GhostsLeaveTheScreenAsItWas) {
  LibrarySelects("INPUT");
  const uint16_t contactCopy = Doc(contact);
  struct Case {
    const char* name;
    std::function<void()> begin;
  };
  const Case cases[] = {
      {"component", [&] { ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceComponent)); }},
      {"wire",
       [&] {
         ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceWire));
         Press(Point{600, 200});
       }},
      {"selection",
       [&] {
         Select({contactCopy});
         const Point p = PickOf(contactCopy);
         Press(Point{p.x + 8, p.y + 8});
       }},
      {"text", [&] { ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceText)); }},
      {"bookmark",
       [&] {
         view.SelectBookmarkTool();
         Press(Point{600, 200});
       }},
      {"bookmark corner",
       [&] {
         Select({AddBookmark(Rect{560, 160, 640, 208})});
         Press(Point{640, 208});
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from the pointer and a full repaint, so nothing drawn by the case before
    // gets into the picture.
    view.SelectPointerTool();
    view.InvalidateDrawing();
    Settle();
    c.begin();
    QCoreApplication::processEvents();
    // Taken after the tool has begun, so the effects of the press belong to the baseline. The copy
    // keeps its pixels while the view goes on drawing.
    const QImage before = view.ScreenPicture().copy();
    const int paints = view.paints;
    for (const Point p : {Point{608, 216}, Point{632, 248}, Point{300, 320}, Point{312, 328}}) {
      Move(p);
      QCoreApplication::processEvents();
    }
    EXPECT_NE(view.ScreenPicture(), before) << c.name;  // a ghost was shown
    RightPress(Point{312, 328});
    QCoreApplication::processEvents();
    EXPECT_EQ(view.ScreenPicture(), before) << c.name;
    // A repaint would cover up remains of a badly erased ghost, so an equal picture only counts
    // together with an unchanged number of paints.
    EXPECT_EQ(view.paints, paints) << c.name;
    // Sent after the checks, so that the next case does not begin with the right button down.
    QTest::mouseRelease(view.viewport(), Qt::RightButton, {}, At(Point{312, 328}));
  }
}

// The bookmark tool draws a square from the press to the release, as one step; a
// square of no width or height is not placed. A corner of the only selected square
// drags that corner, within the sheet.
TEST_F(SheetTools, BookmarkSquaresAreDrawnAndResizedByTheirCorners) {
  const int32_t usable = view.Geometry().GetUsableSheetSize().cx;
  // The second draw runs from the lower right to the upper left and must give the same ordered
  // rectangle as the first. The third never leaves x 600 and has no width.
  const struct {
    Point from, to;
    std::optional<Rect> placed;
  } draws[] = {{{600, 200}, {704, 264}, Rect{600, 200, 704, 264}},
               {{704, 264}, {600, 200}, Rect{600, 200, 704, 264}},
               {{600, 200}, {600, 264}, std::nullopt}};
  for (const auto& d : draws) {
    Settle();  // the last square painted
    view.SelectBookmarkTool();
    EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kBookmark);
    EXPECT_EQ(view.GetCursorState(), 17);
    const int before = DocSheet().GetActiveCount();
    // Read after the tool is chosen, so only the drawing itself can advance the time; caption and
    // colour must come in the same step as the square.
    const uint32_t time = DocSheet().GetCurrentTime();
    Press(d.from);
    Move(Point{(d.from.x + d.to.x) / 2, (d.from.y + d.to.y) / 2});
    Move(d.to);
    Release(d.to);
    ASSERT_EQ(DocSheet().GetActiveCount(), before + (d.placed ? 1 : 0)) << d.from.x;
    EXPECT_EQ(DocSheet().GetCurrentTime(), time + (d.placed ? 1 : 0)) << d.from.x;  // one step
    if (!d.placed) continue;
    const std::vector<uint16_t> all = Primaries();
    const auto* square = static_cast<const SchemaBookmarkSquare*>(DocSheet().GetObject(all.back()));
    ASSERT_EQ(square->GetType(), kSchemaBookmarkSquare);
    EXPECT_EQ(square->GetArea(), *d.placed) << d.from.x;
    EXPECT_STREQ(square->caption.GetSafeString(), SchemaEditorView::kBookmarkCaption);
    EXPECT_EQ(square->style.frameColor, SchemaEditorView::kBookmarkColor);
  }
  // With the bookmark tool still active a press would begin a new square instead of taking hold of
  // a corner.
  view.SelectPointerTool();
  // The corner opposite the dragged one stays put. In the third case the right side stops at the
  // usable width; in the last it is pulled from 640 to 520, past the left side at 560, and the
  // sides change places to give 520 to 560.
  const struct {
    Point corner, to;
    Rect area;
  } resizes[] = {{{640, 208}, {704, 240}, {560, 160, 704, 240}},
                 {{560, 160}, {600, 120}, {600, 120, 640, 208}},
                 {{640, 208}, {usable + 80, 208}, {560, 160, usable, 208}},
                 {{640, 208}, {520, 208}, {520, 160, 560, 208}}};
  for (const auto& r : resizes) {
    // Select drops the square of the previous round, so the new one is the only one selected, as
    // dragging a corner requires.
    Select({AddBookmark(Rect{560, 160, 640, 208})});
    Press(r.corner);
    EXPECT_EQ(view.GetCarriedKind(), SchemaEditorView::kCarryBookmark);
    Move(r.to);
    Release(r.to);
    const auto* square = DocSheet().GetObject(DocSheet().GetSelectionObjectIndex(0));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(static_cast<const SchemaBookmarkSquare*>(square)->GetArea(), r.area) << r.to.x;
  }
}

// The text tool shows its "Text" under the pointer and places it where the button
// is released, as one step of the sheet.
TEST_F(SheetTools, PlaceTextPutsTheTextWhereTheButtonIsReleased) {
  ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceText));
  EXPECT_STREQ(view.GetTextTemplate().GetText(), "Text");
  const int before = DocSheet().GetActiveCount();
  const uint32_t time = DocSheet().GetCurrentTime();
  Move(Point{600, 400});
  // The ghost is there before any button is pressed, since this tool follows the pointer from the
  // first move.
  EXPECT_EQ(view.GetXorObjectCount(), 1);
  Press(Point{600, 400});
  Release(Point{600, 400});
  ASSERT_EQ(DocSheet().GetActiveCount(), before + 1);
  EXPECT_EQ(DocSheet().GetCurrentTime(), time + 1);
  const uint16_t placed = Primaries().back();
  const SchemaObject* text = DocSheet().GetObject(placed);
  ASSERT_EQ(text->GetType(), kSchemaText);
  EXPECT_EQ(text->PickPoint(0), (Point{600, 400}));
  EXPECT_STREQ(static_cast<const SchemaText*>(text)->GetText(), "Text");
  // The tool stays active after placing, ready for another text.
  EXPECT_EQ(view.GetSheetTool(), SchemaEditorView::kPlaceText);
}

// The bitmap tool asks the file chooser for a picture in the import and export
// folder, places the chosen one at the release point and remembers its folder; a
// cancelled choice places nothing.
TEST_F(SheetTools, PlaceBitmapAsksTheChooserForAPicture) {
  qztest::TempFolder folder;
  // This folder is not created; it only serves as the text that the request must hand on to the
  // chooser.
  const std::string pictures = folder.path() + "pictures";
  const std::string picture = folder.path() + "chosen/lamp.bmp";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder.path() + "chosen")));
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(picture), "BMP"));
  kQC_String& remembered = GetIDEConfiguration().ideOptions.folder_impexp;
  // The configuration is global to the process, so the folder is kept here and put back at the end
  // for the tests that follow.
  const kQC_String kept = remembered;
  const struct {
    std::optional<std::string> answer;
    int added;
  } cases[] = {{std::nullopt, 0}, {picture, 1}};
  for (const auto& c : cases) {
    remembered = pictures.c_str();
    std::vector<FileChooserRequest> asked;
    // The script refers to asked and c, and it is declared after asked, so it is removed before
    // the list it writes to.
    ScopedFileChooserScript script([&](const FileChooserRequest& request) {
      asked.push_back(request);
      return c.answer;
    });
    ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceBitmap));
    const int before = DocSheet().GetActiveCount();
    Move(Point{640, 320});
    Press(Point{640, 320});
    Release(Point{640, 320});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].folder, pictures);
    EXPECT_EQ(asked[0].defaultExtension, "bmp");
    EXPECT_EQ(asked[0].filters, (std::vector<std::string>{"BMP Files (*.bmp)"}));
    EXPECT_EQ(asked[0].dialogId, kDialogBitmapFile);
    ASSERT_EQ(DocSheet().GetActiveCount(), before + c.added);
    if (c.added == 0) {
      // A cancelled choice must leave the remembered folder alone as well as the sheet.
      EXPECT_STREQ(remembered.GetSafeString(), pictures.c_str());
      continue;
    }
    const SchemaObject* placed = DocSheet().GetObject(Primaries().back());
    ASSERT_EQ(placed->GetType(), kSchemaBitmap);
    EXPECT_EQ(placed->PickPoint(0), (Point{640, 320}));
    EXPECT_FALSE(static_cast<const SchemaBitmap*>(placed)->picture.empty());
    // rfind with position 0 matches only at the start, so this is a prefix test that allows a
    // separator after the folder name.
    EXPECT_EQ(std::string(remembered.GetSafeString()).rfind(folder.path() + "chosen", 0), 0u)
        << remembered.GetSafeString();
  }
  remembered = kept;
}

TEST_F(SheetTools, CtrlWIsHandedToTheMainFrame) {
  qztest::FrameRecorder frame;
  SetMainFrame(&frame);
  QTest::keyClick(&view, Qt::Key_W, Qt::ControlModifier);
  // The plain W is the counter-check: just one of the two key clicks may reach the main frame as a
  // command.
  QTest::keyClick(&view, Qt::Key_W);
  SetMainFrame(nullptr);
  EXPECT_EQ(frame.Of(kCmdCtrlW).size(), 1u);
}

}  // namespace
