/*
 * Keeps the bar's components and groups and computes the grid that shows them. Layout derives cell
 * size, columns and rectangles from the largest picture and name, so it must run before the cell
 * methods are used and again after items are added. VisibleIndex turns an item's index into its
 * place among the items that pass the filter; CellRect, HitTest and Select build on that place,
 * less the rows scrolled away.
 */
#include "qzstudio/librarybar/ShortcutBarModel.h"

#include <algorithm>

namespace {

// Cells lie this far apart.
constexpr int32_t kCellGap = 4;
// The bar's width beyond the columns: the scroll bar and the margins.
constexpr int32_t kWidthReserve = 48;
constexpr int32_t kScrollBarWidth = 24;
constexpr int32_t kMinimumSize = 32;

bool Contains(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

int ShortcutBarModel::AddGroup(const std::string& name, uint16_t id) {
  // The entry for all groups takes position 0, so the first group added gets position 1.
  if (groups_.empty()) {
    groups_.push_back({kAllGroupsName, kAllGroups});
    filter_ = kAllGroups;
  }
  groups_.push_back({name, id});
  return static_cast<int>(groups_.size()) - 1;
}

int ShortcutBarModel::AddItem(const std::string& name, void* bitmap, platform::Size bitmapSize, uint16_t group) {
  items_.push_back({name, bitmap, bitmapSize, group});
  return 0;
}

void ShortcutBarModel::Clear() {
  items_.clear();
  groups_.clear();
  selected_.reset();
  firstRow_ = lastFirstRow_ = 0;
}

const ShortcutBarModel::Group* ShortcutBarModel::FindGroupByName(const std::string& name) const {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.name == name; });
  return it != groups_.end() ? &*it : nullptr;
}

const ShortcutBarModel::Group* ShortcutBarModel::FindGroupById(uint16_t id) const {
  const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.id == id; });
  return it != groups_.end() ? &*it : nullptr;
}

int ShortcutBarModel::FindItem(const std::string& name) const {
  const auto it = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.name == name; });
  return it != items_.end() ? static_cast<int>(it - items_.begin()) : kNone;
}

void ShortcutBarModel::SetGroupFilter(uint16_t id) {
  filter_ = id;
  ComputeLastFirstRow();
  firstRow_ = 0;
}

bool ShortcutBarModel::IsShown(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) &&
         (filter_ == kAllGroups || items_[static_cast<std::size_t>(index)].group == filter_);
}

int ShortcutBarModel::ShownCount() const {
  if (filter_ == kAllGroups) return static_cast<int>(items_.size());
  return static_cast<int>(
      std::count_if(items_.begin(), items_.end(), [this](const Item& i) { return i.group == filter_; }));
}

void ShortcutBarModel::ComputeLastFirstRow() {
  const int shown = ShownCount();
  // The last row may scroll up to the top, and a full last row must not count twice: with 6
  // columns, 12 items give 1 and 13 give 2.
  lastFirstRow_ = std::max(0, shown / columns_ - (shown % columns_ == 0 ? 1 : 0));
}

void ShortcutBarModel::Select(int index) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  const int n = VisibleIndex(index);
  if (n < 0) return;
  // A cell above the first visible row has no rectangle, so scrolling starts again from row 0.
  if (n < firstRow_ * columns_) firstRow_ = 0;
  // Rows scroll while the cell lies below the content; a cell wider than the content
  // scrolls no further than its own row.
  while (firstRow_ < lastFirstRow_ && CellRect(index)->bottom > content_.bottom) ++firstRow_;
}

void ShortcutBarModel::Layout(int32_t width, int32_t height, platform::Size nameSize) {
  flags_ = 0;
  // A client this small keeps the previous geometry; only the flags are cleared.
  if (width < kMinimumSize || height < kMinimumSize) return;
  flags_ |= kLayoutValid;
  bitmapWidth_ = bitmapHeight_ = 0;
  for (const Item& item : items_) {
    bitmapWidth_ = std::max(bitmapWidth_, item.bitmapSize.cx);
    bitmapHeight_ = std::max(bitmapHeight_, item.bitmapSize.cy);
  }
  // Names are held to three pictures' width; without pictures the names alone count.
  cellWidth_ = bitmapWidth_ > 0 ? std::max(bitmapWidth_, std::min(nameSize.cx, 3 * bitmapWidth_)) : nameSize.cx;
  cellHeight_ = nameSize.cy + bitmapHeight_ + 4;
  // With cells 96 wide and a width of 348 this gives (348 - 48) / (96 + 4) = 3. The lower bound of
  // 1 also keeps the divisions by columns_ valid.
  columns_ = cellWidth_ <= 0 ? 1 : std::clamp((width - kWidthReserve) / (cellWidth_ + kCellGap), 1, kMaxColumns);

  content_ = {0, 0, width - kScrollBarWidth, height - std::min(height * 25 / 100, 100)};
  // The rows are counted while the height is still reduced by a quarter, at most 100; only then
  // does the content get its full height.
  visibleRows_ = (content_.Height() - 4) / (cellHeight_ + kCellGap);
  content_.bottom = height - 1;
  scrollBar_ = {0, 0, 0, 0};
  if (width - kScrollBarWidth < 20) {
    content_.right = width - 1;
  } else {
    scrollBar_ = {width - 23, 0, width - 1, height - 1};
    flags_ |= kScrollBarShown;
  }

  if (!selected_) {
    firstRow_ = 0;
  } else {
    const int row = VisibleIndex(*selected_) / columns_;
    // The selection is followed upwards only, with two rows kept above it: row 5 with first row 8
    // scrolls to 3.
    if (row < firstRow_) firstRow_ = std::max(0, row - 2);
  }
  ComputeLastFirstRow();
}

void ShortcutBarModel::ScrollTo(int row) { firstRow_ = std::clamp(row, 0, lastFirstRow_); }

int ShortcutBarModel::VisibleIndex(int index) const {
  if (!IsShown(index)) return -1;
  if (filter_ == kAllGroups) return index;
  return static_cast<int>(
      std::count_if(items_.begin(), items_.begin() + index, [this](const Item& i) { return i.group == filter_; }));
}

platform::Point ShortcutBarModel::CellOrigin(int n) const {
  // Gaps are left out of the centring: content 324 wide and 3 columns of 96 give 162 - 144 = 18.
  const int32_t x0 = content_.right / 2 - cellWidth_ * columns_ / 2;
  return {x0 + (n % columns_) * (cellWidth_ + kCellGap) + 2, (n / columns_) * (cellHeight_ + kCellGap) + 2};
}

std::optional<platform::Rect> ShortcutBarModel::CellRect(int index) const {
  const int n = VisibleIndex(index) - firstRow_ * columns_;
  if (VisibleIndex(index) < 0 || n < 0) return std::nullopt;
  const platform::Point at = CellOrigin(n);
  // The width includes the gap, so neighbours share an edge; HitTest gives such a point to the
  // lower index. Rows below the content get rectangles too, which Select needs to see whether to
  // scroll.
  return platform::Rect{at.x, at.y, at.x + cellWidth_ + kCellGap, at.y + cellHeight_ + 3};
}

int ShortcutBarModel::HitTest(platform::Point point) const {
  for (int index = 0; index < static_cast<int>(items_.size()); ++index) {
    const std::optional<platform::Rect> cell = CellRect(index);
    if (cell && Contains(*cell, point)) return index;
  }
  return kNone;
}
