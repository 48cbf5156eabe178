/*
 * Holds the lines of an output window with its scroll position and selection, and paints the
 * visible part. Added text is split into lines, and openLine_ is the index of the line that the
 * next piece joins. Scrolling keeps three positions: firstVisible_ is what Paint shows,
 * pendingVertical_ is where a scroll action is heading, and verticalBox_ is the scroll box.
 * RecalcLineMetrics has to run before painting or hit testing, as both use the line height. Apart
 * from ScrollToEndLocked and ImageOf, the methods here take mutex_ themselves, so they are not
 * called with it held.
 */
#include "qzstudio/controls/OutputWindowModel.h"

#include <algorithm>
#include <cstring>

#include "msgcenter/CompilerMessageItem.h"

namespace {

constexpr uint32_t kTrackVertical = 0x1;
constexpr uint32_t kTrackHorizontal = 0x2;
constexpr int32_t kPageStep = 10;

OutputWindowLine NewLine(const OutputLineAttributes& a, std::string_view text) {
  OutputWindowLine line;
  line.code = a.code;
  line.kind = a.kind;
  // The copy stops one byte short of the array and leaves the last byte alone, so a long tag is
  // cut and its terminator depends on the array starting out zeroed.
  if (a.tag != nullptr) std::strncpy(line.tag, a.tag, sizeof line.tag - 1);
  line.text = text;
  line.sheet = a.sheet;
  line.x = a.x;
  line.y = a.y;
  line.workspace = a.workspace;
  return line;
}

}  // namespace

// Text without a final line end leaves its last line open: "ab\ncd" followed by "ef" gives the
// lines "ab" and "cdef". A piece that joins an open line takes over that line's attributes, and
// its own are not used.
int OutputWindowModel::AddText(std::string_view text, const OutputLineAttributes& attributes) {
  std::lock_guard lock(mutex_);
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    const std::string_view segment = text.substr(0, feed);
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
    const int32_t count = static_cast<int32_t>(lines_.size());
    // An index equal to the line count means that no line is open, so the segment starts a new
    // one.
    if (openLine_ == count) {
      lines_.push_back(NewLine(attributes, segment));
    } else {
      // A segment that would push the open line over the limit moves whole to a new line; it is
      // not cut.
      if (static_cast<int64_t>(lines_[openLine_].text.size() + segment.size()) > kLineLengthLimit) {
        lines_.push_back(NewLine(attributes, ""));
        openLine_ = static_cast<int32_t>(lines_.size()) - 1;
      }
      lines_[openLine_].text += segment;
    }
    if (feed == std::string_view::npos) break;
    ++openLine_;
    const bool outside = openLine_ < firstVisible_ || openLine_ > firstVisible_ + visibleLines_;
    if ((tracking_ & kTrackVertical) == 0 && outside) {
      firstVisible_ = std::max(0, static_cast<int32_t>(lines_.size()) - visibleLines_);
    }
  }
  ScrollToEndLocked();
  return 1;
}

int OutputWindowModel::AddMessage(const CompilerMessageItem& item, uint32_t workspace) {
  {
    std::lock_guard lock(mutex_);
    // The lock is released again before AddText, which takes it for itself.
    openLine_ = static_cast<int32_t>(lines_.size());  // an unfinished line ends here
  }
  std::string text = item.text.GetSafeString();
  // The added line end closes the message, so later text cannot join it. An empty message becomes
  // one empty line.
  if (text.empty() || text.back() != '\n') text += '\n';
  // The attributes are given by position, so their order has to follow the fields of
  // OutputLineAttributes. Each line of a message that spans several gets the same ones.
  return AddText(text, {item.sheetNumber, item.x, item.y, item.tag, item.kind, item.code, workspace});
}

// The caller holds the lock. Nothing moves while the end lies above the bottom of the view;
// otherwise the last lines go to its upper half, so that the view need not jump at each new line.
// With 20 visible lines and 100 in all, a first line of 80 becomes 90, and the next jump comes at
// 110 lines.
void OutputWindowModel::ScrollToEndLocked() {
  const int32_t count = static_cast<int32_t>(lines_.size());
  if (count < firstVisible_ + visibleLines_) return;
  firstVisible_ = count - visibleLines_ / 2;
  pendingVertical_ = firstVisible_;
  verticalBox_ = firstVisible_;
}

void OutputWindowModel::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  tracking_ = 0;
  // This has to return to 0 together with the lines, because AddText uses it as an index whenever
  // it differs from the line count.
  openLine_ = 0;
  firstVisible_ = 0;
  pendingVertical_ = 0;
  selected_ = -1;
}

int32_t OutputWindowModel::GetLineCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int32_t>(lines_.size());
}

int32_t OutputWindowModel::GetOpenLine() const {
  std::lock_guard lock(mutex_);
  return openLine_;
}

std::optional<OutputWindowLine> OutputWindowModel::GetLine(int32_t index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int32_t>(lines_.size())) return std::nullopt;
  // The caller gets a copy, which stays valid when lines are added or cleared afterwards.
  return lines_[index];
}

int32_t OutputWindowModel::LineAt(int32_t y) const {
  std::lock_guard lock(mutex_);
  const uint32_t rowHeight = static_cast<uint32_t>(lineHeight_ + kLineSpacing);
  const uint32_t row = static_cast<uint32_t>(y - kMargin - kInnerIndent) / std::max(1u, rowHeight);
  const uint64_t index = static_cast<uint64_t>(row) + static_cast<uint32_t>(firstVisible_);
  return index < lines_.size() ? static_cast<int32_t>(index) : -1;
}

int32_t OutputWindowModel::SelectLineAt(int32_t y) {
  // LineAt locks for itself, so the lock is taken only after it returns. A point that hits no line
  // stores -1, which removes the selection.
  const int32_t line = LineAt(y);
  std::lock_guard lock(mutex_);
  selected_ = line;
  return line;
}

int32_t OutputWindowModel::GetSelectedLine() const {
  std::lock_guard lock(mutex_);
  return selected_;
}

std::string OutputWindowModel::GetAllText(int32_t* size) const {
  std::lock_guard lock(mutex_);
  std::string all;
  // The size counts a line end for each line, even an empty one that the text leaves out, plus one
  // for a terminator. The lines "ab", "" and "c" give 7 for a text of 5 characters, so it can
  // exceed the real length but never falls short.
  int64_t total = 1;
  for (const OutputWindowLine& line : lines_) {
    total += static_cast<int64_t>(line.text.size()) + 1;
    if (!line.text.empty()) all += line.text + '\n';
  }
  if (size != nullptr) *size = static_cast<int32_t>(total);
  return all;
}

int32_t OutputWindowModel::GetFirstVisibleLine() const {
  std::lock_guard lock(mutex_);
  return firstVisible_;
}

int32_t OutputWindowModel::GetVisibleLines() const {
  std::lock_guard lock(mutex_);
  return visibleLines_;
}

int32_t OutputWindowModel::GetLineHeight() const {
  std::lock_guard lock(mutex_);
  return lineHeight_;
}

void OutputWindowModel::RecalcLineMetrics(int32_t lineHeight, int32_t clientHeight) {
  std::lock_guard lock(mutex_);
  lineHeight_ = lineHeight;
  const int64_t usable = static_cast<int64_t>(clientHeight) - 2 * kInnerIndent - 2 * kMargin;
  // Only whole rows count: 100 usable pixels with rows of 16 give 6 lines. A client too small for
  // its margins gives 0.
  visibleLines_ = usable > 0 ? static_cast<int32_t>(usable / std::max(1, lineHeight + kLineSpacing)) : 0;
}

std::optional<OutputWindowModel::ScrollBars> OutputWindowModel::UpdateScrollBars(
    int32_t clientWidth, const std::function<int32_t(std::string_view)>& measure) {
  std::lock_guard lock(mutex_);
  // While a box is being dragged the caller gets nothing, so the ranges do not change under the
  // drag.
  if (tracking_ != 0) return std::nullopt;
  int32_t widest = 0;
  // The callback runs with the lock held, so it should not call back into this object.
  for (const OutputWindowLine& line : lines_) widest = std::max(widest, measure(line.text));
  const int32_t content = widest + iconWidth_ + iconGap_ + kInnerIndent;
  const int32_t room = clientWidth - 2 * kMargin;
  ScrollBars bars;
  if (content <= 0 || static_cast<double>(room) / content > 1.0) {
    bars.horizontal = {false, 0, 100, 0};
  } else {
    // The page is a fifth of the width that does not fit, and it is added to the maximum so that
    // the box can still reach the far end. Content of 1000 in a room of 600 gives a page of 80 and
    // a maximum of 480.
    const int32_t page = static_cast<int32_t>((content - room) * 20.0 / 100);
    bars.horizontal = {true, 0, content - room + page, page};
  }
  const int32_t count = static_cast<int32_t>(lines_.size());
  if (count < visibleLines_) {
    vertical_.enabled = false;
    firstVisible_ = 0;
  } else {
    // The range is kept in vertical_ because ScrollVertically tests against it. With 20 visible
    // lines the page is 15.
    vertical_ = {true, 0, count, std::max(1, visibleLines_ * 75 / 100)};
  }
  bars.vertical = vertical_;
  return bars;
}

int32_t OutputWindowModel::ScrollVertically(VerticalScroll action, int32_t trackPosition) {
  std::lock_guard lock(mutex_);
  const int32_t count = static_cast<int32_t>(lines_.size());
  // With a maximum of 100 and a page of 15, the box counts as at the end from 86 on, and steps
  // down are then ignored.
  const bool atEnd = vertical_.max < verticalBox_ + vertical_.page;
  const auto stepDown = [&](int32_t step) {
    if (atEnd) return;
    const bool room = static_cast<uint32_t>(firstVisible_ + step) < static_cast<uint32_t>(count - 2);
    // A step that would come too near the last line is dropped whole, not shortened: with 100
    // lines, a page down from 90 stays at 90, while one from 80 goes to 90.
    pendingVertical_ = room ? firstVisible_ + step : firstVisible_;
  };
  // Line and page steps change only pendingVertical_; the view and the box take it over at
  // kEndScroll. A drag moves the view at once, but the box position follows at the end.
  switch (action) {
    case VerticalScroll::kTop: pendingVertical_ = verticalBox_ = 0; break;
    case VerticalScroll::kBottom: pendingVertical_ = verticalBox_ = std::max(0, count - 1); break;
    case VerticalScroll::kLineUp:
      if (pendingVertical_ != 0) --pendingVertical_;
      break;
    case VerticalScroll::kPageUp: pendingVertical_ = std::max(0, pendingVertical_ - kPageStep); break;
    case VerticalScroll::kLineDown: stepDown(1); break;
    case VerticalScroll::kPageDown: stepDown(kPageStep); break;
    case VerticalScroll::kThumbTrack:
      tracking_ |= kTrackVertical;
      pendingVertical_ = firstVisible_ = trackPosition;
      break;
    case VerticalScroll::kEndScroll:
      verticalBox_ = pendingVertical_;
      tracking_ &= ~kTrackVertical;
      firstVisible_ = pendingVertical_;
      break;
  }
  return verticalBox_;
}

int32_t OutputWindowModel::GetVerticalPosition() const {
  std::lock_guard lock(mutex_);
  return verticalBox_;
}

void OutputWindowModel::TrackHorizontally(int32_t offset) {
  std::lock_guard lock(mutex_);
  // The flag holds back UpdateScrollBars until EndHorizontalTrack clears it; the offset stays in
  // force after that.
  tracking_ |= kTrackHorizontal;
  horizontalOffset_ = offset;
}

void OutputWindowModel::EndHorizontalTrack() {
  std::lock_guard lock(mutex_);
  tracking_ &= ~kTrackHorizontal;
}

int32_t OutputWindowModel::GetHorizontalOffset() const {
  std::lock_guard lock(mutex_);
  return horizontalOffset_;
}

void OutputWindowModel::ResetHorizontalOffset() {
  std::lock_guard lock(mutex_);
  horizontalOffset_ = 0;
}

bool OutputWindowModel::IsTracking() const {
  std::lock_guard lock(mutex_);
  return tracking_ != 0;
}

void OutputWindowModel::SetIconMetrics(int32_t width, int32_t height, int32_t gap) {
  std::lock_guard lock(mutex_);
  iconWidth_ = width;
  iconHeight_ = height;
  iconGap_ = gap;
}

void OutputWindowModel::SetColors(const OutputWindowColors& colors) {
  std::lock_guard lock(mutex_);
  colors_ = colors;
}

void OutputWindowModel::SetImages(std::vector<platform::Bitmap> images) {
  std::lock_guard lock(mutex_);
  images_ = std::move(images);
}

// Kinds without an image of their own fall back to the first one. No lock is taken, as Paint calls
// this while holding it, and the pointer is good only until SetImages replaces the list.
const platform::Bitmap* OutputWindowModel::ImageOf(char kind) const {
  std::size_t index = 0;
  if (kind == 'W') index = 1;
  if (kind == 'M') index = 2;
  if (kind == 'F') index = 3;
  return index < images_.size() && images_[index].IsValid() ? &images_[index] : nullptr;
}

void OutputWindowModel::Paint(platform::DeviceContext& dc, const platform::Rect& client,
                              const platform::Font& font) const {
  using platform::Rect;
  std::lock_guard lock(mutex_);
  dc.FillRect(client, platform::Brush::Solid(colors_.border));
  const Rect text{client.left + kMargin, client.top + kMargin, client.right - kMargin, client.bottom - kMargin};
  // This return comes before anything is selected into the context, so there is nothing to
  // restore.
  if (text.Width() < 4 || text.Height() < 4) return;
  const platform::Font previousFont = dc.SelectFont(font);
  dc.FillRect(text, platform::Brush::Solid(colors_.background));
  const platform::Pen previousPen = dc.SelectPen(platform::Pen{platform::PenStyle::kSolid, 1, colors_.frame});
  const platform::Brush previousBrush = dc.SelectBrush(platform::Brush::Hollow());
  // The frame lies one pixel outside the text area, in the margin, where the lines cannot paint
  // over it.
  dc.Rectangle(Rect{client.left + kMargin - 1, client.top + kMargin - 1, client.right - kMargin + 1,
                    client.bottom - kMargin + 1});
  dc.SetTextColor(colors_.text);
  dc.SetBackgroundColor(colors_.background);
  dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
  dc.SetClipRect(text);
  const int32_t end =
      std::min<int64_t>(static_cast<int64_t>(firstVisible_) + visibleLines_, static_cast<int64_t>(lines_.size()));
  for (int32_t i = std::max(0, firstVisible_), row = 0; i < end; ++i, ++row) {
    const OutputWindowLine& line = lines_[i];
    const int32_t y = client.top + kMargin + kInnerIndent + row * (lineHeight_ + kLineSpacing);
    // The horizontal offset moves the icon along with the text, and the clip rectangle cuts off
    // what leaves the text area.
    const int32_t iconX = client.left + kMargin + kInnerIndent - horizontalOffset_;
    const bool plain = line.kind == 'B';
    if (const platform::Bitmap* image = plain ? nullptr : ImageOf(line.kind)) {
      dc.DrawBitmap(*image, Rect{iconX, y, iconX + iconWidth_, y + iconHeight_}, platform::BlitOp::kSourceCopy);
    }
    const bool selected = i == selected_;
    if (selected) {
      dc.SetTextColor(colors_.selectedText);
      dc.SetBackgroundColor(colors_.selectedBackground);
      dc.SetBackgroundMode(platform::BackgroundMode::kOpaque);
    }
    // A line of kind 'B' starts where the icons do. Other lines keep the icon's room even when
    // there is no image to draw, so their texts stay aligned.
    const int32_t textX = iconX + (plain ? 0 : iconWidth_ + iconGap_);
    dc.DrawText(line.text, Rect{textX, y, text.right, text.bottom}, platform::TextAlign::kLeft);
    // The normal colours return at once, so the next line is not drawn as selected.
    if (selected) {
      dc.SetTextColor(colors_.text);
      dc.SetBackgroundColor(colors_.background);
      dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
    }
  }
  dc.ClearClip();
  dc.SelectBrush(previousBrush);
  dc.SelectPen(previousPen);
  dc.SelectFont(previousFont);
}
