/*
 * Draws the printer animation when it is asked for and encodes it as a GIF in memory. Each frame
 * is painted in RGB, then turned into indexes into the colour table that also starts the GIF's
 * palette, so both steps must use the same order. Nothing is cached: each load paints and encodes
 * again.
 */
#include "qzstudio/splashscreen/AnimationResources.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <iterator>

#include "qzstudio/splashscreen/GifWriter.h"

namespace {

constexpr int kSide = 32;
// An even count keeps the lamp alternating across the loop, from dark frame 7 to lit frame 0.
constexpr int kFrames = 8;
// GIF delays count hundredths of a second.
constexpr uint16_t kDelay = 10;
// The colours the frames are drawn in, in palette order; the rest of the palette is black.
constexpr uint32_t kColours[] = {0xC0C0C0, 0x000000, 0xFFFFFF, 0x000080, 0x00C000};

// Frame `n` of the printer: the page out by n + 2 pixels, the lamp lit on even frames.
QImage PrinterFrame(int n) {
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(QColor::fromRgb(kColours[0]));
  QPainter painter(&image);
  painter.setPen(QColor::fromRgb(kColours[3]));
  painter.fillRect(QRect(10, 2, 12, 8), QColor::fromRgb(kColours[2]));
  painter.drawRect(QRect(10, 2, 12, 8));
  painter.fillRect(QRect(3, 10, 26, 12), QColor::fromRgb(kColours[3]));
  painter.fillRect(QRect(6, 20, 20, 3), QColor::fromRgb(kColours[1]));
  painter.fillRect(QRect(23, 13, 3, 3), QColor::fromRgb(n % 2 == 0 ? kColours[4] : kColours[1]));
  // In frame 7 the page is 9 high and ends on row 31, the image's last.
  const QRect out(10, 23, 12, n + 2);
  painter.fillRect(out, QColor::fromRgb(kColours[2]));
  painter.drawRect(out.adjusted(0, 0, -1, -1));
  return image;
}

GifFrame ToIndexes(const QImage& image) {
  GifFrame frame;
  frame.delay = kDelay;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Drops the alpha byte, which the table's entries lack.
      const uint32_t rgb = image.pixel(x, y) & 0xFFFFFF;
      const auto* found = std::find(std::begin(kColours), std::end(kColours), rgb);
      // A colour outside the table falls back to the background, index 0.
      frame.pixels.push_back(static_cast<uint8_t>(found == std::end(kColours) ? 0 : found - std::begin(kColours)));
    }
  }
  return frame;
}

QByteArray PrintingAnimation() {
  GifAnimation animation;
  animation.width = kSide;
  animation.height = kSide;
  std::copy(std::begin(kColours), std::end(kColours), animation.palette.begin());
  for (int n = 0; n < kFrames; ++n) animation.frames.push_back(ToIndexes(PrinterFrame(n)));
  const std::vector<uint8_t> bytes = GifWriter::Write(animation);
  // QByteArray copies the bytes, so the vector may go.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

QByteArray LoadAnimationResource(uint16_t id) { return id == kAnimationPrinting ? PrintingAnimation() : QByteArray(); }
