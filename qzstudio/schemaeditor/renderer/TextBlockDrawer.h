// TextBlockDrawer: a multi-line text measured and drawn as one block anchored at a
// point. The block is placed around the anchor by the keypad placement code of its
// style (as FontCache::PlaceText places it, the routine that places a sheet label's
// picks, and measured by FontCache::MeasureLines, so a drawn label and its picks
// agree); each line is aligned inside the block, and the block may get a background,
// a rectangular or rounded frame, a dotted selection frame and an anchor marker.
//
// Lines are separated by line feeds; carriage returns are dropped. An empty line is
// drawn as one blank, a text that ends with a line feed has one more (blank) line,
// and a line made only of carriage returns counts in the block's height but is not
// drawn. Texts of any length are measured and drawn whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "commons/drawing/FontCache.h"
#include "platform/DeviceContext.h"
#include "qzstudio/schemaeditor/SchemaTextStyle.h"

// The font of a text block: any font description record (face, style bits, height).
struct TextBlockFont {
  std::string_view face;
  uint32_t style = 0;
  int32_t height = 0;

  template <class Description>
  static TextBlockFont Of(const Description& d) {
    return TextBlockFont{std::string_view(d.face, strnlen(d.face, sizeof d.face)), static_cast<uint32_t>(d.style),
                         d.height};
  }
};

class TextBlockDrawer : public FontCache {
 public:
  // Draw flags.
  static constexpr uint32_t kNoFill = 0x00010;          // null brush, transparent text, no marker
  static constexpr uint32_t kXorFrame = 0x00040;        // frame in NOT XOR; forces the frame
  static constexpr uint32_t kDottedFrame = 0x00080;     // frame pen dotted
  static constexpr uint32_t kSelectionFrame = 0x00800;  // dotted frame 4 units outside the block
  static constexpr uint32_t kTransparent = 0x02000;     // null brush, transparent text background
  static constexpr uint32_t kFrameOnly = 0x04000;       // the frame and no text
  static constexpr uint32_t kDrawFrame = 0x08000;
  static constexpr uint32_t kBlackAndWhite = 0x10000;  // black on white, no marker
  static constexpr uint32_t kRoundFrame = 0x20000;     // rounded frame, block inflated by 4

  static constexpr platform::Color kMarkerGrey = 0x5C5C5C;
  static constexpr platform::Color kMarkerRed = 0x0000FF;

  TextBlockDrawer() = default;

  // Selects the cached font of the description and remembers the font before it;
  // RestoreFont selects that one back.
  void SelectFont(platform::DeviceContext& dc, const TextBlockFont& font);
  void RestoreFont(platform::DeviceContext& dc);

  // The size of the text's block in the font (widest line, line height x lines).
  void GetTextBlockSize(platform::Size* size, platform::DeviceContext& dc, const char* text, const TextBlockFont& font);

  // Draws the block (see the flags) and, when `size` is given, writes the block size
  // into it (not with kFrameOnly); with `minimum` the given size is raised to the
  // measured one and is the block's size. The context comes back as it was.
  platform::Size* DrawTextBlock(platform::DeviceContext& dc, uint32_t flags, platform::Point anchor, const char* text,
                                const TextBlockFont& font, const SchemaTextBlockStyle& style,
                                platform::Size* size = nullptr, bool minimum = false);

  // The block size and the line height of a text in the selected font.
  static void MeasureBlock(platform::DeviceContext& dc, platform::Size* size, int32_t* lineHeight, const char* text);
  // The block rectangle and the rectangle of line `lineIndex`; placement codes other
  // than 1 to 9 place as 7 (the anchor at the top left).
  static void PlaceLine(platform::Rect* block, platform::Rect* line, platform::Point anchor, platform::Size size,
                        int lineIndex, int32_t lineHeight, const SchemaTextBlockStyle& style);
  // Copies the next line into the buffer (a FontCache::LineReader); see the line
  // rules above. `crOnly` is 1 for an empty line from which carriage returns were
  // dropped (it stays empty; any other empty line becomes one blank).
  static const char* GetNextLine(char* buffer, std::size_t capacity, const char* text, int* crOnly);

 private:
  platform::Font previous_;
};
