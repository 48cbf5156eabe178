// The component shortcut bar without a window: the components (name, picture and
// group) and groups it shows, the group filter, the selection, and the geometry of
// its grid of cells: cell size from the largest picture and name, the columns that
// fit the width (one to six), the content and scroll-bar rectangles, the rows the
// scroll bar moves through, each component's cell and the cell under a point.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

class ShortcutBarModel {
 public:
  static constexpr uint16_t kAllGroups = 0x7FFF;
  static constexpr const char* kAllGroupsName = "ALL GROUPS";
  static constexpr int kNone = 0x7FFF;
  static constexpr int kMaxColumns = 6;
  // Layout flags.
  static constexpr uint32_t kLayoutValid = 0x2000;
  static constexpr uint32_t kScrollBarShown = 0x4000;
  static constexpr uint32_t kOuterFrame = 0x8000;
  // Rows moved by a page of the scroll bar.
  static constexpr int kPageRows = 10;

  struct Item {
    std::string name;
    void* bitmap = nullptr;  // the symbol engine's device bitmap handle
    platform::Size bitmapSize;
    uint16_t group = 0;
  };
  struct Group {
    std::string name;
    uint16_t id = 0;
  };

  // Appends the group, "ALL GROUPS" before the first; the new group's position.
  int AddGroup(const std::string& name, uint16_t id);
  // Appends a component; 0.
  int AddItem(const std::string& name, void* bitmap, platform::Size bitmapSize, uint16_t group);
  void Clear();

  const std::vector<Item>& Items() const { return items_; }
  const std::vector<Group>& Groups() const { return groups_; }
  // The first group with the exact name or the id; null when none.
  const Group* FindGroupByName(const std::string& name) const;
  const Group* FindGroupById(uint16_t id) const;
  // The first item with exactly that name; kNone when none.
  int FindItem(const std::string& name) const;

  // Shows one group (kAllGroups: every item) from its first row.
  void SetGroupFilter(uint16_t id);
  uint16_t GetGroupFilter() const { return filter_; }
  bool IsShown(int index) const;

  // The selected item (brought into view), or none.
  void Select(int index);
  std::optional<int> GetSelected() const { return selected_; }

  // The grid for a client of width × height whose largest name measures `nameSize`
  // in the names' font.
  void Layout(int32_t width, int32_t height, platform::Size nameSize);
  uint32_t Flags() const { return flags_; }
  bool IsLaidOut() const { return (flags_ & kLayoutValid) != 0; }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  int32_t BitmapWidth() const { return bitmapWidth_; }
  int32_t BitmapHeight() const { return bitmapHeight_; }
  int Columns() const { return columns_; }
  int VisibleRows() const { return visibleRows_; }
  const platform::Rect& ContentRect() const { return content_; }
  const platform::Rect& ScrollBarRect() const { return scrollBar_; }

  int FirstRow() const { return firstRow_; }
  int LastFirstRow() const { return lastFirstRow_; }
  // Scrolls to the row, held within 0 and the last first-row.
  void ScrollTo(int row);

  // The number of shown items before the item, or -1 for an item not shown.
  int VisibleIndex(int index) const;
  // The origin of the cell at position `n` counted from the first visible row.
  platform::Point CellOrigin(int n) const;
  // The rectangle of a shown item below the first visible row; none otherwise.
  std::optional<platform::Rect> CellRect(int index) const;
  // The first shown item whose cell holds the point (edges included); kNone when none.
  int HitTest(platform::Point point) const;

 private:
  int ShownCount() const;
  void ComputeLastFirstRow();

  std::vector<Item> items_;
  std::vector<Group> groups_;
  uint16_t filter_ = kAllGroups;
  std::optional<int> selected_;
  uint32_t flags_ = 0;
  int32_t bitmapWidth_ = 0, bitmapHeight_ = 0, cellWidth_ = 0, cellHeight_ = 0;
  int columns_ = 1, visibleRows_ = 0, firstRow_ = 0, lastFirstRow_ = 0;
  platform::Rect content_{0, 0, 0, 0};
  platform::Rect scrollBar_{0, 0, 0, 0};
};
