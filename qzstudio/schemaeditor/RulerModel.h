// A ruler beside a sheet view, without its window: the top ruler with lettered zones,
// the left ruler with numbered zones, or the blank corner box, drawn in the ruler's
// own pixels at the view's zoom and scroll position, and the small inverted triangle
// that marks the mouse position along it.
//
// Zones are 100 logical units long; a ruler position u lies at start + u * scale,
// where the start is 4 * scale - scroll offset * scale (plus origin * scale on the
// left ruler), so ticks line up with the zone lines of the view's reference frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"

class RulerModel {
 public:
  enum Kind : uint8_t { kTop = 0, kLeft = 1, kCorner = 2 };
  static constexpr int32_t kZoneLength = 100;
  static constexpr int32_t kLabelHeight = 12;
  static constexpr platform::Color kBackgroundColor = 0xE0E0E0;
  static constexpr platform::Color kTextColor = 0x404040;
  static constexpr platform::Color kLineColor = 0x808080;
  static constexpr platform::Color kMarkerColor = 0x000000;
  static constexpr platform::Color kOutsideColor = 0xC0C0C0;

  void SetKind(uint8_t kind) { kind_ = kind; }
  uint8_t GetKind() const { return kind_; }
  // The drawing's length along the ruler, in logical units.
  void SetLength(int32_t length) { length_ = length; }
  // The view's zoom; 0 shows a blank ruler. Forgets the marker and makes the ruler
  // dirty.
  void SetScale(float scale);
  float GetScale() const { return scale_; }
  // The logical coordinate at the start of the visible area. Forgets the marker.
  void SetScrollOffset(int32_t offset);
  // An extra logical shift of the left ruler.
  void SetOrigin(int32_t origin);
  void SetMode(int32_t mode);
  void SetFontName(std::string name);
  void EnableMarker(bool enabled) { markerEnabled_ = enabled; }
  bool IsMarkerEnabled() const { return markerEnabled_; }
  // Dirty: the ruler's picture no longer shows its state.
  void MarkDirty() { dirty_ = true; }
  bool IsDirty() const { return dirty_; }

  // The whole ruler into a context in the ruler's pixels (client: its client area);
  // forgets the marker and clears the dirty flag.
  void Draw(platform::DeviceContext& dc, const platform::Rect& client);
  // Moves the marker to a logical position along the ruler: the triangle at the last
  // position is inverted back, the one at the new position inverted (nothing while
  // the marker is disabled or the position is -1; nothing on the corner).
  void SetMarker(platform::DeviceContext& dc, int32_t position);
  int32_t GetMarker() const { return marker_; }

  // Device position of the drawing's start along the ruler.
  int32_t Start() const;
  // The marker triangle for a logical position.
  std::vector<platform::Point> MarkerTriangle(int32_t position) const;

 private:
  void ForgetMarker() { previousMarker_ = marker_ = -1; }
  void DrawScale(platform::DeviceContext& dc, const platform::Rect& client);
  int32_t At(int32_t position) const;

  bool dirty_ = false;
  int32_t mode_ = 0;
  float scale_ = 0.0f;
  int32_t length_ = kZoneLength;
  uint8_t kind_ = kTop;
  int32_t previousMarker_ = -1;
  int32_t marker_ = -1;
  bool markerEnabled_ = true;
  int32_t scrollOffset_ = 0;
  int32_t origin_ = 0;
  FontCache font_;
  std::string fontName_ = "Bookman Old Style";
};
