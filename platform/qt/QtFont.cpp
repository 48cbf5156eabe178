#include "platform/qt/QtFont.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {

namespace {

// Font sizes beyond any drawing (a damaged stored height) are held to this.
constexpr int64_t kMaxPixelSize = 4096;
constexpr int64_t kDefaultPixelSize = 13;

// The line height of a face at one pixel: its line height per em.
double LineHeightPerEm(const QFont& face) {
  constexpr int kReference = 1000;
  QFont reference(face);
  reference.setPixelSize(kReference);
  const double lineHeight = QFontMetricsF(reference).height();
  return lineHeight > 0 ? lineHeight / kReference : 1.0;
}

}  // namespace

QFont ToQFont(const Font& font, FontLineHeights& lineHeights) {
  QFont qfont(QString::fromLatin1(SubstituteFontFace(font.face)));
  qfont.setStyleStrategy(QFont::PreferMatch);
  qfont.setHintingPreference(QFont::PreferFullHinting);
  int64_t pixels = kDefaultPixelSize;
  if (font.height < 0) pixels = -static_cast<int64_t>(font.height);
  if (font.height > 0) {
    auto [entry, added] = lineHeights.try_emplace(qfont.family().toStdString(), 0.0);
    if (added) entry->second = LineHeightPerEm(qfont);
    pixels = std::llround(font.height / entry->second);
  }
  qfont.setPixelSize(static_cast<int>(std::clamp<int64_t>(pixels, 1, kMaxPixelSize)));
  qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeOut);
  return qfont;
}

QFont ToQFont(const Font& font) {
  thread_local FontLineHeights lineHeights;
  return ToQFont(font, lineHeights);
}

}  // namespace platform
