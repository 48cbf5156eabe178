// The board picture as the pin viewer reads it: its pixels (0x00BBGGRR), the colour
// distance, and the search for the centre of a contact pad painted in the pad colour,
// by which the learning mode finds where a pin lies on the picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// The colour every pad of a board picture is painted in.
inline constexpr uint32_t kPadColour = 0x007B13DD;
// A pixel nearer to the pad colour than this is pad.
inline constexpr double kPadDistance = 3.0;
// A scan from a pad point reads at most this many pixels each way.
inline constexpr int kPadScanLimit = 20;

// The Euclidean distance of two colours over red, green and blue.
double ColourDistance(uint32_t a, uint32_t b);

class BoardPixelMap {
 public:
  // Takes the pixels, row after row from the top, each 0x00BBGGRR; false (nothing
  // changed) when their count is not width x height.
  bool Load(int32_t width, int32_t height, std::vector<uint32_t> pixels);
  void Free() { pixels_.clear(), width_ = height_ = 0; }
  bool IsLoaded() const { return !pixels_.empty(); }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // The pixel's colour; false and 0 outside the picture.
  bool Pixel(int32_t x, int32_t y, uint32_t* colour) const;

  // The centre of the pad under `from`: the middle between where the pad ends to the
  // left and right and up and down, each scan stopping after 20 pixels; false when
  // `from` is no pad pixel. `ends` (when given) gets left, top, right, bottom.
  bool FindPadCentre(platform::Point from, platform::Point* centre, platform::Rect* ends = nullptr) const;

 private:
  // Where a scan from `from` by `step` ends: each pixel read is followed by a step,
  // and the scan stops after the first pixel that is no pad (off the picture
  // included) or after 20 pixels.
  platform::Point Scan(platform::Point from, platform::Point step) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
};

// The learning mode's pad under the mouse: whether one was found, its centre, where
// the scans of its search ended and the colour distance last read.
struct PadLearning {
  bool found = false;
  platform::Point centre;
  platform::Rect ends;
  double distance = 0;

  // The mouse at picture point p: off the picture nothing is found; on a pad pixel
  // the pad's centre is searched; elsewhere the last pad stays. True when the
  // picture should be painted again.
  bool MouseAt(const BoardPixelMap& map, platform::Point p);
};
