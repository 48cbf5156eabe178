// A small object class and sheet for the sheet model's tests: objects with a type,
// a tag and picks; the sheet writes and reads them as a type byte, a pick count,
// the pick points and the tag.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "qzstudio/schemaeditor/Schema.h"

namespace sheettest {

// An object type the test sheet reads and then refuses.
inline constexpr uint8_t kUnreadableType = 26;

class TestObject : public SchemaObject {
 public:
  explicit TestObject(uint8_t type = kSchemaComponent, std::string tag = std::string())
      : SchemaObject(type), tag(std::move(tag)) {}
  TestObject(uint8_t type, std::string tag, std::vector<platform::Point> points) : TestObject(type, std::move(tag)) {
    for (const platform::Point& p : points) AddPick(MakePick(p, kPickRadius));
  }

  bool GetExtent(platform::Rect& rect, platform::Size* size) const override {
    if (GetPickCount() == 0) return false;
    GetPicksExtent(rect, size);
    return true;
  }
  bool HitTest(platform::Point point, platform::Rect*, uint8_t, SchemaHitRecord& hit, int32_t) override {
    platform::Rect box;
    if (!GetExtent(box, nullptr) || !IsPointInRect(point, box)) return false;
    hit.distance = 0;
    return true;
  }
  std::unique_ptr<TestObject> Clone() const {
    auto copy = std::make_unique<TestObject>(GetType(), tag);
    copy->CopyBaseFrom(*this);
    return copy;
  }
  std::vector<platform::Point> Points() const {
    std::vector<platform::Point> points;
    for (int i = 0; i < GetPickCount(); ++i) points.push_back({GetPick(i)->x, GetPick(i)->y});
    return points;
  }

  std::string tag;
};

class TestSheet : public Schema {
 public:
  SchemaObject* SerializeObject(SchemaObject* object, kQC_Stream& stream, uint16_t groupLink) override;
  std::string DescribeObject(uint16_t, const SchemaObject* object) override {
    return object ? static_cast<const TestObject*>(object)->tag : std::string();
  }
  SchemaObject* CloneObject(SchemaObject* object, int) override {
    return static_cast<TestObject*>(object)->Clone().release();
  }
  void OnNetsChanged() override { ++netsChanged; }
  int OnModified() override {
    ++modified;
    return 0;
  }

  int netsChanged = 0;
  int modified = 0;
};

// Adds a primary (group link none) or a member of `group`, created at `t`.
uint16_t Insert(Schema& sheet, std::unique_ptr<TestObject> object, uint32_t t = 0, uint16_t group = kNoIndex);
std::unique_ptr<TestObject> Obj(const std::string& tag, std::vector<platform::Point> points = {{0, 0}},
                                uint8_t type = kSchemaComponent);

// The tags of the live objects, in slot order.
std::vector<std::string> LiveTags(const Schema& sheet);
// The group chain from a primary: its index, then each member's.
std::vector<uint16_t> Chain(const Schema& sheet, uint16_t primary);

// Checks the counts, the free chain, the group chains and the selection list.
void ExpectConsistent(const Schema& sheet);

// A saved sheet file's bytes with the save time of its header (bytes 90 to 93)
// cleared: two saves a clock tick apart then compare equal.
template <class Bytes>
Bytes WithoutSaveTime(Bytes bytes) {
  constexpr size_t kSaveTime = 90, kSaveTimeSize = 4;
  if (bytes.size() >= kSaveTime + kSaveTimeSize) std::fill_n(bytes.begin() + kSaveTime, kSaveTimeSize, 0);
  return bytes;
}

// The bytes of a BMP file of 3 x 2 pixels, 24 bits a pixel (78 bytes).
std::vector<uint8_t> SmallPicture();

// Catches internal-error reports and trace lines while it lives.
class FaultCatcher {
 public:
  FaultCatcher();
  ~FaultCatcher();
  std::vector<int> codes;
  std::vector<std::string> traces;

 private:
  RaiseErrorHandler previousError_;
  LogMessageHandler previousLog_;
};

}  // namespace sheettest
