// The sample projects' sheets in the sheet editor's window, as the X server shows them
// at zoom 2: named blocks with their pins' names, the ladder's contacts and coils,
// values in their boxes, no reference label touching another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenShot;
using platform::testing::TestDataPath;

class SampleSheetWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    SetSymbolLibrary(&library);
  }
  void TearDown() override { SetSymbolLibrary(nullptr); }

  LibraryV200 library;
};

TEST_P(SampleSheetWindow, ShowsTheSheetAsAnEngineerReadsIt) {
  const std::string name = GetParam();
  SchemaEditorDoc doc;
  doc.GetSheet()->SetLibrary(&library);
  ASSERT_EQ(doc.OnOpenDocument((std::string(QZ_DATA_DIR) + "/samples/" + name + "/" + name + ".dfb").c_str()), 1);
  SchemaEditorFrame frame(doc);
  frame.resize(1000, 560);
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  SchemaEditorView& view = frame.GetView();
  view.SetReady(true);
  view.OnEditRefresh();
  QApplication::processEvents();
  view.SetZoom(2.0f, false);
  view.CenterOnPoint(platform::Point{232, 100}, true);  // its marker clear of the parts
  QApplication::processEvents();
  view.InvalidateDrawing();
  QApplication::processEvents();
  EXPECT_TRUE(MatchesGolden(ScreenShot(frame), TestDataPath(("sample_" + name + "_window.png").c_str()),
                            ImageTolerance{24, 200}));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSheetWindow, ::testing::Values("start_stop", "blinker", "counter", "scaling"));

}  // namespace
