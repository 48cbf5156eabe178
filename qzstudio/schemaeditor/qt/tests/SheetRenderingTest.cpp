// The sheet renderer through the Qt drawing surface: the fixture sheet and the
// sample projects' sheets pictured in an 800 x 600 view at zoom 1 and fit to the
// window, compared with goldens.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

#include "commons/streams/kQC_Stream.h"
#include "platform/MappedDeviceContext.h"
#include "platform/RecordingDC.h"
#include "platform/qt/QtDeviceContext.h"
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

}  // namespace
