// The drawing surface of the system: a device context in the manner of a GDI one.
//
// A device context has a current pen, brush and font, a text colour, a background
// colour and mode, a raster operation, a current position and an optional clip
// rectangle. Selecting a pen, brush or font answers the one selected before, so a
// drawing routine can put it back (or use the Scoped* helpers below); SaveState and
// RestoreState keep and put back the whole state at once.
//
// An opaque background mode fills the gaps of a dotted pen's lines with the
// background colour, as it fills the extent of a text; a transparent one leaves them.
//
// Coordinates are logical units of the surface (32-bit); a surface may scale them.
// Rectangles follow the GDI rules: right and bottom are excluded, so a rectangle
// (0, 0, 4, 4) covers 4 x 4 units. Colours are 0x00BBGGRR words.
//
// Implementations: RecordingDC (platform/RecordingDC.h) logs every call for tests;
// the Qt one (platform/qt/) paints with QPainter on an image, a widget or a PDF.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

using Color = uint32_t;  // 0x00BBGGRR

constexpr Color MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}
constexpr uint8_t RedOf(Color c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GreenOf(Color c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(Color c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

enum class PenStyle : uint8_t { kSolid, kDot, kNull };

// Width 0 draws one device pixel wide whatever the surface's scale.
struct Pen {
  PenStyle style = PenStyle::kSolid;
  int32_t width = 0;
  Color color = 0;
  bool operator==(const Pen&) const = default;
};

enum class BrushStyle : uint8_t { kSolid, kHollow, kPattern };

// A pattern brush repeats a 16 x 8 one-bit image (row 0 first, bit 15 leftmost):
// set bits in the brush colour, clear bits in the background colour of the
// context.
struct Brush {
  BrushStyle style = BrushStyle::kSolid;
  Color color = 0xFFFFFF;
  std::array<uint16_t, 8> pattern{};
  bool operator==(const Brush&) const = default;

  static Brush Solid(Color color) { return Brush{BrushStyle::kSolid, color, {}}; }
  static Brush Hollow() { return Brush{BrushStyle::kHollow, 0, {}}; }
  static Brush Pattern(Color color, const std::array<uint16_t, 8>& rows) {
    return Brush{BrushStyle::kPattern, color, rows};
  }
};

// A logical font as the system creates it: the face name stays as stored (e.g.
// "Verdana"); the surface substitutes an installed face (SubstituteFontFace).
// A positive height is the character cell height, a negative one the character
// height without internal leading, both in logical units.
struct Font {
  static constexpr int32_t kNormal = 400;
  static constexpr int32_t kBold = 700;

  std::string face;
  int32_t height = 0;
  int32_t weight = kNormal;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const Font&) const = default;
};

// The face that draws a stored face name: "Verdana", "Arial", "MS Sans Serif" and
// every face not listed give "DejaVu Sans"; "Times New Roman" gives "DejaVu Serif";
// "Courier New", "Courier", "Terminal" and "FixedSys" give "DejaVu Sans Mono". Names compare
// without case.
const char* SubstituteFontFace(std::string_view face);

struct TextMetrics {
  int32_t height = 0;  // one line of text
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t averageCharWidth = 0;
};

enum class BackgroundMode : uint8_t { kTransparent, kOpaque };

// How a pen (and the brush of a filled shape) combines with the surface.
enum class RasterOp : uint8_t {
  kCopyPen,    // the pen colour
  kXorPen,     // pen XOR surface
  kNotXorPen,  // NOT (pen XOR surface)
  kNot,        // NOT surface
};

// How a bitmap combines with the surface.
enum class BlitOp : uint8_t {
  kSourceCopy,
  kSourceAnd,
  kSourceOr,
  kSourceXor,
};

enum class TextAlign : uint8_t { kLeft, kCenter, kRight };

// A device-independent image: rows from the top, one 0x00BBGGRR colour a pixel.
struct Bitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Color> pixels;  // width * height
  bool IsValid() const { return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height; }
};

// What a device context keeps between calls.
struct DeviceState {
  Pen pen;
  Brush brush;
  Font font;
  Color textColor = 0x000000;
  Color backgroundColor = 0xFFFFFF;
  BackgroundMode backgroundMode = BackgroundMode::kOpaque;
  RasterOp rasterOp = RasterOp::kCopyPen;
  std::optional<Rect> clip;  // none: the whole surface
};

class DeviceContext {
 public:
  virtual ~DeviceContext() = default;

  // Drawing objects, colours and modes; each answers the value before.
  Pen SelectPen(const Pen& pen);
  Brush SelectBrush(const Brush& brush);
  Font SelectFont(const Font& font);
  Color SetTextColor(Color color);
  Color SetBackgroundColor(Color color);
  BackgroundMode SetBackgroundMode(BackgroundMode mode);
  RasterOp SetRasterOp(RasterOp op);
  const DeviceState& State() const { return state_; }

  // Clipping to one rectangle, or none.
  void SetClipRect(const Rect& rect);
  void ClearClip();

  // Keeps the whole state (and what a derived context adds to it, such as a mapping)
  // and answers how many states are kept now. RestoreState(n) puts back the state the
  // SaveState that answered n kept and forgets it and every later one; -1 is the last
  // kept. False, changing nothing, when there is no such state.
  int SaveState();
  bool RestoreState(int saved = -1);

  // Lines in the current pen: MoveTo sets the current position, LineTo draws from it
  // (the end point excluded) and makes the end the current position.
  virtual Point MoveTo(Point to) = 0;
  virtual void LineTo(Point to) = 0;
  virtual void Polyline(const std::vector<Point>& points) = 0;

  // Closed shapes: outlined with the pen, filled with the brush.
  virtual void Rectangle(const Rect& rect) = 0;
  virtual void RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) = 0;
  virtual void Ellipse(const Rect& rect) = 0;
  virtual void Polygon(const std::vector<Point>& points) = 0;
  // Fills with the brush, no outline.
  virtual void FillRect(const Rect& rect, const Brush& brush) = 0;

  // The part of the ellipse in `box` from the ray towards `start` counter-clockwise to
  // the ray towards `end`; equal rays draw the whole ellipse. Not filled.
  virtual void Arc(const Rect& box, Point start, Point end) = 0;
  // The sector of the ellipse in `box` between the same two rays (counter-clockwise
  // from `start` to `end`), outlined with the pen and filled with the brush; equal
  // rays draw the whole ellipse.
  virtual void Pie(const Rect& box, Point start, Point end) = 0;

  // Text in the current font and text colour; an opaque background first fills the
  // text's extent with the background colour. TextOut places the top-left corner of
  // the text at the point; DrawText draws one line at the top of the rectangle,
  // aligned within it (not clipped).
  virtual void TextOut(Point at, std::string_view text) = 0;
  virtual void DrawText(std::string_view line, const Rect& rect, TextAlign align) = 0;
  // Extent of one line (no line separators) and the metrics of the current font.
  virtual Size MeasureString(std::string_view line) = 0;
  virtual TextMetrics GetTextMetrics() = 0;

  // Draws the bitmap stretched into `destination`.
  virtual void DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) = 0;

  // One pixel in the colour, whatever the raster operation; outside the clip nothing.
  virtual void SetPixel(Point at, Color color) = 0;

  // Pixels per inch of the device vertically (a screen's or a printer's), or 0 when
  // the context stands for no such device.
  virtual int32_t GetVerticalResolution() { return 0; }

  // The extent of a block of lines separated by CR, LF or CR LF: the widest line by
  // the number of lines times the line height; an empty text measures (0, 0).
  // A trailing separator adds no line.
  Size MeasureTextBlock(std::string_view text);

 protected:
  enum class StateItem : uint8_t {
    kPen,
    kBrush,
    kFont,
    kTextColor,
    kBackgroundColor,
    kBackgroundMode,
    kRasterOp,
    kClip,
  };
  static constexpr StateItem kAllStateItems[] = {StateItem::kPen,
                                                 StateItem::kBrush,
                                                 StateItem::kFont,
                                                 StateItem::kTextColor,
                                                 StateItem::kBackgroundColor,
                                                 StateItem::kBackgroundMode,
                                                 StateItem::kRasterOp,
                                                 StateItem::kClip};
  // Called after every selection or setting, also when the value did not change.
  virtual void StateChanged(StateItem item) = 0;
  // Called after SaveState kept a state (`depth` states are kept now) and after
  // RestoreState put one back (`depth` states are still kept). A derived context keeps
  // its own part of the state in step; the default after a restore reports every item
  // as changed.
  virtual void StateSaved(int depth) { (void)depth; }
  virtual void StateRestored(int depth);

 private:
  template <class T>
  T Exchange(T DeviceState::*member, const T& value, StateItem item);

  DeviceState state_;
  std::vector<DeviceState> saved_;
};

// Copies the bitmap at its own size to (x, y); pixels of the key colour leave the
// surface as it was.
void DrawTransparentBitmap(DeviceContext& dc, const Bitmap& bitmap, int32_t x, int32_t y, Color key);

// Splits a block of text at CR, LF and CR LF; a trailing separator adds no line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// Selects an object for the lifetime of the helper and puts the previous one back.
class ScopedPen {
 public:
  ScopedPen(DeviceContext& dc, const Pen& pen) : dc_(dc), previous_(dc.SelectPen(pen)) {}
  ~ScopedPen() { dc_.SelectPen(previous_); }
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;

 private:
  DeviceContext& dc_;
  Pen previous_;
};

class ScopedBrush {
 public:
  ScopedBrush(DeviceContext& dc, const Brush& brush) : dc_(dc), previous_(dc.SelectBrush(brush)) {}
  ~ScopedBrush() { dc_.SelectBrush(previous_); }
  ScopedBrush(const ScopedBrush&) = delete;
  ScopedBrush& operator=(const ScopedBrush&) = delete;

 private:
  DeviceContext& dc_;
  Brush previous_;
};

class ScopedFont {
 public:
  ScopedFont(DeviceContext& dc, const Font& font) : dc_(dc), previous_(dc.SelectFont(font)) {}
  ~ScopedFont() { dc_.SelectFont(previous_); }
  ScopedFont(const ScopedFont&) = delete;
  ScopedFont& operator=(const ScopedFont&) = delete;

 private:
  DeviceContext& dc_;
  Font previous_;
};

}  // namespace platform
