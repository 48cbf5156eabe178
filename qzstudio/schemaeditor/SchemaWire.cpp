/*
 * Routes a wire between its two picks as a right-angled path, and tests, copies and stores it.
 * HitTest walks the corner points that GetRoute computes, so the part that can be hit follows the
 * route style; Serialize keeps the two ends and that style.
 */
#include "qzstudio/schemaeditor/SchemaWire.h"

#include "commons/drawing/PlaneGeometry.h"
#include "commons/streams/kQC_Stream.h"

bool SchemaWire::GetExtent(platform::Rect& rect, platform::Size* size) const {
  GetPicksExtent(rect, size);
  return true;
}

int SchemaWire::GetRoute(platform::Point (&points)[kMaxRoutePoints]) const {
  const SchemaPick* start = GetPick(0);
  const SchemaPick* end = GetPick(1);
  if (start == nullptr || end == nullptr) return 0;
  return RoutePoints(platform::Point{start->x, start->y}, platform::Point{end->x, end->y}, routeStyle_, points);
}

int SchemaWire::RoutePoints(platform::Point s, platform::Point e, uint8_t style,
                            platform::Point (&points)[kMaxRoutePoints]) {
  // Halves the signed difference, so an odd span rounds towards the start: from 10 to 17 gives 13,
  // from 17 to 10 gives 14.
  const int32_t middle = s.x + (e.x - s.x) / 2;
  switch (style) {
    case 0: points[0] = s, points[1] = {s.x, e.y}, points[2] = e; return 3;
    case 1: points[0] = s, points[1] = {e.x, s.y}, points[2] = e; return 3;
    case 2: points[0] = s, points[1] = {middle, s.y}, points[2] = {middle, e.y}, points[3] = e; return 4;
    default: return 0;
  }
}

bool SchemaWire::HitTest(platform::Point point, platform::Rect*, uint8_t mode, SchemaHitRecord& hit, int32_t) {
  hit.pick = kNoPick;
  if (mode == 1 && HitPick(point, hit)) return true;
  platform::Point route[kMaxRoutePoints];
  const int count = GetRoute(route);
  hit.distance = kNoDistance;
  // The first segment in range wins, even if a later one is nearer. A count of 0 skips the loop
  // and answers false.
  for (int i = 0; i + 1 < count; ++i) {
    int32_t distance = kNoDistance;
    if (IsPointNearSegment(&distance, route[i], route[i + 1], point, kHitTolerance)) {
      hit.distance = distance;
      return true;
    }
  }
  return false;
}

void SchemaWire::MovePick(int index, platform::Point point) {
  SchemaPick* pick = GetPick(index);
  if (pick) *pick = MakePick(point, kPickRadius);
}

void SchemaWire::CopyFrom(const SchemaWire& other) {
  CopyNodeFrom(other);
  editorByte = other.editorByte;
  for (int i = 0; i < 3; ++i) editorWords[i] = other.editorWords[i];
  routeStyle_ = other.routeStyle_;
}

int SchemaWire::Serialize(kQC_Stream& stream) {
  if (stream.IsStoring()) {
    WritePoint(stream, PickPoint(0));
    WritePoint(stream, PickPoint(1));
    stream.WriteByte(routeStyle_);
    return 1;
  }
  // Old picks must go first, since the route takes pick 0 as start and pick 1 as end.
  RemoveAllPicks();
  AddPick(MakePick(ReadSnappedPoint(stream), kPickRadius));
  AddPick(MakePick(ReadSnappedPoint(stream), kPickRadius));
  // Overrides the member's default of 2 for records without a style.
  routeStyle_ = 0;
  if (stream.GetVersion() > 301) stream.ReadByte(routeStyle_);
  return 1;
}
