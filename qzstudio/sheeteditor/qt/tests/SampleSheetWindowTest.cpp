// The sample projects' sheets in the sheet editor's window, as the X server shows them
// at zoom 2: named blocks with their pins' names, the ladder's contacts and coils,
// values in their boxes; each reference label, as the view measured it, above its own
// symbol (or in a value's box) and clear of every other label and symbol.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "stdlib/SymbolDrawing.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;

class SampleSheetWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    SetSymbolLibrary(&library);
  }
  void TearDown() override {
    frame.reset();
    SetSymbolLibrary(nullptr);
  }

  // The sample's sheet open in the editor's window at zoom 2, drawn.
  void Show(const std::string& name) {
    doc.GetSheet()->SetLibrary(&library);
    ASSERT_EQ(doc.OnOpenDocument((std::string(QZ_DATA_DIR) + "/samples/" + name + "/" + name + ".dfb").c_str()), 1);
    frame = std::make_unique<SchemaEditorFrame>(doc);
    frame->resize(1000, 560);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    SchemaEditorView& view = frame->GetView();
    view.SetReady(true);
    view.OnEditRefresh();
    QApplication::processEvents();
    view.SetZoom(2.0f, false);
    view.CenterOnPoint(platform::Point{232, 100}, true);  // its marker clear of the parts
    QApplication::processEvents();
    view.InvalidateDrawing();
    QApplication::processEvents();
  }

  // A label or a symbol on the sheet: its group (the component's index) and its box.
  struct Placed {
    uint16_t group;
    platform::Rect box;
    std::string text;
  };
  // Whether the boxes share a point, their edges included.
  static bool Touch(const platform::Rect& a, const platform::Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
  }

  LibraryV200 library;
  SchemaEditorDoc doc;
  std::unique_ptr<SchemaEditorFrame> frame;
};

TEST_P(SampleSheetWindow, ShowsTheSheetAsAnEngineerReadsIt) {
  const std::string name = GetParam();
  Show(name);
  EXPECT_TRUE(MatchesGolden(ScreenOf(*frame), TestDataPath(("sample_" + name + "_window.png").c_str()),
                            ImageTolerance{24, 40}));
}

TEST_P(SampleSheetWindow, NoReferenceLabelTouchesAnotherOrAnotherSymbol) {
  Show(GetParam());
  SchemaEditor& sheet = *doc.GetSheet();
  // The sheet was read before its window was there: its labels measured in the window.
  sheet.AttachLabelsToView(sheet.GetView());
  sheet.RefreshLabels();
  std::vector<Placed> labels;
  std::vector<Placed> symbols;
  for (int index = 0; index < sheet.GetCapacity(); ++index) {
    SchemaObject* object = sheet.GetObject(static_cast<uint16_t>(index));
    if (object == nullptr || sheet.IsItemDeleted(static_cast<uint16_t>(index))) continue;
    const uint16_t owner = object->GetType() == kSchemaReference ? sheet.GetItem(static_cast<uint16_t>(index))->link
                                                                 : static_cast<uint16_t>(index);
    Placed placed{owner, {}, ""};
    object->GetExtent(placed.box, nullptr);
    if (object->GetType() == kSchemaReference) {
      placed.text = static_cast<SchemaReference*>(object)->GetText();
      labels.push_back(placed);
    } else if (object->GetType() == kSchemaComponent) {
      placed.text = static_cast<SchemaComponent*>(object)->symbolName.GetSafeString();
      symbols.push_back(placed);
    }
  }
  ASSERT_FALSE(labels.empty());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const Placed& label = labels[i];
    EXPECT_GT(label.box.right, label.box.left) << label.text << ": measured";
    for (std::size_t k = i + 1; k < labels.size(); ++k)
      EXPECT_FALSE(Touch(label.box, labels[k].box)) << label.text << " touches " << labels[k].text;
    for (const Placed& symbol : symbols) {
      if (symbol.group != label.group) {
        EXPECT_FALSE(Touch(label.box, symbol.box)) << label.text << " touches the " << symbol.text << " of another";
        continue;
      }
      const platform::Rect& s = symbol.box;
      const bool above = label.box.bottom <= s.top + SymbolDrawing::kTop;
      const bool boxed = label.box.left >= s.left && label.box.right <= s.right && label.box.top >= s.top &&
                         label.box.bottom <= s.bottom;
      EXPECT_TRUE(above || boxed) << label.text << " on its " << symbol.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSheetWindow, ::testing::Values("start_stop", "blinker", "counter", "scaling"));

}  // namespace
