// The sheet renderer through the Qt drawing surface: the fixture sheet and the
// sample projects' sheets pictured in an 800 x 600 view at zoom 1 and fit to the
// window, compared with goldens; every standard symbol drawn at zoom 1 as a sheet
// opens, readable, and found by the pointer where it is drawn.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commons/streams/kQC_Stream.h"
#include "platform/MappedDeviceContext.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/QtFont.h"
#include "platform/qt/QtText.h"
#include "platform/qt/tests/ImageCompare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/qt/tests/SheetTestView.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"
#include "testsupport/ParamName.h"

namespace {

using platform::testing::MatchesGolden;
using rendertest::WindowlessView;

// The view's background, the sheet and its node numbers, as a repaint composes them.
QImage Picture(SchemaEditorBackView& renderer, WindowlessView& view) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  platform::QtDeviceContext device(painter);
  platform::MappedDeviceContext dc(device);
  ViewGeometry& geometry = view.Geometry();
  dc.SetMapping(geometry.PrepareMapping(true));
  view.Painting().DrawBackground(dc, geometry, true);
  renderer.SetView(&view);
  renderer.SetPrintScale(geometry.GetZoom());
  renderer.DrawSheet(dc);
  renderer.DrawNodes(dc, false);
  return image;
}

using SheetRendering = rendertest::SheetFixture;

TEST_F(SheetRendering, FixtureSheetMatchesItsGoldens) {
  struct Case {
    bool fit;
    bool blackAndWhite;
    const char* golden;
  };
  const Case cases[] = {{false, false, "render_fixture_zoom1.png"},
                        {true, false, "render_fixture_fit.png"},
                        {false, true, "render_fixture_zoom1_bw.png"},
                        {true, true, "render_fixture_fit_bw.png"}};
  renderer.SetSheetSize(1000, 700);
  for (const Case& c : cases) {
    WindowlessView view(1.0f);
    if (c.fit) view.Geometry().FitToWindow();
    renderer.SetBlackAndWhite(c.blackAndWhite);
    library.SetBlackAndWhiteMode(c.blackAndWhite ? 1 : 0);
    renderer.CreateDrawingObjects(true, false);
    EXPECT_TRUE(MatchesGolden(Picture(renderer, view), GoldenPath(c.golden))) << c.golden;
  }
}

// The sample projects' sheets as the build wrote them, with the standard library.
class SampleSheetRendering : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    SchemaEditor& sheet = renderer.GetSchemaEditor();
    sheet.SetLibrary(&library);
    const std::string path = std::string(QZ_DATA_DIR) + "/samples/" + GetParam() + "/" + GetParam() + ".dfb";
    kQC_Stream stream;
    ASSERT_EQ(stream.Open(path.c_str(), kQC_Stream::kRead), 1) << path;
    ASSERT_EQ(sheet.SerializeSheetFile(stream, true), 1) << path;
    stream.Close();
    sheet.GetNodeManager().RebuildNet(true);
    renderer.SetSheetSize(sheet.GetSheetWidth(), sheet.GetSheetHeight());
  }

  sheettest::FaultCatcher faults;
  LibraryV200 library;
  SchemaEditorBackView renderer;
};

TEST_P(SampleSheetRendering, DrawsEverySymbolWithoutAnErrorMark) {
  SchemaEditor& sheet = renderer.GetSchemaEditor();
  int components = 0;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    EXPECT_NE(item->object->GetType(), kSchemaError) << index;
    if (item->object->GetType() != kSchemaComponent) continue;
    ++components;
    EXPECT_NE(sheet.SymbolOf(*static_cast<SchemaComponent*>(item->object)), nullptr) << index;
  }
  EXPECT_GT(components, 2);
  renderer.SetPrintScale(1.0f);
  platform::RecordingDC dc;
  renderer.DrawSheet(dc);
  for (const std::string& text : dc.DrawnTexts()) EXPECT_NE(text, "?");
  EXPECT_TRUE(faults.codes.empty());

  WindowlessView view(1.0f);
  EXPECT_TRUE(MatchesGolden(Picture(renderer, view),
                            GoldenPath(("render_sample_" + std::string(GetParam()) + "_zoom1.png").c_str())));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSheetRendering, testing::Values("start_stop", "blinker", "counter"),
                         qztest::CaseItselfName{});

// A drawing surface that notes each text it is asked to draw, with its font.
class TextNotingDC : public platform::MappedDeviceContext {
 public:
  struct Noted {
    std::string text;
    platform::Font font;
  };
  using platform::MappedDeviceContext::MappedDeviceContext;
  void DrawText(std::string_view line, const platform::Rect& rect, platform::TextAlign align) override {
    noted.push_back({std::string(line), State().font});
    platform::MappedDeviceContext::DrawText(line, rect, align);
  }
  void TextOut(platform::Point at, std::string_view line) override {
    noted.push_back({std::string(line), State().font});
    platform::MappedDeviceContext::TextOut(at, line);
  }
  std::vector<Noted> noted;
};

// The pixels where two pictures differ; an empty rectangle when none do.
QRect Differing(const QImage& a, const QImage& b, int skipRowsFrom = -1, int skipRowsTo = -1) {
  QRect found;
  for (int y = 0; y < a.height(); ++y) {
    if (y >= skipRowsFrom && y <= skipRowsTo) continue;
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) found |= QRect(x, y, 1, 1);
    }
  }
  return found;
}

// Every standard symbol as a sheet at zoom 1 shows it: each of its texts (its name,
// its pins' names, a contact's or coil's letter) at least 8 pixels high in its ink and
// inside the symbol's frame, the square its pick covers; the plates of a contact and
// the arcs of a coil at least 20 pixels wide.
TEST(StandardSymbolsAtZoom1, TextsAreReadableInsideTheFrameAndLadderFormsAreWide) {
  constexpr int kMinTextHeight = 8;
  constexpr int kMinLadderWidth = 20;
  const std::set<std::string> ladderForms = {"INPUT",  "EINPUT",  "NCINPUT",  "ENCINPUT", "INP_P",    "INP_N", "RELAY",
                                             "OUTPUT", "EOUTPUT", "OUTPUT_I", "OUTPUT_S", "OUTPUT_R", "OUT_P", "OUT_N"};
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  SchemaEditorBackView renderer;
  renderer.GetSchemaEditor().SetLibrary(&library);
  WindowlessView view(1.0f);
  renderer.SetView(&view);
  renderer.SetPrintScale(1.0f);
  constexpr int kMargin = 40;
  int texts = 0;
  int ladders = 0;
  for (short n = 0; n < library.GetNumberOfSymbols(); ++n) {
    const SymbolV200& symbol = *library.GetSymbolPtr(n);
    const std::string name = symbol.GetName();
    const QRect frame(kMargin, kMargin, symbol.GetPureXSize() + 1, symbol.GetPureYSize() + 1);
    // The symbol drawn at (kMargin, kMargin) on white, with or without its texts.
    const auto draw = [&](uint32_t flags, std::vector<TextNotingDC::Noted>* noted) {
      QImage image(frame.width() + 2 * kMargin, frame.height() + 2 * kMargin, QImage::Format_RGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      platform::QtDeviceContext device(painter);
      TextNotingDC dc(device);
      renderer.DrawComponent(flags, true, platform::Point{kMargin, kMargin}, n, nullptr, dc);
      if (noted != nullptr) *noted = dc.noted;
      return image;
    };
    std::vector<TextNotingDC::Noted> noted;
    const QImage withTexts = draw(SchemaEditorBackView::kComponentNormal, &noted);
    const QImage withoutTexts =
        draw(SchemaEditorBackView::kComponentNormal | SchemaEditorBackView::kSimplified, nullptr);
    for (const TextNotingDC::Noted& t : noted) {
      ++texts;
      const QRect ink = QFontMetrics(platform::ToQFont(t.font)).tightBoundingRect(platform::ToQString(t.text));
      EXPECT_GE(ink.height(), kMinTextHeight) << name << ": \"" << t.text << "\"";
    }
    const QRect textInk = Differing(withTexts, withoutTexts);
    EXPECT_TRUE(textInk.isEmpty() || frame.contains(textInk))
        << name << ": texts at (" << textInk.left() << "," << textInk.top() << ")-(" << textInk.right() << ","
        << textInk.bottom() << "), frame (" << frame.left() << "," << frame.top() << ")-(" << frame.right() << ","
        << frame.bottom() << ")";
    if (ladderForms.count(name) == 0) continue;
    ++ladders;
    EXPECT_GE(symbol.GetPureXSize(), kMinLadderWidth) << name;
    // The plates or arcs: what is drawn off the pins' line and its pin marks.
    const int line = kMargin + symbol.GetPlugList()->Get(0)->record.y;
    QImage white(withoutTexts.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    const QRect drawn = Differing(withoutTexts, white, line - 2, line + 2);
    EXPECT_GE(drawn.width(), kMinLadderWidth) << name;
  }
  EXPECT_GT(texts, 300);
  EXPECT_EQ(ladders, static_cast<int>(ladderForms.size()));
}

// Every standard symbol placed on a sheet is found by the pointer on what the sheet
// draws of it at zoom 1, and nowhere else: each point of the box round its ink finds
// it, each point a unit or more off that box does not (the ring between is where a
// line's pixels may fall either side of its coordinate). Per group of the library,
// the points found on the drawings and off them are counted for the record.
TEST(StandardSymbolsAtZoom1, EachIsFoundWhereItIsDrawnAndNowhereElse) {
  constexpr int kMargin = 40;
  constexpr int kAround = 8;  // how far round the ink points are tried
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  SchemaEditorBackView renderer;
  SchemaEditor& sheet = renderer.GetSchemaEditor();
  sheet.SetLibrary(&library);
  renderer.SetPrintScale(1.0f);
  struct Counts {
    int inside = 0, insideFound = 0, outside = 0, outsideFound = 0;
  };
  std::map<std::string, Counts> byGroup;
  for (short n = 0; n < library.GetNumberOfSymbols(); ++n) {
    const SymbolV200& symbol = *library.GetSymbolPtr(n);
    const std::string name = symbol.GetName();
    ComponentPlacement placement;
    placement.symbolName = symbol.GetName();
    placement.symbolIndex = n;
    placement.rect = platform::Rect{0, 0, symbol.GetPureXSize(), symbol.GetPureYSize()};
    uint16_t index = kNoIndex;
    ASSERT_EQ(sheet.PlaceComponent(placement, nullptr, &index), 1) << name;
    auto& component = *static_cast<SchemaComponent*>(sheet.GetObject(index));
    // The component as the sheet draws it at (kMargin, kMargin) on white.
    QImage image(symbol.GetPureXSize() + 2 * kMargin, symbol.GetPureYSize() + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      platform::QtDeviceContext dc(painter);
      renderer.DrawComponent(SchemaEditorBackView::kComponentNormal, true, platform::Point{kMargin, kMargin}, n,
                             &component, dc);
    }
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    const QRect ink = Differing(image, white).translated(-kMargin, -kMargin);
    ASSERT_FALSE(ink.isEmpty()) << name;
    const GroupV200* group = library.GetGroup(library.SearchGroupByCode(symbol.GetHeader().groupCode));
    Counts& counts = byGroup[group != nullptr ? group->GetName() : "?"];
    const QRect ring = ink.adjusted(-1, -1, 1, 1);
    for (int y = ink.top() - kAround; y <= ink.bottom() + kAround; ++y) {
      for (int x = ink.left() - kAround; x <= ink.right() + kAround; ++x) {
        SchemaHitRecord hit;
        const bool found = component.HitTest(platform::Point{x, y}, nullptr, 1, hit, 0);
        if (ink.contains(x, y)) {
          ++counts.inside;
          counts.insideFound += found;
          EXPECT_TRUE(found) << name << " drawn at (" << x << "," << y << ") is not found there";
        } else if (!ring.contains(x, y)) {
          ++counts.outside;
          counts.outsideFound += found;
          EXPECT_FALSE(found) << name << " is found at (" << x << "," << y << ") off its drawing";
        }
      }
    }
  }
  for (const auto& [group, c] : byGroup) {
    std::printf("%-28s found on %6d of %6d points of their drawings, on %5d of %6d points off them\n", group.c_str(),
                c.insideFound, c.inside, c.outsideFound, c.outside);
  }
}

}  // namespace
