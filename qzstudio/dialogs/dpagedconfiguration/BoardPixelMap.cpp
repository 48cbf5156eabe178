/*
 * Holds a picture's pixels and finds the middle of a pad by walking from one of its points in four
 * directions until the colour no longer matches. Load must succeed before anything is found, since
 * without pixels every point counts as outside. PadLearning feeds mouse points into that search
 * and keeps the last result between calls.
 */
#include "qzstudio/dialogs/dpagedconfiguration/BoardPixelMap.h"

#include <cmath>

#include "platform/DeviceContext.h"

double ColourDistance(uint32_t a, uint32_t b) {
  const double red = double(platform::RedOf(a)) - platform::RedOf(b);
  // Converting to double before subtracting lets a difference go negative. Differences of 1, 2 and
  // 2 give exactly 3.0, which is no longer pad because the limit itself is excluded.
  const double green = double(platform::GreenOf(a)) - platform::GreenOf(b);
  const double blue = double(platform::BlueOf(a)) - platform::BlueOf(b);
  return std::sqrt(red * red + green * green + blue * blue);
}

bool BoardPixelMap::Load(int32_t width, int32_t height, std::vector<uint32_t> pixels) {
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return false;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  return true;
}

bool BoardPixelMap::Pixel(int32_t x, int32_t y, uint32_t* colour) const {
  *colour = 0;
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  *colour = pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF;
  return true;
}

platform::Point BoardPixelMap::Scan(platform::Point from, platform::Point step) const {
  platform::Point p = from;
  for (int read = 0; read < kPadScanLimit;) {
    uint32_t colour = 0;
    const bool inside = Pixel(p.x, p.y, &colour);
    ++read;
    // The step is taken before the colour is judged, so a scan ends one past the first pixel that
    // is no pad. For a pad from x 10 to 14 scanned from 12, the ends are 8 and 16, and the centre
    // is (16 - 8) / 2 + 8 = 12.
    p = {p.x + step.x, p.y + step.y};
    if (!inside || ColourDistance(colour, kPadColour) >= kPadDistance) break;
  }
  return p;
}

bool BoardPixelMap::FindPadCentre(platform::Point from, platform::Point* centre, platform::Rect* ends) const {
  uint32_t colour = 0;
  if (!Pixel(from.x, from.y, &colour) || ColourDistance(colour, kPadColour) >= kPadDistance) return false;
  const int32_t left = Scan(from, {-1, 0}).x;
  const int32_t top = Scan(from, {0, -1}).y;
  const int32_t right = Scan(from, {1, 0}).x;
  const int32_t bottom = Scan(from, {0, 1}).y;
  if (ends != nullptr) *ends = {left, top, right, bottom};
  *centre = {(right - left) / 2 + left, (bottom - top) / 2 + top};
  return true;
}

bool PadLearning::MouseAt(const BoardPixelMap& map, platform::Point p) {
  uint32_t colour = 0;
  const bool inside = map.Pixel(p.x, p.y, &colour);
  distance = ColourDistance(colour, kPadColour);
  if (!inside) {
    found = false;
    centre = {};
    return true;
  }
  if (distance >= kPadDistance) return false;
  found = map.FindPadCentre(p, &centre, &ends);
  if (!found) centre = {};
  return true;
}
