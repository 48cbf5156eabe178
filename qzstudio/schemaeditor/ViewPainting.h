// What a sheet view paints beneath and above the sheet's objects: the paper, the
// reference frame with lettered and numbered zones, the dot grid, the dotted sheet
// border and the centre marker, with the view's colour slots and schemes; and the
// dotted rubber band and drag rectangles of the mouse tools.
//
// Colours are 0x00BBGGRR words. Slots 1 to 8: 4 the paper, 2 the area outside the
// sheet (the view fills with it), 5 the grid dots, 6 the frame lines, 8 the zone
// labels; 1, 3 and 7 are kept for the configuration. The border colour is keyed
// colour 10. These are the view's own colours, not the IDE's colour table.
#pragma once

#include <cstdint>
#include <string>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"
#include "platform/DrawTextFormat.h"
#include "platform/MappedDeviceContext.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"

// Flags of the rubber band and drag rectangles.
enum BandFlags : uint16_t {
  kBandDraw = 0x02,          // draw it
  kBandEraseVisible = 0x08,  // draw it when it is visible (with XOR: erase it)
  kBandXor = 0x40,
  kBandDotted = 0x80,
  kBandTransparent = 0x2000,
  kBandEraseXor = kBandXor | kBandEraseVisible,   // 0x48
  kBandDrawXor = kBandXor | kBandDraw,            // 0x42
  kBandDrawOnce = kBandEraseVisible | kBandDraw,  // 0x0A: black dots on white gaps, copied
};

class ViewPainting {
 public:
  static constexpr platform::Color kBorderColor = 0x20805C;
  static constexpr int kBorderColorKey = 10;
  static constexpr platform::Color kMarkerSquareColor = 0xC00020;
  static constexpr int32_t kFrameFontHeight = 14;
  static constexpr const char* kFrameFontFace = "Bookman Old Style";
  // How zone labels sit in their cells.
  static constexpr uint32_t kLabelFormat = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

  // Scheme 0, grid and snap steps 10, grid, frame and centre marker shown.
  ViewPainting();

  // Slots 1 to 8 (with black on white: 1-4 and 7 white, 5, 6 and 8 black); 0 for any
  // other index.
  platform::Color GetColor(int index) const;
  // Slots 1 to 8; other slots are ignored.
  void SetColorSlot(int slot, platform::Color color);
  void SetSpareColor(platform::Color color) { spare_ = color; }
  // Only key 10 (the border colour) is kept; other keys read as 0.
  void SetKeyedColor(int key, platform::Color color);
  platform::Color GetKeyedColor(int key) const;
  // Schemes 0 to 5 set the slots by their table; any other only the border colour.
  void ApplyColorScheme(int scheme);
  void SetBlackOnWhite(bool on) { blackOnWhite_ = on; }

  int32_t SetGridStep(int32_t step);
  int32_t GetGridStep() const { return gridStep_; }
  int32_t SetGridShown(int32_t shown);
  bool IsGridShown() const { return gridShown_ != 0; }
  void SetCentreMarkerShown(bool shown) { markerShown_ = shown; }
  // The centre marker's image; magenta is transparent.
  void SetCentreMarker(platform::Bitmap image) { marker_ = std::move(image); }

  // The context is prepared with the view's mapping. `screen`: the drawing is for the
  // screen; only then are the paper, the border and the grid drawn.
  void DrawBackground(platform::MappedDeviceContext& dc, ViewGeometry& geometry, bool screen);
  void DrawFrameAndGrid(platform::MappedDeviceContext& dc, ViewGeometry& geometry, bool screen);
  // The marker image in the middle of the usable client area, in device pixels.
  void DrawCentreMarker(platform::MappedDeviceContext& dc, ViewGeometry& geometry) const;
  // A square of `size` sheet units round the point (at most 6 pixels, none under 1).
  void DrawMarkerSquare(platform::DeviceContext& dc, ViewGeometry& geometry, platform::Point at, int32_t size) const;

  // The rectangle's outline with the current pen and no fill.
  static void DrawFrameRect(platform::DeviceContext& dc, const platform::Rect& rect);
  // The dotted band round a sheet rectangle (kBandDraw, or kBandEraseVisible while
  // `visible`); with kBandXor it is drawn inverting, so drawing it twice restores the
  // picture. Keeps `visible` in step.
  static void DrawRubberBand(platform::DeviceContext& dc, uint16_t flags, const platform::Rect& sheetRect,
                             int32_t originOffset, bool& visible);
  // A drag rectangle round a sheet rectangle: kBandXor inverting, kBandTransparent
  // gaps, kBandDotted dotted, in the colour.
  static void DrawDragRect(platform::DeviceContext& dc, uint16_t flags, const platform::Rect& sheetRect,
                           int32_t originOffset, platform::Color color);

 private:
  void DrawGrid(platform::MappedDeviceContext& dc, ViewGeometry& geometry);
  void DrawZoneLabels(platform::MappedDeviceContext& dc, ViewGeometry& geometry);

  platform::Color slots_[9] = {};  // 1 to 8
  platform::Color spare_ = 0;
  platform::Color border_ = kBorderColor;
  bool blackOnWhite_ = false;
  int32_t gridStep_ = 10;
  int32_t gridShown_ = 1;
  bool markerShown_ = true;
  platform::Bitmap marker_;
  FontCache frameFont_;
};
