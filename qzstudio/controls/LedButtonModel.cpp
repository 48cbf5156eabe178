/*
 * Places the LED image and the caption of a button and paints the face and the caption. Attach
 * derives the LED's place from the client height, and SetStrip then moves it and the caption start
 * to suit the image size. LedPosition and Paint only read what these two stored, so both run
 * before the first painting. Paint leaves the image itself to the caller.
 */
#include "qzstudio/controls/LedButtonModel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The lines of a caption broken at line ends and, between words, where a line would
// grow wider than `width`; a word wider than that keeps a line of its own.
std::vector<std::string> WrapCaption(platform::DeviceContext& dc, std::string_view text, int32_t width) {
  // Words are added while the joined line still fits, and the one that overflows starts the next
  // line. The test skips an empty line, so a word that is too wide is placed without looping. An
  // empty paragraph still yields one empty line, which keeps its height in the caption.
  std::vector<std::string> lines;
  for (std::string_view paragraph : platform::SplitTextLines(text)) {
    std::string line;
    while (!paragraph.empty()) {
      const std::size_t space = paragraph.find(' ');
      const std::string_view word = paragraph.substr(0, space);
      paragraph = space == std::string_view::npos ? std::string_view() : paragraph.substr(space + 1);
      std::string longer = line.empty() ? std::string(word) : line + ' ' + std::string(word);
      if (!line.empty() && dc.MeasureString(longer).cx > width) {
        lines.push_back(line);
        longer = word;
      }
      line = std::move(longer);
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

void LedButtonModel::Attach(const platform::Rect& client) {
  const int32_t height = client.Height();
  radius_ = std::min(static_cast<int32_t>(height * 0.5) - 5, 6);
  base_.x = client.left + radius_ + 1;
  base_.y = centred_ ? client.top + static_cast<int32_t>(height * 0.5 + 0.5) : client.top + radius_ + 1;
}

void LedButtonModel::SetStrip(int32_t imageWidth, int32_t imageHeight) {
  stripSet_ = true;
  imageWidth_ = std::max(imageWidth, 0);
  imageHeight_ = imageWidth_ > 0 ? imageHeight : 0;
  // With the starting offset of 20, an image 16 wide leaves the caption at 20, while one 32 wide
  // moves it to 37.
  if (imageWidth_ == 0) {
    textOffset_ = 0;
  } else if (textOffset_ < imageWidth_) {
    textOffset_ = imageWidth_ + 5;
  }
}

bool LedButtonModel::SetState(int32_t state) {
  if (state == state_) return false;
  state_ = state;
  return true;
}

platform::Point LedButtonModel::LedPosition() const {
  if (!stripSet_) return base_;
  return platform::Point{1, base_.y - imageHeight_ / 2};
}

void LedButtonModel::Paint(platform::DeviceContext& dc, const platform::Rect& client, std::string_view caption,
                           platform::SysColorSource colors) const {
  dc.FillRect(client, platform::Brush::Solid(colors(platform::kColorButtonFace)));
  if (caption.empty()) return;
  const platform::Rect area{client.left + textOffset_, client.top, client.right - 2, client.bottom};
  const std::vector<std::string> lines = WrapCaption(dc, caption, area.Width());
  const int32_t lineHeight = dc.GetTextMetrics().height;
  const int32_t textHeight = lineHeight * static_cast<int32_t>(lines.size());
  // The block of lines is centred as a whole: two lines of 13 in a client 40 high start 7 pixels
  // below its top.
  int32_t y = client.top + static_cast<int32_t>((client.Height() - textHeight) * 0.5 + 0.5);
  const platform::BackgroundMode mode = dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  const platform::Color color = dc.SetTextColor(colors(platform::kColorWindowText));
  for (const std::string& line : lines) {
    dc.DrawText(line, platform::Rect{area.left, y, area.right, y + lineHeight}, platform::TextAlign::kLeft);
    y += lineHeight;
  }
  dc.SetTextColor(color);
  dc.SetBackgroundMode(mode);
}
