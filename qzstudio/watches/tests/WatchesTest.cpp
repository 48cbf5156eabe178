// Watch value texts, the watch information table and its packets, and the WATCHES
// chunk; the table upload and the packet reads against the simulated controller.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/watches/WatchData.h"
#include "qzstudio/watches/WatchInfoManager.h"
#include "qzstudio/watches/WatchValueText.h"
#include "qzstudio/watches/WatchesChunk.h"
#include "testsupport/Mutate.h"
#include "testsupport/ParamName.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One case of a single numeric format. The value is a raw 32-bit pattern, so a negative number is
// written either as a cast or as its bits. The type decides how many of those bits count and
// whether they carry a sign.
struct ValueCase {
  uint16_t type;
  uint32_t value;
  uint32_t format;
  const char* text;
};

// Signedness depends on the form as well as the type. The WORD 65535 reads 65535 in decimal but
// -0.1 in tenths, where it is taken as -1, while the BYTE 200 stays positive in sixteenths: 200 /
// 16 = 12.5.
TEST(WatchValueText, FormatsByTypeAndCode) {
  // Code 4 divides by 16, and code 8 multiplies by ten first: 24 gives 1.5 and 15.0, and a DINT of
  // -1 gives -10 / 16 = -0.625, cut to -0.6. The sign survives a fraction cut to zero, hence -0.0.
  // The longest duration, 0x0FFFFFFF ticks of 50 ms, is 13421772750 ms, which no longer fits 32
  // bits. Code 0x5000 is no format and gives a question mark even for a REAL, which otherwise
  // ignores the hexadecimal and sixteenths codes.
  const ValueCase cases[] = {
      {kIecDword, 4294967295u, WATCHFORMAT_DECIMAL, "-1"},
      {kIecSint, 0xFF, WATCHFORMAT_HEX, "FFFFFFFFH"},
      {kIecByte, 0xFF, 2, "00FFH"},
      {kIecWord, 65535, WATCHFORMAT_DECIMAL, "65535"},
      {kIecWord, 65535, WATCHFORMAT_TENTHS, "-0.1"},
      {kIecWord, 1234, 0x10, "+123.4"},
      {kIecDint, 5, WATCHFORMAT_THOUSANDTHS, "+0.005"},
      {kIecDint, static_cast<uint32_t>(-1234), WATCHFORMAT_THOUSANDTHS, "-1.234"},
      {kIecDint, 0x80000000u, WATCHFORMAT_THOUSANDTHS, "-2147483.648"},
      {kIecDword, 0xBEEF, WATCHFORMAT_HEX, "0000BEEFH"},
      {kIecByte, 200, 4, "+12.5"},
      {kIecByte, 2, 8, "+1.2"},
      // The fraction of sixteenths is a decimal digit, truncated toward zero.
      {kIecWord, 24, 4, "+1.5"},
      {kIecWord, 24, 8, "+15.0"},
      {kIecWord, static_cast<uint32_t>(-24), 4, "-1.5"},
      {kIecWord, 0x8000, 4, "-2048.0"},
      {kIecDint, static_cast<uint32_t>(-25), 0x10, "-2.5"},
      {kIecDint, static_cast<uint32_t>(-1), 8, "-0.6"},
      {kIecSint, 0xFF, 4, "-0.0"},
      {kIecInt, 7, WATCHFORMAT_HEX, "?"},
      {kIecInt, 7, 4, "?"},
      {kIecReal, 0x3FC00000, WATCHFORMAT_DECIMAL, "1.500000"},
      {kIecReal, 0xC0200000, WATCHFORMAT_HEX, "-2.500000"},
      {kIecReal, 0x3FC00000, 8, "1.500000"},
      {kIecReal, 0x3FC00000, 0x5000, "?"},
      {kIecWord, 7, 0x5000, "?"},
      // A duration's ticks of 50 ms, their mark dropped; it has a decimal form only.
      {kIecDuration32, 0x1000000D, WATCHFORMAT_DECIMAL, "T#650MS"},
      {kIecDuration32, 0x0FFFFFFF, 1, "T#13421772750MS"},
      {kIecDuration32, 0x1000000D, WATCHFORMAT_HEX, "?"},
  };
  for (const ValueCase& c : cases) {
    // The value goes in low byte first and the upper four bytes stay zero. The length passed is
    // therefore larger than the type needs, and the text must still come from the type's own
    // width.
    uint8_t bytes[8] = {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8),
                        static_cast<uint8_t>(c.value >> 16), static_cast<uint8_t>(c.value >> 24)};
    std::string text;
    WatchValue_Format(text, c.type, bytes, sizeof bytes, c.format);
    EXPECT_EQ(text, c.text) << "type " << c.type << " value " << c.value << " format " << c.format;
  }
}

// A label takes a mask of formats and puts one line under another for those the type has. Forms
// that a type lacks are left out as long as another remains, and a question mark stands alone when
// none does.
TEST(WatchValueText, LabelsOfAnimatedValues) {
  struct LabelCase {
    uint16_t type;
    uint32_t value;
    uint32_t mask;
    const char* text;
  };
  // The lines keep a fixed order that is not the order of the bits: decimal, tenths (16),
  // hexadecimal (2), sixteenths (4), then tenfold sixteenths (8). The SINT 0xFE is -2, so the full
  // mask gives -2, -0.2, FFFFFFFEH, -2 / 16 cut to -0.1 and -20 / 16 cut to -1.2.
  const LabelCase cases[] = {
      {kIecDint, 0xFFFFFFFFu, 3, "-1\nFFFFFFFFH"},
      {kIecWord, 0x8000, 4, "-2048.0"},
      {kIecWord, 24, 0, "24\n0018H"},         // no format: decimal over hexadecimal
      {kIecWord, 1234, 18, "+123.4\n04D2H"},  // "SDec+Hex"
      {kIecInt, 7, 2, "?"},                   // an INT has no hexadecimal form
      {kIecReal, 0x3FC00000, 3, "1.500000"},  // a REAL in decimal alone
      {kIecReal, 0x3FC00000, 0, "1.500000"},
      {kIecDuration32, 0x10000014, 0, "T#1000MS"},  // a timer's elapsed time, in decimal alone
      {kIecSint, 0xFE, 1 | 2 | 4 | 8 | 16, "-2\n-0.2\nFFFFFFFEH\n-0.1\n-1.2"},
  };
  for (const LabelCase& c : cases) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(c.value), static_cast<uint8_t>(c.value >> 8),
                              static_cast<uint8_t>(c.value >> 16), static_cast<uint8_t>(c.value >> 24)};
    std::string text;
    WatchValue_FormatLabel(text, c.type, bytes, sizeof bytes, c.mask);
    EXPECT_EQ(text, c.text) << "type " << c.type << " mask " << c.mask;
  }
}

// The last argument of the multi-format call picks the separator: 0 puts the forms on one line
// with commas, 1 puts them on lines of their own. A mask of 0 gives decimal alone here, whereas a
// label with mask 0 shows a WORD in decimal and hexadecimal.
TEST(WatchValueText, SeveralFormatsAndPacketEntries) {
  // Low byte first, this is 0x04D2, which is 1234.
  const uint8_t word[2] = {0xD2, 0x04};
  std::string text;
  WatchValue_FormatMulti(text, kIecWord, word, 2, 0x1 | 0x2 | 0x10, 0);
  EXPECT_EQ(text, "1234 , +123.4 , 04D2H");
  WatchValue_FormatMulti(text, kIecWord, word, 2, 0x2 | 0x1, 1);
  EXPECT_EQ(text, "1234\n04D2H");
  WatchValue_FormatMulti(text, kIecWord, word, 2, 0, 1);
  EXPECT_EQ(text, "1234");

  // Byte 0 is 0x05, so bits 0 and 2 are set and bit 1 is clear; the word at offset 2 is 0x1234. A
  // DWORD at offset 2 would need bytes 2 to 5 of a packet of four, so it must give the question
  // mark and not a value made of half its bytes.
  const uint8_t packet[4] = {0x05, 0x00, 0x34, 0x12};
  WatchValue_FormatEntry(text, kIecBool, packet, 4, 0, 2, 0);
  EXPECT_EQ(text, "TRUE");
  WatchValue_FormatEntry(text, kIecBool, packet, 4, 0, 1, 0);
  EXPECT_EQ(text, "FALSE");
  WatchValue_FormatEntry(text, kIecWord, packet, 4, 2, 0, WATCHFORMAT_HEX);
  EXPECT_EQ(text, "1234H");
  WatchValue_FormatEntry(text, kIecDword, packet, 4, 2, 0, 0);  // past the packet
  EXPECT_EQ(text, "?");
  // The members the standard blocks watch: a signed count, a timer's elapsed time.
  const uint8_t members[8] = {0xFE, 0xFF, 0, 0, 0xE8, 0x03, 0, 0x10};  // a duration's tag in the top bits
  // The first two bytes are 0xFFFE, -2 as an INT, and the first alone is 0xFE, -2 as a SINT. Bytes
  // 4 to 7 are 0x100003E8: a DINT keeps the top bits and reads 268436456, while a duration drops
  // them and reads 1000 ticks of 50 ms, 50000 ms. At offset 6 two bytes remain, too few for a
  // duration.
  const struct {
    uint16_t type;
    std::size_t offset;
    const char* text;
  } kMembers[] = {{kIecInt, 0, "-2"},         {kIecSint, 0, "-2"},
                  {kIecDint, 4, "268436456"}, {kIecDuration32, 4, "T#50000MS"},
                  {kIecString, 0, "?"},       {kIecDuration32, 6, "?"}};
  for (const auto& m : kMembers) {
    WatchValue_FormatEntry(text, m.type, members, sizeof members, m.offset, 0, WATCHFORMAT_DECIMAL);
    EXPECT_EQ(text, m.text) << m.type << " at " << m.offset;
  }
  // A timer's watch reads as the label under its block does, in every numeric format
  // of the Watches pane.
  std::string label;
  // The label gets a pointer to the member itself, the entry call below gets the whole packet and
  // an offset; both must arrive at the same four bytes.
  WatchValue_FormatLabel(label, kIecDuration32, members + 4, 4, 0);
  // WatchValue_Format answers a duration in hexadecimal with a question mark, so the entry call
  // has to fall back to decimal for the pane's other formats. Without that, choosing hexadecimal
  // for the pane would blank out its timers.
  for (const uint32_t format : {WATCHFORMAT_DECIMAL, WATCHFORMAT_TENTHS, WATCHFORMAT_THOUSANDTHS, WATCHFORMAT_HEX}) {
    WatchValue_FormatEntry(text, kIecDuration32, members, sizeof members, 4, 0, format);
    EXPECT_EQ(text, label) << format;
  }
}

// Builds an enabled entry that belongs to the first section, bit 0 of the mask. The item number
// goes into offset and the controller address into mappedByteOffset and mappedBit, two things
// easily confused. The row goes into reservedWord, which is the row number that distribution hands
// to the value model.
WatchEntry Entry(uint16_t type, int16_t sheet, uint16_t instance, int32_t item, int32_t byteOffset, uint8_t bit,
                 int32_t row = 0) {
  WatchEntry e;
  e.type = type;
  e.sheet = sheet;
  e.instance = instance;
  e.offset = item;
  e.mappedByteOffset = byteOffset;
  e.mappedBit = bit;
  e.sectionMask = 1;
  e.kind = 1;
  e.reservedWord = row;
  return e;
}

// Pins the ten-byte record sent to the controller and the places that building the table gives the
// values in the packet. The record ends with instance 5, item 2, bit 3 and the byte offset 2000 as
// D0 07, low byte first.
TEST(WatchTable, RecordAndPacketLayout) {
  WatchManager manager;
  WatchEntry e = Entry(kIecBool, 1, 5, 2, 2000, 3);
  manager.AddEntry(&e);
  EXPECT_EQ(WatchData_BuildAndDump(manager, 0), (Bytes{0x00, 0x01, 0x01, 0x00, 0x05, 0x00, 0x02, 0x03, 0xD0, 0x07}));

  WatchManager mixed;
  for (uint16_t i = 0; i < 3; ++i) {
    WatchEntry b = Entry(kIecBool, 1, static_cast<uint16_t>(i + 1), 0, 2000, static_cast<uint8_t>(i));
    mixed.AddEntry(&b);
  }
  WatchEntry w = Entry(kIecWord, 1, 9, 0, 2002, 0);
  mixed.AddEntry(&w);
  // Four records of ten bytes. In the packet the three BOOLs share the first word and the WORD
  // follows at byte 2, so the area is two words and not four.
  EXPECT_EQ(WatchData_BuildAndDump(mixed, 0).size(), 40u);
  EXPECT_EQ(mixed.GetWatchAreaWords(), 2);
  EXPECT_EQ(mixed.GetEntries().Get(2)->watchBit, 2);
  EXPECT_EQ(mixed.GetEntries().Get(3)->watchOffset, 2);
}

// A table of more entries than the old fixed buffer held (76) is built whole.
TEST(WatchTable, GrowsWithItsEntries) {
  WatchManager manager;
  for (uint16_t i = 0; i < 100; ++i) {
    WatchEntry e = Entry(kIecDword, 1, i, 0, 2000 + 4 * i, 0);
    manager.AddEntry(&e);
  }
  // 100 records of ten bytes make 1000, and 100 double words make 200 words of packet. The second
  // argument names the part: 0 for the watches, 1 for the animation.
  EXPECT_EQ(WatchData_BuildAndDump(manager, 1).size(), 1000u);
  EXPECT_EQ(manager.GetWatchAreaWords(), 200);
}

// Keeps the last text for each row. A row that got no value is absent from the map, so comparing
// whole maps also catches a value delivered to a row that should have had none.
class RecordingValues : public WatchValueModel {
 public:
  void SetValueText(int32_t row, const std::string& text) override { rows[row] = text; }
  std::map<int32_t, std::string> rows;
};

// Distribution filters by section and by the enabled mark, gives way to a pause request, and takes
// a packet only under the layout it was read with.
TEST(WatchDistribute, OnlyEnabledEntriesOfTheCurrentSectionAndThePauseHandshake) {
  WatchManager manager;
  WatchEntry a = Entry(kIecWord, 1, 1, 0, 0, 0, 0);
  WatchEntry b = Entry(kIecWord, 1, 2, 0, 0, 0, 1);
  b.sectionMask = 2;
  WatchEntry c = Entry(kIecWord, 1, 3, 0, 0, 0, 2);
  c.kind = 0;
  manager.AddEntry(&a);
  manager.AddEntry(&b);
  manager.AddEntry(&c);
  // Building comes first because it assigns the places in the packet that distribution reads from.
  WatchData_BuildAndDump(manager, 0);
  RecordingValues values;
  // The packet holds 7, 8 and 9. The second entry is in another section and the third is disabled,
  // so row 0 alone gets a text.
  WatchData_Distribute(&values, manager, Bytes{0x07, 0x00, 0x08, 0x00, 0x09, 0x00}, manager.GetLayout());
  EXPECT_EQ(values.rows, (std::map<int32_t, std::string>{{0, "7"}}));

  // State 1 asks for a pause. Distribution acknowledges it by moving to state 2 and drops the
  // packet, so whoever asked can tell from the state that the request was seen.
  manager.SetState(1);
  values.rows.clear();
  WatchData_Distribute(&values, manager, Bytes(6, 0), manager.GetLayout());
  EXPECT_EQ(manager.GetState(), 2);
  EXPECT_TRUE(values.rows.empty());

  // A packet read under the table of another layout: an entry added since has no
  // place in it, and a table built since has moved the places.
  manager.SetState(0);
  // The layout number is taken before the entry is added, as it would be for a packet already
  // under way. Both adding an entry and building the table must make an earlier number stale.
  const uint32_t read = manager.GetLayout();
  WatchEntry d = Entry(kIecWord, 1, 4, 0, 0, 0, 3);
  manager.AddEntry(&d);
  WatchData_Distribute(&values, manager, Bytes(6, 0), read);
  EXPECT_TRUE(values.rows.empty());
  const uint32_t added = manager.GetLayout();
  WatchData_BuildAndDump(manager, 0);
  WatchData_Distribute(&values, manager, Bytes(8, 0), added);
  EXPECT_TRUE(values.rows.empty());
  WatchData_Distribute(&values, manager, Bytes(8, 0), manager.GetLayout());
  EXPECT_EQ(values.rows.size(), 2u) << "the entries of section 1 that are enabled";
}

// A watch of an item the sheet animates shows the value of the same poll's animation
// packet, which the controller answered at another moment than the watches packet:
// the coil's row turns with its lamp, the timer's row reads as its label. A watch
// the sheet does not animate, and an animated item added after the upload, keep to
// the watches packet.
TEST(WatchDistribute, AnItemTheSheetAnimatesReadsAsTheSheetShowsIt) {
  // The two packets carry different values on purpose, so that each text shows which packet it
  // came from.
  WatchManager watches, animation;
  WatchEntry coil = Entry(kIecBool, 1, 7, 0, 160, 0, 0);
  WatchEntry timer = Entry(kIecDuration32, 1, 3, 5, 0, 0, 1);
  timer.hook = 1;
  WatchEntry word = Entry(kIecWord, 1, 8, 0, 2, 0, 2);
  for (WatchEntry* e : {&coil, &timer, &word}) watches.AddEntry(e);
  // Its item number is 9 where the watch has 0, so the two can be matched only by their address,
  // byte 160 bit 0. The timer and its label have no such address and agree in sheet, instance,
  // item and hook.
  WatchEntry lamp = Entry(kIecBool, 1, 7, 9, 160, 0);  // the coil's own item, on the same bit
  WatchEntry label = Entry(kIecDuration32, 1, 3, 5, 0, 0);
  label.hook = 1;
  // Added in the reverse order of the watches, so that matching by list position would pair the
  // wrong items.
  for (WatchEntry* e : {&label, &lamp}) animation.AddEntry(e);
  WatchData_BuildAndDump(watches, 0);
  WatchData_BuildAndDump(animation, 1);
  WatchEntry late = Entry(kIecWord, 1, 8, 0, 2, 0);  // collected after the upload
  animation.AddEntry(&late);

  // Plays the controller: it writes the given values at the places the last build assigned. An
  // entry whose tableIndex is 0 is in no built table, so it is skipped. The tick count gets the
  // duration mark that the formatter drops again.
  const auto packet = [](const WatchManager& part, uint32_t ticks, bool on, uint16_t value) {
    Bytes bytes(std::size_t{part.GetWatchAreaWords()} * 2 + 2, 0);
    const WatchEntryList& entries = part.GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i) {
      const WatchEntry& e = *entries.Get(i);
      if (e.tableIndex == 0) continue;
      if (e.type == kIecBool && on) bytes[e.watchOffset] |= static_cast<uint8_t>(1u << e.watchBit);
      if (e.type == kIecDuration32) EncodeLittleEndian(ticks | 0x10000000u, bytes.data() + e.watchOffset);
      if (e.type == kIecWord) EncodeLittleEndian(value, bytes.data() + e.watchOffset);
    }
    return bytes;
  };
  AnimationReading reading;
  // 14 ticks are 700 ms, against 5 ticks or 250 ms in the watches packet. The late word has no
  // place in the animation packet, so row 2 must keep the 7 of the watches packet.
  reading.Take(animation, packet(animation, 14, true, 99));
  RecordingValues values;
  WatchData_Distribute(&values, watches, packet(watches, 5, false, 7), watches.GetLayout(), &reading);
  EXPECT_EQ(values.rows, (std::map<int32_t, std::string>{{0, "TRUE"}, {1, "T#700MS"}, {2, "7"}}));
  values.rows.clear();
  WatchData_Distribute(&values, watches, packet(watches, 5, false, 7), watches.GetLayout());
  EXPECT_EQ(values.rows, (std::map<int32_t, std::string>{{0, "FALSE"}, {1, "T#250MS"}, {2, "7"}}))
      << "no animation read in that poll";
}

// The hook takes no manager and works on the global one, so the test uses that too and empties it
// at the end for the tests that follow. A rename that matches no entry, here on sheet 3, still
// answers 1 and leaves the entry of sheet 2 alone.
TEST(WatchHooks, ARenamedComponentGivesItsWatchTheNewReference) {
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  WatchEntry e = Entry(kIecWord, 2, 9, 0, 0, 0);
  e.reference = "M1";
  watches.AddEntry(&e);
  EXPECT_EQ(WatchHook_RenameComponent(2, 9, "M7"), 1);
  EXPECT_EQ(WatchHook_RenameComponent(3, 9, "X"), 1);
  EXPECT_STREQ(watches.GetEntries().Get(0)->reference.GetSafeString(), "M7");
  watches.RemoveAll();
}

// Passes a chunk through a real file, so a test can compare or damage its bytes between saving and
// loading. The same serialize function writes or reads according to the mode the stream was opened
// in.
class WatchesChunkTest : public ::testing::Test {
 protected:
  Bytes Save(WatchManager& manager) {
    kQC_Stream s;
    EXPECT_EQ(s.Open(file.c_str(), kQC_Stream::kWrite), 1);
    WatchesChunk_Serialize(s, manager);
    s.Close();
    return qztest::ReadFileBytes(file.path());
  }
  // 1 loaded, 0 a read failed.
  int Load(const Bytes& bytes, WatchManager& manager, bool legacy = false) {
    qztest::WriteFileBytes(file.path(), bytes);
    kQC_Stream s;
    s.Open(file.c_str(), kQC_Stream::kRead);
    // A read that fails may leave only as a file error with the read code. Another code fails the
    // expectation, and an exception of another type escapes to the test.
    try {
      return legacy ? WatchesChunk_LoadLegacy(s, manager) : WatchesChunk_Serialize(s, manager);
    } catch (const kQC_FileError& e) {
      EXPECT_EQ(e.GetCode(), kQC_FileError::kRead);
      return 0;
    }
  }
  qztest::TempFile file{"watches.bin"};
};

TEST_F(WatchesChunkTest, SaveLoadSaveIsByteIdenticalAndEmptySectionsGetTheDefault) {
  WatchManager manager;
  WatchSection section;
  section.Set(3, "Pumps", "the pump station");
  manager.AddSection(&section, 1);
  WatchEntry e = Entry(kIecWord, 2, 7, 4, 2000, 0);
  e.componentName = "MOVE";
  e.reference = "M1";
  e.itemName = "OUT";
  e.description = "speed";
  // The shown mark belongs to the running session: it must be clear after loading. As the second
  // save still equals the first, the mark must leave no trace in the saved bytes either.
  e.flags = WATCHENTRY_SHOWN;
  manager.AddEntry(&e);
  const Bytes first = Save(manager);
  WatchManager loaded;
  ASSERT_EQ(Load(first, loaded), 1);
  EXPECT_EQ(Save(loaded), first);
  const WatchEntry& back = *loaded.GetEntries().Get(0);
  EXPECT_EQ(back.flags & WATCHENTRY_SHOWN, 0u);
  EXPECT_EQ(back.fromComponent, 1);
  EXPECT_STREQ(back.reference.GetSafeString(), "M1");

  WatchManager none;
  // Eight zero bytes load as a chunk without sections, and the loader then supplies the default
  // one.
  ASSERT_EQ(Load(Bytes(8, 0), none), 1);
  ASSERT_EQ(none.GetSections().GetCount(), 1);
  EXPECT_STREQ(none.GetSections().Get(0)->GetName(), "Watch Section");
}

// Damaged input must either load or fail in the way Load accepts; both results pass.
TEST_F(WatchesChunkTest, MutatedChunksLoadOrFailWithTheReadCode) {
  WatchManager manager;
  for (uint16_t i = 0; i < 4; ++i) {
    WatchEntry e = Entry(static_cast<uint16_t>(i % 2 ? kIecWord : kIecBool), 1, i, i, 2000, 0);
    e.reference = "R";
    manager.AddEntry(&e);
  }
  const Bytes good = Save(manager);
  // The fixed seed repeats the same random sequence in every run, so a failing round can be found
  // again.
  std::mt19937 rng(34);
  for (int round = 0; round < 400; ++round) {
    WatchManager target;
    const Bytes bad = qztest::Mutated(good, rng);
    // Every fifth round goes through the legacy loader. An entry takes up more than one byte in
    // the file, so a list longer than the file would mean that a damaged count was believed beyond
    // the data.
    if (Load(bad, target, round % 5 == 0) == 1) {
      EXPECT_LE(target.GetEntries().GetCount(), static_cast<int>(bad.size()));
    }
  }
}

// The table upload, the packet reads and the distribution against plcsim.
class WatchesOnPlcsim : public ::testing::TestWithParam<char> {
 protected:
  // The simulated link must exist before the connect call, which takes no argument to find it by.
  // The fatal assertion keeps the test body from running without a connection.
  void SetUp() override {
    connection = std::make_unique<PlcsimConnection>(GetParam());
    ASSERT_EQ(PLCControl_Connect(), 0);
  }
  std::unique_ptr<PlcsimConnection> connection;
};

// Follows one watch the whole way: table upload, packet read, distribution to its row. The manager
// is the global one, hence emptied before and after.
TEST_P(WatchesOnPlcsim, UploadedTableAndValues) {
  WatchManager& watches = GetWatchInfoManager().GetWatchManager();
  watches.RemoveAll();
  WatchEntry e = Entry(kIecWord, 1, 5, 2, 2000, 0, 4);
  watches.AddEntry(&e);
  ASSERT_EQ(PLCControl_SetWitData(watches, 0), 0);
  connection->server.WithDevice([](plcsim::LinkDevice& d) {
    EXPECT_EQ(d.WatchTable(0).size(), 1u);
    EXPECT_EQ(d.WatchTable(0)[0].offset, 2000);
    return 0;
  });
  // Words are numbered here and the entry holds a byte offset: word 1000 is byte 2000.
  connection->SetWord(1000, 1234);
  uint32_t tag = 0;
  int error = 0;
  Bytes packet, animation;
  ASSERT_EQ(WatchData_Read(tag, error, packet, animation, 1), 0);
  RecordingValues values;
  // The layout passed is that of the uploaded table, since it is the one the controller answered
  // by.
  WatchData_Distribute(&values, watches, packet, watches.GetUploadedLayout());
  EXPECT_EQ(values.rows[4], "1234");
  watches.RemoveAll();
}

// Reads a packet of 400 bytes and checks that its blocks are joined in order. Entry i takes words
// 1000 + 2i (low half, 3i) and 1001 + 2i (high half, i), so a shifted or swapped block gives a
// wrong number: entry 99 must read 99 * 65536 + 297.
TEST_P(WatchesOnPlcsim, HundredDoubleWordsAreReadInBlocks) {
  WatchManager& animation = GetWatchInfoManager().GetAnimationManager();
  animation.RemoveAll();
  for (uint16_t i = 0; i < 100; ++i) {
    WatchEntry e = Entry(kIecDword, 1, i, 0, 2000 + 4 * i, 0);
    animation.AddEntry(&e);
    connection->SetWord(1000u + 2u * i, static_cast<uint16_t>(i * 3));
    connection->SetWord(1001u + 2u * i, i);
  }
  ASSERT_EQ(PLCControl_SetWitData(animation, 1), 0);
  // The sink has to be set before the read, which posts the message that the animation is ready.
  // It is taken out again afterwards because it is a local of this test.
  platform::QueueMessageSink view;
  SetDebugViewSink(&view);
  uint32_t tag = 0;
  int error = 0;
  Bytes watchesPacket, packet;
  ASSERT_EQ(WatchData_Read(tag, error, watchesPacket, packet, 2), 0);
  SetDebugViewSink(nullptr);
  ASSERT_EQ(packet.size(), 400u);
  for (uint32_t i = 0; i < 100; ++i) {
    const uint32_t value = packet[4 * i] | packet[4 * i + 1] << 8 | packet[4 * i + 2] << 16 | packet[4 * i + 3] << 24;
    EXPECT_EQ(value, (i << 16) | (i * 3)) << i;
  }
  platform::PostedMessage message;
  EXPECT_TRUE(view.TryTake(message));
  EXPECT_EQ(message.message, USERMSG_ANIMATION_READY);
  // The packet is also kept by the information manager, so the receiver of the message can fetch
  // it there.
  EXPECT_EQ(GetWatchInfoManager().AnimationPacket(), packet);
  animation.RemoveAll();
}

// Runs the tests above once over each of the two simulated links.
INSTANTIATE_TEST_SUITE_P(Links, WatchesOnPlcsim, ::testing::Values('G', 'F'), qztest::CaseItselfName{});

}  // namespace
