/*
 * Tests the state and geometry behind a bitmap button: the table of kinds, the mouse state
 * machine, the choice of skin image and the splitting of that image into stretchable parts. Mouse
 * steps go into one model, which keeps the hot, held and enabled state between calls; a release
 * hands back the notification code, if there is one. The image and painting functions are static
 * and depend on their arguments alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/RecordingDC.h"
#include "qzstudio/controls/BitmapButtonModel.h"
#include "qzstudio/core/UserMessages.h"

namespace {

using Model = BitmapButtonModel;
using platform::Rect;

TEST(BitmapButtonModel, KindsAndTheirSkinImages) {
  Model model;
  const struct {
    int32_t kind;
    int32_t answer;
    int32_t images;
    int32_t first;
  } kCases[] = {{0, 0, 8, 0}, {1, 0, 8, 0}, {5, 0, 4, 0}, {8, 0, 16, 0}, {11, 0, 16, 12}};
  // One model goes through all rows in turn, so it ends on kind 11, the value the refused kinds
  // below must leave in place.
  for (const auto& c : kCases) {
    EXPECT_EQ(model.SetButtonKind(c.kind), c.answer);
    EXPECT_EQ(model.Kind(), c.kind);
    EXPECT_EQ(Model::InfoOf(c.kind)->images, c.images);
    EXPECT_EQ(Model::InfoOf(c.kind)->firstImage, c.first);
  }
  // Valid kinds end at 11. A refused one answers -2 and the model is not touched.
  for (const int32_t bad : {12, -1, 100}) {
    EXPECT_EQ(model.SetButtonKind(bad), -2) << bad;
    EXPECT_EQ(model.Kind(), 11) << "the kind stays";
  }
}

// A sequence of mouse steps and the state and notifications after them.
struct Step {
  enum What { kPress, kMove, kLeave, kRelease } what;
  bool inside;
  // Read for presses only; release steps pass {} here merely to reach the next field.
  Model::PressCode code = Model::kLeftDown;
  // Read for releases only: which mouse button came up. It has to match the button that was
  // pressed, or the button stays held and no code is sent.
  bool right = false;
};

TEST(BitmapButtonModel, MouseSequences) {
  const struct {
    const char* name;
    std::vector<Step> steps;
    int32_t state;
    std::vector<int32_t> codes;
  } kCases[] = {
      {"hover", {{Step::kMove, true}}, Model::kHot, {}},
      {"hover and leave", {{Step::kMove, true}, {Step::kLeave, true}}, Model::kNormal, {}},
      {"click", {{Step::kPress, true}, {Step::kRelease, true}}, Model::kHot, {NM_CLICK}},
      {"drag out and release outside",
       {{Step::kPress, true}, {Step::kMove, false}, {Step::kRelease, false}},
       Model::kNormal,
       {}},
      {"drag out shows normal", {{Step::kPress, true}, {Step::kMove, false}}, Model::kNormal, {}},
      {"drag out and back", {{Step::kPress, true}, {Step::kMove, false}, {Step::kMove, true}}, Model::kPressed, {}},
      {"press outside holds nothing", {{Step::kPress, false}, {Step::kRelease, true}}, Model::kNormal, {}},
      {"double click",
       {{Step::kPress, true}, {Step::kRelease, true}, {Step::kPress, true, Model::kLeftDouble}, {Step::kRelease, true}},
       Model::kHot,
       {NM_CLICK, NM_DBLCLK}},
      {"right click",
       {{Step::kPress, true, Model::kRightDown}, {Step::kRelease, true, {}, true}},
       Model::kHot,
       {NM_RCLICK}},
      {"right double",
       {{Step::kPress, true, Model::kRightDouble}, {Step::kRelease, true, {}, true}},
       Model::kHot,
       {NM_RDBLCLK}},
      {"left press, right release", {{Step::kPress, true}, {Step::kRelease, true, {}, true}}, Model::kPressed, {}},
      {"leave while held", {{Step::kPress, true}, {Step::kLeave, false}}, Model::kPressed, {}},
  };
  for (const auto& c : kCases) {
    // A fresh model for each row, since held and hot state would carry over from the row before.
    Model model;
    std::vector<int32_t> codes;
    for (const Step& s : c.steps) {
      switch (s.what) {
        case Step::kPress: model.Press(s.code, s.inside); break;
        case Step::kMove: model.Move(s.inside); break;
        // Leaving takes no position, so the step's inside flag has no effect here.
        case Step::kLeave: model.Leave(); break;
        case Step::kRelease:
          // An empty result means no notification, as after a release outside or with the other
          // mouse button. The code comes from the kind of press that started the hold, for example
          // NM_DBLCLK after kLeftDouble.
          if (const auto code = model.Release(s.right, s.inside)) codes.push_back(*code);
          break;
      }
    }
    EXPECT_EQ(model.VisualState(), c.state) << c.name;
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

TEST(BitmapButtonModel, DisabledShowsState4AndTakesNoPress) {
  Model model;
  model.SetEnabled(false);
  EXPECT_EQ(model.VisualState(), Model::kDisabled);
  EXPECT_FALSE(model.Press(Model::kLeftDown, true));
  model.Move(true);
  EXPECT_EQ(model.VisualState(), Model::kDisabled);
  model.SetEnabled(true);
  // The move made while disabled leaves no hot state behind: enabled again, the button is normal
  // until the mouse moves once more.
  EXPECT_EQ(model.VisualState(), Model::kNormal);
}

TEST(BitmapButtonModel, ImageIndexAndGlyphColours) {
  // Images come in groups of four in the order of the states, so pressed is 2 and disabled is 3.
  // An inactive frame moves kind 1 on to the second group, 2 + 4 = 6, while kind 5 stays in the
  // first.
  EXPECT_EQ(Model::ImageIndex(Model::kPressed, 5, false), 2);
  EXPECT_EQ(Model::ImageIndex(Model::kPressed, 1, false), 6);  // caption kinds of an inactive frame
  EXPECT_EQ(Model::ImageIndex(Model::kDisabled, 0, true), 3);
  for (int32_t image = 0; image < 8; ++image) {
    // Images 3 and 7 are the disabled ones of the two groups, hence the grey.
    const platform::Color expected = image == 3 || image == 7 ? 0x6D6D6D : 0x000000;
    EXPECT_EQ(Model::GlyphColor(image, platform::DefaultSysColor), expected) << image;
  }
}

TEST(BitmapButtonModel, NinePartsFitTheMargins) {
  const Model::Margins m{3, 5, 2, 2};  // a 20 x 12 image
  // Wide enough: corners one to one, edges and centre stretched.
  std::vector<Model::Part> parts = Model::NineParts(m, 20, 12, 40, 30);
  ASSERT_EQ(parts.size(), 9u);
  EXPECT_EQ(parts[0], (Model::Part{Rect{0, 0, 3, 2}, Rect{0, 0, 3, 2}}));
  EXPECT_EQ(parts[4], (Model::Part{Rect{3, 2, 15, 10}, Rect{3, 2, 35, 28}}));
  EXPECT_EQ(parts[8], (Model::Part{Rect{15, 10, 20, 12}, Rect{35, 28, 40, 30}}));

  // Narrower than twice both side margins (16): the difference to 8 is shared out
  // (left 3 + 2, right 5 + 3), so the corners and edges fill it with no centre.
  parts = Model::NineParts(m, 20, 12, 13, 30);
  // Two columns by three rows. The width of 13 exceeds the margins by 5, which makes the left
  // column 5 and the right one 8 wide.
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(parts[0].destination, (Rect{0, 0, 5, 2}));
  EXPECT_EQ(parts[1].destination, (Rect{5, 0, 13, 2}));
  EXPECT_EQ(parts[1].source, (Rect{15, 0, 20, 2}));

  // Narrower than both margins together: nothing.
  EXPECT_TRUE(Model::NineParts(m, 20, 12, 7, 30).empty());
  EXPECT_TRUE(Model::NineParts(m, 20, 12, 40, 3).empty());
  EXPECT_EQ(Model::NineParts(m, 20, 12, 8, 4).size(), 4u);  // exactly the margins: the corners
}

TEST(BitmapButtonModel, ClassicFaceIsRaisedAndSunkenWhilePressed) {
  platform::RecordingDC normal;
  platform::RecordingDC pressed;
  Model::PaintClassicFace(normal, Rect{0, 0, 20, 16}, Model::kNormal, platform::DefaultSysColor);
  Model::PaintClassicFace(pressed, Rect{0, 0, 20, 16}, Model::kPressed, platform::DefaultSysColor);
  // Compares the recorded calls as a whole, so it demands some difference between the two faces
  // without fixing what that difference is.
  EXPECT_NE(normal.Calls(), pressed.Calls());
}

}  // namespace
