/*
 * Checks how CompilingTexts takes over the texts of a progress record. Record() fills all five
 * text fields whatever the flags, so a text that changes without its bit set is caught. The texts
 * keep their state from one Apply() to the next, which is why each case starts from a copy of
 * kFresh.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "qzstudio/dialogs/CompilingTexts.h"

namespace {

// N comes from the array itself, which bounds the copy; strncpy zero-fills the rest but adds no
// terminator when the text has N or more characters.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
  std::strncpy(field, text, N);
}

tagCOMPILINGPROGRESSION Record(uint32_t flags) {
  tagCOMPILINGPROGRESSION record{};
  record.flags = flags;
  Put(record.captionText, "Compiling results...");
  Put(record.buttonText, "Close");
  Put(record.groupText, " Results ");
  Put(record.lineText, " Intro ");
  Put(record.statusText, "3 errors in compiling, check message window for details");
  return record;
}

const CompilingTexts kFresh{"Compiling ...", "", " Cancel ", " Status ", "Current operation"};

TEST(CompilingTextsTest, EachFlagBitCopiesItsText) {
  // 0x02 selects the caption and 0x04 the status; 0xE6 adds 0x20, 0x40 and 0x80 for the other
  // three texts. 0x01, 0x08 and 0x10 select none.
  const struct {
    uint32_t flags;
    CompilingTexts expected;
  } cases[] = {
      {0, kFresh},
      {0x01 | 0x08 | 0x10, kFresh},
      {0x04,
       {"Compiling ...", "3 errors in compiling, check message window for details", " Cancel ", " Status ",
        "Current operation"}},
      {0x02, {"Compiling results...", "", " Cancel ", " Status ", "Current operation"}},
      {0xE6,
       {"Compiling results...", "3 errors in compiling, check message window for details", "Close", " Results ",
        " Intro "}},
  };
  for (const auto& c : cases) {
    CompilingTexts texts = kFresh;
    texts.Apply(Record(c.flags));
    EXPECT_EQ(texts, c.expected) << std::hex << c.flags;
    // The same record again changes nothing more.
    texts.Apply(Record(c.flags));
    EXPECT_EQ(texts, c.expected) << std::hex << c.flags;
  }
}

// A later record with only the status bit keeps the caption of an earlier one; a
// text that fills its field without a terminator stops at the field's end.
TEST(CompilingTextsTest, LaterRecordsKeepWhatTheyDoNotSelect) {
  CompilingTexts texts = kFresh;
  texts.Apply(Record(0x02));
  tagCOMPILINGPROGRESSION status{};
  status.flags = 0x04;
  std::memset(status.statusText, 'x', sizeof status.statusText);
  texts.Apply(status);
  EXPECT_EQ(texts.caption, "Compiling results...");
  EXPECT_EQ(texts.status, std::string(128, 'x'));
}

}  // namespace
