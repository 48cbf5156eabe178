/*
 * Compares a test's picture with a golden PNG and answers with a gtest assertion result.
 * MatchesGolden brings both pictures to one 32-bit format, has Compare count the differing pixels
 * and draw the difference picture, then passes or saves the pictures and builds the message. The
 * update switch is looked at first, so in that mode no golden is read or compared.
 */
#include "platform/qt/tests/ImageCompare.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace platform::testing {

namespace {

constexpr QRgb kDiffMark = 0xFFFF0000;

// Alpha is not compared. With a tolerance of 8, the values 100 and 108 match, 100 and 109 do not.
bool ChannelsWithin(QRgb a, QRgb b, int tolerance) {
  return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
         std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

QRgb Dimmed(QRgb p) {
  // qGray gives 0 to 255, so black becomes 170 and white 170 + 85 = 255; a matching pixel stays
  // light and can't look like the red mark.
  const int grey = 170 + qGray(p) / 3;
  return qRgb(grey, grey, grey);
}

std::string Hex(QRgb p) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", qRed(p), qGreen(p), qBlue(p));
  return text;
}

struct Comparison {
  QImage diff;
  int differing = 0;
  // Stays at (-1, -1) when no pixel differs.
  QPoint first{-1, -1};
};

// Pixels outside either picture count as differing.
Comparison Compare(const QImage& actual, const QImage& golden, int tolerance) {
  // The larger extent covers both pictures: for 24 x 16 against 23 x 16, the 16 pixels of the last
  // column count as differing.
  const int width = std::max(actual.width(), golden.width());
  const int height = std::max(actual.height(), golden.height());
  Comparison result{QImage(width, height, QImage::Format_RGB32)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inBoth = actual.rect().contains(x, y) && golden.rect().contains(x, y);
      // inBoth comes first so that pixel() is not asked for a point outside a picture.
      const bool same = inBoth && ChannelsWithin(actual.pixel(x, y), golden.pixel(x, y), tolerance);
      result.diff.setPixel(x, y, same ? Dimmed(actual.pixel(x, y)) : kDiffMark);
      if (same) continue;
      // The scan goes row by row, so this is the topmost differing pixel, and the leftmost in its
      // row.
      if (result.differing++ == 0) result.first = QPoint(x, y);
    }
  }
  return result;
}

// Where a failure's pictures go: the working folder, named after the golden.
QString OutputPath(const std::string& goldenPath, const char* suffix) {
  return QDir::current().filePath(QFileInfo(QString::fromStdString(goldenPath)).completeBaseName() + suffix);
}

::testing::AssertionResult WriteGolden(const QImage& actual, const QString& path) {
  // QImage::save creates no folders, so the golden's folder has to exist first.
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!actual.save(path, "PNG"))
    return ::testing::AssertionFailure() << "could not write the golden " << path.toStdString();
  return ::testing::AssertionSuccess() << "wrote the golden " << path.toStdString();
}

}  // namespace

::testing::AssertionResult MatchesGolden(const QImage& actual, const std::string& goldenPath,
                                         ImageTolerance tolerance) {
  const QString golden = QString::fromStdString(goldenPath);
  const QImage picture = actual.convertToFormat(QImage::Format_RGB32);
  if (std::getenv("QZ_UPDATE_GOLDEN") != nullptr) return WriteGolden(picture, golden);

  const QString actualPath = OutputPath(goldenPath, ".actual.png");
  QImage expected(golden);
  if (expected.isNull()) {
    picture.save(actualPath, "PNG");
    return ::testing::AssertionFailure() << "no golden " << goldenPath << " (QZ_UPDATE_GOLDEN=1 writes it); wrote "
                                         << actualPath.toStdString();
  }
  expected = expected.convertToFormat(QImage::Format_RGB32);
  const Comparison c = Compare(picture, expected, tolerance.channel);
  // The size is tested apart from the count, so a generous pixel allowance cannot pass a picture
  // of another size.
  if (picture.size() == expected.size() && c.differing <= tolerance.maxDifferingPixels) {
    return ::testing::AssertionSuccess();
  }
  const QString diffPath = OutputPath(goldenPath, ".diff.png");
  picture.save(actualPath, "PNG");
  c.diff.save(diffPath, "PNG");
  std::ostringstream why;
  why << goldenPath << ": ";
  if (picture.size() != expected.size()) {
    why << "size " << picture.width() << " x " << picture.height() << ", golden " << expected.width() << " x "
        << expected.height() << "; ";
  }
  why << c.differing << " pixels differ by more than " << tolerance.channel << " a channel ("
      << tolerance.maxDifferingPixels << " allowed)";
  // When the sizes differ, the first differing pixel may lie outside one picture and have no
  // colour to report there.
  if (picture.rect().contains(c.first) && expected.rect().contains(c.first)) {
    why << ", the first at (" << c.first.x() << ", " << c.first.y() << "): " << Hex(picture.pixel(c.first))
        << ", golden " << Hex(expected.pixel(c.first));
  }
  why << "; wrote " << actualPath.toStdString() << " and " << diffPath.toStdString();
  return ::testing::AssertionFailure() << why.str();
}

}  // namespace platform::testing
