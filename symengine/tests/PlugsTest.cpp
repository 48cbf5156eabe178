// Pins: the stored record, the pin list and moving a pin along the outline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "symengine/kQC_Plugs.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/ParamName.h"
#include "testsupport/StreamRecords.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::LoadRecord;
using qztest::StoreRecord;

namespace {

// Builds a pin on the left edge with its edge index derived from y, so y 16 gives 2. It also sets
// flags and secondText, which the stored record leaves out, so that tests can tell a loaded pin
// from a copied one.
kQC_Plugs MakePlug(uint8_t direction, const char* name, int16_t x, int16_t y) {
  kQC_Plugs plug;
  plug.record.size = tagPLUGSV200::kSize;
  plug.record.direction = direction;
  plug.record.kind = kNetPlugKind;
  plug.record.dataType = 1;
  plug.record.legacyValue = 0x1234;
  plug.record.legacyByte = 7;
  plug.record.edge = 'L';
  plug.record.edgeIndex = static_cast<uint16_t>(y / 8);
  plug.record.x = x;
  plug.record.y = y;
  plug.SetName(name);
  plug.SetHelpText("help");
  const unsigned char value[] = {1, 2};
  plug.initialValue.Set(value, 2);
  plug.flags = kQC_Plugs::kFlagSelected;
  plug.secondText = "not stored";
  return plug;
}

}  // namespace

// Fixes the byte layout: a word at offset 5 and a double word at 9 follow single bytes without
// padding. All numbers are little-endian, so x = -2 becomes FE FF, and y = 0x0310 gives edge index
// 784 / 8 = 0x62.
TEST(PlugRecord, StoresEveryFieldAtItsOffset) {
  kQC_Plugs plug = MakePlug('O', "Q", -2, 0x0310);
  plug.record.reserved9 = 0xA1B2C3D4;
  unsigned char bytes[tagPLUGSV200::kSize];
  plug.record.Store(bytes);
  const unsigned char expected[tagPLUGSV200::kSize] = {20,   0,    'O',  245, 1,    0x34, 0x12, 7,    0,    0xD4,
                                                       0xC3, 0xB2, 0xA1, 'L', 0x62, 0,    0xFE, 0xFF, 0x10, 0x03};
  EXPECT_EQ(0, std::memcmp(expected, bytes, sizeof bytes));
  // Zeroing the record first keeps the bytewise comparison below independent of what was on the
  // stack.
  tagPLUGSV200 back{};
  back.Load(bytes);
  EXPECT_EQ(0, std::memcmp(&back, &plug.record, sizeof back));
}

TEST(PlugList, RoundTripKeepsOrderRecordsTextsAndValuesButNotFlags) {
  PlugList pins;
  const uint8_t directions[] = {'I', 'O', 'B'};
  const char* names[] = {"IN", "OUT", "IO"};
  for (int i = 0; i < 3; ++i) {
    kQC_Plugs plug = MakePlug(directions[i], names[i], 0, static_cast<int16_t>(8 * (i + 1)));
    pins.AddItem(&plug, 1);
  }
  const Bytes stored = StoreRecord([&](LibraryV200Stream& s) { pins.Serialize(s); });

  PlugList back;
  // A pin already in the list must be gone after loading: the count expected below is 3, not 4.
  kQC_Plugs stale = MakePlug('I', "stale", 0, 0);
  back.AddItem(&stale, 1);
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  ASSERT_EQ(3, back.GetCount());
  for (int i = 0; i < 3; ++i) {
    const kQC_Plugs* p = back.Get(i);
    EXPECT_STREQ(names[i], p->GetName());
    EXPECT_STREQ("help", p->GetHelpText());
    EXPECT_EQ(0, std::memcmp(&pins.Get(i)->record, &p->record, sizeof p->record));
    ASSERT_EQ(2, p->initialValue.GetSize());
    EXPECT_EQ(2, p->initialValue.GetData()[1]);
    // Both were set in MakePlug, so these values show that loading starts from a fresh pin.
    EXPECT_EQ(0u, p->flags);
    EXPECT_EQ(nullptr, p->secondText.GetBuffer());
  }
}

TEST(PlugList, TruncatedListKeepsThePinsReadBeforeTheFailure) {
  PlugList pins;
  for (int i = 0; i < 2; ++i) {
    kQC_Plugs plug = MakePlug('I', "P", 0, 8);
    pins.AddItem(&plug, 1);
  }
  Bytes stored = StoreRecord([&](LibraryV200Stream& s) { pins.Serialize(s); });
  // The cut falls within the second pin. The exception leaves Serialize, the first pin stays in
  // the list and the incomplete one is not added.
  stored.resize(stored.size() - 3);
  PlugList back;
  EXPECT_THROW(LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }), BinaryStreamBaseFileError);
  EXPECT_EQ(1, back.GetCount());
}

TEST(PlugList, NegativeCountReadsNoPins) {
  // As a signed word 0xFFFF is -1, which ends the list at once and does not ask for 65535 pins.
  const Bytes stored = ByteFixture().U16(0xFFFF).Get();
  PlugList back;
  EXPECT_EQ(0u, LoadRecord(stored, 242, [&](LibraryV200Stream& s) { back.Serialize(s); }));
  EXPECT_EQ(0, back.GetCount());
}

// AddItem copies the pin, including the flags and secondText that storing drops.
TEST(PlugList, CopyTakenOverByTheListOutlivesTheCallersPin) {
  PlugList pins;
  auto plug = std::make_unique<kQC_Plugs>(MakePlug('B', "X", 0, 16));
  pins.AddItem(plug.get(), 1);
  const tagPLUGSV200 record = plug->record;
  // Destroying the original first means that texts or values shared with it would no longer be
  // valid in the checks below.
  plug.reset();
  const kQC_Plugs* copy = pins.Get(0);
  EXPECT_STREQ("X", copy->GetName());
  EXPECT_STREQ("not stored", copy->secondText.GetBuffer());
  EXPECT_EQ(kQC_Plugs::kFlagSelected, copy->flags);
  EXPECT_EQ(0, std::memcmp(&record, &copy->record, sizeof record));
  EXPECT_EQ(2, copy->initialValue.GetSize());
}

// A start position on an edge, one move, and the edge, point and index expected afterwards.
struct MoveCase {
  char edge;
  int16_t x, y;
  char axis;
  short delta;
  char wantEdge;
  int16_t wantX, wantY;
  uint16_t wantIndex;
};

class PlugMove : public testing::TestWithParam<MoveCase> {};

TEST_P(PlugMove, LandsOnTheEdgeOfTheClampedPoint) {
  const MoveCase& c = GetParam();
  const tagSHORTRECT outline{0, 0, 64, 48};
  kQC_Plugs plug;
  plug.record.edge = static_cast<uint8_t>(c.edge);
  plug.record.x = c.x;
  plug.record.y = c.y;
  // The index counts steps of 8 along the edge: from x on the top and bottom edges, from y on the
  // left and right ones.
  plug.record.edgeIndex = static_cast<uint16_t>(c.edge == 'T' || c.edge == 'B' ? c.x / 8 : c.y / 8);
  // The result is 0 in every case, even for the axis 'X', where the pin stays where it was.
  EXPECT_EQ(0, plug.MoveCoord(c.axis, c.delta, &outline));
  EXPECT_EQ(c.wantEdge, static_cast<char>(plug.record.edge));
  EXPECT_EQ(c.wantX, int(plug.record.x));
  EXPECT_EQ(c.wantY, int(plug.record.y));
  EXPECT_EQ(c.wantIndex, int(plug.record.edgeIndex));
}

// The outline limits the target: from y 40 a step of 100 gives 140, held at 48. The corner (0, 48)
// then counts as the bottom edge, so the index comes from x and is 0. On the right edge 64 + 3 is
// held at 64 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Outline, PlugMove,
    testing::Values(MoveCase{'L', 0, 16, 'T', -8, 'L', 0, 8, 1}, MoveCase{'L', 0, 16, 'L', -8, 'L', 0, 16, 2},
                    MoveCase{'T', 24, 0, 'T', 8, 'T', 24, 0, 3}, MoveCase{'T', 24, 0, 'L', 5, 'T', 24, 0, 3},
                    MoveCase{'L', 0, 40, 'B', 100, 'B', 0, 48, 0}, MoveCase{'R', 64, 16, 'R', 3, 'R', 64, 16, 2},
                    MoveCase{'T', 8, 0, 'X', 8, 'T', 8, 0, 1}),
    [](const testing::TestParamInfo<MoveCase>& info) {
      const MoveCase& c = info.param;
      // A minus sign is not allowed in a test name, so the sign is spelled out and the amount made
      // absolute. Starting with a std::string makes the edge letter be appended as a character.
      return std::string("From") + c.edge + std::to_string(c.x) + "_" + std::to_string(c.y) + "Along" + c.axis +
             (c.delta < 0 ? "Minus" : "Plus") + std::to_string(std::abs(c.delta));
    });
