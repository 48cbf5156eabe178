/*
 * Keeps the geometry of a sheet object as a list of picks and answers extents, hits and stored
 * points from it. MakePick builds the 16-bit pick with its square, AddPick puts it in the list,
 * and the methods that set the geometry empty the list before they fill it. Both extents run
 * through one template and differ in the corners they take from a pick. The base GetExtent and
 * HitTest find nothing, so a class that is to be hit overrides them.
 */
#include "qzstudio/schemaeditor/SchemaObject.h"

#include <algorithm>

#include "commons/streams/kQC_Stream.h"
#include "qzstudio/schemaeditor/SheetFault.h"

bool SchemaObject::GetExtent(platform::Rect&, platform::Size*) const { return false; }

bool SchemaObject::HitTest(platform::Point, platform::Rect*, uint8_t, SchemaHitRecord&, int32_t) { return false; }

// The cast is unchecked and holds because AddPick alone fills the list. The pointer is writable
// even from a const object; Schema::MoveObject changes picks through it.
SchemaPick* SchemaObject::GetPick(int index) const { return static_cast<SchemaPick*>(picks_.Get(index)); }

bool SchemaObject::GetPickPoint(int index, int32_t& x, int32_t& y) const {
  const SchemaPick* pick = GetPick(index);
  if (pick == nullptr) return false;
  x = pick->x;
  y = pick->y;
  return true;
}

bool SchemaObject::AddPick(const SchemaPick& pick) {
  int index = 0;
  if (picks_.AddCopy(&index, &pick, sizeof pick) != 0) RaiseSheetFault("no memory for a pick");
  return true;
}

void SchemaObject::MakeRectPicks(const platform::Rect& rect) {
  const int32_t w = rect.right - rect.left;
  const int32_t h = rect.bottom - rect.top;
  const int32_t l = rect.left;
  const int32_t t = rect.top;
  // Row by row from the top left: the rectangle 0, 0, 40, 20 puts index 1 at (20, 0), index 3 at
  // (0, 10) and index 7 at (40, 20).
  const platform::Point handles[] = {{l, t},     {l + w / 2, t},     {l + w, t},    {l, t + h / 2}, {l + w, t + h / 2},
                                     {l, t + h}, {l + w / 2, t + h}, {l + w, t + h}};
  RemoveAllPicks();
  groupLink_ = kNoIndex;
  for (const platform::Point& p : handles) AddPick(MakePick(p, kPickRadius));
}

SchemaPick SchemaObject::MakePick(platform::Point point, int16_t radius) {
  const auto at = [](int32_t v) { return static_cast<int16_t>(v); };
  // Point (10, 20) with radius 4 gives the area 6, 16, 14, 24. The edges are computed in 32 bits
  // and then cut to 16, so a coordinate must leave room for the radius.
  return SchemaPick{at(point.x),          at(point.y),          at(point.x - radius),
                    at(point.y - radius), at(point.x + radius), at(point.y + radius)};
}

template <class Corners>
void SchemaObject::Extent(platform::Rect& rect, platform::Size* size, Corners corners) const {
  rect = platform::Rect{32767, 32767, 0, 0};
  for (int i = 0; i < GetPickCount(); ++i) {
    const platform::Rect box = corners(*GetPick(i));
    rect.left = std::min(rect.left, box.left);
    rect.top = std::min(rect.top, box.top);
    rect.right = std::max(rect.right, box.right);
    rect.bottom = std::max(rect.bottom, box.bottom);
  }
  if (size) *size = platform::Size{rect.right - rect.left, rect.bottom - rect.top};
}

void SchemaObject::GetPicksExtent(platform::Rect& rect, platform::Size* size) const {
  Extent(rect, size, [](const SchemaPick& p) { return platform::Rect{p.x, p.y, p.x, p.y}; });
}

void SchemaObject::GetAreasExtent(platform::Rect& rect, platform::Size* size) const {
  Extent(rect, size, [](const SchemaPick& p) { return platform::Rect{p.left, p.top, p.right, p.bottom}; });
}

bool SchemaObject::IsPointInRect(platform::Point point, const platform::Rect& rect) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

void SchemaObject::CopyBaseFrom(const SchemaObject& other) {
  type_ = other.type_;
  subType_ = other.subType_;
  groupLink_ = other.groupLink_;
  owner_ = other.owner_;
  index_ = kNoIndex;
  // Emptied before the copy, so the source must be a different object; copying from itself would
  // lose the picks.
  RemoveAllPicks();
  for (int i = 0; i < other.GetPickCount(); ++i) AddPick(*other.GetPick(i));
}

platform::Point SchemaObject::GetCenter() const {
  platform::Rect box;
  GetPicksExtent(box, nullptr);
  // Without picks the box is (32767, 32767, 0, 0), which makes the centre (16384, 16384).
  return platform::Point{box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2};
}

bool SchemaObject::HitBox(const platform::Rect& box, platform::Point point, SchemaHitRecord& hit) {
  // Only pick and distance are written; the hit flag and the index are left to the caller, here
  // Schema::HitTestWalk.
  hit.pick = kNoPick;
  const bool inside = IsPointInRect(point, box);
  hit.distance = inside ? 0 : kNoDistance;
  return inside;
}

bool SchemaObject::HitPick(platform::Point point, SchemaHitRecord& hit) const {
  // The lowest index wins where areas overlap. A miss leaves the record as it was, so the caller
  // resets it beforehand.
  for (int i = 0; i < GetPickCount(); ++i) {
    const SchemaPick& p = *GetPick(i);
    if (IsPointInRect(point, platform::Rect{p.left, p.top, p.right, p.bottom})) {
      hit.pick = static_cast<int16_t>(i);
      hit.distance = 0;
      return true;
    }
  }
  return false;
}

platform::Point SchemaObject::PickPoint(int index) const {
  const SchemaPick* pick = GetPick(index);
  return pick ? platform::Point{pick->x, pick->y} : platform::Point{};
}

void SchemaObject::WritePoint(kQC_Stream& stream, platform::Point point) {
  stream.WritePoint(static_cast<int16_t>(point.x), static_cast<int16_t>(point.y));
}

platform::Point SchemaObject::ReadPoint(kQC_Stream& stream) {
  int16_t x = 0;
  int16_t y = 0;
  stream.ReadPoint(x, y);
  return platform::Point{x, y};
}

platform::Point SchemaObject::ReadSnappedPoint(kQC_Stream& stream) {
  const platform::Point p = ReadPoint(stream);
  if (p.x % 8 == 0 && p.y % 8 == 0) return p;
  // 11 has remainder 3 and becomes 8; 13 has remainder 5 and becomes 8 * (21 / 8) = 16. A
  // coordinate already on the grid has remainder 0 and stays.
  const auto snap = [](int32_t v) { return v % 8 < 4 ? 8 * (v / 8) : 8 * ((v + 8) / 8); };
  return platform::Point{snap(p.x), snap(p.y)};
}

void SchemaObject::SetPicksAt(platform::Point point, int count) {
  RemoveAllPicks();
  for (int i = 0; i < count; ++i) AddPick(MakePick(point, kPickRadius));
}
