// The pin page's rules: fixed pins, the question on leaving an edited pin, and the
// variable a pin's Apply rewrites.
#include <gtest/gtest.h>

#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/dialogs/dpagedconfiguration/PinEditorRules.h"

namespace {

// Builds a pin in a temporary list and returns a copy, since the list ends with the function. The
// kind is set apart from the functions, so a test can give a pin a current kind that none of its
// functions has.
PinPropertiesItem Pin(std::vector<std::pair<uint8_t, int32_t>> functions, uint8_t kind) {
  PinPropertiesList list;
  const uint16_t serial = list.AddPin("P", 5, "P1-1", 'L');
  for (const auto& [code, caps] : functions) list.AddFunction(serial, code, 0, 0, caps, "f");
  PinPropertiesItem pin = *list.FindPinBySerial(serial);
  pin.kind = kind;
  return pin;
}

TEST(PinEditorRules, FixedPins) {
  // The top bit marks a function as fixed. The literal is unsigned and does not fit int32_t, hence
  // the cast.
  const int32_t kFixedCaps = static_cast<int32_t>(0x80000000u);
  // A pin without functions is fixed. One with a single function is fixed if that function matches
  // the current kind and is either not I/O or has the fixed mark. Two or more functions leave a
  // choice, even when the current one is marked.
  const struct {
    std::vector<std::pair<uint8_t, int32_t>> functions;
    uint8_t kind;
    bool fixed;
  } cases[] = {
      {{}, PINKIND_NOTASSIGNED, true},                            // "NOT ASSIGNED" only
      {{{PINKIND_GND, 0}}, PINKIND_GND, true},                    // GND only
      {{{PINKIND_JTAG, 0}}, PINKIND_JTAG, true},                  //
      {{{PINKIND_IO, 0}}, PINKIND_IO, false},                     // a lone I/O can be edited
      {{{PINKIND_IO, kFixedCaps}}, PINKIND_IO, true},             // unless marked fixed
      {{{PINKIND_IO, kFixedCaps}}, PINKIND_AD, false},            // no function of the current code
      {{{PINKIND_GND, 0}, {PINKIND_IO, 0}}, PINKIND_GND, false},  // two choices
      {{{PINKIND_IO, 0}, {PINKIND_AD, kFixedCaps}}, PINKIND_AD, false},
  };
  for (const auto& c : cases) {
    // The kind is cast to int for the message because a uint8_t would print as a character.
    EXPECT_EQ(IsFixedPin(Pin(c.functions, c.kind)), c.fixed) << c.functions.size() << " " << int(c.kind);
  }
}

TEST(PinEditorRules, LeavingAnEditedIoPinAsksOnlyWhenSomethingDiffers) {
  PinPropertiesItem copy = Pin({{PINKIND_IO, 0}}, PINKIND_IO);
  copy.tagName = "MOTOR", copy.direction = PINDIR_OUTPUT, copy.polarity = PINPOL_NORMAL;
  // Holds the same four values as the pin, so each variant below differs by what it changes
  // itself.
  const PinEditorValues same{"MOTOR", PINKIND_IO, PINDIR_OUTPUT, PINPOL_NORMAL};
  EXPECT_FALSE(LeavingPinNeedsQuestion(same, true, copy));
  PinEditorValues renamed = same;
  renamed.reference = "PUMP";
  EXPECT_TRUE(LeavingPinNeedsQuestion(renamed, true, copy));
  EXPECT_FALSE(LeavingPinNeedsQuestion(renamed, false, copy));  // nothing loaded
  PinEditorValues negated = same;
  negated.polarity = PINPOL_NEGATED;
  EXPECT_TRUE(LeavingPinNeedsQuestion(negated, true, copy));
  // Made from renamed, so the name differs here too; that no question comes is due to the kind
  // alone.
  PinEditorValues analogue = renamed;
  analogue.kind = PINKIND_AD;
  EXPECT_FALSE(LeavingPinNeedsQuestion(analogue, true, copy));  // only I/O asks
}

// Inconsistent pins are reported through the global error handler, which the fixture replaces to
// collect the codes. TearDown puts the old one back, as the lambda refers to the fixture.
class RewritePinVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { errors.push_back(r.code); });
    AddVariables();
  }
  void TearDown() override { SetRaiseErrorHandler(previous); }

  // The variables of pins 4 and 5.
  void AddVariables() {
    // Emptied first, so that each case starts from fresh variables and not from those the case
    // before rewrote.
    variables.RemoveAllItems();
    for (int32_t id : {4, 5}) {
      auto* v = new AliasVariable;
      v->pinId = id;
      v->tagName = "OLD";
      // Filled with bits that must go as well as bits that must stay: in the results below 0xF7
      // survives in the low byte, while the nibbles above it are cleared or replaced.
      v->flags = 0x00F0F0F7;
      v->inputAddress = "%IX0.1";
      v->outputAddress = "%QX0.1";
      variables.AddItem(v, 0);
    }
  }

  AliasVariableList variables;
  std::vector<int> errors;
  RaiseErrorHandler previous;
};

TEST_F(RewritePinVariableTest, DirectionAndPolarityBits) {
  // Output puts 0x2D000 above the kept 0xF7 and takes the output address; input puts 0x1E000 and
  // takes the input address. Negation shows up in extra, not in the flags. Direction 0 clears the
  // bits and the address and reports one error. Polarity 7 reports one too, but is otherwise
  // treated as normal.
  const struct {
    uint8_t direction;
    uint8_t polarity;
    uint32_t flags;
    const char* address;
    uint32_t extra;
    std::size_t errors;
  } cases[] = {
      {PINDIR_OUTPUT, PINPOL_NORMAL, 0x0002D0F7, "%QX0.1", 0, 0},
      {PINDIR_INPUT, PINPOL_NEGATED, 0x0001E0F7, "%IX0.1", 0x100000, 0},
      {0, PINPOL_NORMAL, 0x000000F7, "", 0, 1},
      {PINDIR_OUTPUT, 7, 0x0002D0F7, "%QX0.1", 0, 1},
  };
  for (const auto& c : cases) {
    AddVariables();
    errors.clear();
    PinPropertiesItem pin = Pin({{PINKIND_IO, 0}}, PINKIND_IO);
    pin.id = 5, pin.tagName = "MOTOR", pin.direction = c.direction, pin.polarity = c.polarity;
    // A value no case expects, so that a 0 found afterwards must have been written by the call.
    uint32_t extra = 99;
    AliasVariable* v = RewritePinVariable(variables, pin, &extra);
    // The variable is found by the pin's id: 5 belongs to the second entry, and the pointer
    // returned is the list's own item, not a copy.
    ASSERT_EQ(v, variables.Get(1));
    EXPECT_EQ(v->tagName, "MOTOR");
    EXPECT_EQ(v->flags, c.flags) << int(c.direction);
    EXPECT_EQ(std::string(v->address.GetSafeString()), c.address);
    EXPECT_EQ(extra, c.extra);
    // Builds a list with c.errors copies of the code, so number and kind of the errors are
    // compared at once.
    EXPECT_EQ(errors, std::vector<int>(c.errors, kInconsistent));
    EXPECT_EQ(variables.Get(0)->tagName, "OLD");  // pin 4's stays
  }
}

TEST_F(RewritePinVariableTest, APinWithoutVariableRewritesNothing) {
  PinPropertiesItem pin = Pin({{PINKIND_IO, 0}}, PINKIND_IO);
  // Neither variable has this id, so the result is null and both names stay.
  pin.id = 9;
  uint32_t extra = 99;
  EXPECT_EQ(RewritePinVariable(variables, pin, &extra), nullptr);
  EXPECT_EQ(variables.Get(0)->tagName, "OLD");
  EXPECT_EQ(variables.Get(1)->tagName, "OLD");
}

}  // namespace
