/*
 * Places a tree of containers, controls and texts in rows, then moves the windows and draws the
 * decoration from the stored rectangles. Arrange runs down from the root: PlaceContainer insets
 * the area, PlaceRows walks the rows and hands groups back to PlaceContainer and other items to
 * PlaceItem, and the sizes used travel back up. A pass with kLayoutNominal records each item's
 * share of the width, which later passes without that flag scale to the area, so it has to come
 * first. MoveWindows and Draw compute no layout and need an Arrange before them.
 */
#include "qzstudio/controls/LayoutTree.h"

#include <algorithm>

#include "platform/DrawEdge.h"

namespace {

// The space between a container's edge and its rows on each side, and also what a group adds below
// itself when another row follows.
constexpr int32_t kInset = 16;
constexpr int32_t kFrame = 2 * kInset;
constexpr int32_t kEdge = 2;  // the bump edge drawn around the root and the groups
// The label's text takes 10 of these 14 pixels, which leaves 4 between it and the control.
constexpr int32_t kCaptionHeight = 14;
constexpr int32_t kCaptionTextHeight = 10;
constexpr int32_t kGroupCaptionIndent = 8;
// The group's caption reaches from 5 above the top edge to 5 below it, so it sits across the line.
constexpr int32_t kGroupCaptionRise = 5;
// The flags that PlaceRows hands down to nested groups. Either one also makes it store the row
// sizes.
constexpr uint32_t kRecordingFlags = kLayoutNominal | kLayoutRecording;

platform::Rect Shifted(const platform::Rect& r, const LayoutOffset& o) {
  return platform::Rect{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

// A negative `by` shrinks the rectangle; DrawNode uses that to get from the caption's box back to
// its text.
platform::Rect Grown(const platform::Rect& r, int32_t by) {
  return platform::Rect{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The smallest size up to `most` that holds, `most` holding. The items grow with the
// area no faster than the area does, so every size above one that holds holds too.
template <typename Holds>
int32_t SmallestHolding(int32_t most, const Holds& holds) {
  // Sizes below `low` are known to fail and `high` is known to hold, until both meet. With `most`
  // 100 and 37 the smallest that holds, the tries are 50, 25, 38, 32, 35, 37 and 36. `most` itself
  // is not tried, so the caller must be sure of it.
  int32_t low = 0;
  int32_t high = most;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return high;
}

}  // namespace

LayoutTree::LayoutTree() {
  root_.name = "root";
  root_.kind = 'R';
}

void LayoutTree::SetColor(int option, platform::Color color) {
  // Other options are ignored.
  if (option == 1) color_ = color;
}

LayoutNode* LayoutTree::AddNode(const char* name, char kind, uint8_t controlType, int row, int32_t minW, int32_t minH,
                                int32_t nomW, int32_t nomH, LayoutNode* parent, void* window, uint32_t style,
                                bool caption) {
  if (parent == nullptr) return nullptr;
  // A row that is out of range, negative ones included, appends a single new row: asking for row 5
  // of a parent with two rows creates row 2 and uses it. Callers therefore have to add rows in
  // order if their numbers are to hold.
  if (row < 0 || row >= static_cast<int>(parent->rows.size())) parent->rows.push_back(std::make_unique<LayoutRow>());
  LayoutRow& target =
      row >= 0 && row < static_cast<int>(parent->rows.size()) ? *parent->rows[row] : *parent->rows.back();
  auto node = std::make_unique<LayoutNode>();
  node->name = name != nullptr ? name : "";
  node->kind = kind;
  node->controlType = controlType;
  node->minWidth = minW;
  node->minHeight = minH;
  node->nominalWidth = nomW;
  node->nominalHeight = nomH;
  node->window = window;
  node->style = style;
  node->flags = caption ? 1 : 0;
  target.items.push_back(std::move(node));
  // The row owns the node through its pointer, so the address returned stays good when more items
  // are added, for as long as the node is in the tree.
  return target.items.back().get();
}

LayoutNode* LayoutTree::AddPlainGroup(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                                      LayoutNode* parent) {
  return AddNode(name, 'G', 0, row, minW, minH, nomW, nomH, parent, nullptr, 0, false);
}

LayoutNode* LayoutTree::AddGroup(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                                 LayoutNode* parent, const char* caption) {
  // The caption flag is set even for a null caption, which becomes an empty text.
  LayoutNode* node = AddNode(name, 'G', 0, row, minW, minH, nomW, nomH, parent, nullptr, 0, true);
  if (node != nullptr) node->caption = caption != nullptr ? caption : "";
  return node;
}

LayoutNode* LayoutTree::AddControl(const char* name, uint8_t controlType, int row, int32_t minW, int32_t minH,
                                   int32_t nomW, int32_t nomH, LayoutNode* parent, void* window, uint32_t style) {
  return AddNode(name, 'C', controlType, row, minW, minH, nomW, nomH, parent, window, style, false);
}

LayoutNode* LayoutTree::AddLabeledControl(const char* name, uint8_t controlType, int row, int32_t minW, int32_t minH,
                                          int32_t nomW, int32_t nomH, LayoutNode* parent, void* window,
                                          const char* label, uint32_t style) {
  // The space for the label is reserved even when the label is null, which keeps the control level
  // with labelled neighbours.
  LayoutNode* node = AddNode(name, 'C', controlType, row, minW, minH, nomW, nomH, parent, window, style, true);
  if (node != nullptr) node->caption = label != nullptr ? label : "";
  return node;
}

LayoutNode* LayoutTree::AddText(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                                LayoutNode* parent, uint32_t style) {
  // The name is also the text that DrawNode shows for this kind.
  return AddNode(name, 'T', 0, row, minW, minH, nomW, nomH, parent, nullptr, style, false);
}

int LayoutTree::SetRowName(LayoutNode* node, int row, const char* name) {
  // Unlike AddNode this creates no row, so the row must already have an item.
  if (node == nullptr || row < 0 || row >= static_cast<int>(node->rows.size())) return 0;
  node->rows[row]->name = name != nullptr ? name : "";
  return 1;
}

int LayoutTree::Arrange(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags) {
  // Remembered for NeededSize, which has to put this layout back after its trials. The copy below
  // takes the used sizes that PlaceContainer writes, so the remembered area stays as given.
  arranged_ = Area{x, y, width, height};
  arrangedFlags_ = flags;
  Area area = arranged_;
  PlaceContainer(root_, area, flags);
  return 1;
}

// A row's items take their shares of the area and their gaps besides: the rows may
// reach into the root's inset on the far side, never onto its edge.
platform::Size LayoutTree::Extent(int32_t width, int32_t height) {
  // A trial from the origin, so right and bottom edges can be read as sizes. It overwrites the
  // rectangles of the real layout, and the caller has to arrange again.
  Area area{0, 0, width, height};
  PlaceContainer(root_, area, 0);
  const platform::Point reach = Reach(root_);
  return {reach.x + kEdge, reach.y + kEdge};
}

platform::Point LayoutTree::Reach(const LayoutNode& node) {
  // The node's own rectangle is left out on purpose of the result: the root's spans at least the
  // whole area, and with kEdge added no size would ever hold. An empty tree gives 0.
  platform::Point reach{0, 0};
  for (const auto& row : node.rows) {
    for (const auto& item : row->items) {
      const platform::Point inner = Reach(*item);
      reach.x = std::max({reach.x, item->rect.right, inner.x});
      reach.y = std::max({reach.y, item->rect.bottom, inner.y});
    }
  }
  return reach;
}

platform::Size LayoutTree::NeededSize() {
  const Area last = arranged_;
  const uint32_t lastFlags = arrangedFlags_;
  // The extent in a very large area is the upper bound of both searches. Each search varies one
  // side and keeps the other at its bound, so the two do not disturb each other.
  const platform::Size most = Extent(kNominalArea, kNominalArea);
  const platform::Size needed{SmallestHolding(most.cx, [&](int32_t w) { return Extent(w, most.cy).cx <= w; }),
                              SmallestHolding(most.cy, [&](int32_t h) { return Extent(most.cx, h).cy <= h; })};
  // The trials have left their own rectangles in the nodes; this restores the last layout before
  // anyone moves windows or draws.
  Arrange(last.x, last.y, last.width, last.height, lastFlags);
  return needed;
}

void LayoutTree::PlaceContainer(LayoutNode& node, Area& area, uint32_t flags) {
  // kLayoutNoRootInset concerns the root alone: a group is inset whatever the flags say.
  const bool inset = node.kind == 'G' || (flags & kLayoutNoRootInset) == 0;
  Area inner = inset ? Area{area.x + kInset, area.y + kInset, area.width - kFrame, area.height - kFrame} : area;
  PlaceRows(node, inner, flags);
  // Passed up without the frame; PlaceRows adds kFrame to a group's height itself.
  area.usedWidth = inner.usedWidth;
  area.usedHeight = inner.usedHeight;
  if (node.kind == 'G') {
    // A group shrinks to its content instead of filling what it was offered: 200 by 100 used at
    // (10, 20) gives the rectangle 10, 20, 242, 152.
    node.rect = {area.x, area.y, area.x + inner.usedWidth + kFrame, area.y + inner.usedHeight + kFrame};
    if (node.HasCaption()) {
      node.captionRect = {area.x + kGroupCaptionIndent, area.y - kGroupCaptionRise,
                          area.x + kGroupCaptionIndent + inner.usedWidth, area.y + kGroupCaptionRise};
    }
    return;
  }
  node.rect.left = area.x;
  node.rect.top = area.y;
  // The root keeps the area it was given and grows when the rows alone need more: with a width of
  // 300 and 310 used, the right edge is at x + 342.
  node.rect.right = inner.usedWidth > area.width ? area.x + inner.usedWidth + kFrame : area.x + area.width;
  node.rect.bottom = inner.usedHeight > area.height ? area.y + inner.usedHeight + kFrame : area.y + area.height;
}

void LayoutTree::PlaceRows(LayoutNode& node, Area& area, uint32_t flags) {
  int32_t y = area.y;
  int32_t remaining = area.height;
  int32_t widest = 0;
  int32_t total = 0;
  uint32_t carried = flags & kRecordingFlags;
  for (std::size_t r = 0; r < node.rows.size(); ++r) {
    LayoutRow& row = *node.rows[r];
    const bool lastRow = r + 1 == node.rows.size();
    int32_t x = area.x;
    int32_t rowWidth = 0, rowHeight = 0, rowGap = 0;
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      LayoutNode& item = *row.items[i];
      // Each item is offered the full width, not what is left of the row, because its percentage
      // refers to the whole content width.
      Area offered{x, y, area.width, remaining};
      if (item.kind == 'G') {
        PlaceContainer(item, offered, carried);
        if (!lastRow) rowGap += kInset;
        rowHeight = std::max(rowHeight, offered.usedHeight + kFrame);
      } else if (item.kind == 'C' || item.kind == 'T') {
        // Built anew from `flags` for each item, so that the position bits of the item before do
        // not stick.
        carried = (flags & kRecordingFlags) | (i + 1 < row.items.size() ? kLayoutNotLastInRow : 0) |
                  (lastRow ? 0 : kLayoutNotLastRow);
        offered.height = remaining + rowGap;
        PlaceItem(item, offered, carried);
        rowHeight = std::max(rowHeight, offered.usedHeight);
      } else {
        // An item of another kind takes no room and gets no rectangle.
        continue;
      }
      rowWidth += offered.usedWidth;
      x += offered.usedWidth;
    }
    y += rowHeight + rowGap;
    total += rowHeight + rowGap;
    widest = std::max(widest, rowWidth + rowGap);
    // Held at 0 once the rows have used up the height; Measure then falls back on the minimum and
    // needed heights.
    remaining = std::max(0, remaining - rowHeight - rowGap);
    if (flags & kRecordingFlags) {
      row.width = rowWidth + rowGap;
      row.height = rowHeight + rowGap;
    }
  }
  area.usedWidth = widest;
  area.usedHeight = total;
  if ((flags & kRecordingFlags) == 0) return;
  // The total is known after the last row, which is why the rows and the percentages get it in a
  // second step.
  for (auto& row : node.rows) row->totalHeight = total;
  ComputePercentages(node, widest, total, flags);
}

void LayoutTree::PlaceItem(LayoutNode& item, Area& area, uint32_t flags) {
  Area offered = area;
  // The label comes out of the height offered and is added to the height used again: with 100
  // offered, the control gets at most 86 unless its minimum or needed height is larger.
  if (item.HasCaption()) offered.height -= kCaptionHeight;
  int32_t w = 0, h = 0;
  Measure(item, offered, flags, &w, &h);
  // The gap counts as used space but stays out of the item's rectangle.
  area.usedWidth = w + ((flags & kLayoutNotLastInRow) ? LayoutNode::kGap : 0);
  area.usedHeight = h + ((flags & kLayoutNotLastRow) ? LayoutNode::kGap : 0);
  int32_t y = area.y;
  if (item.HasCaption()) {
    item.captionRect = {area.x, y, area.x + w, y + kCaptionTextHeight};
    y += kCaptionHeight;
    area.usedHeight += kCaptionHeight;
  }
  item.rect = {area.x, y, area.x + w, y + h};
}

// Outside a nominal pass the width is a share of the area and the height is all that remains. The
// limits apply in order, later ones winning: 25 percent of 400 is 100, a minimum of 120 raises it,
// a nominal width of 110 cuts it, and a needed width of 130 has the last word.
void LayoutTree::Measure(const LayoutNode& item, const Area& area, uint32_t flags, int32_t* w, int32_t* h) {
  if (flags & kLayoutNominal) {
    *w = item.nominalWidth;
    *h = item.nominalHeight;
    return;
  }
  *w = static_cast<int32_t>(area.width * item.widthPercentage / 100);
  *h = area.height;
  *w = std::max(std::min(std::max(*w, item.minWidth), item.nominalWidth), item.neededWidth);
  *h = std::max(std::min(std::max(*h, item.minHeight), item.nominalHeight), item.neededHeight);
}

void LayoutTree::ComputePercentages(LayoutNode& node, int32_t contentWidth, int32_t contentHeight, uint32_t flags) {
  // Without the nominal flag the items have been fitted to an area, so the shares recorded before
  // must stay.
  if ((flags & kLayoutNominal) == 0) return;
  for (std::size_t r = 0; r < node.rows.size(); ++r) {
    const auto& items = node.rows[r]->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      LayoutNode& item = *items[i];
      // Groups carry no share; the items inside one get theirs against the group's own content
      // when its rows are placed.
      if (item.kind != 'C' && item.kind != 'T') continue;
      const int32_t w = item.nominalWidth + (i + 1 < items.size() ? LayoutNode::kGap : 0);
      const int32_t h = item.nominalHeight + (r + 1 < node.rows.size() ? LayoutNode::kGap : 0);
      // The last item of a row, 100 wide in a content of 400, gets 25. Empty content gives 0, as a
      // division by zero would yield a value that Measure cannot convert to an integer.
      item.widthPercentage = contentWidth != 0 ? 100.0 * w / contentWidth : 0;
      item.heightPercentage = contentHeight != 0 ? 100.0 * h / contentHeight : 0;
      item.referenceWidth = contentWidth;
      item.referenceHeight = contentHeight;
    }
  }
}

void LayoutTree::MoveWindows(const LayoutOffset& offset, const LayoutMover& mover) const {
  MoveNode(root_, offset, mover);
}

void LayoutTree::MoveNode(const LayoutNode& node, const LayoutOffset& offset, const LayoutMover& mover) const {
  // A node without a window moves nothing, but the walk still goes down into its rows.
  if (node.window != nullptr) {
    platform::Rect r = Shifted(node.rect, offset);
    // The extra height goes to the window alone; the stored rectangle, which Draw uses for the
    // frame, stays as it was.
    if (node.controlType == 1 && !offset.dragging) r.bottom += LayoutNode::kDropHeight;
    mover(node.window, r);
  }
  for (const auto& row : node.rows) {
    for (const auto& item : row->items) MoveNode(*item, offset, mover);
  }
}

void LayoutTree::Draw(platform::DeviceContext& dc, const LayoutOffset& offset) const {
  // Selected before the walk because the captions are measured as well as drawn with it, and put
  // back afterwards.
  const platform::Font previousFont = dc.SelectFont(font_);
  DrawNode(dc, root_, offset);
  dc.SelectFont(previousFont);
}

void LayoutTree::DrawNode(platform::DeviceContext& dc, const LayoutNode& node, const LayoutOffset& offset) const {
  const platform::Rect r = Shifted(node.rect, offset);
  if (node.kind == 'R' || node.kind == 'G') {
    // The edge comes first, so that the caption's filled box interrupts its line.
    platform::DrawBumpEdge(dc, r);
    if (node.HasCaption()) {
      // The box follows the measured text; the stored caption rectangle gives just its top left
      // corner.
      const platform::Size size = dc.MeasureString(node.caption);
      const platform::Rect c = Shifted(node.captionRect, offset);
      const platform::Rect box = Grown(platform::Rect{c.left, c.top, c.left + size.cx, c.top + size.cy}, 2);
      dc.FillRect(box, platform::Brush::Solid(color_));
      dc.SetTextColor(0x000000);
      dc.SetBackgroundColor(color_);
      dc.SetBackgroundMode(platform::BackgroundMode::kOpaque);
      dc.DrawText(node.caption, Grown(box, -2), platform::TextAlign::kLeft);
    }
  }
  if (node.kind == 'C' && node.HasCaption()) {
    dc.SetTextColor(0x000000);
    dc.SetBackgroundMode(platform::BackgroundMode::kTransparent);
    dc.DrawText(node.caption, Shifted(node.captionRect, offset), platform::TextAlign::kLeft);
  }
  if (node.kind == 'T') {
    dc.SetBackgroundColor(color_);
    dc.DrawText(node.name, r, platform::TextAlign::kLeft);
  }
  if (node.style & kLayoutFramed) {
    // Rectangle fills its inside with the current brush, so a hollow one is needed to draw the
    // outline alone. The outline lies one pixel outside the item.
    const platform::Brush previousBrush = dc.SelectBrush(platform::Brush::Hollow());
    dc.Rectangle(Grown(r, 1));
    dc.SelectBrush(previousBrush);
  }
  // Children come after their container and so are drawn on top of it.
  for (const auto& row : node.rows) {
    for (const auto& item : row->items) DrawNode(dc, *item, offset);
  }
}
