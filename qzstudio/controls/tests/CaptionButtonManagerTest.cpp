/*
 * Tests the buttons that a manager lays out and runs in a window's caption, using a fake frame in
 * place of a window. Entries 0 to 3 are the standard buttons close, maximize, minimize and help;
 * added buttons follow from 4 on. Layout reads the frame's styles and state and sets the
 * rectangles, so it has to run before any hit test or mouse step. Mouse calls update the entries'
 * button models, and a completed click reaches the frame as a system command or, for added
 * buttons, as a notification.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qzstudio/controls/CaptionButtonManager.h"

namespace {

using platform::Point;
using platform::Rect;

constexpr uint32_t kFrameStyle = WS_BORDER | WS_DLGFRAME | WS_SYSMENU | WS_MAXIMIZEBOX | WS_MINIMIZEBOX;

// A frame that keeps what the manager tells it.
class FakeFrame : public CaptionFrame {
 public:
  explicit FakeFrame(uint32_t style = kFrameStyle, uint32_t exStyle = 0) : style(style), exStyle(exStyle) {}
  uint32_t Style() const override { return style; }
  uint32_t ExStyle() const override { return exStyle; }
  bool IsIconic() const override { return iconic; }
  bool IsZoomed() const override { return zoomed; }
  bool IsActive() const override { return true; }
  // Follows maximize and restore in its own zoomed flag, because the manager asks IsZoomed to
  // decide which of the two a click on the maximize button sends.
  void SysCommand(uint32_t command) override {
    commands.push_back(command);
    if (command == SC_MAXIMIZE) zoomed = true;
    if (command == SC_RESTORE) zoomed = false;
  }
  void Notify(const NotifyHeader& header) override { notes.push_back(header.code); }
  void Redraw() override { ++redraws; }

  uint32_t style;
  uint32_t exStyle;
  bool iconic = false;
  bool zoomed = false;
  std::vector<uint32_t> commands;
  std::vector<int32_t> notes;
  int redraws = 0;
};

// The centre of an entry's rectangle.
Point Centre(const CaptionButtonManager& manager, int entry) {
  const Rect& r = manager.Buttons()[static_cast<std::size_t>(entry)].rect;
  return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(CaptionButtonManager, AttachAndAddButtonCodes) {
  FakeFrame noCaption(WS_SYSMENU);
  FakeFrame frame;
  CaptionButtonManager manager;
  // Adding needs an attached frame, and its absence has its own code, -11.
  EXPECT_EQ(manager.AddButton(nullptr, 100, 0, false), -11);
  EXPECT_EQ(manager.Attach(nullptr, 1), -2);
  // A system menu style alone gives no caption to put buttons in.
  EXPECT_EQ(manager.Attach(&noCaption, 1), -4);
  EXPECT_EQ(manager.Attach(&frame, 1), 0);
  EXPECT_EQ(manager.Attach(&frame, 1), -10);
  EXPECT_EQ(manager.Buttons().size(), 4u);
  EXPECT_EQ(manager.Buttons()[0].model.Kind(), 1);  // close
  // Kind 8 is a valid kind for a button model, but the manager does not take it for an added
  // button.
  EXPECT_EQ(manager.AddButton(nullptr, 100, 8, false), -2);
  EXPECT_EQ(manager.AddButton(nullptr, 100, 3, false), 0);
  EXPECT_NE(manager.GetButtonById(100), nullptr);
  EXPECT_EQ(manager.GetButtonById(0), nullptr) << "standard entries are not found by id";
  // A frame carries one manager.
  CaptionButtonManager second;
  EXPECT_EQ(second.Attach(&frame, 1), -2);
  EXPECT_EQ(manager.Detach(), 0);
  // Works only now that the first manager has let go of the frame.
  EXPECT_EQ(second.Attach(&frame, 1), 0);
  EXPECT_EQ(manager.Detach(), 0) << "detaching twice does nothing";
}

TEST(CaptionButtonManager, LayoutFromTheRightEdge) {
  FakeFrame frame;
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  // Just the width of 40 is used. The rectangle's position is replaced by the layout and its
  // height of 10 by the common 18.
  const Rect own{0, 0, 40, 10};
  manager.AddButton(&own, 100, 0, true);
  manager.AddButton(nullptr, 101, 0, false);
  // Places the buttons leftwards from 2 before the right edge: close ends at 398, and maximize at
  // 378 - 2 = 376. The help entry is not shown and takes no room, so the first extra ends at 336 -
  // 2 = 334.
  const int32_t minWidth = manager.Layout(400, 30);
  // Buttons 20 x 18 at y 2: close, maximize, minimize (no gap after it), then the extras.
  const struct {
    int entry;
    Rect rect;
  } kCases[] = {{0, {378, 2, 398, 20}}, {1, {356, 2, 376, 20}}, {2, {336, 2, 356, 20}},
                {3, {0, 0, 0, 0}},      {4, {294, 2, 334, 20}}, {5, {272, 2, 292, 20}}};
  for (const auto& c : kCases) EXPECT_EQ(manager.Buttons()[c.entry].rect, c.rect) << c.entry;
  EXPECT_EQ(manager.ButtonAreaLeft(400), 272);
  // The 30 is the second argument of Layout, and 128 is the width taken by the buttons, 400 - 272.
  EXPECT_EQ(minWidth, 3 + 16 + 6 + 30 + 128);

  const struct {
    Point point;
    int32_t hit;
  } kHits[] = {{{380, 10}, HTCLOSE},   {{360, 10}, HTMAXBUTTON}, {{340, 10}, HTMINBUTTON},
               {{300, 10}, HTCAPTION}, {{100, 10}, HTNOWHERE},   {{377, 10}, HTNOWHERE}};
  for (const auto& h : kHits) EXPECT_EQ(manager.HitTest(h.point), h.hit) << h.point.x;
}

TEST(CaptionButtonManager, StylesChooseTheStandardButtons) {
  const struct {
    uint32_t style;
    uint32_t exStyle;
    std::vector<bool> shown;  // close, maximize, minimize, help
  } kCases[] = {
      {kFrameStyle, 0, {true, true, true, false}},
      {WS_BORDER | WS_SYSMENU, WS_EX_CONTEXTHELP, {true, false, false, true}},
      {WS_BORDER | WS_SYSMENU, 0, {true, false, false, false}},
      {WS_BORDER | WS_MAXIMIZEBOX, 0, {false, false, false, false}},
  };
  for (const auto& c : kCases) {
    FakeFrame frame(c.style, c.exStyle);
    CaptionButtonManager manager;
    ASSERT_EQ(manager.Attach(&frame, 1), 0);
    manager.Layout(300, 10);
    for (int entry = 0; entry < 4; ++entry) {
      // A hidden entry keeps an empty rectangle, so a right edge above 0 means the button is
      // shown. Without WS_SYSMENU none is, not even with the maximize style set.
      EXPECT_EQ(manager.Buttons()[entry].rect.right > 0, c.shown[entry]) << c.style << " entry " << entry;
    }
  }
}

TEST(CaptionButtonManager, WithoutTheMaximizeStyleTheButtonIsDisabledAndDoesNothing) {
  FakeFrame frame(WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX);
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  manager.Layout(300, 10);
  // With one of the two size boxes present the maximize button still takes its place, but
  // disabled; it is hidden only when both are missing.
  EXPECT_EQ(manager.Buttons()[1].model.VisualState(), BitmapButtonModel::kDisabled);
  EXPECT_FALSE(manager.Press(Centre(manager, 1), BitmapButtonModel::kLeftDown));
  manager.LeftUp(Centre(manager, 1));
  EXPECT_TRUE(frame.commands.empty());
  // The style back: the button with it.
  frame.style |= WS_MAXIMIZEBOX;
  // The styles are read again on each layout, so a change shows once Layout has run.
  manager.Layout(300, 10);
  EXPECT_EQ(manager.Buttons()[1].model.VisualState(), BitmapButtonModel::kNormal);
}

TEST(CaptionButtonManager, PressDragOutAndReleaseSendsNothing) {
  FakeFrame frame;
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  manager.AddButton(nullptr, 100, 0, false);
  manager.Layout(300, 10);
  // Entry 4 is the first added button, after the four standard ones.
  const Point on = Centre(manager, 4);
  ASSERT_TRUE(manager.Press(on, BitmapButtonModel::kLeftDown));
  EXPECT_EQ(manager.Buttons()[4].model.VisualState(), BitmapButtonModel::kPressed);
  // The button stays held while the mouse is away: it looks normal outside and pressed again on
  // return, and only the release ends it.
  manager.Move(Point{10, 10});
  EXPECT_EQ(manager.Buttons()[4].model.VisualState(), BitmapButtonModel::kNormal);
  manager.Move(on);
  EXPECT_EQ(manager.Buttons()[4].model.VisualState(), BitmapButtonModel::kPressed);
  manager.Move(Point{10, 10});
  manager.LeftUp(Point{10, 10});
  EXPECT_TRUE(frame.notes.empty());
  EXPECT_EQ(manager.PressedIndex(), -1);
  EXPECT_EQ(manager.Buttons()[4].model.VisualState(), BitmapButtonModel::kNormal);
}

TEST(CaptionButtonManager, DoubleClicks) {
  FakeFrame frame;
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  manager.AddButton(nullptr, 100, 0, false);
  manager.Layout(300, 10);
  // Maximize: the first click maximizes, the double click's second press does nothing.
  const Point maximize = Centre(manager, 1);
  manager.Press(maximize, BitmapButtonModel::kLeftDown);
  manager.LeftUp(maximize);
  manager.Press(maximize, BitmapButtonModel::kLeftDouble);
  manager.LeftUp(maximize);
  // The press of a double click is taken, but its release sends no second command. Otherwise a
  // double click would maximize the frame and restore it at once.
  EXPECT_EQ(frame.commands, std::vector<uint32_t>{SC_MAXIMIZE});
  EXPECT_EQ(manager.Buttons()[1].model.VisualState(), BitmapButtonModel::kHot);
  // A zoomed frame restores.
  manager.Press(maximize, BitmapButtonModel::kLeftDown);
  manager.LeftUp(maximize);
  EXPECT_EQ(frame.commands.back(), SC_RESTORE);
  // An extra button: a click, then a double click.
  const Point extra = Centre(manager, 4);
  manager.Press(extra, BitmapButtonModel::kLeftDown);
  manager.LeftUp(extra);
  manager.Press(extra, BitmapButtonModel::kLeftDouble);
  manager.LeftUp(extra);
  manager.Press(extra, BitmapButtonModel::kRightDown);
  // Entry 4 is still held after this, which is why the right release that follows can report
  // NM_RCLICK.
  manager.LeftUp(extra);  // a left release does not end a right press
  manager.RightUp(extra);
  EXPECT_EQ(frame.notes, (std::vector<int32_t>{NM_CLICK, NM_DBLCLK, NM_RCLICK}));
  // Close and minimize.
  for (const int entry : {2, 0}) {
    manager.Press(Centre(manager, entry), BitmapButtonModel::kLeftDown);
    manager.LeftUp(Centre(manager, entry));
  }
  EXPECT_EQ(frame.commands, (std::vector<uint32_t>{SC_MAXIMIZE, SC_RESTORE, SC_MINIMIZE, SC_CLOSE}));
}

TEST(CaptionButtonManager, HotFollowsTheMouse) {
  FakeFrame frame;
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  manager.Layout(300, 10);
  manager.Move(Centre(manager, 0));
  EXPECT_EQ(manager.HotIndex(), 0);
  EXPECT_EQ(manager.Buttons()[0].model.VisualState(), BitmapButtonModel::kHot);
  // Moving straight from one button to another must cool the first one down, as no Leave comes in
  // between.
  manager.Move(Centre(manager, 2));
  EXPECT_EQ(manager.Buttons()[0].model.VisualState(), BitmapButtonModel::kNormal);
  EXPECT_EQ(manager.Buttons()[2].model.VisualState(), BitmapButtonModel::kHot);
  manager.Leave();
  // -1 stands for no entry, as it does for the pressed index.
  EXPECT_EQ(manager.HotIndex(), -1);
  EXPECT_EQ(manager.Buttons()[2].model.VisualState(), BitmapButtonModel::kNormal);
}

TEST(CaptionButtonManager, AMinimizedFrameHidesTheExtraButtons) {
  FakeFrame frame;
  CaptionButtonManager manager;
  manager.Attach(&frame, 1);
  manager.AddButton(nullptr, 100, 0, false);
  frame.iconic = true;
  manager.Layout(300, 10);
  // The added button loses its rectangle and so can't be hit, while minimize keeps its own.
  EXPECT_EQ(manager.Buttons()[4].rect, Rect{});
  EXPECT_NE(manager.Buttons()[2].rect, Rect{});
  frame.iconic = false;
  // The entry itself was kept while hidden, so another layout is enough to bring it back.
  manager.Layout(300, 10);
  EXPECT_NE(manager.Buttons()[4].rect, Rect{});
}

}  // namespace
