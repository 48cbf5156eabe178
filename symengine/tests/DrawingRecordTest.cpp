// The drawing-record views: what they store reads back, and damaged records name
// the offset, the record and what was expected.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "symengine/DrawingRecord.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(DrawingRecord, StoredShapesAndTextsReadBack) {
  DrawingShape arc;
  arc.kind = DrawingRecord::kArc;
  arc.points = {{{10, 20}, {30, -40}, {-5, 6}}};
  const Bytes stored = arc.Store();
  // The size is checked before reading, since Load depends on the record having its full fixed
  // length.
  ASSERT_EQ(stored.size(), DrawingRecord::kArcSize);
  RecordReader in(stored.data(), stored.size());
  DrawingShape back;
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.kind, DrawingRecord::kArc);
  // Negative coordinates must come back with their sign; an unsigned reading of the stored value
  // would give a large positive number.
  EXPECT_EQ(back.points[1].y, -40);
  EXPECT_EQ(back.points[2].x, -5);

  DrawingText text;
  text.anchor = {7, 8};
  text.text = "T1";
  text.attributes.anchor = 5;
  text.font.height = 9;
  const Bytes textBytes = text.Store();
  // The text follows the fixed part with its terminator, so "T1" adds 3 bytes.
  ASSERT_EQ(textBytes.size(), DrawingRecord::kTextAt + 3);
  RecordReader textIn(textBytes.data(), textBytes.size());
  DrawingText textBack;
  ASSERT_TRUE(textBack.Load(textIn));
  EXPECT_EQ(textBack.text, "T1");
  EXPECT_EQ(textBack.anchor.y, 8);
  EXPECT_EQ(textBack.attributes.anchor, 5);
  EXPECT_EQ(textBack.font.height, 9);

  // A field's two counted texts follow its fixed part; an empty second text too.
  for (const char* second : {"unit", ""}) {
    DrawingField field;
    field.shownKind = 3;
    field.dataType = 9;
    field.flag = 5;
    field.position = {-4, 12};
    field.attributes.anchor = 2;
    field.name = "COMPANY";
    field.secondText = second;
    const Bytes fieldBytes = field.Store();
    // Each text has a count byte in front and a terminator behind. "COMPANY" takes 1 + 7 + 1 = 9
    // bytes, "unit" takes 6, and an empty second text still takes 2.
    EXPECT_EQ(fieldBytes.size(), DrawingRecord::kFieldNameAt + 9 + std::string(second).size() + 2) << second;
    RecordReader fieldIn(fieldBytes.data(), fieldBytes.size());
    DrawingField fieldBack;
    ASSERT_TRUE(fieldBack.Load(fieldIn)) << second;
    EXPECT_EQ(fieldBack.shownKind, 3);
    EXPECT_EQ(fieldBack.dataType, 9);
    EXPECT_EQ(fieldBack.flag, 5);
    EXPECT_EQ(fieldBack.position.x, -4);
    EXPECT_EQ(fieldBack.position.y, 12);
    EXPECT_EQ(fieldBack.attributes.anchor, 2);
    EXPECT_STREQ(fieldBack.name.GetSafeString(), "COMPANY");
    EXPECT_STREQ(fieldBack.secondText.GetSafeString(), second);
  }
}

TEST(DrawingRecord, DamagedRecordsNameOffsetRecordAndExpectation) {
  Bytes line = DrawingShape{}.Store();
  // The cut falls where a y coordinate starts, so the reader stops at offset 15, 0xF, with nothing
  // left.
  line.resize(15);
  Bytes text(DrawingRecord::kTextAt, 0);
  // The kind is set so that the record passes the kind check and fails on its missing text
  // instead; the same bytes serve below as a wrong kind for the field view.
  text[DrawingRecord::kKindAt] = DrawingRecord::kText;
  Bytes field(DrawingRecord::kFieldNameAt + 5, 0);
  field[DrawingRecord::kKindAt] = DrawingRecord::kField;
  // The count includes the terminator: 3 covers 'a', 'b' and 0. The 9 then promises nine bytes
  // where the record has ended.
  const unsigned char texts[] = {3, 'a', 'b', 0, 9};  // the name "ab", then a second text cut off
  std::copy(std::begin(texts), std::end(texts), field.begin() + DrawingRecord::kFieldNameAt);
  struct Case {
    const Bytes* bytes;
    int view;  // 0 shape, 1 text, 2 field
    const char* message;
  } cases[] = {
      {&line, 0, "drawing record 3 at offset 0xF: y needs 2 bytes, 0 left"},
      {&text, 1, "drawing record 3 at offset 0x59: a text record of 89 bytes holds no text"},
      {&field, 2, "drawing record 3 at offset 0x61: second text does not end within the record"},
      {&text, 2, "drawing record 3 at offset 0x2: kind 3 where a field record was expected"},
      {&field, 0, "drawing record 3 at offset 0x2: kind 8 is not a line, ellipse or arc"},
  };
  for (const Case& c : cases) {
    // The third argument names the record and becomes the start of the fault message. Each case
    // gets a new reader, so no earlier fault can carry over.
    RecordReader in(c.bytes->data(), c.bytes->size(), "drawing record 3");
    DrawingShape shape;
    DrawingText asText;
    DrawingField asField;
    // Just one view loads from the reader, chosen by the case, so the fault belongs to that view.
    const bool loaded = c.view == 0 ? shape.Load(in) : c.view == 1 ? asText.Load(in) : asField.Load(in);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(in.Fault().Message(), c.message);
  }
}

}  // namespace
