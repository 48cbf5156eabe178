// A grid with a pretend window for the Qt-free tests: a client area, a recording
// device context to measure texts with (its characters are half the font height
// wide), and a log of what it would repaint and scroll, of its notifications
// ("code row,col") and of what it posts ("message wParam lParam").
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/grid/GridInteraction.h"

class TestGrid : public GridInteraction {
 public:
  explicit TestGrid(int32_t rows = 0, int32_t columns = 0, int32_t fixedRows = 0, int32_t fixedColumns = 0,
                    platform::SysColorSource colors = platform::DefaultSysColor)
      : GridInteraction(rows, columns, fixedRows, fixedColumns, colors) {}

  // Sets sizes of every row and column and a client area, and recalculates.
  void Layout(int32_t rowHeight, int32_t columnWidth, int32_t clientWidth, int32_t clientHeight) {
    for (int32_t row = 0; row < GetRowCount(); ++row) SetRowHeight(row, rowHeight);
    for (int32_t col = 0; col < GetColumnCount(); ++col) SetColumnWidth(col, columnWidth);
    SetClientSize(clientWidth, clientHeight);
  }
  void ClearLog() {
    invalidated.clear();
    scrolls.clear();
    gridInvalidations = 0;
  }

  bool window = true;
  bool measuring = true;
  platform::RecordingDC dc;
  std::vector<platform::Rect> invalidated;
  std::vector<std::string> scrolls;  // "dx,dy"
  int gridInvalidations = 0;
  std::vector<std::string> notes;
  std::vector<std::string> posts;

 protected:
  void NotifyOwner(int32_t code, CCellID cell) override {
    notes.push_back(platform::Format("%d %d,%d", code, cell.row, cell.col));
  }
  void PostToOwner(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    posts.push_back(platform::Format("%u %u %d", message, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam)));
  }
  bool HasWindow() const override { return window; }
  void InvalidateGrid() override { ++gridInvalidations; }
  void InvalidateRect(const platform::Rect& rect) override { invalidated.push_back(rect); }
  void ScrollClient(int32_t dx, int32_t dy, const platform::Rect& /*area*/) override {
    scrolls.push_back(platform::Format("%d,%d", dx, dy));
  }
  bool WithDeviceContext(const std::function<void(platform::DeviceContext&)>& use) override {
    if (!measuring) return false;
    use(dc);
    return true;
  }
};

// The quoted texts of a recording's DrawText calls, in order.
inline std::vector<std::string> DrawnTexts(const platform::RecordingDC& dc) {
  std::vector<std::string> texts;
  for (const std::string& call : dc.CallsStartingWith("DrawText(")) {
    const std::size_t open = call.find('"');
    texts.push_back(call.substr(open + 1, call.size() - open - 3));
  }
  return texts;
}

inline bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
