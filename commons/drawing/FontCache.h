// The one font last asked for, re-created only when its description changes, and
// the measuring and placement of multi-line texts.
//
// A font description is any record with the fields of the symbol library's font
// record: `face` (a zero-terminated face name in a fixed array), `style` (bit 0
// bold, bit 1 italic, bit 2 underline, bit 3 strike-out) and `height` (logical
// units, given to the font as is).
//
// Lines of a text are separated by carriage returns; line feeds are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DeviceContext.h"

class FontCache {
 public:
  static constexpr uint32_t kBold = 0x1;
  static constexpr uint32_t kItalic = 0x2;
  static constexpr uint32_t kUnderline = 0x4;
  static constexpr uint32_t kStrikeOut = 0x8;

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // Deletes the cached font; no cached font afterwards.
  void Release();

  // Makes the cached font match the description (a null description is refused).
  // Answers 1, or 0 when the cached record cannot be allocated. The caller selects
  // GetFont() into its device context.
  template <class Description>
  int Select(const Description* description) {
    if (description == nullptr) return 0;
    const std::size_t faceLength = strnlen(description->face, sizeof description->face);
    return Select(std::string_view(description->face, faceLength), description->style, description->height);
  }
  int Select(std::string_view face, uint32_t style, int32_t height);

  // The font of the cached record, or null when none is cached.
  const platform::Font* GetFont() const;
  // How many fonts this cache has created.
  uint32_t GetFontsCreated() const { return fontsCreated_; }

  template <class Description>
  static int32_t GetHeight(const Description* description) {
    return description->height;
  }

  // The extent of the whole text as the device measures a block of lines; the block
  // height is its height.
  static void MeasureText(platform::DeviceContext& dc, platform::Size* size, int32_t* blockHeight, const char* text);
  // Width of the widest line by the last line height times the number of lines,
  // where an empty line counts only when a carriage return ends it; the block
  // height is the device's height of the whole text.
  static void MeasureTextLines(platform::DeviceContext& dc, platform::Size* size, int32_t* blockHeight,
                               const char* text);
  // Reads the next line of a text as NextLine does (its own separators).
  using LineReader = const char* (*)(char* buffer, std::size_t capacity, const char* text, int* empty);
  // The lines `next` reads, counted and measured as MeasureTextLines counts and
  // measures them: (widest line, last non-zero line height x lines) and that line
  // height; zeros for an empty text.
  static void MeasureLines(platform::DeviceContext& dc, platform::Size* size, int32_t* lineHeight, const char* text,
                           LineReader next);

  // Copies the next line of `text` into `buffer` (at most capacity - 1 characters;
  // the rest of a longer line is skipped) and answers the text after the line's
  // carriage return, or null when the line ended at the terminator. `empty` is set
  // to 1 when the line is empty and ended with a carriage return, else to 0.
  static const char* NextLine(char* buffer, std::size_t capacity, const char* text, int* empty);

  // Places a block of `size` around `anchor` by the placement code 1 to 9 (rows:
  // above, centred on, below the anchor; columns: right of, centred on, left of
  // it), and the line with `lineIndex` inside it. Any other code leaves both
  // rectangles untouched.
  static void PlaceText(platform::Rect* block, platform::Rect* line, platform::Point anchor, platform::Size size,
                        int lineIndex, int32_t lineHeight, int code);

 private:
  struct CachedFont;

  std::unique_ptr<CachedFont> cached_;
  uint32_t fontsCreated_ = 0;
};
