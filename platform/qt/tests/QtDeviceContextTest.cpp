/*
 * Paints small scenes through QtDeviceContext and checks what came out, mostly pixel by pixel.
 * Most tests hand a drawing function to Render, which runs it on a white image and gives the
 * finished picture back for PixelAt to read. Tests that need the painter itself, for its font, its
 * clip or a PDF as the surface, build the painter and the context by hand. Where the picture is
 * read, the painter has been ended first, by hand or by the end of a block.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cstdint>
#include <functional>

#include "platform/qt/QtDeviceContext.h"
#include "platform/qt/tests/QtTestSupport.h"

namespace platform {
namespace {

using platform::testing::PixelAt;
using platform::testing::Png;

// Colours keep red in the low byte and blue in the high one, so 0x0000FF is red. QImage's own
// pixel values have the two the other way round, which is why the tests compare through PixelAt.
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;

QImage Render(int width, int height, const std::function<void(DeviceContext&)>& draw) {
  QImage image(width, height, QImage::Format_RGB32);
  // A new QImage holds uninitialised memory, and the tests count on untouched pixels being kWhite.
  image.fill(Qt::white);
  QPainter painter(&image);
  QtDeviceContext dc(painter);
  draw(dc);
  // The return value is made before the painter's destructor would run, so painting is ended here
  // and no painter is still active on the image handed back.
  painter.end();
  return image;
}

// A small scene with every kind of call.
void DrawScene(DeviceContext& dc) {
  dc.SelectPen(Pen{PenStyle::kSolid, 0, 0x000000});
  dc.SelectBrush(Brush::Solid(0xE0F0F0));
  dc.RoundRect(Rect{10, 10, 90, 70}, 2, 2);
  dc.SelectPen(Pen{PenStyle::kDot, 0, kBlue});
  dc.MoveTo(Point{10, 18});
  dc.LineTo(Point{90, 18});
  dc.SelectBrush(Brush::Hollow());
  dc.Ellipse(Rect{20, 30, 50, 60});
  dc.Arc(Rect{55, 30, 85, 60}, Point{85, 45}, Point{70, 30});
  dc.SelectBrush(Brush::Solid(kRed));
  dc.Polygon({{4, 40}, {8, 44}, {4, 48}});
  dc.SelectFont(Font{"Verdana", 8, Font::kNormal});
  dc.SetBackgroundMode(BackgroundMode::kTransparent);
  dc.SetTextColor(kRed);
  dc.DrawText("CTU", Rect{10, 10, 90, 18}, TextAlign::kCenter);
  dc.SelectFont(Font{"Times New Roman", 12, Font::kBold, true});
  // The text is in single code page bytes, not UTF-8. The escape ends at the 'h', which is no
  // hexadecimal digit.
  dc.TextOut(Point{12, 72}, "Z\xe4hler");
}

// The check for empty bytes keeps two failed encodings from passing as equal, and the comparison
// with a blank picture keeps a scene that draws nothing from passing as stable.
TEST(QtDeviceContext, RenderIsStableBetweenRuns) {
  const QByteArray first = Png(Render(100, 90, DrawScene));
  const QByteArray second = Png(Render(100, 90, DrawScene));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(first, second);
  EXPECT_NE(first, Png(Render(100, 90, [](DeviceContext&) {})));
}

TEST(QtDeviceContext, PaintsOnAPdf) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // The block ends the context, the painter and the writer in that order. The end of the painter
    // completes the document, so the bytes can be read only after the block.
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    QtDeviceContext dc(painter);
    DrawScene(dc);
    dc.SetRasterOp(RasterOp::kNotXorPen);  // drawn as a copy on a vector surface
    dc.Rectangle(Rect{0, 0, 10, 10});
    dc.DrawBitmap(Bitmap{1, 1, {kRed}}, Rect{0, 0, 4, 4}, BlitOp::kSourceXor);
  }
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 500);
}

// The right and bottom of a Rect are exclusive and the outline lies inside it: Rect{2, 2, 10, 8}
// covers columns 2 to 9 and rows 2 to 7.
TEST(QtDeviceContext, RectanglesCoverTheGdiPixels) {
  const QImage image = Render(20, 20, [](DeviceContext& dc) {
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kBlue});
    dc.SelectBrush(Brush::Solid(kRed));
    dc.Rectangle(Rect{2, 2, 10, 8});
  });
  EXPECT_EQ(PixelAt(image, 2, 2), kBlue);    // outline at left/top
  EXPECT_EQ(PixelAt(image, 9, 7), kBlue);    // last covered column and row
  EXPECT_EQ(PixelAt(image, 10, 5), kWhite);  // right edge excluded
  EXPECT_EQ(PixelAt(image, 5, 8), kWhite);   // bottom edge excluded
  EXPECT_EQ(PixelAt(image, 5, 5), kRed);     // filled with the brush
}

// The operation gives NOT(pen XOR surface). With a black pen that is NOT surface, so the second
// drawing inverts the same pixels back. The check after a single drawing shows that the pen left a
// mark at all.
TEST(QtDeviceContext, NotXorPenTwiceRestoresTheImage) {
  auto ghost = [](DeviceContext& dc) {
    dc.SetRasterOp(RasterOp::kNotXorPen);
    dc.SelectPen(Pen{PenStyle::kSolid, 0, 0x000000});
    dc.MoveTo(Point{0, 5});
    dc.LineTo(Point{19, 5});
  };
  const QImage once = Render(20, 10, ghost);
  EXPECT_EQ(PixelAt(once, 5, 5), 0x000000);  // NOT(black XOR white) is black
  const QImage twice = Render(20, 10, [&](DeviceContext& dc) {
    ghost(dc);
    ghost(dc);
  });
  EXPECT_EQ(twice, Render(20, 10, [](DeviceContext&) {}));
}

TEST(QtDeviceContext, ClippingKeepsDrawingInside) {
  const QImage image = Render(20, 20, [](DeviceContext& dc) {
    // The fill asks for all 20 columns and the clip lets through 0 to 9. The second fill lies
    // wholly outside this clip, so it shows only if ClearClip has lifted it.
    dc.SetClipRect(Rect{0, 0, 10, 20});
    dc.FillRect(Rect{0, 0, 20, 20}, Brush::Solid(kRed));
    dc.ClearClip();
    dc.FillRect(Rect{15, 15, 20, 20}, Brush::Solid(kBlue));
  });
  EXPECT_EQ(PixelAt(image, 9, 3), kRed);
  EXPECT_EQ(PixelAt(image, 10, 3), kWhite);
  EXPECT_EQ(PixelAt(image, 16, 16), kBlue);
}

TEST(QtDeviceContext, FontsAreSubstitutedAndSizedByCellHeight) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  QtDeviceContext dc(painter);
  dc.SelectFont(Font{"Verdana", 16});
  EXPECT_EQ(QFontInfo(painter.font()).family(), "DejaVu Sans");
  const TextMetrics metrics = dc.GetTextMetrics();
  // A positive height asks for the height of the whole line. Fonts come in steps of size, so the
  // line may miss it by a pixel.
  EXPECT_NEAR(metrics.height, 16, 1);
  dc.SelectFont(Font{"Times New Roman", 16});
  EXPECT_EQ(QFontInfo(painter.font()).family(), "DejaVu Serif");
  const Size one = dc.MeasureString("W");
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(dc.MeasureString("WW").cx, 2 * one.cx);
  // The widest line, "WW", sets the width and the three lines set the height; "\r\n" counts as one
  // break, just as "\n" does.
  EXPECT_EQ(dc.MeasureTextBlock("W\r\nWW\nW"), (Size{2 * one.cx, 3 * dc.GetTextMetrics().height}));
}

// A context keeps what it measured in a font; going back and forth between fonts
// (and a font the painter was given behind the context's back) still measures each
// text in the font in force.
TEST(QtDeviceContext, MeasuresFollowTheFontInForce) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  QtDeviceContext dc(painter);
  // The third row repeats the first after another font has measured the same text, so a width kept
  // by text alone would come back in the wrong font. The last three rows do the same with "Rung".
  const struct {
    Font font;
    const char* text;
  } cases[] = {{Font{"Verdana", 12}, "%IX0.0"}, {Font{"Times New Roman", 30, Font::kBold}, "%IX0.0"},
               {Font{"Verdana", 12}, "%IX0.0"}, {Font{"Verdana", 12}, "Rung"},
               {Font{"Arial", 20}, "Rung"},     {Font{"Verdana", 12}, "Rung"}};
  for (const auto& c : cases) {
    dc.SelectFont(c.font);
    const QFontMetrics metrics(painter.font());
    EXPECT_EQ(dc.MeasureString(c.text), (Size{metrics.horizontalAdvance(c.text), metrics.height()}))
        << c.font.height << c.text;
    EXPECT_EQ(dc.GetTextMetrics().height, metrics.height()) << c.font.height;
  }
  // The font is changed on the painter and not through SelectFont, so a context that went by its
  // last selected font would still answer for the old size.
  QFont wide = painter.font();
  wide.setPixelSize(40);
  painter.setFont(wide);
  EXPECT_EQ(dc.MeasureString("Rung").cx, QFontMetrics(wide).horizontalAdvance("Rung"));
}

// INT32_MIN is among the heights because its negation does not fit in an int32_t, and negative
// heights are otherwise turned into positive sizes. Whatever the height, a line has to keep at
// least one pixel.
TEST(QtDeviceContext, DamagedFontHeightsAreHeld) {
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  QtDeviceContext dc(painter);
  for (int32_t height : {INT32_MIN, INT32_MAX, -1, 1}) {
    dc.SelectFont(Font{"Arial", height});
    const int32_t lineHeight = dc.GetTextMetrics().height;
    EXPECT_GE(lineHeight, 1) << height;
    EXPECT_LE(lineHeight, 6000) << height;
  }
}

TEST(QtDeviceContext, TextIsAlignedInItsRectangle) {
  // Goes through the picture column by column from the left and gives the first column with a
  // pixel that is not white, or -1 for a blank picture.
  auto firstInkColumn = [](const QImage& image) {
    for (int x = 0; x < image.width(); ++x) {
      for (int y = 0; y < image.height(); ++y) {
        if (PixelAt(image, x, y) != kWhite) return x;
      }
    }
    return -1;
  };
  auto draw = [](TextAlign align) {
    return [align](DeviceContext& dc) {
      dc.SelectFont(Font{"Arial", 12});
      // Without a background fill only the glyphs can count as ink.
      dc.SetBackgroundMode(BackgroundMode::kTransparent);
      dc.DrawText("II", Rect{0, 0, 60, 14}, align);
    };
  };
  const int left = firstInkColumn(Render(60, 14, draw(TextAlign::kLeft)));
  const int centre = firstInkColumn(Render(60, 14, draw(TextAlign::kCenter)));
  const int right = firstInkColumn(Render(60, 14, draw(TextAlign::kRight)));
  // Only the order of the columns is checked, so the test does not depend on the exact shape or
  // width of the glyphs.
  EXPECT_LT(left, centre);
  EXPECT_LT(centre, right);
}

TEST(QtDeviceContext, OpaqueTextFillsItsExtent) {
  const QImage image = Render(40, 20, [](DeviceContext& dc) {
    dc.SelectFont(Font{"Arial", 12});
    dc.SetBackgroundColor(kBlue);
    dc.SetBackgroundMode(BackgroundMode::kOpaque);
    dc.TextOut(Point{0, 0}, "-");
  });
  // The corner lies above the stroke of the dash, so its blue can only come from the background.
  // The far corner is beyond the text's extent and must stay white, as the fill covers the text
  // and not the surface.
  EXPECT_EQ(PixelAt(image, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(image, 39, 19), kWhite);
}

TEST(QtDeviceContext, BitmapsAreStretchedAndCombined) {
  Bitmap bitmap{2, 1, {kRed, kBlue}};
  const QImage image = Render(8, 4, [&](DeviceContext& dc) {
    // Each of the two source pixels is stretched to a block of 4 by 4: columns 0 to 3 are red and
    // 4 to 7 blue. The XOR below then touches only the 2 by 2 corner of the red block, so row 3
    // still shows the plain copy.
    dc.DrawBitmap(bitmap, Rect{0, 0, 8, 4}, BlitOp::kSourceCopy);
    dc.DrawBitmap(Bitmap{1, 1, {0xFFFFFF}}, Rect{0, 0, 2, 2}, BlitOp::kSourceXor);
  });
  EXPECT_EQ(PixelAt(image, 1, 3), kRed);
  EXPECT_EQ(PixelAt(image, 6, 3), kBlue);
  EXPECT_EQ(PixelAt(image, 1, 1), 0xFFFF00);  // red XOR white
  // A bitmap of 2 by 2 needs four pixels and this one brings one, so nothing at all may be drawn,
  // not even the pixel it has.
  const QImage untouched = Render(4, 4, [](DeviceContext& dc) {
    dc.DrawBitmap(Bitmap{2, 2, {kRed}}, Rect{0, 0, 4, 4}, BlitOp::kSourceCopy);  // pixels missing: refused
  });
  EXPECT_EQ(PixelAt(untouched, 1, 1), kWhite);
}

TEST(QtDeviceContext, ArcGoesCounterClockwiseFromStartToEnd) {
  const QImage image = Render(40, 40, [](DeviceContext& dc) {
    dc.SelectPen(Pen{PenStyle::kSolid, 0, kRed});
    // The upper half: from the right point over the top to the left point.
    dc.Arc(Rect{0, 0, 40, 40}, Point{40, 20}, Point{0, 20});
  });
  // Rows 18 to 22 are not counted, as the arc ends at row 20 on both sides and may touch its
  // neighbours. An arc drawn the other way round would put its pixels into the lower count.
  int upper = 0;
  int lower = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (PixelAt(image, x, y) != kRed) continue;
      if (y < 18) ++upper;
      if (y > 22) ++lower;
    }
  }
  EXPECT_GT(upper, 20);
  EXPECT_EQ(lower, 0);
}

TEST(QtDeviceContext, PieFillsTheSectorCounterClockwiseFromStartToEnd) {
  const QImage image = Render(40, 40, [](DeviceContext& dc) {
    // With no outline, only the brush can colour the points checked below.
    dc.SelectPen(Pen{PenStyle::kNull, 0, 0});
    dc.SelectBrush(Brush::Solid(kBlue));
    // The upper right quarter: from the right point to the top point.
    dc.Pie(Rect{0, 0, 40, 40}, Point{40, 20}, Point{20, 0});
  });
  // The points all lie inside the full circle of radius 20 around (20, 20), three in the wanted
  // quarter and one in each other quarter. A white one therefore shows that the sector ends where
  // it should, not that the circle was missed.
  const struct {
    int x, y;
    bool inSector;
  } kPoints[] = {{30, 10, true}, {24, 4, true}, {36, 16, true}, {10, 10, false}, {30, 30, false}, {10, 30, false}};
  for (const auto& p : kPoints) {
    EXPECT_EQ(PixelAt(image, p.x, p.y), p.inSector ? kBlue : kWhite) << p.x << "," << p.y;
  }
}

// A picture with a different colour in every pixel, so that a changed pixel shows.
QImage Noise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A fixed seed gives the same picture in every run. The unsigned arithmetic wraps at 32 bits by
  // definition, and the shift drops the lowest bits, which repeat soonest in a generator of this
  // kind.
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1103515245u + 12345u;
      image.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  }
  return image;
}

TEST(QtDeviceContext, AnOpaqueBackgroundFillsTheGapsOfADottedLine) {
  struct Case {
    const char* what;
    BackgroundMode mode;
    Color gap;
  };
  // The same line is drawn in both modes with the same background colour, so that only the mode
  // can decide what the gaps show.
  const Case cases[] = {{"opaque", BackgroundMode::kOpaque, kRed},
                        {"transparent", BackgroundMode::kTransparent, kWhite}};
  for (const Case& c : cases) {
    const QImage image = Render(20, 3, [&](DeviceContext& dc) {
      dc.SetBackgroundColor(kRed);
      dc.SetBackgroundMode(c.mode);
      dc.SelectPen(Pen{PenStyle::kDot, 0, kBlue});
      dc.MoveTo(Point{0, 1});
      dc.LineTo(Point{20, 1});
    });
    // Counted from the start of the line at 0, column 4 falls on a dot and column 5 on a gap.
    EXPECT_EQ(PixelAt(image, 4, 1), kBlue) << c.what;
    EXPECT_EQ(PixelAt(image, 5, 1), c.gap) << c.what;
  }
}

TEST(QtDeviceContext, ADottedXorFrameDrawnTwiceLeavesNoTrace) {
  // On a picture with varied colours a pixel restored wrongly stands out, where on plain white
  // some mistakes would look right.
  const QImage before = Noise(40, 30);
  QImage image = before;
  QImage once;
  {
    QPainter painter(&image);
    QtDeviceContext dc(painter);
    dc.SetRasterOp(RasterOp::kXorPen);
    dc.SelectPen(Pen{PenStyle::kDot, 0, 0x000000});
    dc.SelectBrush(Brush::Hollow());
    for (int pass = 0; pass < 2; ++pass) {
      dc.Rectangle(Rect{3, 4, 31, 25});
      // The second pass undoes the first, so the state between them is kept. copy() duplicates the
      // pixels, where an assignment would share the data the painter is still working on.
      if (pass == 0) once = image.copy();
    }
  }
  EXPECT_EQ(image, before);
  // Black dots leave the picture as it was and the white gaps invert it, in turn
  // along the edge; inside nothing changes.
  auto inverted = [&](int x, int y) { return (once.pixel(x, y) & 0xFFFFFF) == (~before.pixel(x, y) & 0xFFFFFF); };
  // Row 4 is the top edge of the frame, which spans columns 3 to 30. The range keeps clear of the
  // corners, where two edges meet and the turn of dots and gaps may break.
  for (int x = 5; x < 28; ++x) {
    // Exactly one of two neighbours is inverted, so dots and gaps are one pixel long each.
    EXPECT_TRUE(inverted(x, 4) != inverted(x + 1, 4)) << x;
    EXPECT_TRUE(inverted(x, 4) || once.pixel(x, 4) == before.pixel(x, 4)) << x;
  }
  EXPECT_EQ(once.pixel(10, 10), before.pixel(10, 10));
}

TEST(QtDeviceContext, SetPixelWritesTheColourInsideTheClipOnly) {
  // The same drawing on an image it writes straight into and on one it paints.
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_RGB888}) {
    QImage image(10, 10, format);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.setClipRect(QRect(0, 0, 8, 10));  // the painter's own clip stays in force
      QtDeviceContext dc(painter);
      dc.SetRasterOp(RasterOp::kXorPen);  // not for single pixels
      dc.SetPixel(Point{1, 1}, kRed);
      // This clip narrows the painter's own and does not replace it. (6, 2) is inside the
      // painter's 8 columns but outside these 5, so it stays white; after ClearClip (6, 3) is
      // painted while (9, 3) is still held back by the painter's clip.
      dc.SetClipRect(Rect{0, 0, 5, 5});
      dc.SetPixel(Point{2, 2}, kBlue);
      dc.SetPixel(Point{6, 2}, kBlue);
      dc.ClearClip();
      dc.SetPixel(Point{6, 3}, kBlue);
      dc.SetPixel(Point{9, 3}, kBlue);
      // This point and the next lie off the image, to the left and below. Written straight into
      // the pixels they would land in another row or past the end of the buffer.
      dc.SetPixel(Point{-1, 3}, kBlue);
      dc.SetPixel(Point{3, 10}, kBlue);
    }
    EXPECT_EQ(PixelAt(image, 1, 1), kRed) << format;
    EXPECT_EQ(PixelAt(image, 2, 2), kBlue) << format;
    EXPECT_EQ(PixelAt(image, 6, 2), kWhite) << format;
    EXPECT_EQ(PixelAt(image, 6, 3), kBlue) << format;
    EXPECT_EQ(PixelAt(image, 9, 3), kWhite) << format;
  }
}

TEST(QtDeviceContext, TransparentBitmapsKeepTheSurfaceUnderTheKeyColour) {
  constexpr Color kKey = 0xFF00FF;
  const QImage image = Render(4, 1, [](DeviceContext& dc) {
    dc.FillRect(Rect{0, 0, 4, 1}, Brush::Solid(kBlue));
    // The bitmap lies on columns 1 to 3. Its key pixel leaves the blue of column 1, while red and
    // black replace columns 2 and 3; black must be copied like any other colour. Column 0 is
    // outside the bitmap.
    DrawTransparentBitmap(dc, Bitmap{3, 1, {kKey, kRed, 0x000000}}, 1, 0, kKey);
  });
  EXPECT_EQ(PixelAt(image, 0, 0), kBlue);
  EXPECT_EQ(PixelAt(image, 1, 0), kBlue);
  EXPECT_EQ(PixelAt(image, 2, 0), kRed);
  EXPECT_EQ(PixelAt(image, 3, 0), 0x000000u);
}

}  // namespace
}  // namespace platform
