// A sheet view as the tests need it: the client view with the sheet editor's settings
// (a 4000 x 20000 drawing, grid and snap steps 8, zoom 0.1 to 8) that paints its
// background the way the sheet editor does (off-screen, then to the screen, then the
// overlays), counts its paints and records the selections its tools report; and a
// host window with the three rulers round it, kept in step as the sheet editor does.
#pragma once

#include <QGridLayout>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <vector>

#include "qzstudio/schemaeditor/qt/RulerView.h"
#include "qzstudio/schemaeditor/qt/kQC_ClientView.h"
#include "qzstudio/splashscreen/BitmapResources.h"

// A golden picture of these tests.
inline std::string GoldenPath(const char* name) {
  const char* data = std::getenv("QZ_TEST_DATA");
  return std::string(data != nullptr ? data : ".") + "/" + name;
}

class SheetTestView : public kQC_ClientView {
 public:
  explicit SheetTestView(QWidget* parent = nullptr) : kQC_ClientView(4000, 20000, parent) {
    Painting().SetGridStep(8);
    Geometry().SetSnapStep(8);
    Geometry().SetZoomLimits(0.1f, 8.0f);
    for (int slot = 1; slot <= 5; ++slot)
      SetCursorHandle(slot, LoadCursorResource(static_cast<uint16_t>(kCursorZoomIn + slot - 1)));
  }

  int paints = 0;
  int scrolls = 0;
  std::vector<SelectionRecord> selections;

  int OnAreaSelected(int, int, SelectionRecord* selection, int, int, uint8_t*) override {
    selections.push_back(*selection);
    return 0;
  }
  void OnScrolled() override { ++scrolls; }

 protected:
  void OnDraw(platform::MappedDeviceContext& dc) override {
    ++paints;
    {
      OffscreenDC memory(*this);
      DrawClientBackground(memory);
    }
    CopyOffscreenToScreen();
    DrawOverlays(dc);
    SetPainted(true);
    AllowBandRedraw();
  }
};

// The view with the top ruler above it, the left ruler beside it and the corner box.
class SheetTestHost : public QWidget {
 public:
  SheetTestHost() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    corner = new RulerView(this);
    top = new RulerView(this);
    left = new RulerView(this);
    view = new SheetTestView(this);
    corner->SetKind(RulerModel::kCorner);
    left->SetKind(RulerModel::kLeft);
    corner->setFixedSize(RulerView::kThickness, RulerView::kThickness);
    top->setFixedHeight(RulerView::kThickness);
    left->setFixedWidth(RulerView::kThickness);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(top, 0, 1);
    grid->addWidget(left, 1, 0);
    grid->addWidget(view, 1, 1);
  }

  // What the sheet editor does after every zoom and scroll change.
  void UpdateRulers() {
    ViewGeometry& g = view->Geometry();
    g.PrepareMapping(true);
    const platform::Point origin = g.GetWindowOrigin();
    for (RulerView* ruler : {top, left}) {
      const bool horizontal = ruler == top;
      ruler->SetLength(horizontal ? g.GetLogicalWidth() : g.GetLogicalHeight());
      ruler->SetFontName("Verdana");
      ruler->SetScale(g.GetZoom(), true);
      ruler->SetScrollOffset(horizontal ? origin.x : origin.y, true);
    }
    corner->SetScale(g.GetZoom(), true);
  }

  RulerView* corner;
  RulerView* top;
  RulerView* left;
  SheetTestView* view;
};
