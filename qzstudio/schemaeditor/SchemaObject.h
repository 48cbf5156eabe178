// SchemaObject: the base of every object on a sheet.
//
// An object has a type code, a sub-type byte, its role in its group (the order
// word), its slot in the sheet database and the slot of the primary it is to be
// linked to when inserted. Its geometry is its picks: points with a small square
// around each in which a click catches the point. Moving an object moves its picks;
// extents are computed from picks.
#pragma once

#include <cstdint>

#include "commons/vars/BlockList.h"
#include "platform/Geometry.h"

class Schema;
class kQC_Stream;

// Type codes of the sheet objects.
enum SchemaObjectType : uint8_t {
  kSchemaComponent = 21,
  kSchemaWire = 22,
  kSchemaText = 23,
  kSchemaBitmap = 24,
  kSchemaReference = 25,
  kSchemaUnusedType = 26,  // refused by the object factory
  kSchemaError = 27,
  kSchemaBookmarkSquare = 28,
};

inline constexpr uint16_t kNoIndex = 0xFFFF;

// One pick: a point and its hit area (left, top, right, bottom), six signed 16-bit
// numbers in this order.
struct SchemaPick {
  int16_t x = 0;
  int16_t y = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  bool operator==(const SchemaPick&) const = default;
};
static_assert(sizeof(SchemaPick) == 12);

// What a hit test found.
struct SchemaHitRecord {
  int32_t hit = 0;            // 1 when an object was hit
  uint16_t index = kNoIndex;  // the item tested last
  int32_t distance = 999999;  // 0 on a hit inside a box
  int16_t pick = 9999;        // the hit pick, 9999 for none
};

class SchemaObject {
 public:
  static constexpr int16_t kPickRadius = 4;
  static constexpr int32_t kNoDistance = 999999;
  static constexpr int16_t kNoPick = 9999;

  SchemaObject() = default;
  virtual ~SchemaObject() = default;
  SchemaObject(const SchemaObject&) = delete;
  SchemaObject& operator=(const SchemaObject&) = delete;

  // The extent of the object (left, top, right, bottom, edges included) and its
  // size; false when the object gives none (nothing is written then).
  virtual bool GetExtent(platform::Rect& rect, platform::Size* size) const;
  // True on a hit of `point`; `area` is not used by the classes.
  virtual bool HitTest(platform::Point point, platform::Rect* area, uint8_t mode, SchemaHitRecord& hit,
                       int32_t tolerance);
  virtual int GetLabelPlacement() const { return 0; }
  virtual int GetLabelStyle() const { return 0; }

  uint8_t GetType() const { return type_; }
  uint8_t GetSubType() const { return subType_; }
  void SetSubType(uint8_t subType) { subType_ = subType; }
  uint16_t GetOrderWord() const { return order_; }
  void SetOrderWord(uint16_t order) { order_ = order; }
  uint16_t GetDatabaseIndex() const { return index_; }
  void SetDatabaseIndex(uint16_t index) { index_ = index; }
  uint16_t GetGroupLink() const { return groupLink_; }
  void SetGroupLink(uint16_t link) { groupLink_ = link; }
  Schema* GetOwner() const { return owner_; }
  void SetOwner(Schema* owner) { owner_ = owner; }

  int GetPickCount() const { return picks_.GetCount(); }
  // The pick at `index`, null when there is none.
  SchemaPick* GetPick(int index) const;
  // False when there is no such pick.
  bool GetPickPoint(int index, int32_t& x, int32_t& y) const;
  // Appends a copy; a failed allocation reports internal error 3500. True.
  bool AddPick(const SchemaPick& pick);
  void RemoveAllPicks() { picks_.RemoveAll(); }
  // Replaces the picks by eight handles of radius 4 around the rectangle (corners
  // and edge middles) and sets the group link to none.
  void MakeRectPicks(const platform::Rect& rect);

  static SchemaPick MakePick(platform::Point point, int16_t radius);
  static void CopyPick(SchemaPick& destination, const SchemaPick& source) { destination = source; }
  // Bounding box of the pick points; (32767, 32767, 0, 0) and size (-32767, -32767)
  // without picks.
  void GetPicksExtent(platform::Rect& rect, platform::Size* size) const;
  // Bounding box of the picks' hit areas.
  void GetAreasExtent(platform::Rect& rect, platform::Size* size) const;
  // Edges included.
  static bool IsPointInRect(platform::Point point, const platform::Rect& rect);
  // The centre of the bounding box of the pick points.
  platform::Point GetCenter() const;
  // The point of a pick, (0, 0) when there is none.
  platform::Point PickPoint(int index) const;

  // Stored points: x and y as signed 16-bit numbers. A snapped read rounds a point
  // off the grid of 8 to the nearest grid point.
  static void WritePoint(kQC_Stream& stream, platform::Point point);
  static platform::Point ReadPoint(kQC_Stream& stream);
  static platform::Point ReadSnappedPoint(kQC_Stream& stream);
  // Replaces the picks by `count` picks at `point` (radius 4).
  void SetPicksAt(platform::Point point, int count);

 protected:
  explicit SchemaObject(uint8_t type) : type_(type) {}
  // The common part of a clone: type, sub-type, group link, owner and a copy of the
  // picks; the database index becomes none and the order word stays this object's.
  void CopyBaseFrom(const SchemaObject& other);
  // The hit test of a box: no pick hit; distance 0 on a hit, else 999999.
  static bool HitBox(const platform::Rect& box, platform::Point point, SchemaHitRecord& hit);
  // In pick mode 1, the first pick whose area holds the point.
  bool HitPick(platform::Point point, SchemaHitRecord& hit) const;

 private:
  template <class Corners>
  void Extent(platform::Rect& rect, platform::Size* size, Corners corners) const;

  uint8_t type_ = 0;
  uint8_t subType_ = 0;
  uint16_t order_ = 0;
  uint16_t index_ = kNoIndex;
  uint16_t groupLink_ = kNoIndex;
  Schema* owner_ = nullptr;
  BlockList picks_;
};
