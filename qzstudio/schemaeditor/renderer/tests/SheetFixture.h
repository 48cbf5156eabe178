// The renderer's test equipment: a view of the sheet editor's geometry without a
// window, a renderer that records the symbols it draws, and a fixture sheet built
// through the sheet model with the build's standard library: contacts and a coil,
// a timer, wires of the three routings, a text, a bookmark square, a bitmap, an
// error mark and the page summary.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/RenderedView.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/schemaeditor/ViewPainting.h"
#include "qzstudio/schemaeditor/renderer/SchemaEditorBackView.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace rendertest {

// The sheet editor's view geometry (a 4000 x 20000 drawing) shown in an 800 x 600
// client area at a zoom.
class WindowlessView : public RenderedView {
 public:
  explicit WindowlessView(float zoom) : geometry_(4000, 20000) {
    geometry_.SetClientSize(800, 600);
    geometry_.SetZoom(zoom);
    // The sheet's top-left corner at the window's.
    const platform::Size half = geometry_.DeviceSizeToLogical(platform::Size{400, 300});
    const int32_t origin = geometry_.GetOriginOffset();
    geometry_.CenterOnPoint(platform::Point{half.cx - origin, half.cy - origin}, true);
  }
  ViewGeometry& Geometry() override { return geometry_; }
  ViewPainting& Painting() override { return painting_; }
  bool ShowsSelectionHandles() const override { return handles; }
  // The window's client area in drawing coordinates.
  platform::Rect Window() { return geometry_.DeviceRectToLogical(geometry_.GetViewClientRect(), true); }

  bool handles = false;

 private:
  ViewGeometry geometry_;
  ViewPainting painting_;
};

struct DrawnSymbol {
  int16_t index;
  platform::Point at;
  uint16_t word;
};

// With the spatial index a sheet view gives its renderer.
class RecordingRenderer : public SchemaEditorBackView {
 public:
  RecordingRenderer() { SetAreaIndex(std::make_unique<Quadrants>()); }
  std::vector<DrawnSymbol> symbols;

 protected:
  void DrawSymbol(int16_t index, platform::Point at, platform::DeviceContext& dc, uint16_t word) override {
    symbols.push_back(DrawnSymbol{index, at, word});
    SchemaEditorBackView::DrawSymbol(index, at, dc, word);
  }
};

class SheetFixture : public testing::Test {
 protected:
  void SetUp() override;

  // Places a component at the sheet point with its reference; its index.
  uint16_t Place(const char* symbol, int32_t x, int32_t y, const char* reference);
  uint16_t AddWire(platform::Point start, platform::Point end, uint8_t routing);
  // The symbol-draw word the renderer used for the component at `index`, or -1.
  int WordOf(uint16_t index);
  SchemaEditor& Sheet() { return renderer.GetSchemaEditor(); }

  sheettest::FaultCatcher faults;
  LibraryV200 library;
  RecordingRenderer renderer;
  uint16_t contact = 0, coil = 0, unnamed = 0, timer = 0, summary = 0, bookmark = 0;
  std::vector<uint16_t> wires;
  static constexpr const char* kCaption = "Pump room";
  static constexpr const char* kText = "Main line";
};

}  // namespace rendertest
