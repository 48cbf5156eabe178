// The rules of the sheet dialogs without a window: the sheet size record, the summary
// record's fields and dates, the text properties' origins and sizes, the FBD import's
// destination, the bitmap preview and the about text.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BmpFiles.h"
#include "commons/streams/RaiseError.h"
#include "qzstudio/dialogs/AboutText.h"
#include "qzstudio/dialogs/BitmapPreview.h"
#include "qzstudio/dialogs/FbdImportPaths.h"
#include "qzstudio/dialogs/SheetSizeRecord.h"
#include "qzstudio/dialogs/SummaryFields.h"
#include "qzstudio/dialogs/TextProperties.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using dialogstest::BmpFile;

// ------------------------------------------------------------------ sheet size

TEST(SheetSizeRecord, SavesWithinTheLimitsAndKnowsWhetherItChanged) {
  const struct {
    double x, y;
    int16_t storedX, storedY;
    bool modified;
  } cases[] = {
      {3000, 2500, 3000, 2500, false},      // OK unchanged
      {3000.9, 2500.2, 3000, 2500, false},  // truncated back to the given sizes
      {100, 2500, 600, 2500, true},         // below the content's extent: its minimum
      {3000, 25000, 3000, 20000, true},     // above the largest
      {3010, 2500, 3010, 2500, true},
  };
  for (const auto& c : cases) {
    // Only three entries are set; the 400 and 20000 checked below are the record's own starting
    // values, which Save must leave alone.
    SheetSizeRecord record;
    record.sizes[kSheetInUseX] = 600;
    record.sizes[kSheetCurrentX] = 3000;
    record.sizes[kSheetCurrentY] = 2500;
    record.Save(c.x, c.y);
    EXPECT_EQ(record.sizes[kSheetCurrentX], c.storedX) << c.x;
    EXPECT_EQ(record.sizes[kSheetCurrentY], c.storedY) << c.y;
    // The comparison is made on the stored numbers and not on the typed ones. 3000.9 is cut to
    // 3000 and counts as unchanged, while 25000 is held at 20000, which still differs from 2500.
    EXPECT_EQ(record.modified, c.modified) << c.x << " " << c.y;
    EXPECT_EQ(record.sizes[kSheetInUseY], 400);
    EXPECT_EQ(record.sizes[kSheetLargestX], 20000);
  }
}

// ------------------------------------------------------------------ summary

TEST(SummaryFields, TextsStayInTheirFieldsAndOtherBytesPassThrough) {
  SummaryInfo record;
  // A fill that is neither zero nor text makes any byte written outside the text fields show up in
  // the comparisons below.
  std::memset(&record, 0xA5, sizeof record);
  SummaryInfo before = record;
  const std::string longText(200, 'x');
  for (const SummaryTextField& field : SummaryTextFields()) SetSummaryText(record, field, longText.c_str());
  for (const SummaryTextField& field : SummaryTextFields()) {
    // An overlong text is cut to one byte less than its field, which leaves room for the
    // terminator.
    EXPECT_EQ(GetSummaryText(record, field), longText.substr(0, field.size - 1)) << field.id;
  }
  // The hidden field, the bytes before the dates and the dates keep their bytes.
  EXPECT_EQ(std::memcmp(record.text224, before.text224, sizeof record.text224), 0);
  EXPECT_EQ(std::memcmp(record.text384, before.text384, 24), 0);
  EXPECT_EQ(record.value408, before.value408);
  EXPECT_EQ(record.date, before.date);

  // A short text leaves the rest of its field as it was.
  SetSummaryText(record, SummaryTextFields()[2], "S1");
  EXPECT_EQ(GetSummaryText(record, SummaryTextFields()[2]), "S1");
  // "S1" and its terminator take bytes 0 to 2, so byte 3 still holds the long text from before.
  // Code that compares or saves whole records sees such leftovers.
  EXPECT_EQ(record.section[3], 'x');
  // The snapshot is taken again because the fields have changed since the first one. A null text
  // then writes just the terminator and acts as an empty text.
  std::memcpy(&before, &record, sizeof record);
  SetSummaryText(record, SummaryTextFields()[0], nullptr);
  EXPECT_EQ(record.company[0], '\0');
  EXPECT_EQ(std::memcmp(record.company + 1, before.company + 1, sizeof record.company - 1), 0);
}

TEST(SummaryFields, DatesConvertBothWays) {
  const CalendarTime start = CalendarFromSeconds(0);
  EXPECT_EQ(start.year, 2000);
  EXPECT_EQ(start.month, 1);
  EXPECT_EQ(start.day, 1);
  int raised = 0;
  // The handler counts into a local variable by reference, so the previous one must be put back
  // before the test ends, or a later error would write to a variable that is gone.
  const RaiseErrorHandler previous = SetRaiseErrorHandler([&](const RaiseErrorReport& report) {
    EXPECT_EQ(report.code, 215);
    EXPECT_EQ(report.show, 0);
    EXPECT_EQ(report.log, 0);
    ++raised;
  });
  // The second case is 6576 days of 86400 seconds, 568166400, plus 46669 seconds for 12:57:49. The
  // start of 2150 lies 54787 days after the start of 2000, which is 4733596800 seconds and more
  // than the 4294967295 that fit.
  const struct {
    CalendarTime time;
    uint32_t seconds;
    int raised;
  } cases[] = {
      {{2000, 1, 1, 0, 0, 0}, 0, 0},
      {{2018, 1, 2, 12, 57, 49}, 568213069, 0},
      {{2201, 3, 4, 0, 0, 0}, 0, 1},  // past 2200
      {{2150, 1, 1, 0, 0, 0}, 0, 1},  // beyond 32 bits
  };
  for (const auto& c : cases) {
    // A failed conversion returns 0, which is also the correct answer for the start of 2000. The
    // count of raised errors is what tells them apart, so it starts afresh for each case.
    raised = 0;
    EXPECT_EQ(SecondsFromCalendar(c.time), c.seconds) << c.time.year;
    EXPECT_EQ(raised, c.raised) << c.time.year;
    if (c.raised == 0) {
      EXPECT_EQ(CalendarFromSeconds(c.seconds).hour, c.time.hour);
    }
  }
  SetRaiseErrorHandler(previous);
}

// ------------------------------------------------------------------ text properties

TEST(TextProperties, OriginButtonsFollowTheKeypad) {
  // The buttons run row by row from the top left as on a numeric keypad: index 0 is origin 7,
  // index 4 is origin 5 and index 8 is origin 3.
  const char* digits = "789456123";
  ASSERT_EQ(OriginButtons().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const uint8_t origin = static_cast<uint8_t>(digits[i] - '0');
    EXPECT_EQ(OriginButtons()[i].origin, origin);
    EXPECT_EQ(OriginButtonIndex(origin), i) << int{origin};
  }
  // An origin outside 1 to 9 selects index 0, the button of origin 7, so the result can always be
  // used as an index.
  for (uint8_t other : {0, 10, 255}) EXPECT_EQ(OriginButtonIndex(other), 0) << int{other};
}

TEST(TextProperties, ASizeIsSelectedOnlyWhenListedAndKeptOtherwise) {
  const struct {
    int32_t size;
    int index;
  } cases[] = {{12, 2}, {8, 0}, {24, 8}, {9, -1}, {1, -1}, {0, -1}, {100, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FontSizeItemIndex(c.size), c.index) << c.size;
    // The round trip must keep the size even when it is not in the list. For 9 the index is -1,
    // and FontSizeOfItem then hands back the size given as its second argument.
    EXPECT_EQ(FontSizeOfItem(FontSizeItemIndex(c.size), c.size), c.size) << c.size;
  }
  // A real item wins over the current size: item 3 is 14, whatever was set before.
  EXPECT_EQ(FontSizeOfItem(3, 9), 14);
}

// ------------------------------------------------------------------ FBD import

TEST(FbdImportPaths, TheDestinationLiesInTheProjectFolder) {
  // Only the last extension is replaced, so "pump.v2.fbd" keeps its ".v2". A separator is added
  // only when the folder lacks one, and it follows the folder's own style, a backslash for
  // "D:\Prj".
  const struct {
    const char* folder;
    const char* chosen;
    const char* destination;
  } cases[] = {
      {"/prj", "/old/Line 1.fbd", "/prj/Line 1.dfb"},
      {"/prj/", "/old/Line 1.fbd", "/prj/Line 1.dfb"},
      {"/prj", "/old/pump.v2.fbd", "/prj/pump.v2.dfb"},
      {"D:\\Prj", "C:\\Old\\Line 1.fbd", "D:\\Prj\\Line 1.dfb"},
  };
  for (const auto& c : cases) {
    FbdImportPaths paths;
    // The folder is set before Choose, which builds the destination from it and the chosen file's
    // name; the folder of the chosen file plays no part.
    paths.folder = c.folder;
    EXPECT_STREQ(paths.source.GetSafeString(), "");
    paths.Choose(c.chosen);
    EXPECT_STREQ(paths.source.GetSafeString(), c.chosen);
    EXPECT_STREQ(paths.destination.GetSafeString(), c.destination) << c.chosen;
  }
}

// ------------------------------------------------------------------ bitmap preview

BitmapPreview Loaded(const qztest::Bytes& bytes) {
  qztest::TempFile file("picture.bmp");
  qztest::WriteWholeFile(file.path(), std::string(bytes.begin(), bytes.end()));
  BitmapPreview preview;
  preview.Load(file.path());
  return preview;
}

TEST(BitmapPreview, InfoTextsByDepthAndSize) {
  // Kilobytes are cut, not rounded: 2718 and 3071 bytes both give 2, and 3072 is the first to give
  // 3. A file size of 0 leaves the picture at its natural length. At 24 bits that is 54 + 50 rows
  // of 300 bytes = 15054, shown as 14. A 32-bit picture loads but has no colour text.
  const struct {
    int32_t width, height;
    uint16_t bits;
    std::size_t fileSize;
    const char* colors;
    const char* size;
  } cases[] = {
      {100, 50, 4, 0, "Colors: 16", "Size: 2 Kb"},  // 2,718 bytes
      {100, 50, 4, 3071, "Colors: 16", "Size: 2 Kb"},
      {100, 50, 4, 3072, "Colors: 16", "Size: 3 Kb"},
      {100, -50, 1, 0, "Colors: 2 (monocromatic)", "Size: 0 Kb"},  // rows stored top-down
      {100, 50, 8, 0, "Colors: 256", "Size: 5 Kb"},
      {100, 50, 16, 0, "Colors: 65,536", "Size: 9 Kb"},
      {100, 50, 24, 0, "Colors: 16 millions", "Size: 14 Kb"},
      {100, 50, 32, 0, "", "Size: 19 Kb"},
  };
  for (const auto& c : cases) {
    const BitmapPreview preview = Loaded(BmpFile(c.width, c.height, c.bits, c.fileSize));
    ASSERT_TRUE(preview.IsLoaded()) << c.bits;
    const BitmapPreviewTexts texts = PreviewTexts(preview);
    EXPECT_EQ(texts.width, "Width: 100 pixels");
    // A negative height in the header marks the row order only, so the text shows 50 for -50 as
    // well.
    EXPECT_EQ(texts.height, "Height: 50 pixels");
    EXPECT_EQ(texts.colors, c.colors);
    EXPECT_EQ(texts.size, c.size) << c.bits << " " << c.fileSize;
  }
}

TEST(BitmapPreview, ARefusedFileLeavesNothingLoaded) {
  const qztest::Bytes good = BmpFile(100, 50, 4);
  qztest::Bytes notBmp = good;
  notBmp[0] = 'X';
  qztest::Bytes compressed = good;
  // Byte 30 is the low byte of the compression field, after the 14-byte file header and 16 bytes
  // of the info header. The value 2 stands for run-length coded 4-bit rows.
  compressed[30] = 2;
  const struct {
    const char* name;
    qztest::Bytes bytes;
  } cases[] = {
      {"truncated rows", qztest::Bytes(good.begin(), good.begin() + 2100)},
      {"headers only", qztest::Bytes(good.begin(), good.begin() + 54)},
      {"not BM", notBmp},
      {"compressed", compressed},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    // Each case starts with a good picture already loaded, so a refused file has to clear the
    // earlier one and not merely report failure.
    BitmapPreview preview = Loaded(good);
    ASSERT_TRUE(preview.IsLoaded());
    qztest::TempFile file("damaged.bmp");
    qztest::WriteWholeFile(file.path(), std::string(c.bytes.begin(), c.bytes.end()));
    EXPECT_FALSE(preview.Load(file.path())) << c.name;
    EXPECT_FALSE(preview.IsLoaded()) << c.name;
    const BitmapPreviewTexts texts = PreviewTexts(preview);
    EXPECT_TRUE(texts.width.empty() && texts.height.empty() && texts.colors.empty() && texts.size.empty()) << c.name;
  }
  BitmapPreview preview;
  EXPECT_FALSE(preview.Load("/nonexistent/picture.bmp"));
}

TEST(BitmapPreview, MutatedFilesNeverReadOutsideThemselves) {
  // A fixed seed gives the same sequence of random numbers on every run, so a failing round can be
  // repeated.
  std::mt19937 rng(61);
  qztest::TempFile file("mutated.bmp");
  for (uint16_t bits : {1, 4, 8, 16, 24}) {
    // At a width of 13 each of these depths needs padding at the end of a row; at 24 bits, for
    // instance, 39 bytes are stored as 40.
    const qztest::Bytes good = BmpFile(13, 7, bits);
    for (int round = 0; round < 300; ++round) {
      qztest::Bytes bytes = good;
      qztest::MutateBytes(bytes, rng);
      qztest::WriteWholeFile(file.path(), std::string(bytes.begin(), bytes.end()));
      BitmapPreview preview;
      if (preview.Load(file.path())) {
        // A damaged file may be refused or accepted, but an accepted one must hold exactly one
        // pixel entry per position. The width is widened first so that the product is not computed
        // in 32 bits.
        EXPECT_EQ(preview.picture.pixels.size(),
                  static_cast<std::size_t>(preview.picture.width) * preview.picture.height);
      }
    }
  }
}

TEST(BitmapPreview, PicturesFitTheAreaKeepingTheirAspect) {
  // The area is 100 by 100 and does not start at the origin, so a result that forgets the left or
  // top offset fails.
  const platform::Rect square{10, 20, 110, 120};
  const struct {
    int32_t width, height;
    platform::Rect fitted;
  } cases[] = {
      {200, 100, {10, 45, 110, 95}},  // wide: full width, centred vertically
      {100, 200, {35, 20, 85, 120}},  // tall: full height, centred horizontally
      {50, 50, {10, 20, 110, 120}},   // square: the whole area
      {300, 1, {10, 70, 110, 70}},    // a line
      {3, 2, {10, 37, 110, 103}},     // 66.66 truncated, the spare split down
      {0, 10, {}},
  };
  // For 200 x 100 the width fills 100 and the height becomes 50; half of the spare 50 moves the
  // top from 20 to 45. For 3 x 2 the height is 66, and half of the spare 34 gives a top of 37. A
  // zero width yields an empty rectangle, as there is no aspect to keep.
  for (const auto& c : cases) {
    EXPECT_EQ(AspectFitRect(square, c.width, c.height), c.fitted) << c.width << " x " << c.height;
  }
}

// ------------------------------------------------------------------ about

TEST(AboutText, TitleLinesThenTheVersionBlock) {
  const std::string text = AboutText();
  const std::string block = "\r\n\r\nSoftware Version:\r\n   4.31.N\r\n   02.01.2018 12:57:49\r\n   BuildNo 6458";
  // This must stop the test when the text is too short, because the unsigned subtraction below
  // would wrap and substr would throw.
  ASSERT_GE(text.size(), block.size());
  EXPECT_EQ(text.substr(text.size() - block.size()), block);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(text.rfind("Tarvex\r\n", 0), 0u);
}

}  // namespace
