// The dialog run: construction from a description, the modal run driven by a
// script through ComponentV200::RunModalDialog, and damaged descriptions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <random>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/kQC_CheckBox.h"
#include "propdialogs/kQC_Shade.h"
#include "propdialogs/tests/DialogFixture.h"
#include "symengine/ResourcePlugItem.h"
#include "testsupport/Mutate.h"
#include "testsupport/StreamRecords.h"

using pdtest::MessageLog;
using pdtest::OpenDialog;
using pdtest::Script;
using pdtest::SymbolFixture;
using pdtest::WindowOf;

namespace {

template <class T>
T ValueOf(ComponentV200& c, SymbolFixture& s, const char* name) {
  // T must match the parameter's stored width, for example int32_t for kIecDint and uint8_t for
  // kIecBool, because the bytes are read straight from the component's data block at the item's
  // offset.
  return DecodeLittleEndian<T>(c.GetDataPointer() + s.Item(name).offset);
}

template <class T>
void SetValueOf(ComponentV200& c, SymbolFixture& s, const char* name, T value) {
  // Writes past the dialog's own checks, which lets a test start from a value the control would
  // refuse.
  EncodeLittleEndian(value, c.GetDataPointer() + s.Item(name).offset);
}

uint16_t RunDialog(ComponentV200& c, unsigned flags = 0) {
  unsigned short result = 1;
  // Blocks until the dialog closes, so a Script that ends the run must be armed beforehand. The
  // return value 1 is expected even for a cancelled dialog; how it ended is reported in result.
  EXPECT_EQ(1, c.RunModalDialog(nullptr, &result, flags));
  return result;
}

// ---- Construction ----------------------------------------------------------------

TEST(DialogUnits, ScaleWithRoundingAndAddTheFrameToTheDialogOnly) {
  kQC_DialogBaseUnits units;
  units.SetBaseUnits(7, 16);
  kQC_DialogControl control;
  DialogControlWinData& data = control.GetWinData();
  data.x = 10;
  data.y = 20;
  data.width = 40;
  data.height = 12;
  // Horizontal values scale by 7/4 and vertical ones by 16/8: x = 10 * 7 / 4 = 17.5 rounds to 18,
  // y = 20 * 2 = 40, width = 70 and height = 24.
  units.DialogUnitsToPixel(control);
  EXPECT_EQ((std::vector<int>{18, 40, 70, 24}), (std::vector<int>{data.x, data.y, data.width, data.height}));
  units.frameWidth = 6;
  units.frameHeight = 25;
  platform::Rect dialog{0, 0, 100, 100};
  // With true the frame is added after scaling: 100 * 7 / 4 + 6 = 181 wide and 100 * 16 / 8 + 25 =
  // 225 high.
  units.DialogUnitsToPixel(dialog, true);
  EXPECT_EQ((platform::Rect{0, 0, 175 + 6, 200 + 25}), dialog);
  // The exact quotient is -17.5, so halves round away from zero on the negative side too. A zero
  // divisor answers -1 instead of trapping.
  EXPECT_EQ(-18, MulDiv(-7, 10, 4));
  EXPECT_EQ(-1, MulDiv(1, 1, 0));
}

TEST(DialogUnits, ComeFromTheGuiFont) {
  kQC_DialogBaseUnits units;
  units.ComputeBaseUnits(platform::Font{"DejaVu Sans", -11});
  // Ranges are checked rather than exact sizes, because glyph metrics depend on the fonts and the
  // rasteriser of the machine.
  EXPECT_GT(units.baseWidth, 3);
  EXPECT_LT(units.baseWidth, 10);
  EXPECT_GT(units.baseHeight, 10);
  EXPECT_LT(units.baseHeight, 20);
  EXPECT_EQ(0, units.frameWidth);
}

TEST(Construction, GivesEngineIdsFrom101UserIdsFrom1AndHandlesNotPointers) {
  SymbolFixture s;
  s.SetParameters({{"A", kIecDint}, {"B", kIecDint}});
  s.AddControl(kControlDigit, "A", 10, 10, 40, 20);
  s.AddControl(kControlText, "", 10, 40, 40, 10, 0, "label");
  s.AddControl(kControlDigit, "B", 60, 10, 40, 20);
  s.AddControl(13, "", 0, 0, 1, 1);  // no construction
  auto c = s.Place();
  MessageLog log;
  // Without a step that closes the window the modal run would not return.
  Script({[](PropertyDialogWindow& d) { d.close(); }});
  EXPECT_EQ(kDialogResultCancelled, RunDialog(*c));
  DialogControlList& controls = s.symbol.GetPropertyDialog()->GetControls();
  // The numbers follow list order. For the second control, i = 1, the engine id is 102, the user
  // id 2 and the handle 3; handle 1 stands for the dialog itself, which is why the controls start
  // at 2.
  for (int i = 0; i < 3; ++i) {
    const DialogControlWinData& data = controls.Get(i)->GetWinData();
    EXPECT_EQ(101 + i, data.engineId);
    EXPECT_EQ(1 + i, data.userId);
    EXPECT_EQ(1u, data.parentWindow);
    EXPECT_EQ(reinterpret_cast<void*>(static_cast<uintptr_t>(2 + i)), controls.Get(i)->GetWindowHandle());
  }
  // The control of type 13 is passed over: its id stays 0 and one RAISE box reports it, while the
  // run carries on with the other three.
  EXPECT_EQ(0, controls.Get(3)->GetWinData().engineId);
  ASSERT_EQ(1, log.Count("RAISE"));
  EXPECT_EQ("kQC_PropertyDialogEngine::RunModalDialog - Construction not implemented", log.boxes[0].second);
}

TEST(Construction, LeavesChannelFieldControlsOutWhenTheLibrarySaysSo) {
  for (int channel : {1, 0}) {
    SymbolFixture s;
    s.SetParameters({{"A", kIecDint}});
    s.AddControl(kControlDigit, "A", 10, 10, 40, 20, kQC_DialogControlData::kFlagChannelField);
    s.AddControl(kControlText, "", 10, 40, 40, 10, 0, "label");
    s.library.EnableChannelField(channel);
    auto c = s.Place();
    // Starting at -1 makes the test fail if the script never reached the dialog.
    int built = -1;
    Script({[&](PropertyDialogWindow& d) {
      built = d.Engine()->GetControlCount();
      d.close();
    }});
    RunDialog(*c);
    // With the channel field enabled both controls are built; without it only the label remains.
    EXPECT_EQ(channel ? 2 : 1, built) << channel;
  }
}

TEST(Construction, CentresTheDialogOnItsParent) {
  SymbolFixture s;
  s.symbol.GetPropertyDialog()->SetSize(100, 100);
  auto c = s.Place();
  QWidget parent;
  parent.setGeometry(200, 150, 640, 480);
  parent.show();
  QRect placed;
  QRect frame;
  Script({[&](PropertyDialogWindow& d) {
    // Position and size are taken while the dialog is open, as the window is out of reach after
    // the run. The corner is that of the outer frame but the size excludes the frame, and the
    // expected position below uses the same mix.
    placed = QRect(d.frameGeometry().topLeft(), d.size());
    frame = parent.frameGeometry();
    d.close();
  }});
  unsigned short result = 0;
  EXPECT_EQ(1, c->RunModalDialog(&parent, &result, 0));
  EXPECT_EQ(kDialogResultCancelled, result);
  // Both widths are halved separately in integer arithmetic; halving their difference instead
  // could be off by one pixel for odd sizes.
  EXPECT_EQ(frame.left() + frame.width() / 2 - placed.width() / 2, placed.left());
  EXPECT_EQ(frame.top() + frame.height() / 2 - placed.height() / 2, placed.top());
  // The description asks for 100 dialog units, so a larger pixel width shows that the size was
  // scaled.
  EXPECT_GT(placed.width(), 100);
}

TEST(Groups, GiveOrdinalsInsideFramesAndFollowTheFrameFlags) {
  pdtest::EngineFixture f;
  // Creation order fixes the ids used below: the frame is entry 0 with id 101, the three buttons
  // are 102 to 104, the outside button is 105 and the second frame 106.
  QWidget* frame = f.Add(kControlShade, 0, 0, 100, 100, "Mode");
  QWidget* radios[3] = {f.Add(kControlCheckBox, 10, 10, 80, 12, "a"), f.Add(kControlCheckBox, 10, 30, 80, 12, "b"),
                        f.Add(kControlCheckBox, 10, 50, 80, 12, "c")};
  QWidget* outside = f.Add(kControlCheckBox, 150, 10, 80, 12, "d");
  QWidget* noGroup = f.Add(kControlShade, 140, 0, 100, 100, "");
  f.Control<kQC_Shade>(noGroup).SetGroupFlags(kQC_Shade::kFlagNoGroup);
  // Membership is worked out from geometry and flags, so this has to come after the last control
  // is added and after the no-group flag is set.
  f.engine.ResolveGroups();
  for (int i = 0; i < 3; ++i) {
    const EngineControlEntry* entry = f.engine.GetEntry(1 + i);
    EXPECT_EQ(101, entry->groupId);
    EXPECT_EQ(i, entry->ordinal);
  }
  // The button at (150,10) lies inside the second frame, yet that frame's no-group flag leaves it
  // with group 0.
  EXPECT_EQ(0, f.engine.GetEntry(4)->groupId);
  EXPECT_EQ(0, f.Control<kQC_Shade>(noGroup).GetGroupId());

  // A click on the third button selects it through the frame and clears the others.
  f.engine.OnDialogMessage(PDM_CONTROL_CLICKED, 104);
  EXPECT_EQ(2, f.engine.GroupGetValue(101));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(i == 2 ? 1 : 0, f.Control<kQC_CheckBox>(radios[i]).GetState());
  EXPECT_EQ(0, f.Control<kQC_CheckBox>(outside).GetState());

  // Flag 4: the group reads 0 and setting it changes nothing.
  f.Control<kQC_Shade>(frame).SetGroupFlags(kQC_Shade::kFlagValueZero);
  EXPECT_EQ(0, f.engine.GroupGetValue(101));
  ControlMessage set{frame, 0, 0, 0, {}};
  f.Control<kQC_Shade>(frame).SetValue(set, 1);
  // The third button still being set shows that SetValue(1) did not move the selection to the
  // second one.
  EXPECT_EQ(1, f.Control<kQC_CheckBox>(radios[2]).GetState());
  // An id that belongs to no group reads -1, which differs from the valid first ordinal 0.
  EXPECT_EQ(-1, f.engine.GroupGetValue(999));
}

// ---- The modal run ---------------------------------------------------------------

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.SetParameters({{"N", kIecDint}, {"TEXT", kIecString}});
    auto& digit = s.AddControl(kControlDigit, "N", 10, 10, 60, 30, 0, "count");
    // The pointer leads into the control held by the symbol's list, so the limits set here are in
    // place before the component is made from the symbol.
    auto* record = digit.GetProperties<kQC_ControlDataStruct_Digit>();
    record->digitCount = 3;
    record->minimum = 0;
    record->maximum = 500;
    s.AddControl(kControlEdit, "TEXT", 10, 50, 80, 12);
    // The button is the third control added, which is why a test reaches it as entry 2; it has no
    // parameter name to look it up by.
    s.AddControl(kControlButton, "", 100, 70, 30, 20).GetWinData().commandValue = PDCMD_OK;
    c = s.Place();
    // The data block belongs to the component, so the value can only be set once Place has run.
    SetValueOf<int32_t>(*c, s, "N", 7);
  }
  void SetN(int32_t value) { SetValueOf<int32_t>(*c, s, "N", value); }
  SymbolFixture s;
  // Declared after s, so it is destroyed before the symbol and library it was built from.
  std::unique_ptr<ComponentV200> c;
  MessageLog log;
};

TEST_F(RunTest, DigitsAndEnterStoreTheValue) {
  Script({[](PropertyDialogWindow& d) {
    QWidget* digit = WindowOf(d, "N");
    // Backspace drops the last digit: 7 becomes empty, and typing 42 then gives 42. Without it the
    // digits would be appended to the 7.
    QTest::keyClick(digit, Qt::Key_Backspace);
    QTest::keyClicks(digit, "42");
    QTest::keyClick(WindowOf(d, "TEXT"), Qt::Key_A);
    // Enter is pressed in the text field, yet the number is stored as well: confirming takes over
    // the values of the whole dialog.
    QTest::keyClick(WindowOf(d, "TEXT"), Qt::Key_Return);
  }});
  EXPECT_EQ(kDialogResultOk, RunDialog(*c));
  EXPECT_EQ(42, ValueOf<int32_t>(*c, s, "N"));
  EXPECT_TRUE(log.boxes.empty());
  EXPECT_EQ(nullptr, OpenDialog());
}

TEST_F(RunTest, TheOkButtonConfirmsLikeEnter) {
  Script({[](PropertyDialogWindow& d) {
    // The 9 is appended to the initial 7, giving 79, which is within 0 to 500.
    QTest::keyClick(WindowOf(d, "N"), Qt::Key_9);
    kQC_PropertyDialogEngine* engine = d.Engine();
    QWidget* ok = engine->GetEntry(2)->window;
    QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
  }});
  EXPECT_EQ(kDialogResultOk, RunDialog(*c));
  EXPECT_EQ(79, ValueOf<int32_t>(*c, s, "N"));
}

TEST_F(RunTest, EnterOutOfRangeKeepsTheDialogOpenUntilCorrected) {
  // Three digits fit the field, but 700 is above the maximum of 500, so only the range check on
  // confirming can reject it.
  SetN(700);
  bool open = false;
  QWidget* focused = nullptr;
  QWidget* digitWindow = nullptr;
  Script({[](PropertyDialogWindow& d) { QTest::keyClick(WindowOf(d, "TEXT"), Qt::Key_Return); },
          [&](PropertyDialogWindow& d) {
            // Reaching the second step at all needs the dialog to have survived Enter. The failed
            // check has also moved the focus from TEXT to the offending control, entry 0.
            open = d.isVisible();
            digitWindow = WindowOf(d, "N");
            focused = d.focusWidget();
            EXPECT_EQ(0, d.Engine()->GetFocusIndex());
            QTest::keyClick(WindowOf(d, "N"), Qt::Key_Backspace);  // 70
            QTest::keyClick(WindowOf(d, "N"), Qt::Key_Return);
          }});
  EXPECT_EQ(kDialogResultOk, RunDialog(*c));
  EXPECT_TRUE(open);
  EXPECT_EQ(digitWindow, focused);
  // Each failed confirmation yields two boxes, first the notice for the user and then the engine's
  // own report. The corrected second Enter adds none. The assertion also guards the indexing that
  // follows.
  ASSERT_EQ(2u, log.boxes.size());
  EXPECT_EQ("Notification", log.boxes[0].first);
  EXPECT_EQ("The field \"N\" (count)\nmust be in the range 0 to 500", log.boxes[0].second);
  EXPECT_EQ("kQC_PropertyDialogEngine", log.boxes[1].first);
  EXPECT_EQ("DialogToData: Validation failed for <N>", log.boxes[1].second);
  EXPECT_EQ(70, ValueOf<int32_t>(*c, s, "N"));
}

TEST(Run, EscapeInAnyControlCancelsAndKeepsTheBlock) {
  struct Case {
    uint16_t control;
    uint16_t parameter;
  };
  for (const Case& k :
       {Case{kControlDigit, kIecDint}, Case{kControlSpin, kIecDint}, Case{kControlEdit, kIecString},
        Case{kControlCheckFlag, kIecBool}, Case{kControlCheckBox, kIecBool}, Case{kControlComboBox, kIecString}}) {
    SymbolFixture s;
    s.SetParameters({{"V", k.parameter}});
    const uint32_t flags = k.control == kControlComboBox ? kQC_DialogControlData::kFlagChannelText : 0;
    s.AddControl(k.control, "V", 10, 10, 60, 20, flags);
    auto c = s.Place();
    if (k.parameter == kIecDint) SetValueOf<int32_t>(*c, s, "V", 1);
    if (k.parameter == kIecBool) SetValueOf<uint8_t>(*c, s, "V", 1);
    // The snapshot is taken after the start values are written and covers the whole block, so a
    // stray write to any byte of it shows up.
    const std::vector<uint8_t> before(c->GetDataPointer(), c->GetDataPointer() + c->GetDataSize());
    Script({[](PropertyDialogWindow& d) {
      QWidget* target = WindowOf(d, "V");
      // The combo box is edited through its inner line edit, so the keys must go there to take the
      // route of real typing.
      if (auto* combo = qobject_cast<QComboBox*>(target)) target = combo->lineEdit();
      // Two keys come before Escape so that there is input for the cancel to discard.
      QTest::keyClick(target, Qt::Key_5);
      QTest::keyClick(target, Qt::Key_Space);
      QTest::keyClick(target, Qt::Key_Escape);
    }});
    EXPECT_EQ(kDialogResultCancelled, RunDialog(*c)) << k.control;
    EXPECT_EQ(before, std::vector<uint8_t>(c->GetDataPointer(), c->GetDataPointer() + c->GetDataSize())) << k.control;
  }
}

TEST(Run, TheChannelButtonSendsTheChannelTextAndStaysOpen) {
  SymbolFixture s;
  s.SetParameters({{"CHANNEL", kIecString}});
  s.AddControl(kControlEdit, "CHANNEL", 10, 10, 80, 12, kQC_DialogControlData::kFlagChannelText);
  s.AddControl(kControlButton, "", 100, 10, 40, 20).GetWinData().commandValue = PDCMD_CHANNEL;
  auto c = s.Place();
  QByteArray sent;
  bool open = false;
  QString shown;
  Script({[&](PropertyDialogWindow& d) {
            QObject::connect(&d, &PropertyDialogWindow::ChannelText, [&](const QByteArray& t) { sent = t; });
            QTest::keyClicks(WindowOf(d, "CHANNEL"), "COM1");
            // Entry 1 is the button, pressed here from the keyboard. Its command hands out the
            // text of the control flagged kFlagChannelText through the ChannelText signal and does
            // not end the run.
            QTest::keyClick(d.Engine()->GetEntry(1)->window, Qt::Key_Space);
          },
          [&](PropertyDialogWindow& d) {
            open = d.isVisible();
            // The opposite direction: text given to the dialog lands in the same flagged control,
            // replacing the typed COM1.
            d.SetChannelText("from outside");
            shown = qobject_cast<QLineEdit*>(WindowOf(d, "CHANNEL"))->text();
            d.Move(12, 34);
            // The engine keeps its own window rectangle, which has to follow a move of the window.
            EXPECT_EQ(12, d.Engine()->GetWindowRect().left);
            EXPECT_EQ(34, d.Engine()->GetWindowRect().top);
            QTest::keyClick(WindowOf(d, "CHANNEL"), Qt::Key_Escape);
          }});
  EXPECT_EQ(kDialogResultCancelled, RunDialog(*c));
  EXPECT_EQ(QByteArray("COM1"), sent);
  EXPECT_TRUE(open);
  EXPECT_EQ(QString("from outside"), shown);
}

TEST(Run, TheParentsDestructionEndsTheRunAsCancelled) {
  SymbolFixture s;
  auto c = s.Place();
  auto* parent = new QWidget;
  parent->show();
  // The parent is deleted from inside the dialog's event loop, while RunModalDialog is still on
  // the stack. The run must then return normally with the cancelled result and leave no visible
  // dialog.
  Script({[parent](PropertyDialogWindow&) { delete parent; }});
  unsigned short result = 0;
  EXPECT_EQ(1, c->RunModalDialog(parent, &result, 0));
  EXPECT_EQ(kDialogResultCancelled, result);
  EXPECT_EQ(nullptr, OpenDialog());
}

// An application quit leaves every event loop for good, so it runs in a child process.
TEST(RunDeathTest, AnApplicationQuitEndsTheRunAsCancelled) {
  // In the fast style the child runs the statement directly after the fork, without starting the
  // test program anew.
  GTEST_FLAG_SET(death_test_style, "fast");
  // The child packs both conditions, the cancelled result and no dialog left, into its exit code.
  // Leaving through _Exit skips static destructors and exit handlers in the forked process.
  EXPECT_EXIT(
      {
        SymbolFixture s;
        auto c = s.Place();
        Script({[](PropertyDialogWindow&) { QCoreApplication::exit(0); }});
        unsigned short result = 0;
        c->RunModalDialog(nullptr, &result, 0);
        std::_Exit(result == kDialogResultCancelled && OpenDialog() == nullptr ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Run, TabWalksTheControlsThatTakeTheFocus) {
  SymbolFixture s;
  s.SetParameters({{"A", kIecDint}, {"B", kIecString}});
  s.AddControl(kControlDigit, "A", 10, 10, 40, 30);
  s.AddControl(kControlText, "", 10, 45, 40, 10, 0, "skipped");
  s.AddControl(kControlEdit, "B", 10, 60, 60, 12);
  auto c = s.Place();
  std::vector<QWidget*> visited;
  std::vector<QWidget*> expected;
  Script({[&](PropertyDialogWindow& d) {
            // No control has the focus: the walk starts after the first entry.
            expected = {WindowOf(d, "B"), WindowOf(d, "A"), WindowOf(d, "B")};
            // The window is activated before the focus is moved, since keyboard focus belongs to
            // the active window.
            d.activateWindow();
            d.Engine()->FocusNextControl();
          },
          [&](PropertyDialogWindow& d) {
            // The focus is read one step after it was moved, which gives the event loop time to
            // process the change. From B, Tab wraps round to A, and the next Tab passes over the
            // static text to B again.
            visited.push_back(d.focusWidget());
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
          },
          [&](PropertyDialogWindow& d) {
            visited.push_back(d.focusWidget());
            QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
          },
          [&](PropertyDialogWindow& d) {
            visited.push_back(d.focusWidget());
            d.close();
          }});
  RunDialog(*c);
  // Only addresses are compared, because the run is over and the windows must no longer be
  // dereferenced.
  EXPECT_EQ(expected, visited);
}

// ---- Damaged descriptions --------------------------------------------------------

void AddEveryControl(SymbolFixture& s) {
  s.SetParameters({{"D", kIecDint},
                   {"S", kIecDint},
                   {"E", kIecString},
                   {"R", kIecDint},
                   {"F", kIecBool},
                   {"REFERENCE", kIecString, 1, 1},
                   {"W", kIecWord}});
  s.AddControl(kControlShade, "R", 0, 0, 100, 60, 0, "Mode");
  // Both check boxes lie within the frame's 100 by 60 area, so they become its group and the
  // frame, bound to R, speaks for them.
  s.AddControl(kControlCheckBox, "", 5, 10, 50, 10, 0, "one");
  s.AddControl(kControlCheckBox, "", 5, 25, 50, 10, 0, "two");
  s.AddControl(kControlDigit, "D", 110, 0, 50, 30);
  s.AddControl(kControlSpin, "S", 110, 40, 50, 14);
  s.AddControl(kControlEdit, "E", 0, 70, 60, 12, 1);
  s.AddControl(kControlComboBox, "REFERENCE", 70, 70, 60, 40, 1);
  s.AddControl(kControlCheckFlag, "F", 0, 90, 60, 12, 0, "flag");
  s.AddControl(kControlText, "", 0, 105, 60, 10, 0, "text");
  s.AddControl(kControlButton, "", 140, 90, 30, 20).GetWinData().commandValue = PDCMD_OK;
  s.AddControl(kControlDigit, "W", 0, 120, 60, 30);
}

TEST(Run, DialogsOfMutatedDescriptionsOpenAndClose) {
  SymbolFixture s;
  AddEveryControl(s);
  // The undamaged description is stored once and each round mutates that copy, so damage does not
  // build up from round to round.
  const qztest::Bytes valid =
      qztest::StoreRecord([&](LibraryV200Stream& stream) { s.symbol.GetPropertyDialog()->Serialize(stream); });
  // A fixed seed makes the rounds repeat, so a failure reported with its round number can be
  // reproduced.
  std::mt19937 random(35);
  // Damaged descriptions may raise message boxes; the log answers them so that no round hangs.
  MessageLog log;
  int opened = 0;
  for (int round = 0; round < 80; ++round) {
    const qztest::Bytes bytes = qztest::Mutated(valid, random, 6);
    kQC_PropertyDialog read;
    try {
      qztest::LoadRecord(bytes, 242, [&](LibraryV200Stream& stream) { read.Serialize(stream); });
    } catch (...) {
      // the stream refused it; what was read so far opens all the same
    }
    *s.symbol.GetPropertyDialog() = read;
    auto c = s.Place();
    Script({[&](PropertyDialogWindow& d) {
      ++opened;
      // Damage may leave the dialog without any control, or an entry without a window, so both are
      // checked before input is sent.
      if (QWidget* w = d.Engine()->GetEntry(0) ? d.Engine()->GetEntry(0)->window.data() : nullptr) {
        QTest::keyClick(w, Qt::Key_1);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3));
      }
      // The key goes to the dialog window itself, and close then ends the run if it is still open.
      // Every round is expected to report a cancelled dialog.
      QTest::keyClick(&d, Qt::Key_Return);
      d.close();
    }});
    EXPECT_EQ(kDialogResultCancelled, RunDialog(*c)) << round;
  }
  // The count rises inside the script, so 80 proves that the dialog really opened in each round,
  // whatever the damage.
  EXPECT_EQ(80, opened);
}

}  // namespace
