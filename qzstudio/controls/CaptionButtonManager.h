// The caption-bar buttons of a frame, without a window: the standard close,
// maximize, minimize and help buttons (entries 0 to 3) and extra buttons (from
// entry 4) laid out from the right edge of the caption strip, hit-tested, shown
// hot, pressed or disabled, and turned into system commands (standard buttons) or
// notifications to the frame (extra buttons). The frame is reached through
// CaptionFrame; the caption bar widget draws what this lays out.
//
// Results are 0 for success or a negative code: -1 no memory, -2 bad argument or
// frame, -3 no frame, -4 the frame has no caption, -10 already attached, -11 not
// attached.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Geometry.h"
#include "qzstudio/controls/BitmapButtonModel.h"
#include "qzstudio/core/UserMessages.h"

// Window styles and system commands of a frame, as the system numbers them.
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_DLGFRAME = 0x00400000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_RESTORE = 0xF120;
inline constexpr uint32_t SC_CONTEXTHELP = 0xF180;
// Hit-test answers of the caption.
inline constexpr int32_t HTNOWHERE = 0;
inline constexpr int32_t HTCAPTION = 2;
inline constexpr int32_t HTMINBUTTON = 8;
inline constexpr int32_t HTMAXBUTTON = 9;
inline constexpr int32_t HTCLOSE = 20;
inline constexpr int32_t HTHELP = 21;

// What the manager needs of its frame.
class CaptionFrame {
 public:
  virtual ~CaptionFrame() = default;
  virtual uint32_t Style() const = 0;
  virtual uint32_t ExStyle() const = 0;
  virtual bool IsIconic() const = 0;
  virtual bool IsZoomed() const = 0;
  virtual bool IsActive() const = 0;
  virtual void SysCommand(uint32_t command) = 0;
  // WM_NOTIFY from an extra button: its control id and the header.
  virtual void Notify(const NotifyHeader& header) = 0;
  virtual void Redraw() = 0;
};

// The caption's sizes: the frame border, the caption height and the button size
// (normal and tool-window metrics), the small icon.
struct CaptionMetrics {
  int32_t borderX = 3, borderY = 3;            // dialog frame
  int32_t thickBorderX = 4, thickBorderY = 4;  // sizing frame
  int32_t captionHeight = 22, smallCaptionHeight = 17;
  int32_t sizeX = 22, sizeY = 22;            // caption buttons
  int32_t smallSizeX = 17, smallSizeY = 17;  // tool-window buttons
  int32_t smallIcon = 16;
};

class CaptionButtonManager {
 public:
  static constexpr int kClose = 0, kMaximize = 1, kMinimize = 2, kHelp = 3, kFirstExtra = 4;

  struct Button {
    BitmapButtonModel model;
    uint32_t id = 0;
    bool ownWidth = false;
    platform::Rect own;   // the rectangle given to AddButton (its width counts with ownWidth)
    platform::Rect rect;  // laid out, in strip coordinates; empty when not shown
  };

  CaptionButtonManager();
  ~CaptionButtonManager();
  CaptionButtonManager(const CaptionButtonManager&) = delete;
  CaptionButtonManager& operator=(const CaptionButtonManager&) = delete;

  int Attach(CaptionFrame* frame, uint32_t iconId);
  int Detach();
  bool IsAttached() const { return frame_ != nullptr; }
  // An extra button: kinds 0 to 7, with its own width when `ownWidth`.
  int AddButton(const platform::Rect* rect, uint32_t id, int kind, bool ownWidth);
  // The extra button with that control id; null when there is none.
  const Button* GetButtonById(uint32_t id) const;
  const std::vector<Button>& Buttons() const { return buttons_; }
  uint32_t IconId() const { return iconId_; }

  // Lays the buttons out in a strip `stripWidth` wide; answers the frame's minimum
  // width for a caption text "W..." `minTextWidth` wide.
  int32_t Layout(int32_t stripWidth, int32_t minTextWidth, const CaptionMetrics& metrics = {});
  // The height of the caption strip.
  static int32_t StripHeight(uint32_t style, uint32_t exStyle, const CaptionMetrics& metrics = {});
  // The left edge of the button area (the leftmost shown button), or `stripWidth`.
  int32_t ButtonAreaLeft(int32_t stripWidth) const;

  // The entry under a point of the strip that is shown, or -1; and its hit code.
  int EntryAt(platform::Point point) const;
  int32_t HitTest(platform::Point point) const;

  // Mouse input in strip coordinates. A press (code 1 left, 2 left double, 3
  // right, 4 right double) on an enabled button holds it down and answers true;
  // moves show it pressed only while the pointer is inside; a left release inside
  // the held button acts on a left press (code 1: the system command of a
  // standard button, NM_CLICK or NM_DBLCLK from an extra one); a right release
  // notifies NM_RCLICK or NM_RDBLCLK for a right press.
  bool Press(platform::Point point, BitmapButtonModel::PressCode code);
  void Move(platform::Point point);
  void Leave();
  void LeftUp(platform::Point point);
  void RightUp(platform::Point point);
  int PressedIndex() const { return pressed_; }
  int HotIndex() const { return hot_; }

 private:
  // How a button-up ended a press of its button: the pressed entry, whether the
  // pointer is inside it, and whether the press was a single one.
  struct Release {
    int entry;
    bool inside;
    bool once;
  };
  // Ends the press a button-up of that side ends; none for a press of the other side.
  std::optional<Release> EndPress(platform::Point point, bool right);
  // The released button back to normal and the hot state refreshed under the pointer.
  void Settle(int entry, platform::Point point);
  bool IsValid(int index) const;
  void SetState(int index, int32_t state);

  CaptionFrame* frame_ = nullptr;
  uint32_t iconId_ = 0;
  std::vector<Button> buttons_;
  int pressed_ = -1;
  int hot_ = -1;
  BitmapButtonModel::PressCode press_ = BitmapButtonModel::kNone;
};
