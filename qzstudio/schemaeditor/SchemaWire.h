// SchemaWire: a wire between its start (pick 0) and its end (pick 1), routed by its
// style: 0 vertical first, 1 horizontal first, 2 through the middle column; any
// other style draws nothing and is never hit between its picks.
#pragma once

#include <cstdint>

#include "qzstudio/schemaeditor/SchemaObjectNode.h"

class SchemaWire : public SchemaObjectNode {
 public:
  static constexpr int32_t kHitTolerance = 4;
  static constexpr int kMaxRoutePoints = 4;

  SchemaWire() : SchemaObjectNode(kSchemaWire) {}

  bool GetExtent(platform::Rect& rect, platform::Size* size) const override;
  // In pick mode 1 a hit pick first; then the route segments within 4 units.
  bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
               int32_t tolerance) override;

  uint8_t GetRouteStyle() const { return routeStyle_; }
  void SetRouteStyle(uint8_t style) { routeStyle_ = style; }
  // The corner points of the route from start to end; their count (0 for an unknown
  // style or a wire without both picks).
  int GetRoute(platform::Point (&points)[kMaxRoutePoints]) const;
  // The same for any start, end and style.
  static int RoutePoints(platform::Point start, platform::Point end, uint8_t style,
                         platform::Point (&points)[kMaxRoutePoints]);
  // Replaces the pick at `index` by one at `point` (radius 4).
  void MovePick(int index, platform::Point point);
  void CopyFrom(const SchemaWire& other);
  // The wire record: start, end (snapped to the grid of 8 when read) and route
  // style (read above version 301, else 0).
  int Serialize(kQC_Stream& stream);

  // Kept for the editor, copied by clones, not stored.
  uint8_t editorByte = 0;
  uint16_t editorWords[3] = {0, 0, 0};

 private:
  uint8_t routeStyle_ = 2;
};
