/*
 * Fonts are created from a description record and kept for reuse, and text is split, measured and
 * placed around an anchor point. The caching tests select descriptions and count the fonts
 * created. The text tests use static functions that need no cache, with a recording device context
 * whose fixed character width makes the sizes easy to work out. Splitting and measuring belong
 * together: lines break at carriage returns, and the number of lines gives the height of a block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commons/drawing/FontCache.h"
#include "platform/RecordingDC.h"

namespace {

// A record with the fields of the library's font description.
struct Description {
  // The size field holds the length of the whole record: 2 bytes for itself, 34 for the face, 4
  // for the style and 4 for the height make 44.
  uint16_t size = 44;
  char face[34] = "Arial";
  uint32_t style = 0;
  int32_t height = 12;
};

// Selecting an equal description again returns the same font object, so comparing pointers shows
// the reuse. A new height needs a second font.
TEST(FontCache, SameDescriptionCreatesOneFont) {
  FontCache cache;
  EXPECT_EQ(cache.GetFont(), nullptr);
  Description d;
  ASSERT_EQ(cache.Select(&d), 1);
  const platform::Font* font = cache.GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(*font, (platform::Font{"Arial", 12, 400}));
  ASSERT_EQ(cache.Select(&d), 1);
  EXPECT_EQ(cache.GetFont(), font);
  EXPECT_EQ(cache.GetFontsCreated(), 1u);

  d.height = 8;
  ASSERT_EQ(cache.Select(&d), 1);
  EXPECT_EQ(cache.GetFontsCreated(), 2u);
  EXPECT_EQ(cache.GetFont()->height, 8);
  EXPECT_EQ(FontCache::GetHeight(&d), 8);
}

// The counter rises by one with each changed field, first the face and then the style. The style
// bits turn into weight 700 instead of 400 and three flags.
TEST(FontCache, EveryFieldOfTheDescriptionCounts) {
  FontCache cache;
  Description d;
  cache.Select(&d);
  std::strcpy(d.face, "arial");  // face names compare byte-wise
  cache.Select(&d);
  EXPECT_EQ(cache.GetFontsCreated(), 2u);
  EXPECT_EQ(cache.GetFont()->face, "arial");
  d.style = FontCache::kBold | FontCache::kItalic | FontCache::kUnderline | FontCache::kStrikeOut;
  cache.Select(&d);
  EXPECT_EQ(cache.GetFontsCreated(), 3u);
  EXPECT_EQ(*cache.GetFont(), (platform::Font{"arial", 12, 700, true, true, true}));
}

// Release drops the font but not the counter, so selecting the same description again makes it 2.
TEST(FontCache, ReleaseForgetsTheFont) {
  FontCache cache;
  Description d;
  cache.Select(&d);
  cache.Release();
  EXPECT_EQ(cache.GetFont(), nullptr);
  cache.Select(&d);
  EXPECT_EQ(cache.GetFontsCreated(), 2u);
  // The cast gives the null pointer a description type; a null description is answered with 0.
  EXPECT_EQ(cache.Select(static_cast<const Description*>(nullptr)), 0);
}

// All 34 bytes are filled and no terminator is left. A read that looked for one would run on into
// the style field.
TEST(FontCache, UnterminatedFaceIsReadWithinItsField) {
  FontCache cache;
  Description d;
  std::memset(d.face, 'V', sizeof d.face);
  cache.Select(&d);
  EXPECT_EQ(cache.GetFont()->face, std::string(34, 'V'));
}

// Collects the lines by passing the returned rest back in until it is null. The flag starts at -1,
// which counts as true, so a call that failed to set it would show up as "|empty".
std::vector<std::string> Lines(const char* text, std::size_t capacity = 256) {
  std::vector<std::string> lines;
  std::vector<char> buffer(capacity);
  for (const char* rest = text; rest != nullptr;) {
    int empty = -1;
    rest = FontCache::NextLine(buffer.data(), buffer.size(), rest, &empty);
    lines.push_back(std::string(buffer.data()) + (empty ? "|empty" : ""));
  }
  return lines;
}

// Line feeds are dropped wherever they stand. In "A\r\n\r\nBC" the second line holds just a line
// feed before its carriage return, so it is flagged empty. The end of the text after a final
// carriage return gives one more line, but without the flag.
TEST(FontCache, NextLineSplitsAtCarriageReturns) {
  using L = std::vector<std::string>;
  EXPECT_EQ(Lines("A\r\n\r\nBC"), (L{"A", "|empty", "BC"}));
  EXPECT_EQ(Lines("A\r\nBC"), (L{"A", "BC"}));
  EXPECT_EQ(Lines("A\nB"), (L{"AB"}));  // line feeds alone do not break lines
  EXPECT_EQ(Lines("A\r"), (L{"A", ""}));
  EXPECT_EQ(Lines(""), (L{""}));
  // A capacity of 4 leaves room for three characters and the terminator. The rest of the line is
  // skipped, so the next call starts at "G".
  EXPECT_EQ(Lines("ABCDEF\rG", 4), (L{"ABC", "G"}));  // cut to the buffer
  EXPECT_EQ(Lines("ABC\rG", 1), (L{"", ""}));         // cut to nothing, yet not an empty line
}

// The width is that of the longest line and the height is 10 for each line. "A\r\n\r\nBC" gives 2
// * 5 = 10 by 3 * 10 = 30, as the blank line counts. The unflagged end after "A\r" adds no height.
TEST(FontCache, MeasureTextLinesCountsLines) {
  platform::RecordingDC dc;
  dc.SelectFont(platform::Font{"Arial", 10});  // 5 units a character, 10 a line
  struct Case {
    const char* text;
    platform::Size size;
    int32_t blockHeight;
  };
  const Case cases[] = {
      {"A\r\n\r\nBC", {10, 30}, 30}, {"A\r\nBC", {10, 20}, 20}, {"ABC", {15, 10}, 10},
      {"A\r", {5, 10}, 10},          {"", {0, 0}, 0},
  };
  for (const Case& c : cases) {
    // Starting at -1 shows that both results are written even when they are 0.
    platform::Size size{-1, -1};
    int32_t blockHeight = -1;
    FontCache::MeasureTextLines(dc, &size, &blockHeight, c.text);
    EXPECT_EQ(size, c.size) << c.text;
    EXPECT_EQ(blockHeight, c.blockHeight) << c.text;
  }
  EXPECT_TRUE(dc.CallsStartingWith("DrawText").empty());
}

// The block is measured in one go: two characters wide, 2 * 5 = 10, and two lines high, 2 * 10 =
// 20.
TEST(FontCache, MeasureTextTakesTheWholeBlock) {
  platform::RecordingDC dc;
  dc.SelectFont(platform::Font{"Arial", 10});
  platform::Size size;
  int32_t blockHeight = 0;
  FontCache::MeasureText(dc, &size, &blockHeight, "AB\r\nC");
  EXPECT_EQ(size, (platform::Size{10, 20}));
  EXPECT_EQ(blockHeight, 20);
}

// Codes 1 to 3 put the block above the anchor, 4 to 6 around it and 7 to 9 below. Within each row
// the anchor is at the left edge, the middle or the right edge. Centring across keeps the full
// width, 80 to 121, but centring down takes half of 21 on both sides, 90 to 110.
TEST(FontCache, PlaceTextByPlacementCode) {
  struct Case {
    int code;
    platform::Rect block;
  };
  // Anchor (100, 100), block 41 x 21: halves are cut toward zero.
  const Case cases[] = {
      {1, {100, 79, 141, 100}},  {2, {80, 79, 121, 100}},  {3, {59, 79, 100, 100}},
      {4, {100, 90, 141, 110}},  {5, {80, 90, 121, 110}},  {6, {59, 90, 100, 110}},
      {7, {100, 100, 141, 121}}, {8, {80, 100, 121, 121}}, {9, {59, 100, 100, 121}},
  };
  for (const Case& c : cases) {
    platform::Rect block;
    platform::Rect line;
    FontCache::PlaceText(&block, &line, {100, 100}, {41, 21}, 2, 7, c.code);
    EXPECT_EQ(block, c.block) << c.code;
    EXPECT_EQ(line, (platform::Rect{c.block.left, c.block.top + 14, c.block.right, c.block.top + 21})) << c.code;
  }
}

TEST(FontCache, PlaceTextCentredSecondLine) {
  platform::Rect block;
  platform::Rect line;
  FontCache::PlaceText(&block, &line, {100, 100}, {40, 20}, 1, 10, 5);
  EXPECT_EQ(block, (platform::Rect{80, 90, 120, 110}));
  EXPECT_EQ(line, (platform::Rect{80, 100, 120, 110}));
}

// Both rectangles keep their old values, so a caller has to set them beforehand if the code may be
// unknown.
TEST(FontCache, PlaceTextIgnoresUnknownCodes) {
  for (int code : {0, 10, -1}) {
    platform::Rect block{1, 2, 3, 4};
    platform::Rect line{5, 6, 7, 8};
    FontCache::PlaceText(&block, &line, {100, 100}, {40, 20}, 0, 10, code);
    EXPECT_EQ(block, (platform::Rect{1, 2, 3, 4}));
    EXPECT_EQ(line, (platform::Rect{5, 6, 7, 8}));
  }
}

}  // namespace
