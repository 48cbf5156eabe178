#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "qzstudio/controls/CEditExFilter.h"
#include "qzstudio/controls/EditExModel.h"

namespace ide {
namespace {

constexpr char kBackspace = EditExModel::kBackspace;

// What typing did to an edit: its text and the counts of beeps and notifications.
struct Typed {
  std::string text;
  int beeps = 0;
  int inputChanged = 0;
};

// Types the keys one by one as the edit would take them: a key that passes is
// appended (backspace drops the last character).
Typed Type(EditExModel& model, std::string_view keys, std::string text = {}) {
  Typed typed{std::move(text)};
  for (char key : keys) {
    const EditScreening s = model.ScreenKey(key, false, typed.text);
    typed.beeps += s.beep ? 1 : 0;
    typed.inputChanged += s.postInputChanged ? 1 : 0;
    if (!s.pass) continue;
    if (key == kBackspace) {
      if (!typed.text.empty()) typed.text.pop_back();
    } else {
      typed.text += key;
    }
  }
  return typed;
}

TEST(EditExModel, ARefusedCharacterIsStillReportedToTheOwner) {
  enum Mode { kPlain, kIdentifier, kAddress };
  for (Mode mode : {kPlain, kIdentifier, kAddress}) {
    EditExModel model;
    model.SetNotifyChar(true);
    if (mode == kIdentifier) model.SetIdentifierMode(true);
    if (mode == kAddress) model.SetDirectAddressMode(true);
    const Typed typed = Type(model, "!", mode == kAddress ? "%QW4" : "ab");
    EXPECT_EQ(typed.inputChanged, 1) << mode;
    EXPECT_EQ(typed.beeps, 1) << mode;
    EXPECT_EQ(typed.text, mode == kAddress ? "%QW4" : "ab") << mode;
  }
}

TEST(EditExModel, EnterInIdentifierModeIsReportedOnlyForANameOrNothing) {
  const struct {
    const char* text;
    bool posted;
    bool valid;
  } kCases[] = {{"Motor_1", true, true}, {"1Motor", false, false}, {"", true, true}, {"Motor__1", false, false}};
  for (const auto& c : kCases) {
    EditExModel model;
    model.SetIdentifierMode(true);
    model.SetNotifyEnter(true);
    const EditScreening s = model.ScreenKey(0, true, c.text);
    EXPECT_EQ(s.postEnter, c.posted) << c.text;
    EXPECT_EQ(s.beep, !c.posted) << c.text;
    EXPECT_FALSE(s.pass) << c.text;  // Enter never reaches the edit
    EXPECT_EQ(model.IsValid(), c.valid) << c.text;
  }
  // Without the notification Enter is the edit's (the dialog's default button).
  EditExModel quiet;
  quiet.SetIdentifierMode(true);
  const EditScreening s = quiet.ScreenKey(0, true, "1Motor");
  EXPECT_TRUE(s.pass);
  EXPECT_FALSE(s.postEnter || s.beep);
}

TEST(EditExModel, IdentifierModeColoursTheTextAndMayRefuseABadStart) {
  const struct {
    bool tolerate;
    const char* keys;
    const char* text;
    int beeps;
    bool valid;
  } kCases[] = {
      {true, "1", "1", 0, false},        // taken, in the error colours
      {false, "1", "", 1, false},        // refused
      {false, "M1", "M1", 0, true},      // a letter first
      {true, "M_1", "M_1", 0, true},     // single underscores
      {false, "M__", "M_", 1, false},    // two underscores in a row start nothing
      {true, "M__1", "M__1", 0, false},  // tolerated, but no identifier
      {true, "Mo!", "Mo", 1, true},      // outside the set
      {true, "1M\b\b", "", 0, true},     // backspace back to the empty text
      {true, "Mx\b", "M", 0, true},
  };
  for (const auto& c : kCases) {
    EditExModel model;
    model.SetIdentifierMode(true);
    model.SetTolerateInvalidStart(c.tolerate);
    const Typed typed = Type(model, c.keys);
    EXPECT_EQ(typed.text, c.text) << c.keys;
    EXPECT_EQ(typed.beeps, c.beeps) << c.keys;
    EXPECT_EQ(model.IsValid(), c.valid) << c.keys;
    EXPECT_EQ(model.CurrentColors(), c.valid ? EditExModel::kValidColors : EditExModel::kErrorColors) << c.keys;
  }
}

TEST(EditExModel, DirectAddressModeChecksWhileTyping) {
  const struct {
    const char* before;
    const char* keys;
    const char* after;
    int beeps;
    bool valid;
  } kCases[] = {
      {"", "%QW4", "%QW4", 0, true},
      {"", "%Q", "%Q", 0, false},
      {"%", "\b", "", 0, false},  // the empty text is no address
      {"%QW4", "Z", "%QW4", 1, true},
      {"%Q", "Z", "%Q", 1, false},  // refused into an invalid text as well
      {"%IX1", ".", "%IX1.", 0, false},
      {"%IX1.", "7", "%IX1.7", 0, true},
      {"%MW", "70000", "%MW70000", 0, false},
  };
  for (const auto& c : kCases) {
    EditExModel model;
    model.SetDirectAddressMode(true);
    const Typed typed = Type(model, c.keys, c.before);
    EXPECT_EQ(typed.text, c.after) << c.before << "+" << c.keys;
    EXPECT_EQ(typed.beeps, c.beeps) << c.before << "+" << c.keys;
    EXPECT_EQ(model.IsValid(), c.valid) << c.before << "+" << c.keys;
  }
}

TEST(EditExModel, AllowedSetAndBackspace) {
  EditExModel model;
  EXPECT_EQ(model.GetAllowedChars(), EditExModel::kIdentifierChars);
  model.SetAllowedChars("0123456789");
  const Typed typed = Type(model, "12a3\b4-");
  EXPECT_EQ(typed.text, "124");
  EXPECT_EQ(typed.beeps, 2);
  EXPECT_TRUE(model.IsValid());  // nothing checks a plain edit
  model.SetCharacterFilter(false);
  EXPECT_EQ(Type(model, "a-!", "124").text, "124a-!");
  model.SetAllowedChars("0123456789");  // the filter is on again
  EXPECT_EQ(Type(model, "x5", "124a-!").text, "124a-!5");
}

// Ctrl+A and Ctrl+C change no text: they pass in every mode, without a beep, so that
// what is typed next replaces the selection; Ctrl+V still meets the filter.
TEST(EditExModel, SelectAllAndCopyPassTheFilter) {
  constexpr char kPaste = 22;
  for (int mode = 0; mode < 3; ++mode) {
    EditExModel model;
    if (mode == 0) model.SetAllowedChars("0123456789+-");
    if (mode == 1) model.SetIdentifierMode(true);
    if (mode == 2) model.SetDirectAddressMode(true);
    for (char key : {EditExModel::kSelectAll, EditExModel::kCopy}) {
      const EditScreening s = model.ScreenKey(key, false, "2000");
      EXPECT_TRUE(s.pass) << mode << " " << int(key);
      EXPECT_FALSE(s.beep) << mode << " " << int(key);
    }
    EXPECT_FALSE(model.ScreenKey(kPaste, false, "2000").pass) << mode;
  }
}

TEST(EditExModel, ReadOnlyRefusesInput) {
  const struct {
    int32_t flag;
    int inputChanged;
    bool leftClick;
  } kCases[] = {{1, 0, false}, {2, 1, true}};
  for (const auto& c : kCases) {
    EditExModel model;
    model.SetNotifyChar(true);
    model.SetNotifyEnter(true);
    model.SetReadOnly(c.flag);
    const Typed typed = Type(model, "ab\b", "x");
    EXPECT_EQ(typed.text, "x") << c.flag;
    EXPECT_EQ(typed.beeps, 0) << c.flag;
    // With 1 the key press itself is refused, so no character is ever typed.
    EXPECT_EQ(typed.inputChanged, 3 * c.inputChanged) << c.flag;
    EXPECT_TRUE(model.ScreenKey(0, true, "x").postEnter) << c.flag;
    EXPECT_EQ(model.ScreenKey(0, false, "x").pass, c.flag != 1) << c.flag;  // a key that types nothing
    EXPECT_EQ(!model.RefusesMouse(false), c.leftClick) << c.flag;
    EXPECT_TRUE(model.RefusesMouse(true)) << c.flag;
  }
  EXPECT_FALSE(EditExModel().RefusesMouse(true));
}

TEST(EditExModel, ColourPairs) {
  EditExModel model;
  EXPECT_EQ(model.CurrentColors(), (EditColors{0x000000, 0xFFFFFF}));
  model.SetColors(0x00FF00, 0x202020);
  EXPECT_EQ(model.CurrentColors(), (EditColors{0x00FF00, 0x202020}));
  model.SetTextColor(0x111111);
  model.SetBackgroundColor(0x222222);
  EXPECT_EQ(model.CurrentColors(), (EditColors{0x111111, 0x222222}));
  model.SetIdentifierMode(true);
  Type(model, "1");
  EXPECT_EQ(model.CurrentColors(), (EditColors{0x0000FF, 0x000000}));
  Type(model, "\b", "1");
  EXPECT_EQ(model.CurrentColors(), (EditColors{0x111111, 0x222222}));
  model.ResetColors();
  EXPECT_EQ(model.CurrentColors(), EditExModel::kValidColors);
}

TEST(EditExModel, ValidIdentifiers) {
  const struct {
    std::string text;
    bool valid;
  } kCases[] = {
      {"Motor_1", true},
      {"_x", true},
      {"", false},
      {"1Motor", false},
      {"a__b", false},
      {"a b", false},
      {std::string(63, 'a'), true},
      {std::string(64, 'a'), false},
  };
  for (const auto& c : kCases) EXPECT_EQ(EditExModel::IsValidIdentifier(c.text), c.valid) << c.text;
}

TEST(CEditExFilter, TakesTargetNamesAndRefusesTheRest) {
  for (char c : std::string_view("A-1.5/2 az:;@#*+,\"\r")) EXPECT_TRUE(CEditExFilter::Accepts(c)) << int(c);
  for (char c : {char(3), char(8), char(22), char(24)}) EXPECT_TRUE(CEditExFilter::Accepts(c)) << int(c);
  for (char c : std::string_view("!?%_'\x01\x1a\xe4")) EXPECT_FALSE(CEditExFilter::Accepts(c)) << int(c);
}

}  // namespace
}  // namespace ide
