// The sheet renderer through the Qt drawing surface: the fixture sheet and the
// sample projects' sheets pictured in an 800 x 600 view at zoom 1 and fit to the
// window, compared with goldens; every standard symbol drawn at zoom 1 as a sheet
// opens, readable.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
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

}  // namespace
