// The sample projects' sheets in the sheet editor's window, as the X server shows them
// at zoom 2: named blocks with their pins' names, the ladder's contacts and coils,
// values in their boxes; each reference label, as the view measured it, above its own
// symbol (or in a value's box) and clear of every other label and symbol, and no two
// symbols meet. At zoom 1, as a sheet opens, and on its debug diagram with its lamps
// lit, dark and without a value and its blocks' values shown, no text is cut or
// covered: each label's text lies inside its frame, and whatever the sheet draws
// without the animation (every symbol's lines and texts, every label) still shows
// with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaAnimation.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "stdlib/SymbolDrawing.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::ScreenOf;
using platform::testing::TestDataPath;

// A pixel of a stroke: dark, beside another dark one (a grid dot stands alone).
bool Ink(const QImage& image, int x, int y) {
  const auto dark = [&](int u, int v) { return image.rect().contains(u, v) && qGray(image.pixel(u, v)) < 110; };
  if (!dark(x, y)) return false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx != 0 || dy != 0) && dark(x + dx, y + dy)) return true;
    }
  }
  return false;
}

// Whether two pixels show the same stroke: no channel far from the other's.
bool Alike(QRgb a, QRgb b) {
  constexpr int kChannel = 64;
  return std::abs(qRed(a) - qRed(b)) <= kChannel && std::abs(qGreen(a) - qGreen(b)) <= kChannel &&
         std::abs(qBlue(a) - qBlue(b)) <= kChannel;
}

// Whether the colour is the label's text colour, or one its letters' edges blend.
bool LabelColoured(QRgb pixel, platform::Color text) {
  const int r = static_cast<int>(text & 0xFF), g = static_cast<int>((text >> 8) & 0xFF),
            b = static_cast<int>((text >> 16) & 0xFF);
  return std::abs(qRed(pixel) - r) + std::abs(qGreen(pixel) - g) + std::abs(qBlue(pixel) - b) < 60;
}

class SampleSheetWindow : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    SetSymbolLibrary(&library);
  }
  void TearDown() override {
    frame.reset();
    GetWatchInfoManager().RemoveAll();
    SetSymbolLibrary(nullptr);
  }

  // The sample's sheet open in the editor's window at zoom 2, drawn.
  void Show(const std::string& name) { Show(name, 2.0f); }
  void Show(const std::string& name, float zoom) {
    doc.GetSheet()->SetLibrary(&library);
    ASSERT_EQ(doc.OnOpenDocument((std::string(QZ_DATA_DIR) + "/samples/" + name + "/" + name + ".dfb").c_str()), 1);
    frame = std::make_unique<SchemaEditorFrame>(doc);
    frame->resize(1000, 560);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    SchemaEditorView& view = frame->GetView();
    // As the frame opens a sheet: its labels measured in its window.
    doc.GetSheet()->AttachLabelsToView(doc.GetSheet()->GetView());
    view.SetReady(true);
    view.OnEditRefresh();
    QApplication::processEvents();
    if (doc.GetMode() == SchemaEditorDoc::kDebug) view.SetColorScheme(5);
    view.SetZoom(zoom, false);
    view.CenterOnPoint(platform::Point{240, 100}, true);  // its marker clear of the parts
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

  // The live objects of the sheet of that type.
  std::vector<SchemaObject*> Live(uint8_t type) {
    SchemaEditor& sheet = *doc.GetSheet();
    std::vector<SchemaObject*> objects;
    for (int index = 0; index < sheet.GetCapacity(); ++index) {
      SchemaObject* object = sheet.GetObject(static_cast<uint16_t>(index));
      if (object != nullptr && !sheet.IsItemDeleted(static_cast<uint16_t>(index)) && object->GetType() == type)
        objects.push_back(object);
    }
    return objects;
  }
  // A sheet rectangle where the screen's picture of the view shows it.
  QRect OnScreen(const platform::Rect& sheet) {
    SchemaEditorView& view = frame->GetView();
    const platform::Point a = view.Geometry().SheetToDevice({sheet.left, sheet.top});
    const platform::Point b = view.Geometry().SheetToDevice({sheet.right, sheet.bottom});
    return QRect(view.viewport()->mapTo(frame.get(), QPoint(a.x, a.y)),
                 view.viewport()->mapTo(frame.get(), QPoint(b.x, b.y)));
  }
  // Whether the grid of the sheet's background has a dot at that point of the picture
  // (the lamps lie over the background).
  bool GridDot(int x, int y) {
    SchemaEditorView& view = frame->GetView();
    const QPoint d = view.viewport()->mapFrom(frame.get(), QPoint(x, y));
    platform::Point at;
    view.Geometry().DeviceToSheet({d.x(), d.y()}, &at);
    const int32_t step = view.Painting().GetGridStep();
    return at.x % step == 0 && at.y % step == 0;
  }
  // A label's frame as the sheet draws it round its measured text.
  QRect LabelFrame(const SchemaReference& label) {
    const platform::Point at = label.PickPoint(0);
    return OnScreen(platform::Rect{at.x, at.y, at.x + label.GetWidth(), at.y + label.GetHeight()})
        .adjusted(-2, -2, 2, 2);
  }
  // The debug diagram's animation: every lamp lit or dark in turn and every block's
  // value shown, from a packet as the controller sends it; or, without `present`,
  // the lamps without a value and the values "-".
  void Animate(bool present) {
    WatchManager& list = GetWatchInfoManager().GetAnimationManager();
    ASSERT_EQ(frame->GetView().GetAnimation().CollectAnimationItems(1), 1);
    std::vector<uint8_t> packet(SchemaAnimation::kDataBlockSize, 0);
    {
      const auto lock = list.LockEntries();
      for (int i = 0; i < list.GetEntries().GetCount(); ++i) {
        WatchEntry& e = *list.GetEntries().Get(i);
        if (present) e.flags |= WATCHENTRY_SHOWN;
        e.watchOffset = static_cast<uint16_t>(4 * i);
        packet[e.watchOffset] = static_cast<uint8_t>(e.type == kIecBool ? i % 2 : 0xC5);
        packet[e.watchOffset + 1] = static_cast<uint8_t>(e.type == kIecBool ? 0 : 0x2A);
      }
    }
    list.SetActive(1);
    GetWatchInfoManager().StoreAnimationPacket(packet);
    frame->GetView().GetAnimation().OnAnimationReady();
  }

  // Each label's letters inside its frame: none of its colour round it outside.
  void ExpectLabelsWhole(const QImage& picture) {
    const platform::Color text = doc.GetBackView().GetColor(17);
    for (SchemaObject* object : Live(kSchemaReference)) {
      const auto& label = *static_cast<SchemaReference*>(object);
      const QRect inside = LabelFrame(label).adjusted(1, 1, -1, -1);
      const QRect round = inside.adjusted(-12, -6, 24, 6).intersected(picture.rect());
      int outside = 0;
      for (int y = round.top(); y <= round.bottom(); ++y)
        for (int x = round.left(); x <= round.right(); ++x)
          outside += !inside.contains(x, y) && LabelColoured(picture.pixel(x, y), text);
      EXPECT_EQ(outside, 0) << label.GetText() << ": letters outside its frame";
    }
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

TEST_P(SampleSheetWindow, NoLabelIsCutAt1To1) {
  Show(GetParam(), 1.0f);
  ExpectLabelsWhole(ScreenOf(*frame));
}

TEST_P(SampleSheetWindow, NoTextIsCutOrCoveredOnTheDebugDiagram) {
  doc.SetMode(SchemaEditorDoc::kDebug);
  Show(GetParam(), 1.0f);
  const QImage plain = ScreenOf(*frame);
  ExpectLabelsWhole(plain);
  // The animation leaves every stroke of the symbols and the labels showing.
  std::vector<QRect> regions;
  for (SchemaObject* object : Live(kSchemaReference))
    regions.push_back(LabelFrame(*static_cast<SchemaReference*>(object)));
  for (SchemaObject* object : Live(kSchemaComponent)) {
    platform::Rect extent;
    object->GetExtent(extent, nullptr);
    regions.push_back(OnScreen(extent));
  }
  for (const bool present : {true, false}) {
    Animate(present);
    if (GetWatchInfoManager().GetAnimationManager().GetEntries().GetCount() == 0) continue;  // nothing animated
    const QImage animated = ScreenOf(*frame);
    ASSERT_NE(animated, plain) << "the animation shows";
    int covered = 0;
    for (const QRect& region : regions) {
      for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
          covered += Ink(plain, x, y) && !GridDot(x, y) && !Alike(plain.pixel(x, y), animated.pixel(x, y));
    }
    EXPECT_EQ(covered, 0) << (present ? "with values" : "without values") << ": strokes covered";
    GetWatchInfoManager().RemoveAll();
  }
}

// Labels and symbols of the samples as the sheet measures and draws them: no two
// symbols meet, and no label meets another label or another's symbol.
TEST_P(SampleSheetWindow, NoTwoSymbolsMeet) {
  Show(GetParam());
  std::vector<platform::Rect> symbols;
  for (SchemaObject* object : Live(kSchemaComponent)) {
    symbols.emplace_back();
    object->GetExtent(symbols.back(), nullptr);
  }
  for (std::size_t i = 0; i < symbols.size(); ++i)
    for (std::size_t k = i + 1; k < symbols.size(); ++k) EXPECT_FALSE(Touch(symbols[i], symbols[k])) << i << " " << k;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSheetWindow, ::testing::Values("start_stop", "blinker", "counter", "scaling"));

}  // namespace
