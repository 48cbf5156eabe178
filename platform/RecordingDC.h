// A device context that draws nothing and logs every drawing call, selection and
// setting as one line of text with its coordinates, for tests that must see exactly
// what a drawing routine does. Queries (measuring, metrics, the state) are not logged.
//
// Text measuring is deterministic: with h the absolute font height (16 for a height
// of 0, at most 4096), one line is h high (ascent h - h / 4, descent h / 4) and every character is
// h / 2 wide (at least 1), one unit more in a bold font.
//
// Log lines (colours as 0x%06lX, coordinates as decimal):
//   Pen(solid|dot|null,width,colour)   Brush(solid,colour) Brush(hollow) Brush(pattern,colour)
//   Font(face,height,weight[,italic][,underline][,strikeout])
//   TextColor(colour) BkColor(colour) BkMode(transparent|opaque) Rop(copypen|xorpen|notxorpen|not)
//   Clip(l,t,r,b) NoClip MoveTo(x,y) LineTo(x,y) Polyline(x,y x,y ...) Polygon(x,y x,y ...)
//   Rectangle(l,t,r,b) RoundRect(l,t,r,b,w,h) Ellipse(l,t,r,b) FillRect(l,t,r,b,<brush>)
//   Arc(l,t,r,b,sx,sy,ex,ey) Pie(l,t,r,b,sx,sy,ex,ey) TextOut(x,y,"text") DrawText(l,t,r,b,left|center|right,"text")
//   Bitmap(w,h,l,t,r,b,copy|and|or|xor) SetPixel(x,y,colour) SaveState RestoreState
#pragma once

#include <string>
#include <vector>

#include "platform/DeviceContext.h"

namespace platform {

class RecordingDC : public DeviceContext {
 public:
  const std::vector<std::string>& Calls() const { return calls_; }
  // The logged lines that begin with `prefix`, in order.
  std::vector<std::string> CallsStartingWith(std::string_view prefix) const;
  // The texts of the TextOut and DrawText calls, in order.
  const std::vector<std::string>& DrawnTexts() const { return texts_; }
  void Clear() {
    calls_.clear();
    texts_.clear();
  }

  Point MoveTo(Point to) override;
  void LineTo(Point to) override;
  void Polyline(const std::vector<Point>& points) override;
  void Rectangle(const Rect& rect) override;
  void RoundRect(const Rect& rect, int32_t ellipseWidth, int32_t ellipseHeight) override;
  void Ellipse(const Rect& rect) override;
  void Polygon(const std::vector<Point>& points) override;
  void FillRect(const Rect& rect, const Brush& brush) override;
  void Arc(const Rect& box, Point start, Point end) override;
  void Pie(const Rect& box, Point start, Point end) override;
  void TextOut(Point at, std::string_view text) override;
  void DrawText(std::string_view line, const Rect& rect, TextAlign align) override;
  Size MeasureString(std::string_view line) override;
  TextMetrics GetTextMetrics() override;
  void DrawBitmap(const Bitmap& bitmap, const Rect& destination, BlitOp op) override;
  void SetPixel(Point at, Color color) override;

  Point CurrentPosition() const { return position_; }

 protected:
  void StateChanged(StateItem item) override;
  void StateSaved(int depth) override;
  void StateRestored(int depth) override;

 private:
  void Log(std::string line) { calls_.push_back(std::move(line)); }

  std::vector<std::string> calls_;
  std::vector<std::string> texts_;
  Point position_;
};

// The text measures of RecordingDC (see above) for a line in a font, and the font's metrics.
Size NominalTextSize(const Font& font, std::string_view line);
TextMetrics NominalTextMetrics(const Font& font);

// The log forms of the objects, as RecordingDC writes them.
std::string DescribePen(const Pen& pen);
std::string DescribeBrush(const Brush& brush);
std::string DescribeFont(const Font& font);

}  // namespace platform
