// The self-drawn controls: key translation, the digit and spin fields, the bitmap
// button, the radio button and the check box, driven through their operations and
// through their windows' events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "propdialogs/DialogMessages.h"
#include "propdialogs/TranslateKey.h"
#include "propdialogs/kQC_BitmapButton.h"
#include "propdialogs/kQC_CheckBox.h"
#include "propdialogs/kQC_CheckFlag.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/kQC_Spin.h"
#include "propdialogs/tests/DialogFixture.h"

using pdtest::EngineFixture;
using pdtest::MessageRecorder;

namespace {

// The id is WM_LBUTTONDOWN for moves and releases too: the tests call the handlers directly, so
// the id selects nothing and the packed point is what counts.
ControlMessage Mouse(QWidget* w, int32_t x, int32_t y) {
  return ControlMessage{w, WM_LBUTTONDOWN, 0, ControlMessage::PackPoint(x, y), {}};
}

// lParam packs the scan code and the extended flag through KeyData, the form TranslateKey takes;
// Shift and Num Lock travel apart from it in state.
ControlMessage Key(QWidget* w, uint16_t key, uint8_t scan = 0, bool extended = false, KeyState state = {}) {
  return ControlMessage{w, WM_KEYDOWN, key, static_cast<int32_t>(KeyData(scan, extended)), state};
}

// The cast through uint8_t keeps a character above 127 from being sign-extended in wParam.
ControlMessage Char(QWidget* w, char c) { return ControlMessage{w, WM_CHAR, static_cast<uint8_t>(c), 0, {}}; }

// ---- Key translation -----------------------------------------------------------

TEST(TranslateKey, TextAndScanCodeModes) {
  struct Case {
    uint16_t key;
    uint8_t scan;
    bool extended;
    KeyState state;
    int mode;
    uint16_t result;
  };
  // The state is given as Shift, then Num Lock. In scan code mode the scan code moves to the high
  // byte, so 14 gives 0x0E00 and 83 gives 0x5300, while F10, Up, Down and the letter give 0. A
  // keypad key with Num Lock on returns its key code instead, so scan code 83 gives 110 there.
  const Case cases[] = {
      {27, 1, false, {}, kTextMode, KEY_ESCAPE},
      {13, 28, false, {}, kTextMode, KEY_ENTER},
      {9, 15, false, {}, kTextMode, 9},
      {9, 15, false, {true, false}, kTextMode, KEY_BACKTAB},
      {8, 14, false, {}, kTextMode, 8},
      {32, 57, false, {}, kTextMode, 32},
      {8, 14, false, {}, kScanCodeMode, 0x0E00},
      {13, 28, false, {}, kScanCodeMode, 0x1C00},
      {112, 59, false, {}, kScanCodeMode, 0x3B00},
      {120, 67, false, {}, kScanCodeMode, 0x4300},
      {121, 68, false, {}, kScanCodeMode, 0},  // F10
      {122, 87, false, {}, kScanCodeMode, 0x5700},
      {46, 83, true, {}, kScanCodeMode, 0x5300},               // Delete
      {110, 83, false, {false, true}, kScanCodeMode, 110},     // keypad Delete, Num Lock on
      {46, 83, false, {false, false}, kScanCodeMode, 0x5300},  // keypad Delete, Num Lock off
      {38, 72, true, {}, kScanCodeMode, 0},                    // Up
      {40, 80, true, {false, true}, kScanCodeMode, 0},         // Down
      {104, 72, false, {false, true}, kScanCodeMode, 104},     // keypad 8
      {38, 72, false, {}, kScanCodeMode, 0},                   // keypad Up, Num Lock off
      {37, 75, true, {}, kScanCodeMode, 0x4B00},               // Left
      {65, 30, false, {}, kScanCodeMode, 0},
  };
  for (const Case& k : cases) {
    // The scan code is cast to int because a uint8_t would print as a character.
    EXPECT_EQ(k.result, TranslateKey(k.key, KeyData(k.scan, k.extended), k.mode, k.state))
        << k.key << " scan " << int(k.scan) << " mode " << k.mode;
  }
}

TEST(TranslateKey, QtKeysMapToKeyCodeScanCodeAndFlags) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint16_t vk;
    uint32_t keyData;
    bool shift;
    bool numLock;
    char character;
  };
  // The first two rows share scan code 83 and differ only in the extended flag, which the keypad
  // modifier removes. Keypad keys that type a character, '.' and '8', are expected to report Num
  // Lock on; keypad Delete reports it off.
  const Case cases[] = {
      {Qt::Key_Delete, Qt::NoModifier, 46, KeyData(83, true), false, false, 0},
      {Qt::Key_Delete, Qt::KeypadModifier, 46, KeyData(83, false), false, false, 0},
      {Qt::Key_Period, Qt::KeypadModifier, 110, KeyData(83, false), false, true, '.'},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9, KeyData(15, false), true, false, 9},
      {Qt::Key_Return, Qt::NoModifier, 13, KeyData(28, false), false, false, 13},
      {Qt::Key_7, Qt::NoModifier, '7', KeyData(8, false), false, false, '7'},
      {Qt::Key_0, Qt::NoModifier, '0', KeyData(11, false), false, false, '0'},
      {Qt::Key_8, Qt::KeypadModifier, 104, KeyData(72, false), false, true, '8'},
      {Qt::Key_F1, Qt::NoModifier, 112, KeyData(59, false), false, false, 0},
  };
  for (const Case& k : cases) {
    // The event carries no text, so the expected character has to come from the key itself.
    const QKeyEvent event(QEvent::KeyPress, k.key, k.modifiers);
    const KeyStroke stroke = KeyStrokeOf(event);
    EXPECT_EQ(k.vk, stroke.key) << k.key;
    EXPECT_EQ(k.keyData, stroke.keyData) << k.key;
    EXPECT_EQ(k.shift, stroke.state.shift) << k.key;
    EXPECT_EQ(k.numLock, stroke.state.numLock) << k.key;
    EXPECT_EQ(k.character, stroke.character) << k.key;
  }
}

TEST(TranslateKey, TypedCharactersCarryNoOtherKeysCode) {
  // Only a letter's key code is its capital; punctuation shares its character codes
  // with navigation and function keys and must not read as them.
  struct Case {
    int key;
    const char* text;
    uint16_t vk;
  };
  // '%' is character 37 and '(' is 40, the key codes of Left and Down in the first table, so their
  // key code must be 0 and only the character remains.
  const Case cases[] = {
      {Qt::Key_A, "a", 'A'},    {Qt::Key_Percent, "%", 0},   {Qt::Key_ParenLeft, "(", 0},
      {Qt::Key_Dollar, "$", 0}, {Qt::Key_BraceLeft, "{", 0}, {Qt::Key_Underscore, "_", 0},
  };
  for (const Case& k : cases) {
    // The text is passed here because Qt::Key_A alone does not tell 'a' from 'A'.
    const QKeyEvent event(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    const KeyStroke stroke = KeyStrokeOf(event);
    EXPECT_EQ(k.vk, stroke.key) << k.text;
    EXPECT_EQ(k.text[0], stroke.character) << k.text;
  }
}

// ---- Digit field -------------------------------------------------------------------

class DigitTest : public ::testing::Test {
 protected:
  // The width allows 9 pixels for each digit and 20 to spare. A further call adds a new window and
  // points window at it, so ClickArrow and Value must then be used with the newest control.
  kQC_Digit& Make(uint16_t digits, int32_t value, int32_t maximum = 999999) {
    window = f.Add(kControlDigit, 0, 0, static_cast<int16_t>(digits * 9 + 20), 40);
    kQC_Digit& d = f.Control<kQC_Digit>(window);
    d.SetDigitCount(digits);
    d.SetRange(0, maximum);
    ControlMessage m{window, 0, 0, value, {}};
    d.SetValue(m, 1);
    return d;
  }
  // Clicks the up (row -1) or down (row +1) arrow of digit i.
  void ClickArrow(kQC_Digit& d, int i, int row) {
    const platform::Point o = d.BlockOrigin();
    // A digit is 9 pixels wide, so + 4 hits its middle; rows 3 and 28 lie in the upper and the
    // lower arrow.
    const int32_t x = o.x + i * 9 + 4;
    const int32_t y = o.y + (row < 0 ? 3 : 28);
    d.OnLButtonDown(Mouse(window, x, y));
    // The release completes the click; leaving the arrow before it would cancel the step.
    d.OnLButtonUp(Mouse(window, x, y));
  }
  int32_t Value(kQC_Digit& d) {
    ControlMessage m{window, 0, 0, 0, {}};
    return d.GetValue(m);
  }
  EngineFixture f;
  QWidget* window = nullptr;
};

// On three digits, 007 becomes 017 by the middle up arrow, and the first down arrow turns 0 into
// 9, giving 917. A single 9 steps up to 0 and down to 9 again.
TEST_F(DigitTest, ArrowsStepOneDigitWithoutCarry) {
  kQC_Digit& d = Make(3, 7);
  EXPECT_EQ((std::vector<int>{0, 0, 7}), (std::vector<int>{d.ShownDigit(0), d.ShownDigit(1), d.ShownDigit(2)}));
  ClickArrow(d, 1, -1);
  EXPECT_EQ(17, Value(d));
  ClickArrow(d, 0, +1);
  EXPECT_EQ(917, Value(d));
  kQC_Digit& one = Make(1, 9);
  ClickArrow(one, 0, -1);
  EXPECT_EQ(0, Value(one));
  ClickArrow(one, 0, +1);
  EXPECT_EQ(9, Value(one));
}

// Digits are numbered from 0 at the left. Of ten, index 7 is the eighth and has two places to its
// right, so one step up adds 100.
TEST_F(DigitTest, ArrowsRightOfTheEighthDigitAreInert) {
  kQC_Digit& d = Make(10, 0);
  ClickArrow(d, 8, -1);
  ClickArrow(d, 9, -1);
  EXPECT_EQ(0, Value(d));
  ClickArrow(d, 7, -1);
  EXPECT_EQ(100, Value(d));
}

TEST_F(DigitTest, LeavingThePressedArrowCancelsTheStep) {
  kQC_Digit& d = Make(2, 5);
  const platform::Point o = d.BlockOrigin();
  // An offset of 13 is the middle of the second digit, 9 + 4.
  d.OnLButtonDown(Mouse(window, o.x + 13, o.y + 3));
  EXPECT_EQ(kQC_Digit::kZoneUp, d.GetHitZone());
  // Row 20 lies between the arrows, which is enough to clear the hit zone; releasing over the
  // arrow afterwards does not bring the step back.
  d.OnMouseMove(Mouse(window, o.x + 13, o.y + 20));
  EXPECT_EQ(kQC_Digit::kZoneNone, d.GetHitZone());
  d.OnLButtonUp(Mouse(window, o.x + 13, o.y + 3));
  EXPECT_EQ(5, Value(d));
}

TEST_F(DigitTest, ArrowCursorsShowOverTheArrowsAndGoOutside) {
  kQC_Digit& d = Make(2, 5);
  const platform::Point o = d.BlockOrigin();
  d.OnMouseMove(Mouse(window, o.x + 4, o.y + 3));
  // The hot spot tells the arrow cursors apart: its y is 15 over the up arrow and 0 over the down
  // arrow.
  EXPECT_EQ(QPoint(7, 15), window->cursor().hotSpot());
  d.OnMouseMove(Mouse(window, o.x + 4, o.y + 28));
  EXPECT_EQ(QPoint(7, 0), window->cursor().hotSpot());
  d.OnMouseMove(Mouse(window, o.x + 4, o.y + 15));
  EXPECT_EQ(Qt::ArrowCursor, window->cursor().shape());
  d.OnMouseMove(Mouse(window, 500, 500));
  // Qt clears WA_SetCursor when a widget's own cursor is unset, so this proves the cursor was
  // given back and not just changed to another shape.
  EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor));
}

TEST_F(DigitTest, TypingRestartsPastTheMaximumAndDoubleClickClears) {
  kQC_Digit& d = Make(3, 0, 99);
  // 12 still fits the maximum of 99, but 123 does not, so the field starts again with the 3.
  for (char c : {'1', '2', '3'}) d.OnChar(Char(window, c));
  EXPECT_EQ(3, Value(d));
  d.OnChar(Char(window, '7'));
  d.OnChar(Char(window, 'x'));
  EXPECT_EQ(37, Value(d));
  d.OnKeyDown(Key(window, kVkBack, 14));
  EXPECT_EQ(3, Value(d));
  d.OnKeyDown(Key(window, 46, 83, true));
  EXPECT_EQ(0, Value(d));
  d.OnChar(Char(window, '8'));
  const platform::Point o = d.BlockOrigin();
  d.OnLButtonDblClk(Mouse(window, o.x + 4, o.y + 3));  // on an arrow: nothing
  EXPECT_EQ(8, Value(d));
  // Offset 22 is in the third digit, and row 15 lies between its arrows.
  d.OnLButtonDblClk(Mouse(window, o.x + 22, o.y + 15));
  EXPECT_EQ(0, Value(d));
}

// Sends real Qt key events, so the path from the window to the control's handlers is covered as
// well.
TEST_F(DigitTest, KeyEventsOfTheWindowReachTheControl) {
  kQC_Digit& d = Make(3, 0);
  MessageRecorder recorder(f.engine.GetDialogHandle());
  QTest::keyClicks(window, "42");
  EXPECT_EQ(42, Value(d));
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyClick(window, Qt::Key_Escape);
  QTest::keyClick(window, Qt::Key_Return);
  // The dialog messages are posted, so they reach the recorder only once the queue is flushed. The
  // four expected come from the four navigation keys; typing 42 adds none.
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(4u, recorder.messages.size());
  EXPECT_EQ(PDM_NEXT_CONTROL, recorder.messages[0].first);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(window), recorder.messages[0].second);
  EXPECT_EQ(PDM_PREVIOUS_CONTROL, recorder.messages[1].first);
  EXPECT_EQ(PDM_ESCAPE, recorder.messages[2].first);
  EXPECT_EQ(PDM_ENTER, recorder.messages[3].first);
}

// ---- Spin field ----------------------------------------------------------------------

TEST(Spin, FormatsAndParsesThousandths) {
  const std::pair<int32_t, const char*> formatted[] = {{1500, "1.500"}, {-20, "-0.020"}, {0, "0"}, {7, "0.007"}};
  for (const auto& [number, text] : formatted) EXPECT_EQ(text, kQC_Spin::FormatNumber(number, 3));
  // The fourth decimal of "0.0005" is cut, not rounded. A '-' or '.' without digits reads as 0.
  const std::pair<const char*, int32_t> parsed[] = {{"1.5", 1500}, {"-2", -2000}, {"0.0005", 0}, {"12.345", 12345},
                                                    {"-", 0},      {".", 0},      {"3.", 3000}};
  for (const auto& [text, number] : parsed) EXPECT_EQ(number, kQC_Spin::ParseNumber(text, 3)) << text;
}

class SpinTest : public ::testing::Test {
 protected:
  // f has to be declared before window and spin, because members are initialised in the order of
  // their declaration and both are obtained from the fixture.
  SpinTest() : window(f.Add(kControlSpin, 0, 0, 80, 30)), spin(f.Control<kQC_Spin>(window)) {}
  void Type(const char* text) {
    for (const char* p = text; *p; ++p) spin.OnChar(Char(window, *p));
  }
  int32_t Value() {
    ControlMessage m{window, 0, 0, 0, {}};
    return spin.GetValue(m);
  }
  EngineFixture f;
  QWidget* window;
  kQC_Spin& spin;
};

TEST_F(SpinTest, TypingFollowsTheTextRules) {
  Type("5");
  EXPECT_EQ("5", spin.GetSpinText());
  Type(".");
  // A second point, and a '-' after other characters, are refused and leave "5." as it is.
  Type(".");
  Type("-");
  Type("25");
  EXPECT_EQ("5.25", spin.GetSpinText());
  EXPECT_EQ(5250, Value());
  // Two more backspaces than there are characters show that the text stops at "0".
  for (int i = 0; i < 6; ++i) spin.OnChar(Char(window, kVkBack));
  EXPECT_EQ("0", spin.GetSpinText());
  Type("0");
  EXPECT_EQ("0", spin.GetSpinText());
  // The '-' replaces the "0" and takes one of the five places, so four digits fit.
  Type("-12345678");
  EXPECT_EQ("-1234", spin.GetSpinText());  // five characters without a point
  spin.OnKeyDown(Key(window, 46, 83, true));
  EXPECT_EQ("-123", spin.GetSpinText());
  // The point goes in as the fifth character and raises the limit to six, so only the 4 follows
  // it.
  Type(".45678");
  EXPECT_EQ("-123.4", spin.GetSpinText());  // six characters with a point
}

TEST_F(SpinTest, HeldArrowRepeatsFromTheFifthTickAndFasterFromTheTwelfth) {
  spin.OnLButtonDown(Mouse(window, 75, 2));
  EXPECT_EQ(kQC_Spin::kZoneUp, spin.GetPressedZone());
  // The press alone has made the first step, before a tick arrives.
  EXPECT_EQ(1, Value());
  EXPECT_TRUE(spin.IsTimerActive());
  std::vector<int32_t> values;
  // The ticks are sent directly, with no wait for the timer. From 1, ticks 1 to 4 change nothing,
  // 5 to 11 add 1 each up to 8, and 12 to 14 add 10 each up to 38.
  for (int tick = 1; tick <= 14; ++tick) {
    spin.OnTimer(ControlMessage{window, WM_TIMER, 1, 0, {}});
    values.push_back(Value());
  }
  EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 18, 28, 38}), values);
  spin.OnLButtonUp(Mouse(window, 75, 2));
  // The first tick after the release clears the counter and makes no step.
  spin.OnTimer(ControlMessage{window, WM_TIMER, 1, 0, {}});
  EXPECT_EQ(0, spin.GetTicks());
  EXPECT_EQ(38, Value());
  spin.OnLButtonDown(Mouse(window, 75, 28));
  EXPECT_EQ(37, Value());
  spin.OnLButtonUp(Mouse(window, 75, 28));
  // The timer belongs to the focus and not to the press, so it is the loss of focus that stops it.
  spin.OnKillFocus(ControlMessage{window, WM_KILLFOCUS, 0, 0, {}});
  EXPECT_FALSE(spin.IsTimerActive());
}

TEST_F(SpinTest, DraggingOnTheMiddleSteps) {
  spin.OnLButtonDown(Mouse(window, 75, 15));
  EXPECT_EQ(kQC_Spin::kZoneMiddle, spin.GetPressedZone());
  // Starting from row 15, the moves down to 18 and 20 give -2 and the move up to 10 gives -1. The
  // sideways move keeps y at 10, which counts as up, and brings the number back to 0.
  spin.OnMouseMove(Mouse(window, 75, 18));
  spin.OnMouseMove(Mouse(window, 75, 20));
  spin.OnMouseMove(Mouse(window, 75, 10));
  spin.OnMouseMove(Mouse(window, 70, 10));
  EXPECT_EQ(0, Value());
  EXPECT_EQ("0", spin.GetSpinText());
  // The same point again still steps up by 1, shown as 0.001 with three decimals.
  spin.OnMouseMove(Mouse(window, 70, 10));
  EXPECT_EQ("0.001", spin.GetSpinText());
}

// ---- Buttons, radio buttons, check boxes ---------------------------------------------

TEST(Button, DraggingOffSendsNothingAndSpaceClicksOnRelease) {
  EngineFixture f;
  QWidget* window = f.Add(kControlButton, 0, 0, 40, 24, "", PDCMD_CHANNEL);
  auto& button = f.Control<kQC_BitmapButton>(window);
  MessageRecorder recorder(f.engine.GetDialogHandle());
  button.OnLButtonDown(Mouse(window, 10, 10));
  EXPECT_EQ(1, button.IsPressed());
  // The button is 40 wide, so x 60 is outside and 20 is inside; the pressed state follows the
  // pointer in both directions.
  button.OnMouseMove(Mouse(window, 60, 10));
  EXPECT_EQ(0, button.IsPressed());
  button.OnMouseMove(Mouse(window, 20, 10));
  EXPECT_EQ(1, button.IsPressed());
  button.OnMouseMove(Mouse(window, 60, 10));
  button.OnLButtonUp(Mouse(window, 60, 10));
  EXPECT_EQ(0, button.IsPressed());
  EXPECT_EQ(0, button.IsTracking());
  // Without this flush a posted click would still be waiting, and the empty list would prove
  // nothing.
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(recorder.messages.empty());

  button.OnKeyDown(Key(window, kVkSpace, 57));
  EXPECT_EQ(1, button.IsPressed());
  // The release that completes the click need not be that of Space: 'A' does it, and 'B' after it
  // adds no second message.
  button.OnKeyUp(Key(window, 'A', 30));
  button.OnKeyUp(Key(window, 'B', 48));
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(1u, recorder.messages.size());
  EXPECT_EQ(PDM_CONTROL_CLICKED, recorder.messages[0].first);
  EXPECT_EQ(PDCMD_CHANNEL, recorder.messages[0].second);

  button.OnKeyDown(Key(window, 27, 1));                         // Escape is ignored by buttons
  QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(5, 5));  // sent at once
  // The count reaches 2 without a flush, because the mouse click's message is sent and not posted.
  ASSERT_EQ(2u, recorder.messages.size());
  EXPECT_EQ(PDCMD_CHANNEL, recorder.messages[1].second);
}

TEST(RadioButton, SelectsOnReleaseAndReportsEveryKeyRelease) {
  EngineFixture f;
  QWidget* window = f.Add(kControlCheckBox, 0, 0, 80, 16, "one");
  auto& radio = f.Control<kQC_CheckBox>(window);
  MessageRecorder recorder(f.engine.GetDialogHandle());
  radio.OnLButtonDown(Mouse(window, 5, 5));
  EXPECT_EQ(1, radio.HasFocus());
  // The press takes the focus but leaves the state alone; the selection waits for the release.
  EXPECT_EQ(0, radio.GetState());
  radio.OnLButtonUp(Mouse(window, 5, 5));
  EXPECT_EQ(1, radio.GetState());
  radio.OnKeyUp(Key(window, 9, 15));
  QCoreApplication::sendPostedEvents();
  // One message is for the mouse release and one for the release of Tab, key code 9.
  EXPECT_EQ(2, recorder.Count(PDM_CONTROL_CLICKED));
  ControlMessage clear{window, 0, 0, 0, {}};
  radio.SetValue(clear, 1);
  EXPECT_EQ(0, radio.GetState());
  ControlMessage value{window, 0, 0, 0, {}};
  EXPECT_EQ(0, radio.GetValue(value));
}

TEST(CheckBox, MouseTogglesOnReleaseInsideAndSpaceAtOnce) {
  EngineFixture f;
  QWidget* window = f.Add(kControlCheckFlag, 0, 0, 80, 16, "");
  auto& check = f.Control<kQC_CheckFlag>(window);
  MessageRecorder recorder(f.engine.GetDialogHandle());
  ControlMessage m{window, 0, 0, 0, {}};
  check.OnLButtonDown(Mouse(window, 5, 5));
  // x 200 is beyond the width of 80, so the release there toggles nothing.
  check.OnMouseMove(Mouse(window, 200, 5));
  check.OnLButtonUp(Mouse(window, 200, 5));
  EXPECT_EQ(0, check.GetValue(m));
  check.OnLButtonDown(Mouse(window, 5, 5));
  check.OnLButtonUp(Mouse(window, 6, 6));
  EXPECT_EQ(1, check.GetValue(m));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(0, recorder.Count(PDM_CONTROL_CLICKED));  // no notification for a mouse toggle
  // Space toggles on the key-down, from 1 to 0 here, but the notification waits for the key-up.
  // Two key-downs and one key-up therefore give a single message.
  check.OnKeyDown(Key(window, kVkSpace, 57));
  EXPECT_EQ(0, check.GetValue(m));
  check.OnKeyDown(Key(window, kVkSpace, 57));
  check.OnKeyUp(Key(window, kVkSpace, 57));
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(1, recorder.Count(PDM_CONTROL_CLICKED));
}

}  // namespace
