// The arrangement of a bar's or pane's child controls without a dialog template.
// The owner describes a tree: the root and groups hold rows, rows hold items left
// to right, an item is a control, a static text or a nested group. A nominal
// arrangement records every item's share of its container; later arrangements at
// the real size scale the items by those shares between their minimum and nominal
// sizes, and never below what the item needs (its window and its label, as the
// owner measured them). The tree moves the controls (through the caller's mover)
// and paints what is no window: group frames and captions, control labels and texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/DeviceContext.h"

// Arrangement flags.
inline constexpr uint32_t kLayoutNotLastInRow = 0x10;
inline constexpr uint32_t kLayoutNotLastRow = 0x20;
inline constexpr uint32_t kLayoutFramed = 0x10000000;  // node style: a one-pixel frame around the item
inline constexpr uint32_t kLayoutNominal = 0x20000000;
inline constexpr uint32_t kLayoutRecording = 0x40000000;
inline constexpr uint32_t kLayoutNoRootInset = 0x80000000;

// Added to every rectangle when windows are moved or nodes drawn; `dragging` while
// a scroll box is dragged (combo boxes then keep their plain height).
struct LayoutOffset {
  int32_t x = 0;
  int32_t y = 0;
  bool dragging = false;
};

class LayoutTree;
struct LayoutRow;

struct LayoutNode {
  static constexpr int32_t kGap = 8;
  static constexpr int32_t kDropHeight = 200;

  std::string name;
  uint32_t flags = 0;  // bit 0: has a caption
  uint32_t style = 0;
  char kind = 0;                                 // 'R' root, 'G' group, 'C' control, 'T' text
  uint8_t controlType = 0;                       // 1: a drop-down combo box
  std::vector<std::unique_ptr<LayoutRow>> rows;  // 'R' and 'G'
  int32_t minWidth = 0, minHeight = 0, nominalWidth = 0, nominalHeight = 0;
  int32_t neededWidth = 0, neededHeight = 0;  // the least the owner measured for the item
  double widthPercentage = 0, heightPercentage = 0;
  int32_t referenceWidth = 0, referenceHeight = 0;
  platform::Rect rect{0, 0, 16, 16};
  void* window = nullptr;  // the caller's control, not owned
  std::string caption;
  platform::Rect captionRect;

  bool HasCaption() const { return (flags & 1) != 0; }
};

struct LayoutRow {
  std::string name;
  std::vector<std::unique_ptr<LayoutNode>> items;
  int32_t width = 0, height = 0, totalHeight = 0;
};

// Moves a control window to the rectangle.
using LayoutMover = std::function<void(void* window, const platform::Rect& rect)>;

class LayoutTree {
 public:
  LayoutTree();

  LayoutNode* GetRoot() { return &root_; }
  void SetColor(int option, platform::Color color);
  platform::Color GetColor() const { return color_; }
  void SetFont(const platform::Font& font) { font_ = font; }
  const platform::Font& GetFont() const { return font_; }

  // A node at the end of the parent's row `row` (a missing row is appended at the
  // end); null without a parent.
  LayoutNode* AddNode(const char* name, char kind, uint8_t controlType, int row, int32_t minW, int32_t minH,
                      int32_t nomW, int32_t nomH, LayoutNode* parent, void* window, uint32_t style, bool caption);
  LayoutNode* AddPlainGroup(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                            LayoutNode* parent);
  LayoutNode* AddGroup(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                       LayoutNode* parent, const char* caption);
  LayoutNode* AddControl(const char* name, uint8_t controlType, int row, int32_t minW, int32_t minH, int32_t nomW,
                         int32_t nomH, LayoutNode* parent, void* window, uint32_t style = 0);
  LayoutNode* AddLabeledControl(const char* name, uint8_t controlType, int row, int32_t minW, int32_t minH,
                                int32_t nomW, int32_t nomH, LayoutNode* parent, void* window, const char* label,
                                uint32_t style = 0);
  LayoutNode* AddText(const char* name, int row, int32_t minW, int32_t minH, int32_t nomW, int32_t nomH,
                      LayoutNode* parent, uint32_t style = 0);
  int SetRowName(LayoutNode* node, int row, const char* name);

  // Arranges the whole tree in the area; 1.
  int Arrange(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags);
  // The nominal arrangement that records the shares.
  int ArrangeDefault() { return Arrange(0, 0, kNominalArea, kNominalArea, kLayoutNominal); }
  // The smallest area whose arrangement holds every item inside the root's edge; the
  // items stay arranged as the last arrangement left them.
  platform::Size NeededSize();
  // Every control window at its rectangle plus the offset; a combo box 200 pixels
  // higher unless the offset says a scroll box is being dragged.
  void MoveWindows(const LayoutOffset& offset, const LayoutMover& mover) const;
  void Draw(platform::DeviceContext& dc, const LayoutOffset& offset) const;

 private:
  static constexpr int32_t kNominalArea = 8000;
  struct Area {
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t usedWidth = 0, usedHeight = 0;
  };
  // What the items take inside the root's edge, arranged in an area of that size.
  platform::Size Extent(int32_t width, int32_t height);
  // The right and bottom that the node's items reach, nested ones included.
  static platform::Point Reach(const LayoutNode& node);
  void PlaceContainer(LayoutNode& node, Area& area, uint32_t flags);
  void PlaceRows(LayoutNode& node, Area& area, uint32_t flags);
  void PlaceItem(LayoutNode& item, Area& area, uint32_t flags);
  static void Measure(const LayoutNode& item, const Area& area, uint32_t flags, int32_t* w, int32_t* h);
  static void ComputePercentages(LayoutNode& node, int32_t contentWidth, int32_t contentHeight, uint32_t flags);
  void MoveNode(const LayoutNode& node, const LayoutOffset& offset, const LayoutMover& mover) const;
  void DrawNode(platform::DeviceContext& dc, const LayoutNode& node, const LayoutOffset& offset) const;

  LayoutNode root_;
  Area arranged_;  // the last arrangement's area
  uint32_t arrangedFlags_ = 0;
  platform::Color color_ = 0;
  platform::Font font_;
};
