/*
 * Draws the faces, edges, frames, texts and focus marks of the self-drawn controls onto a device
 * context. The composite routines build on the small ones and paint from back to front: first the
 * dialog face, then edges, then picture or text, and the focus rectangle last. Most take the
 * control's client rectangle and an optional area that replaces it. Right and bottom are exclusive
 * when edges are drawn, so the last column lies at right - 1.
 */
#include "propdialogs/DialogPainting.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

using platform::Bitmap;
using platform::Color;
using platform::DeviceContext;
using platform::Pen;
using platform::Rect;

// Index 1 is the button colour of the application palette, read at each call so that a palette
// change shows at the next paint; any other index gives white.
uint32_t GetDialogColor(int index) {
  if (index != 1) return dialogpaint::kWhite;
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  return platform::MakeColor(static_cast<uint8_t>(face.red()), static_cast<uint8_t>(face.green()),
                             static_cast<uint8_t>(face.blue()));
}

namespace dialogpaint {

namespace {

Pen SolidPen(Color color) { return Pen{platform::PenStyle::kSolid, 0, color}; }

// Line i lies i pixels inside the area, which leaves the outermost pixels to the black outline.
// Raised, white runs along the top and left and grey along the bottom and right; pressed, only
// grey at the top and left is drawn. For an area 54 wide with 2 lines, the raised top lines end at
// x 52 and 51 and the right lines stand at those same columns.
void DrawBevelLines(DeviceContext& dc, const Rect& a, int lines, bool pressed) {
  const Pen grey = SolidPen(kGrey);
  const Pen white = SolidPen(kWhite);
  for (int i = 1; i <= lines; ++i) {
    if (pressed) {
      DrawLine(dc, a.left + 1, a.top + i, a.right - 1, a.top + i, grey);
      DrawLine(dc, a.left + i, a.top + 1, a.left + i, a.bottom - 1, grey);
      continue;
    }
    DrawLine(dc, a.left + 1, a.top + i, a.right - 1 - i, a.top + i, white);
    DrawLine(dc, a.left + i, a.top + 1, a.left + i, a.bottom - 1 - i, white);
    DrawLine(dc, a.right - 1 - i, a.top + i, a.right - 1 - i, a.bottom - 1, grey);
    DrawLine(dc, a.left + i, a.bottom - 1 - i, a.right - 1, a.bottom - 1 - i, grey);
  }
}

void DrawSunkenEdge(DeviceContext& dc, const Rect& a) {
  DrawLine(dc, a.left, a.top, a.right - 1, a.top, SolidPen(kGrey));
  DrawLine(dc, a.left, a.top, a.left, a.bottom - 1, SolidPen(kGrey));
  DrawLine(dc, a.right - 1, a.top, a.right - 1, a.bottom, SolidPen(kWhite));
  DrawLine(dc, a.left, a.bottom - 1, a.right, a.bottom - 1, SolidPen(kWhite));
}

// Draws the frame in the shape of a folder tab: the caption box stands at the top left and the
// frame's top edge runs lower, at the bottom of that box, to its right. Without a caption it is a
// plain rectangle, grey at the top and left and white at the bottom and right.
void DrawCaptionedFrame(DeviceContext& dc, const Rect& client, const Rect& a, std::string_view caption) {
  platform::Size extent{};
  if (!caption.empty()) {
    // Measured in the font that DrawTextInRect uses below, or the box would not fit its text.
    platform::ScopedFont font(dc, GuiFont());
    extent = dc.MeasureString(caption);
    extent.cx = std::min(extent.cx, a.Width());
    extent.cy = std::min(extent.cy, a.Height());
  }
  // Leaves 8 pixels in each direction beyond the text: a caption of 40 by 12 in a frame at 0, 0
  // gives a box up to 48, 20.
  const Rect box{a.left, a.top, a.left + extent.cx + 8, a.top + extent.cy + 8};
  const bool measured = !caption.empty();
  // With a caption only the band beside and behind the box is filled; what lies below it stays as
  // it was.
  FillDialogFace(dc, Rect{a.left + 1, a.top + 1, a.right - 1, measured ? box.bottom - 1 : a.bottom - 1});
  const Pen grey = SolidPen(kGrey);
  const Pen white = SolidPen(kWhite);
  DrawLine(dc, a.left, a.top, a.left, a.bottom, grey);
  DrawLine(dc, a.left, a.bottom - 1, a.right, a.bottom - 1, white);
  if (!measured) {
    DrawLine(dc, a.left, a.top, a.right, a.top, grey);
    DrawLine(dc, a.right - 1, a.top, a.right - 1, a.bottom, white);
    return;
  }
  DrawLine(dc, a.right - 1, a.bottom - 1, a.right - 1, box.bottom, white);
  DrawLine(dc, box.right, box.bottom, a.right, box.bottom, grey);
  DrawLine(dc, a.left, a.top, box.right, a.top, grey);
  DrawLine(dc, box.right, a.top, box.right, box.bottom, white);
  // A white line above a grey one, 3 pixels short of the box at both ends, parts the caption from
  // the body.
  DrawLine(dc, box.left + 3, box.bottom - 1, box.right - 3, box.bottom - 1, white);
  DrawLine(dc, box.left + 3, box.bottom, box.right - 3, box.bottom, grey);
  // Comes last, because the fill above would cover the text.
  DrawTextInRect(dc, client, &box, GuiFont(), caption, kCenterHorizontally | kCenterVertically, nullptr);
}

}  // namespace

const platform::Font& GuiFont() {
  static const platform::Font font{"DejaVu Sans", -11};
  return font;
}

void FillDialogFace(DeviceContext& dc, const Rect& rect) {
  dc.FillRect(rect, platform::Brush::Solid(GetDialogColor(1)));
}

void DrawLine(DeviceContext& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Pen& pen) {
  platform::ScopedPen selected(dc, pen);
  dc.MoveTo(platform::Point{x1, y1});
  dc.LineTo(platform::Point{x2, y2});
}

void DrawRectOutline(DeviceContext& dc, const Rect& r) {
  dc.Polyline(
      {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
}

// Unlike in the drawing routines, right and bottom count as inside: 10, 10 lies in a rectangle
// from 0, 0 to 10, 10.
int PointInRect(const Rect& r, int32_t x, int32_t y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom ? 1 : 0;
}

void DrawFocusRect(DeviceContext& dc, const Rect& rect) {
  platform::ScopedPen pen(dc, Pen{platform::PenStyle::kDot, 0, kBlack});
  // The hollow brush keeps the inside untouched, so this can go over a finished control.
  platform::ScopedBrush brush(dc, platform::Brush::Hollow());
  // The gaps between the dots show what lies beneath.
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  dc.Rectangle(rect);
  dc.SetBackgroundMode(mode);
}

// Puts the text colours back as they were, but ends by clearing the clip instead of restoring an
// earlier one, so a caller that clips must set its clip again.
void DrawTextInRect(DeviceContext& dc, const Rect& client, const Rect* area, const platform::Font& font,
                    std::string_view text, unsigned flags, Rect* out) {
  const Rect a = area ? *area : client;
  platform::ScopedFont selected(dc, font);
  dc.SetClipRect(a);
  const Color background = dc.SetBackgroundColor(GetDialogColor(1));
  const Color foreground = dc.SetTextColor(kBlack);
  const platform::Size extent = dc.MeasureString(text);
  int32_t x = a.left;
  int32_t y = a.top;
  if (flags & kCenterVertically) y = a.Height() / 2 - extent.cy / 2;
  if (flags & kCenterHorizontally) x = a.Width() / 2 - extent.cx / 2;
  dc.TextOut(platform::Point{x, y}, text);
  // Reports the measured size of the whole text, even where the clip cuts it off.
  if (out) *out = Rect{x, y, x + extent.cx, y + extent.cy};
  dc.SetTextColor(foreground);
  dc.SetBackgroundColor(background);
  dc.ClearClip();
}

void DrawButtonFace(DeviceContext& dc, const Rect& client, bool thick, const Rect* area, bool pressed,
                    const Bitmap* bitmap, bool focus) {
  const Rect a = area ? *area : client;
  FillDialogFace(dc, a);
  {
    platform::ScopedPen black(dc, SolidPen(kBlack));
    DrawRectOutline(dc, a);
  }
  DrawBevelLines(dc, a, thick ? 2 : 1, pressed);
  if (bitmap && bitmap->IsValid()) {
    // Centres with whole-number halves: a bitmap of 32 by 24 in an area of 64 by 30 at the origin
    // lands at 16, 3. A pressed thick button moves it to 17, 5, so the picture follows the press.
    int32_t x = a.left + (a.Width() / 2 - bitmap->width / 2);
    int32_t y = a.top + (a.Height() / 2 - bitmap->height / 2);
    if (pressed) {
      x += 1;
      y += thick ? 2 : 1;
    }
    platform::DrawTransparentBitmap(dc, *bitmap, x, y, kKeyColor);
  }
  if (!focus) return;
  // The inset of 6 and 7 pixels takes 13 rows, too many for a low button. At a height of 24 the
  // mark spans 6 to 17; at 18 the small inset gives 1 to 17.
  if (a.Height() >= 20) {
    DrawFocusRect(dc, Rect{a.left + 6, a.top + 6, a.right - 7, a.bottom - 7});
  } else {
    DrawFocusRect(dc, Rect{a.left + 1, a.top + 1, a.right - 1, a.bottom - 1});
  }
}

void DrawFrame(DeviceContext& dc, const Rect& client, int style, const Rect* area, std::string_view caption) {
  const Rect a = area ? *area : client;
  switch (style) {
    case kFrameSunken: DrawSunkenEdge(dc, a); return;
    case kFrameCaptioned: DrawCaptionedFrame(dc, client, a, caption); return;
    case kFrameFace: FillDialogFace(dc, a); return;
    default: return;
  }
}

}  // namespace dialogpaint

namespace dialogpaint {

// Paints the face first, which wipes the old mark and focus rectangle. Only an opaque mark without
// a caption is centred; otherwise the mark stands 4 pixels from the left and the caption follows
// it.
void DrawMarkAndCaption(DeviceContext& dc, const Rect& client, const Bitmap& mark, bool transparent,
                        const platform::Font& font, std::string_view caption, bool focus) {
  DrawFrame(dc, client, kFrameFace, nullptr, {});
  const bool centred = caption.empty() && !transparent;
  const int32_t x = centred ? client.Width() / 2 - mark.width / 2 : 4;
  const int32_t y = client.Height() / 2 - mark.height / 2;
  if (transparent) {
    platform::DrawTransparentBitmap(dc, mark, x, y, kKeyColor);
  } else if (mark.IsValid()) {
    dc.DrawBitmap(mark, Rect{x, y, x + mark.width, y + mark.height}, platform::BlitOp::kSourceCopy);
  }
  if (centred) {
    if (focus) DrawFocusRect(dc, Rect{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
    return;
  }
  // Leaves a gap of 4 pixels on both sides of the mark, so with a mark 13 wide the caption starts
  // at x 21.
  const Rect area{4 + mark.width + 4, client.top, client.right, client.bottom};
  Rect covered;
  DrawTextInRect(dc, client, &area, font, caption, kCenterVertically, &covered);
  // Uses the rectangle reported for the text, so the focus mark encloses the caption and not the
  // mark beside it.
  if (focus) DrawFocusRect(dc, covered);
}

}  // namespace dialogpaint
