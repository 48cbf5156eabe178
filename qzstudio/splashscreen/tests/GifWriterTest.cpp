/*
 * Round-trips animations through GifWriter and Qt's GIF reader, so that a separate decoder judges
 * the encoder. Made-up frames check pixels, delays and looping, unusable input must give empty
 * output, and a stored animation is played. Each byte array must outlive its QBuffer, and the
 * buffer its reader or movie, hence the order of the declarations.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QMovie>

#include "qzstudio/splashscreen/AnimationResources.h"
#include "qzstudio/splashscreen/GifWriter.h"

namespace {

QByteArray Bytes(const std::vector<uint8_t>& bytes) {
  // This constructor copies the bytes, so the result stays valid after a temporary vector is gone.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Frames wider than a run of codes between two clears, every palette index in them.
TEST(GifWriterTest, QtReadsEveryFrameAndPixel) {
  GifAnimation animation;
  animation.width = 300;
  animation.height = 3;
  for (std::size_t i = 0; i < animation.palette.size(); ++i) {
    // The factor is odd, so all 256 colours differ and a wrong index shows as a wrong colour.
    // Entry 2 is 0x020406; entry 255 overflows to 0x10100FD and is cut to 0x0100FD.
    animation.palette[i] = static_cast<uint32_t>(i * 0x010203u) & 0xFFFFFF;
  }
  for (int n = 0; n < 3; ++n) {
    GifFrame frame;
    frame.delay = static_cast<uint16_t>(5 * (n + 1));
    // 7 and 256 share no factor, so 900 pixels run through every index; n shifts them, giving
    // pixel 0 the index 0, 1 or 2.
    for (int p = 0; p < 900; ++p) frame.pixels.push_back(static_cast<uint8_t>((p * 7 + n) % 256));
    animation.frames.push_back(frame);
  }
  QByteArray file = Bytes(GifWriter::Write(animation));
  QBuffer buffer(&file);
  QImageReader reader(&buffer, "gif");
  ASSERT_TRUE(reader.canRead());
  EXPECT_EQ(reader.imageCount(), 3);
  EXPECT_EQ(reader.loopCount(), -1);  // for ever
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(image.size(), QSize(300, 3));
    for (const int p : {0, 1, 249, 250, 251, 299, 300, 555, 899}) {
      const uint8_t index = animation.frames[static_cast<std::size_t>(n)].pixels[static_cast<std::size_t>(p)];
      EXPECT_EQ(image.pixel(p % 300, p / 300) & 0xFFFFFF, animation.palette[index]) << p;
    }
    // GIF delays count hundredths of a second and Qt reports milliseconds: 5 becomes 50.
    EXPECT_EQ(reader.nextImageDelay(), 50 * (n + 1));
  }
}

TEST(GifWriterTest, NoFrameOrAFrameOfAnotherSizeWritesNothing) {
  GifAnimation animation;
  animation.width = 4;
  animation.height = 4;
  EXPECT_TRUE(GifWriter::Write(animation).empty());
  animation.frames.push_back(GifFrame{std::vector<uint8_t>(16, 1), 10});
  // One pixel short of 4 * 4 = 16, which must void the whole file although the first frame fits.
  animation.frames.push_back(GifFrame{std::vector<uint8_t>(15, 1), 10});
  EXPECT_TRUE(GifWriter::Write(animation).empty());
  animation.frames.pop_back();
  EXPECT_FALSE(GifWriter::Write(animation).empty());
}

TEST(GifWriterTest, ThePrintingAnimationPlaysItsEightFrames) {
  EXPECT_TRUE(LoadAnimationResource(45).isEmpty());
  QByteArray file = LoadAnimationResource(kAnimationPrinting);
  QBuffer buffer(&file);
  QMovie movie(&buffer, "gif");
  ASSERT_TRUE(movie.isValid());
  EXPECT_EQ(movie.frameCount(), 8);
  ASSERT_TRUE(movie.jumpToFrame(0));
  const QImage first = movie.currentImage();
  EXPECT_EQ(first.size(), QSize(32, 32));
  EXPECT_EQ(first.pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);  // the face grey round the printer
  ASSERT_TRUE(movie.jumpToFrame(1));
  EXPECT_NE(movie.currentImage(), first);
}

}  // namespace
