/*
 * Checks MatchesGolden on a small generated picture: writing goldens, passing within the
 * tolerance, and the files a failure leaves. The fixture makes a temporary folder the working
 * folder and clears the update switch, so a case can set the switch to write its golden and must
 * unset it before comparing. Picture builds the same image at every call, and WithPixel returns a
 * copy with one pixel changed.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "testsupport/TempFile.h"

namespace platform::testing {
namespace {

// A picture with some structure: a gradient with a dark square.
QImage Picture() {
  QImage image(24, 16, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    // The largest values are 23 * 10 = 230 and 15 * 15 = 225, so no channel passes 255.
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 10, y * 15, 128));
  }
  for (int y = 4; y < 8; ++y) {
    for (int x = 4; x < 8; ++x) image.setPixel(x, y, qRgb(0, 0, 0));
  }
  return image;
}

QImage WithPixel(QImage image, int x, int y, QRgb colour) {
  image.setPixel(x, y, colour);
  return image;
}

// Each case runs in a folder of its own, which is also the working folder that a
// failure's pictures go to.
class ImageCompareTest : public ::testing::Test {
 protected:
  // previous_ is read in the initialiser list, before the body changes the working folder.
  ImageCompareTest() : previous_(QDir::currentPath()) {
    QDir::setCurrent(QString::fromStdString(folder_.path()));
    unsetenv("QZ_UPDATE_GOLDEN");
  }
  ~ImageCompareTest() override {
    unsetenv("QZ_UPDATE_GOLDEN");
    // The destructor body runs before folder_ is destroyed, so the process has left the folder by
    // then.
    QDir::setCurrent(previous_);
  }

  // The names are appended without a separator, so folder_.path() has to end in one.
  std::string Golden() const { return folder_.path() + "goldens/picture.png"; }
  bool Exists(const char* name) const { return QFile::exists(QString::fromStdString(folder_.path() + name)); }
  QImage Read(const char* name) const { return QImage(QString::fromStdString(folder_.path() + name)); }

  qztest::TempFolder folder_;
  QString previous_;
};

TEST_F(ImageCompareTest, UpdateSwitchWritesTheGoldenAndPasses) {
  setenv("QZ_UPDATE_GOLDEN", "1", 1);
  EXPECT_TRUE(MatchesGolden(Picture(), Golden()));
  EXPECT_EQ(QImage(QString::fromStdString(Golden())), Picture());
  // Rewriting replaces what was there.
  EXPECT_TRUE(MatchesGolden(WithPixel(Picture(), 0, 0, qRgb(255, 255, 255)), Golden()));
  unsetenv("QZ_UPDATE_GOLDEN");
  // The golden is now the second picture, so the unchanged one must fail.
  EXPECT_FALSE(MatchesGolden(Picture(), Golden()));
  EXPECT_TRUE(MatchesGolden(WithPixel(Picture(), 0, 0, qRgb(255, 255, 255)), Golden()));
}

TEST_F(ImageCompareTest, PassesWithinTheTolerance) {
  // Saved straight into the case's folder, because save would not create "goldens/".
  ASSERT_TRUE(Picture().save(QString::fromStdString(Golden()).replace("goldens/", ""), "PNG"));
  const std::string golden = folder_.path() + "picture.png";
  // This pixel is (100, 45, 128), outside the dark square; the cases below move it by exactly the
  // tolerance, 8 or 20, and the last one uses up both allowed pixels.
  const QRgb base = Picture().pixel(10, 3);
  const struct {
    QImage image;
    ImageTolerance tolerance;
  } kCases[] = {
      {Picture(), {}},
      {WithPixel(Picture(), 10, 3, qRgb(qRed(base) + 8, qGreen(base) - 8, qBlue(base))), {}},
      {WithPixel(Picture(), 10, 3, qRgb(qRed(base) + 20, qGreen(base), qBlue(base))), {20, 0}},
      {WithPixel(WithPixel(Picture(), 1, 1, qRgb(255, 0, 0)), 2, 2, qRgb(255, 0, 0)), {8, 2}},
  };
  for (const auto& c : kCases) EXPECT_TRUE(MatchesGolden(c.image, golden, c.tolerance));
  EXPECT_FALSE(Exists("picture.actual.png"));
  EXPECT_FALSE(Exists("picture.diff.png"));
}

TEST_F(ImageCompareTest, OnePixelBeyondTheToleranceFailsAndWritesBothPictures) {
  setenv("QZ_UPDATE_GOLDEN", "1", 1);
  ASSERT_TRUE(MatchesGolden(Picture(), Golden()));
  unsetenv("QZ_UPDATE_GOLDEN");
  const QRgb base = Picture().pixel(10, 3);
  // Blue goes from 128 to 137, one step beyond the default tolerance of 8.
  const QImage actual = WithPixel(Picture(), 10, 3, qRgb(qRed(base), qGreen(base), qBlue(base) + 9));

  const ::testing::AssertionResult result = MatchesGolden(actual, Golden());
  ASSERT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find("1 pixels differ"), std::string::npos) << result.message();
  EXPECT_EQ(Read("picture.actual.png"), actual);
  const QImage diff = Read("picture.diff.png");
  ASSERT_EQ(diff.size(), actual.size());
  EXPECT_EQ(diff.pixel(10, 3), qRgb(255, 0, 0));
  EXPECT_NE(diff.pixel(11, 3), qRgb(255, 0, 0));
  // (5, 5) lies in the black square and gives grey 170; (20, 12) is (200, 180, 128) and gives 170
  // + 178 / 3 = 229.
  EXPECT_NE(diff.pixel(5, 5), diff.pixel(20, 12));  // the picture still shows through
}

TEST_F(ImageCompareTest, ASizeOrAMissingGoldenFails) {
  setenv("QZ_UPDATE_GOLDEN", "1", 1);
  ASSERT_TRUE(MatchesGolden(Picture(), Golden()));
  unsetenv("QZ_UPDATE_GOLDEN");
  // Tolerance 255 accepts every colour and the 16 pixels of the lost column are within 1000, so
  // only the size can fail this.
  EXPECT_FALSE(MatchesGolden(Picture().copy(0, 0, 23, 16), Golden(), {255, 1000}));
  EXPECT_EQ(Read("picture.diff.png").size(), Picture().size());

  EXPECT_FALSE(MatchesGolden(Picture(), folder_.path() + "none.png"));
  EXPECT_EQ(Read("none.actual.png"), Picture());
}

}  // namespace
}  // namespace platform::testing
