// The lines of an output window and everything about them that needs no widget:
// the append rules (open line, line length limit), the rows that fit, the scroll
// positions, hit testing, the whole text, and painting through a device context.
//
// The build and live-control threads add and clear lines while the UI thread
// paints, so every operation takes the model's own mutex.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DeviceContext.h"
#include "qzstudio/controls/ScrollBarRange.h"

class CompilerMessageItem;

// One line: its text (without line end) and the attributes of the message it came from.
struct OutputWindowLine {
  uint16_t code = 0;
  char kind = 0;     // 'E', 'W', 'M', 'B', 'F' or 0
  char tag[4] = {};  // source tag, zero-terminated
  std::string text;
  uint16_t sheet = 0;
  int32_t x = 0;
  int32_t y = 0;
  // The opening of the workspace whose item `sheet` is (WorkspaceManager::GetOpening),
  // 0 for none: the item ids of one opening name other items in the next.
  uint32_t workspace = 0;
};

// The attributes AddText gives the lines it starts.
struct OutputLineAttributes {
  uint16_t sheet = 0;
  int32_t x = 0;
  int32_t y = 0;
  const char* tag = nullptr;
  char kind = 0;
  uint16_t code = 0;
  uint32_t workspace = 0;
};

enum class VerticalScroll { kTop, kBottom, kLineUp, kPageUp, kLineDown, kPageDown, kThumbTrack, kEndScroll };

struct OutputWindowColors {
  platform::Color background = 0xFFFFFF;
  platform::Color text = 0x000000;
  platform::Color border = 0x808080;
  platform::Color frame = 0x000000;
  platform::Color selectedText = 0x000000;
  platform::Color selectedBackground = 0x0000FF;
};

class OutputWindowModel {
 public:
  static constexpr int32_t kLineLengthLimit = 128;
  static constexpr int32_t kLineSpacing = 2;
  static constexpr int32_t kInnerIndent = 2;
  static constexpr int32_t kMargin = 8;
  static constexpr const char* kSampleText = "ABCDEFGHIJKLMNOPQRTSUWVXYZabcdefghijklmnopqrstuwvxyz0123456789";

  // Appends text: each line feed closes the open line; text that would bring the open
  // line past 128 characters starts a new line. Then scrolls so that the last line
  // is in view. 1.
  int AddText(std::string_view text, const OutputLineAttributes& attributes);
  // A compiler message on lines of its own: an unfinished line before it ends, and
  // so does its own last line. Its item is one of the workspace of that opening.
  int AddMessage(const CompilerMessageItem& item, uint32_t workspace);
  void Clear();

  int32_t GetLineCount() const;
  int32_t GetOpenLine() const;
  // A copy of the line, none outside the list.
  std::optional<OutputWindowLine> GetLine(int32_t index) const;
  // The line under client y, -1 above the first row or below the last line.
  int32_t LineAt(int32_t y) const;
  int32_t SelectLineAt(int32_t y);
  int32_t GetSelectedLine() const;
  // Every non-empty line followed by a line feed; `size` gets the sum of (length + 1)
  // over all lines, plus 1.
  std::string GetAllText(int32_t* size = nullptr) const;

  // Rows.
  int32_t GetFirstVisibleLine() const;
  int32_t GetVisibleLines() const;
  int32_t GetLineHeight() const;
  // Line height and rows for a client area of that height.
  void RecalcLineMetrics(int32_t lineHeight, int32_t clientHeight);

  // Scroll bars for a client area of that width; `measure` gives a text's width.
  // Leaves the vertical bar alone while a scroll box is dragged (answers none).
  struct ScrollBars {
    ScrollBarRange horizontal;
    ScrollBarRange vertical;
  };
  std::optional<ScrollBars> UpdateScrollBars(int32_t clientWidth,
                                             const std::function<int32_t(std::string_view)>& measure);
  // A vertical scroll action; answers the scroll box position to show.
  int32_t ScrollVertically(VerticalScroll action, int32_t trackPosition = 0);
  int32_t GetVerticalPosition() const;
  // Horizontal drag: the offset by which the text moves left; the end of the drag.
  void TrackHorizontally(int32_t offset);
  void EndHorizontalTrack();
  int32_t GetHorizontalOffset() const;
  void ResetHorizontalOffset();
  bool IsTracking() const;

  void SetIconMetrics(int32_t width, int32_t height, int32_t gap);
  void SetColors(const OutputWindowColors& colors);
  void SetImages(std::vector<platform::Bitmap> images);

  // Paints the client area: border band, framed text area, the visible rows with
  // their kind icons ('B' none) and the selected row highlighted.
  void Paint(platform::DeviceContext& dc, const platform::Rect& client, const platform::Font& font) const;

 private:
  void ScrollToEndLocked();
  const platform::Bitmap* ImageOf(char kind) const;

  mutable std::mutex mutex_;
  std::vector<OutputWindowLine> lines_;
  int32_t openLine_ = 0;
  int32_t horizontalOffset_ = 0;
  int32_t firstVisible_ = 0;
  int32_t visibleLines_ = 12;
  int32_t selected_ = -1;
  int32_t lineHeight_ = 0;
  int32_t iconWidth_ = 12;
  int32_t iconHeight_ = 12;
  int32_t iconGap_ = 4;
  uint32_t tracking_ = 0;  // bit 0 vertical, bit 1 horizontal drag
  int32_t pendingVertical_ = 0;
  int32_t verticalBox_ = 0;  // the vertical scroll box position
  ScrollBarRange vertical_{false, 0, 100, 10};
  OutputWindowColors colors_;
  std::vector<platform::Bitmap> images_;
};
