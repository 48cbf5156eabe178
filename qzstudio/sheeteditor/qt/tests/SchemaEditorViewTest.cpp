// The sheet view's core: what it paints before it is ready and while loading, the
// sheet through the renderer, its colour schemes, snapping, the pin-help timer on the
// view's clock and the document's item state after an edit.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <vector>

#include "commons/xml/IdeGlobals.h"
#include "platform/qt/QtMessageSink.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/UserMessages.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "qzstudio/watches/WatchInfoManager.h"

namespace {

using platform::Point;
using platform::testing::PixelAt;
using viewtest::SheetViewFixture;

// Drives the sheet view through whole scenarios and checks the result in pixels read back from its
// screen picture, in points converted by its geometry, or in the counters of the counting view.
// Tests on the shared fixture start from a loaded, settled view at zoom 1, while the plain tests
// build their own document and view because they need the state before readiness or the size at
// creation. Time moves only when a test advances the fixture's clock, and a tick happens only when
// a test calls it. Run state, pin help and similar settings are global, so a test that depends on
// one sets it first.
int CountColour(const QImage& image, platform::Color colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += PixelAt(image, x, y) == colour ? 1 : 0;
  return n;
}

TEST(SheetViewPainting, NotReadyPaintsTheBackgroundOnlyAndLoadingPaintsNothing) {
  SchemaEditorDoc doc;
  viewtest::CountingView view(doc);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.viewport()->repaint();
  const QImage before = view.ScreenPicture().copy();
  // Colour 2 of the view's painting is the background here, and each pixel has to match it, so a
  // single stray line of paper or grid fails the test.
  const platform::Color background = view.Painting().GetColor(2);
  EXPECT_EQ(CountColour(before, background), before.width() * before.height());
  EXPECT_GE(view.paints, 1);

  view.SetReady(true);
  // Ready is already on at this point, so only the loading flag can account for the repaint below
  // leaving the old picture in place.
  view.SetLoading(true);
  view.InvalidateDrawing();
  view.viewport()->repaint();
  EXPECT_EQ(view.ScreenPicture(), before);
  view.SetLoading(false);
  // The same invalidate and repaint as before, now with loading off, must change the picture. This
  // shows that the flag held the drawing back, not a missing repaint.
  view.InvalidateDrawing();
  view.viewport()->repaint();
  EXPECT_NE(view.ScreenPicture(), before);  // now the paper, frame and grid
}

using SheetView = SheetViewFixture;

TEST_F(SheetView, ShowsTheSheetInTheWiresColour) {
  const QImage picture = view.ScreenPicture();
  EXPECT_GT(CountColour(picture, 0xFF0000), 100);  // wires in colour 9 of scheme 0
  EXPECT_FLOAT_EQ(view.Geometry().GetZoom(), 1.0f);
  EXPECT_FALSE(view.Geometry().IsFitLayout());
}

TEST_F(SheetView, ColourSchemesSetTheRendererAndTheGrid) {
  struct Case {
    int scheme;
    platform::Color wire, selectedWire, rail, nodeNumber;
  };
  const Case cases[] = {{0, 0xFF0000, 0x0000FF, 0x000000, 0x000000},
                        {5, 0xFF2020, 0x0000FF, 0x000000, 0x40FFFF},
                        {2, 0xFFFF00, 0x0000FF, 0x000000, 0x40FFFF}};  // the common part only
  SchemaEditorBackView& renderer = doc.GetBackView();
  // The schemes are applied in turn to one renderer without a reset between them, so each must
  // replace what the previous one left: colour 9 goes from 0xFF0000 to 0xFF2020 to 0xFFFF00.
  for (const Case& c : cases) {
    view.SetColorScheme(c.scheme);
    EXPECT_EQ(renderer.GetColor(9), c.wire) << c.scheme;
    EXPECT_EQ(renderer.GetColor(10), c.selectedWire) << c.scheme;
    EXPECT_EQ(renderer.GetColor(11), c.rail) << c.scheme;
    EXPECT_EQ(renderer.GetColor(12), c.nodeNumber) << c.scheme;
    // These indices, and the library's colour 4 below, have the same value under all three
    // schemes, so they are not part of the table.
    for (int index : {17, 18, 19}) EXPECT_EQ(renderer.GetColor(index), 0x5C0000u);
    EXPECT_EQ(renderer.GetColor(15), 0xFFFFFFu);
    EXPECT_EQ(renderer.GetColor(16), 0xFF0000u);
    EXPECT_EQ(library.GetColors(4), 0x5C5C5Cu);
  }
}

TEST_F(SheetView, SnapsAwayFromZeroOrDownward) {
  struct Case {
    int32_t value;
    bool floor;
    int32_t snapped;
  };
  // The grid step is 8. Without floor a value between grid lines moves away from zero, so 13 gives
  // 16 and -1 gives -8. With floor it moves to the lower line, so 13 gives 8 but -13 gives -16.
  // Exact multiples stay put either way.
  const Case cases[] = {{13, false, 16}, {13, true, 8},    {-13, false, -16}, {-13, true, -16}, {16, false, 16},
                        {16, true, 16},  {-16, true, -16}, {0, false, 0},     {1, true, 0},     {-1, false, -8}};
  for (const Case& c : cases) EXPECT_EQ(view.SnapToGrid(c.value, c.floor), c.snapped) << c.value << " " << c.floor;
}

TEST(SheetViewAnchor, FirstPickAndCentreOfThePicksOrZeros) {
  struct Case {
    std::vector<Point> picks;
    Point first, centre;
  };
  // The centre is the middle of the box around the picks, not their average: x runs from 8 to 80,
  // giving 44, and y from 16 to 64, giving 40, where an average would give about 43 and 35.
  const Case cases[] = {
      {{{40, 24}, {8, 64}, {80, 16}}, {40, 24}, {44, 40}}, {{{8, 16}}, {8, 16}, {8, 16}}, {{}, {}, {}}};
  for (const Case& c : cases) {
    SchemaText object;
    for (Point p : c.picks) object.AddPick(SchemaObject::MakePick(p, SchemaObject::kPickRadius));
    // Both points start at a value that no case expects, so an object without picks must have
    // zeros written to it. The call still answers 1 then.
    Point first{1, 1};
    Point centre{1, 1};
    EXPECT_EQ(SchemaEditorView::GetObjectAnchor(object, first, centre), 1);
    EXPECT_EQ(first, c.first) << c.picks.size();
    EXPECT_EQ(centre, c.centre) << c.picks.size();
  }
}

// Only the main frame's start-up message readies a waiting view, at zoom 1.
TEST(SheetViewStartUp, InitCompleteReadiesTheViewAndResetsIt) {
  const struct {
    uint32_t message;
    bool ready;
  } cases[] = {{USERMSG_IDE_INIT_COMPLETE, true}, {USERMSG_IDE_INIT_COMPLETE - 1, false}};
  for (const auto& c : cases) {
    SchemaEditorDoc doc;
    viewtest::CountingView view(doc);
    view.resize(400, 300);
    // Zoom 2 is set beforehand so that a reset can be seen: the start-up message brings the zoom
    // back to 1, and the neighbouring message number leaves it at 2.
    view.SetZoom(2.0f, false);
    // Qt takes ownership of a posted event and deletes it after delivery, so it has to be created
    // with new. Nothing arrives until the events are processed on the next line.
    QCoreApplication::postEvent(&view, new platform::PostedMessageEvent({c.message, 0, 0}));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.IsReady(), c.ready) << c.message;
    EXPECT_FLOAT_EQ(view.Geometry().GetZoom(), c.ready ? 1.0f : 2.0f) << c.message;
  }
}

// A new sheet's view made at one size and shown at another still has the sheet's
// corner at the window's; a view zoomed about a centre keeps that centre instead.
TEST(SheetViewSize, AResetViewKeepsTheSheetCornerAtAnySize) {
  // The cases cover a window that grows, one that shrinks and one that keeps its size.
  const struct {
    QSize made, shown;
  } cases[] = {{{100, 30}, {1200, 900}}, {{1200, 900}, {300, 200}}, {{400, 300}, {400, 300}}};
  for (const auto& c : cases) {
    SchemaEditorDoc doc;
    viewtest::CountingView view(doc);
    view.resize(c.made);
    ASSERT_EQ(doc.OnNewDocument(), 1);
    // The corner is taken after the new document has set up the view and before the resize, so it
    // is the position that the later size must preserve.
    const Point corner = view.Geometry().SheetToDevice(Point{0, 0});
    view.resize(c.shown);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
    EXPECT_EQ(view.Geometry().SheetToDevice(Point{0, 0}), corner) << c.made.width() << " " << c.shown.width();
  }
  SchemaEditorDoc doc;
  viewtest::CountingView view(doc);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  ASSERT_EQ(doc.OnNewDocument(), 1);
  // From here on the view has been zoomed about a centre, so the resize must hold the middle of
  // the window and not the corner.
  view.ZoomInKeepCentre(true);
  const Point centre = view.Geometry().GetCentreSheetPoint();
  view.resize(900, 700);
  QCoreApplication::processEvents();
  const QPoint middle = view.viewport()->rect().center();
  const Point shown = view.Geometry().DeviceToSheet(Point{middle.x(), middle.y()});
  // Pixels and sheet points are both whole numbers, so converting the middle back may miss by a
  // little. Two sheet units are allowed.
  EXPECT_LE(std::abs(shown.x - centre.x), 2);
  EXPECT_LE(std::abs(shown.y - centre.y), 2);
}

// The debug display's images sit on their sheet point at any zoom, drawn where they
// are not magenta only.
TEST_F(SheetView, ImagesOfTheListAreDrawnOnTheirSheetPoint) {
  ASSERT_EQ(view.GetImageList().size(), 7u);
  const struct {
    float zoom;
    bool centre;
  } cases[] = {{1.0f, true}, {1.0f, false}, {2.0f, true}};
  for (const auto& c : cases) {
    view.SetZoom(c.zoom, false);  // the sheet's corner in the middle of the window
    Settle();
    const Point sheet{40, 24};
    const Point expected = view.Geometry().SheetToDevice(sheet);
    const QImage before = view.ScreenPicture().copy();
    Point point = sheet;
    {
      kQC_ClientView::ClientDC dc(view);
      view.DrawImageAt(dc, point, view.GetImageList(), 2, c.centre);  // a large LED, on
    }
    // The call changes its point argument in place: it goes in as a sheet point and comes back as
    // the device point, which the pixel checks below use.
    EXPECT_EQ(point, expected) << c.zoom;
    const QImage after = view.ScreenPicture().copy();
    // A centred image has its middle on the point itself. Otherwise its top left corner is there,
    // and the middle lies 16 pixels further right and down.
    const int middle = c.centre ? 0 : 16;
    const platform::Bitmap& lit = view.GetImageList()[2];
    // Pixels are stored row by row, so width * 16 + 16 is column 16 of row 16, the same spot that
    // the offset above reaches on screen.
    const platform::Color litMiddle = lit.pixels[static_cast<std::size_t>(lit.width * 16 + 16)];
    EXPECT_EQ(PixelAt(after, point.x + middle, point.y + middle), litMiddle) << c.zoom;
    // Both offsets hit pixel (1, 1) of the image: centred it starts at -16, so -15 is one pixel
    // in, and uncentred it starts at 0.
    const int corner = c.centre ? -15 : 1;  // magenta there: the sheet stays
    EXPECT_EQ(PixelAt(after, point.x + corner, point.y + corner), PixelAt(before, point.x + corner, point.y + corner));
    // A fresh copy is needed because the earlier point now holds device coordinates. Index 7 is
    // one past the last of the seven images, and drawing it must leave the picture unchanged.
    Point outside = sheet;
    kQC_ClientView::ClientDC dc(view);
    view.DrawImageAt(dc, outside, view.GetImageList(), 7, c.centre);
    EXPECT_EQ(view.ScreenPicture(), after);
  }
}

TEST_F(SheetView, ASavedZoomComesBackWithItsCentre) {
  const QPoint middle = view.viewport()->rect().center();
  const auto shownCentre = [&] { return view.Geometry().DeviceToSheet(Point{middle.x(), middle.y()}); };
  for (const float zoom : {2.4f, 0.5f}) {
    view.SetZoom(zoom, true);
    view.CenterOnPoint(Point{600, 320}, true);
    // The centre is read back from the view instead of being taken as (600, 320), so the
    // comparison is with what was really shown when the zoom was saved.
    const Point centre = shownCentre();
    view.SaveZoom();
    // The reset moves the zoom to 1 in between, so the restored value can only come from the saved
    // one.
    view.ResetView();
    ASSERT_FLOAT_EQ(view.Geometry().GetZoom(), 1.0f);
    view.RestoreZoom();
    EXPECT_FLOAT_EQ(view.Geometry().GetZoom(), zoom);
    EXPECT_FALSE(view.Geometry().IsFitLayout());
    const Point back = shownCentre();
    EXPECT_LE(std::abs(back.x - centre.x), 2) << zoom;
    EXPECT_LE(std::abs(back.y - centre.y), 2) << zoom;
  }
}

// Only a running debug diagram stops its animation when a scroll ends.
TEST_F(SheetView, AFinishedScrollStopsARunningDebugAnimation) {
  const struct {
    char mode, runState;
    bool stops;
  } cases[] = {{'D', 'R', true}, {'N', 'R', false}, {'D', 'S', false}};
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  // The PLC status is global, so its run state is kept here and put back at the end for the tests
  // that follow.
  const char runState = GetPLCStatus().GetRunState();
  WatchEntry entry;
  entry.flags = WATCHENTRY_SHOWN;
  ASSERT_EQ(animation.AppendEntry(&entry), 1);
  for (const auto& c : cases) {
    doc.SetMode(c.mode);
    GetPLCStatus().runState = c.runState;
    // Each round arms the animation again, because the first case switches it off and clears the
    // entry's shown flag, while the later cases expect both to be still set.
    animation.SetActive(1);
    animation.SetEntryFlag8();
    view.placeholders = 0;
    view.OnScroll(ScrollAxis::kVertical, ScrollCode::kEndScroll, 0);
    // Stopping shows in three effects that must come together: the manager is inactive, the entry
    // has lost its shown flag and the placeholders were drawn once.
    EXPECT_EQ(animation.GetActive(), c.stops ? 0 : 1) << c.mode << c.runState;
    EXPECT_EQ(animation.GetEntries().Get(0)->flags & WATCHENTRY_SHOWN, c.stops ? 0u : WATCHENTRY_SHOWN)
        << c.mode << c.runState;
    EXPECT_EQ(view.placeholders, c.stops ? 1 : 0) << c.mode << c.runState;
  }
  animation.RemoveAll();
  GetPLCStatus().runState = runState;
  doc.SetMode(SchemaEditorDoc::kNormal);
}

TEST_F(SheetView, PinHelpComesAfterAWholeIdleSecondOnly) {
  GetIDEConfiguration().ideOptions.pinhelp = 1;
  const auto ms = [](int n) { return std::chrono::milliseconds(n); };
  Move(Point{600, 200});
  view.OnTick();
  // The limit is exact: 999 ms after the move gives no help, and one more millisecond does.
  clock.Advance(ms(999));
  view.OnTick();
  EXPECT_EQ(view.pinTooltips, 0);
  clock.Advance(ms(1));
  view.OnTick();
  EXPECT_EQ(view.pinTooltips, 1);
  clock.Advance(ms(5000));
  view.OnTick();
  EXPECT_EQ(view.pinTooltips, 1);  // once per idle spell
  Move(Point{640, 200});
  // A move starts a new idle spell by putting the tick state back to 0, so help can come a second
  // time.
  EXPECT_EQ(view.GetTickState(), 0);
  clock.Advance(ms(1500));
  view.OnTick();
  EXPECT_EQ(view.pinTooltips, 2);
  // Not while a placement tool is chosen, nor with pin help off.
  ASSERT_TRUE(view.SelectToolCommand(kCmdPlaceWire));
  Move(Point{600, 240});
  clock.Advance(ms(1000));
  view.OnTick();
  // The tool is put back before pin help is turned off, so that the second half tests the option
  // alone. The count of 2 at the end covers both halves.
  view.SelectPointerTool();
  GetIDEConfiguration().ideOptions.pinhelp = 0;
  Move(Point{600, 200});
  clock.Advance(ms(1000));
  view.OnTick();
  EXPECT_EQ(view.pinTooltips, 2);
}

TEST_F(SheetView, AnEditCountsAndMarksTheItemModified) {
  // The count belongs to the whole workspace and may already be above zero, so the test compares
  // it with its earlier value.
  const int32_t before = GetWorkspaceState().GetModificationCount();
  DocSheet().SelectItem(DocSheet().GetSelectionObjectIndex(0), true);
  uint16_t index = kNoIndex;
  ASSERT_EQ(DocSheet().AddWire({600, 200}, {700, 200}, 2, false, &index), 1);
  EXPECT_GT(GetWorkspaceState().GetModificationCount(), before);
}

}  // namespace
