/*
 * Fills sheets with tagged objects for the sheet model's tests and audits the result. Obj and
 * Insert put objects in, SerializeObject carries them through a stream in both directions, and
 * LiveTags and Chain turn the sheet's state into plain vectors a test can compare.
 * ExpectConsistent cross-checks slots, groups, free slots and selection, and relies on Chain to
 * end even when a group is damaged. FaultCatcher swaps the report handlers for its own while it
 * lives.
 */
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"

#include <algorithm>
#include <set>

namespace sheettest {

SchemaObject* TestSheet::SerializeObject(SchemaObject* object, kQC_Stream& stream, uint16_t groupLink) {
  if (stream.IsStoring()) {
    auto* o = static_cast<TestObject*>(object);
    stream.WriteByte(o->GetType());
    // The count takes one byte, so an object that is to be read back has at most 255 picks. The
    // reading half below must take the fields in this same order.
    stream.WriteByte(static_cast<uint8_t>(o->GetPickCount()));
    for (const platform::Point& p : o->Points())
      stream.WritePoint(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y));
    stream.PutString(kQC_String(o->tag.c_str()));
    return object;
  }
  uint8_t type = 0;
  uint8_t count = 0;
  stream.ReadByte(type);
  stream.ReadByte(count);
  auto read = std::make_unique<TestObject>(type);
  for (int i = 0; i < count; ++i) {
    int16_t x = 0;
    int16_t y = 0;
    stream.ReadPoint(x, y);
    read->AddPick(SchemaObject::MakePick({x, y}, SchemaObject::kPickRadius));
  }
  kQC_String tag;
  stream.GetString(tag);
  read->tag = tag.GetSafeString();
  read->SetGroupLink(groupLink);
  // Refused only after the whole record has been read, so the stream already stands at the next
  // object. The unique_ptr frees the refused one.
  if (type == kUnreadableType) return nullptr;
  return read.release();
}

uint16_t Insert(Schema& sheet, std::unique_ptr<TestObject> object, uint32_t t, uint16_t group) {
  object->SetGroupLink(group);
  uint16_t index = kNoIndex;
  EXPECT_EQ(sheet.InsertObject(kItemInUse, t, kNeverDeleted, index, object.get()), 0);
  // The sheet holds the raw pointer from here on, so the unique_ptr must let go of it.
  object.release();
  return index;
}

std::unique_ptr<TestObject> Obj(const std::string& tag, std::vector<platform::Point> points, uint8_t type) {
  return std::make_unique<TestObject>(type, tag, std::move(points));
}

std::vector<std::string> LiveTags(const Schema& sheet) {
  std::vector<std::string> tags;
  for (int i = 0; i < sheet.GetItemCount(); ++i) {
    const SchemaItem* item = sheet.GetItem(static_cast<uint16_t>(i));
    if (item && item->object && (item->flags & kItemInUse) &&
        Schema::IsAlive(sheet.GetTimeStamp(), item->creationTime, item->deletionTime)) {
      tags.push_back(static_cast<const TestObject*>(item->object)->tag);
    }
  }
  return tags;
}

std::vector<uint16_t> Chain(const Schema& sheet, uint16_t primary) {
  std::vector<uint16_t> chain;
  // The size limit ends a chain that loops: with 3 slots it stops at 4 entries, one more than a
  // sound chain can have, which ExpectConsistent then reports.
  for (uint16_t at = primary; at != kNoIndex && chain.size() <= static_cast<std::size_t>(sheet.GetItemCount());
       at = sheet.GetItem(at)->next) {
    chain.push_back(at);
  }
  return chain;
}

void ExpectConsistent(const Schema& sheet) {
  const int used = sheet.GetItemCount();
  int inUse = 0;
  for (int i = 0; i < used; ++i) {
    const SchemaItem* item = sheet.GetItem(static_cast<uint16_t>(i));
    ASSERT_NE(item, nullptr) << i;
    if (!(item->flags & kItemInUse)) {
      EXPECT_EQ(item->object, nullptr) << i;
      continue;
    }
    ++inUse;
    if (item->object) {
      EXPECT_EQ(item->object->GetDatabaseIndex(), i);
      EXPECT_EQ(item->object->GetOwner(), &sheet);
    }
    if (item->flags & kItemPrimary) {
      for (uint16_t member : Chain(sheet, static_cast<uint16_t>(i))) {
        const SchemaItem* m = sheet.GetItem(member);
        ASSERT_TRUE(m && (m->flags & kItemInUse)) << member;
        if (member != i) {
          EXPECT_EQ(m->link, i) << member;
        }
      }
      EXPECT_LE(Chain(sheet, static_cast<uint16_t>(i)).size(), static_cast<std::size_t>(used));
    } else {
      const std::vector<uint16_t> chain = Chain(sheet, item->groupHead);
      EXPECT_NE(std::find(chain.begin(), chain.end(), i), chain.end()) << "member " << i << " not in its group";
    }
  }
  EXPECT_EQ(inUse, sheet.GetActiveCount());
  EXPECT_EQ(sheet.GetActiveCount() + sheet.GetFreeCount(), sheet.GetCapacity());
  std::set<int> holes;
  // In a free slot, link names the next free one, and the used count marks the end. A slot met
  // twice fails the insert below and ends the walk.
  for (int hole = sheet.GetFirstHole(); hole != used; hole = sheet.GetItem(static_cast<uint16_t>(hole))->link) {
    ASSERT_TRUE(hole >= 0 && hole < used && holes.insert(hole).second) << "broken free chain at " << hole;
    EXPECT_FALSE(sheet.GetItem(static_cast<uint16_t>(hole))->flags & kItemInUse);
  }
  // The holes are distinct and not in use, so equal counts mean that no free slot is missing from
  // the chain.
  EXPECT_EQ(static_cast<int>(holes.size()), used - inUse);
  for (int p = 0; p < sheet.GetSelectionCount(); ++p) {
    const uint16_t index = sheet.GetSelectionObjectIndex(p);
    const SchemaItem* item = sheet.GetItem(index);
    ASSERT_TRUE(item && (item->flags & kItemInUse)) << p;
    EXPECT_EQ(item->selectionPosition, p);
  }
}

std::vector<uint8_t> SmallPicture() {
  // 54 bytes of headers and two rows of 12: three pixels take 9 bytes, padded to a multiple of
  // four.
  std::vector<uint8_t> bmp(78, 0x7F);
  const uint8_t head[30] = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                            0,   0,   0,  3, 0, 0, 0, 2, 0, 0, 0,  1, 0, 24, 0};
  std::copy(std::begin(head), std::end(head), bmp.begin());
  std::fill(bmp.begin() + 30, bmp.begin() + 54, 0);
  return bmp;
}

FaultCatcher::FaultCatcher()
    : previousError_(SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); })),
      previousLog_(
          SetLogMessageHandler([this](const LogMessageReport& r) { traces.push_back(r.text ? r.text : ""); })) {}

FaultCatcher::~FaultCatcher() {
  SetRaiseErrorHandler(previousError_);
  SetLogMessageHandler(previousLog_);
}

}  // namespace sheettest
