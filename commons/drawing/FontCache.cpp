/*
 * Keeps one font record and works out the size and position of multi-line texts. Select reuses the
 * record while face, style and height all match and otherwise replaces it, so a pointer from
 * GetFont lasts only until the next replacement or Release. The measuring and placing methods are
 * static and do not touch the cached font: a line reader splits the text, the device measures each
 * line, and a size found this way can be handed to PlaceText.
 */
#include "commons/drawing/FontCache.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

constexpr int32_t kWeightBold = 700;
constexpr int32_t kWeightNormal = 400;

}  // namespace

struct FontCache::CachedFont {
  std::string face;
  uint32_t style = 0;
  int32_t height = 0;
  platform::Font font;
};

FontCache::FontCache() = default;

FontCache::~FontCache() = default;

void FontCache::Release() { cached_.reset(); }

int FontCache::Select(std::string_view face, uint32_t style, int32_t height) {
  if (cached_ && cached_->style == style && cached_->face == face && cached_->height == height) return 1;
  // The old record goes first, so a failed allocation leaves no cached font and GetFont answers
  // null.
  Release();
  std::unique_ptr<CachedFont> record(new (std::nothrow) CachedFont);
  if (!record) return 0;
  record->face = face;
  record->style = style;
  record->height = height;
  record->font = platform::Font{record->face,
                                height,
                                (style & kBold) ? kWeightBold : kWeightNormal,
                                (style & kItalic) != 0,
                                (style & kUnderline) != 0,
                                (style & kStrikeOut) != 0};
  cached_ = std::move(record);
  ++fontsCreated_;
  return 1;
}

const platform::Font* FontCache::GetFont() const { return cached_ ? &cached_->font : nullptr; }

void FontCache::MeasureText(platform::DeviceContext& dc, platform::Size* size, int32_t* blockHeight, const char* text) {
  *size = text ? dc.MeasureTextBlock(text) : platform::Size{};
  *blockHeight = size->cy;
}

void FontCache::MeasureTextLines(platform::DeviceContext& dc, platform::Size* size, int32_t* blockHeight,
                                 const char* text) {
  int32_t lineHeight = 0;
  MeasureLines(dc, size, &lineHeight, text, &NextLine);
  *blockHeight = text != nullptr && *text != '\0' ? dc.MeasureTextBlock(text).cy : 0;
}

void FontCache::MeasureLines(platform::DeviceContext& dc, platform::Size* size, int32_t* lineHeight, const char* text,
                             LineReader next) {
  *size = platform::Size{};
  *lineHeight = 0;
  if (text == nullptr || *text == '\0') return;
  // Room for the whole text and its terminator, so NextLine cannot cut a line short.
  std::vector<char> line(std::strlen(text) + 1);
  int32_t widest = 0;
  int32_t count = 0;
  for (const char* rest = text; rest != nullptr;) {
    int empty = 0;
    rest = next(line.data(), line.size(), rest, &empty);
    // What follows a final carriage return reads as empty without the flag and is no line: "A\r"
    // counts 1, while "A\r\rB" counts 3.
    if (line[0] == '\0' && !empty) continue;
    ++count;
    const platform::Size extent = dc.MeasureTextBlock(line.data());
    widest = std::max(widest, extent.cx);
    // A line measured as 0 high keeps the height found before it, yet still counts in the total.
    if (extent.cy != 0) *lineHeight = extent.cy;
  }
  *size = platform::Size{widest, *lineHeight * count};
}

const char* FontCache::NextLine(char* buffer, std::size_t capacity, const char* text, int* empty) {
  std::size_t length = 0;
  std::size_t seen = 0;
  *empty = 0;
  if (capacity > 0) buffer[0] = '\0';
  if (text == nullptr) return nullptr;
  for (; *text != '\0' && *text != '\r'; ++text) {
    if (*text == '\n') continue;
    // Counts characters that no longer fit too, so a line cut to nothing by a tiny buffer is not
    // reported as empty.
    ++seen;
    if (length + 1 < capacity) buffer[length++] = *text;
  }
  if (capacity > 0) buffer[length] = '\0';
  if (*text == '\0') return nullptr;
  *empty = seen == 0 ? 1 : 0;
  return text + 1;
}

void FontCache::PlaceText(platform::Rect* block, platform::Rect* line, platform::Point anchor, platform::Size size,
                          int lineIndex, int32_t lineHeight, int code) {
  if (code < 1 || code > 9) return;
  const int column = (code - 1) % 3;  // 0: right of the anchor, 1: centred, 2: left of it
  const int row = (code - 1) / 3;     // 0: above the anchor, 1: centred, 2: below it
  const int32_t w = size.cx;
  const int32_t h = size.cy;
  // For code 6, size 40 x 20 and anchor (100, 100), column 2 and row 1 give a block from 60 to 100
  // across and 90 to 110 down.
  const int32_t shiftX[] = {0, w / 2, w};
  const int32_t shiftUp[] = {h, h / 2, 0};
  const int32_t below[] = {0, h / 2, h};
  block->left = anchor.x - shiftX[column];
  block->right = block->left + w;
  block->top = anchor.y - shiftUp[row];
  block->bottom = anchor.y + below[row];
  line->left = block->left;
  line->right = block->right;
  line->top = block->top + lineIndex * lineHeight;
  line->bottom = line->top + lineHeight;
}
