/*
 * Renders a symbol twice: first on a large probe canvas to find which pixels its drawing covers,
 * then on the small square with a mapping computed from that extent. Both passes share the same
 * colours and drawing call, so what the probe measures is what the picture shows.
 */
#include "stdlib/qt/SymbolPicture.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/MappedDeviceContext.h"
#include "platform/qt/QtBitmap.h"
#include "platform/qt/QtDeviceContext.h"
#include "symengine/LibraryDrawing.h"
#include "symengine/libraryv200/DibEncoder.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// The drawing is first found on a canvas this large, its origin in the middle.
constexpr int kCanvas = 512;
constexpr int kMargin = 2;
constexpr int kMaxScale = 2;
// The scale is a fraction of this denominator.
constexpr int32_t kScaleSteps = 1000;
constexpr int kOutlineColor = 1;
constexpr int kPinSquareColor = 5;

// Pin squares are painted white on white, so Ink does not count them and they cannot shrink or
// shift the fitted picture.
QImage Render(LibraryV200& library, SymbolV200& symbol, int size, const platform::Mapping& mapping) {
  LibraryDrawing drawing(library.GetDrawing());
  drawing.SetColors(kOutlineColor, SymbolPicture::kOutline);
  drawing.SetColors(kPinSquareColor, 0xFFFFFF);
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  platform::QtDeviceContext device(painter);
  platform::MappedDeviceContext dc(device);
  dc.SetMapping(mapping);
  drawing.Draw(&symbol, 0, 0, dc, LibraryDrawing::kDrawNormal, library.GetPinLen(), library.IsEditor() != 0);
  return image;
}

// The pixels that are not white; an empty rectangle when all are.
QRect Ink(const QImage& image) {
  // Starts as a null rectangle, which a union ignores, so the first inked pixel sets the bounds.
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] & 0xFFFFFF) != 0xFFFFFF) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

}  // namespace

std::vector<unsigned char> SymbolPicture::Make(LibraryV200& library, SymbolV200& symbol) {
  platform::Mapping probe;
  probe.viewportOrigin = {kCanvas / 2, kCanvas / 2};
  const QRect ink = Ink(Render(library, symbol, kCanvas, probe));
  platform::Mapping fit;
  fit.viewportOrigin = {kSize / 2, kSize / 2};
  // A blank drawing keeps the plain centred mapping and gives a white picture; its longest side of
  // 0 would otherwise be a divisor.
  if (!ink.isEmpty()) {
    const int longest = std::max(ink.width(), ink.height());
    // Ink 100 pixels long gives 36 * 1000 / 100 = 360, so it fills 36 of the 40 pixels; ink 10
    // long would give 3600 and is held to 2000.
    const int32_t scale = std::min(kMaxScale * kScaleSteps, (kSize - 2 * kMargin) * kScaleSteps / longest);
    // Subtracting the probe's origin turns the ink's middle into drawing coordinates: a centre at
    // pixel 272 becomes 16, which then lands mid-picture.
    fit.windowOrigin = {ink.center().x() - kCanvas / 2, ink.center().y() - kCanvas / 2};
    fit.windowExtent = {kScaleSteps, kScaleSteps};
    fit.viewportExtent = {scale, scale};
  }
  return DibEncoder::Encode(platform::ToBitmap(Render(library, symbol, kSize, fit)));
}

void SymbolPicture::AddAll(LibraryV200& library) {
  for (short n = 0; n < library.GetNumberOfSymbols(); ++n) {
    SymbolV200& symbol = *library.GetSymbolPtr(n);
    const std::vector<unsigned char> picture = Make(library, symbol);
    symbol.GetBitmap()->SetBitmapData(picture.data(), static_cast<int>(picture.size()));
  }
}
