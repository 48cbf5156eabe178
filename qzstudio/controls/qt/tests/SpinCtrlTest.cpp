/*
 * Tests a spin control that steps a number in a neighbouring line edit, its buddy, and tells its
 * parent about changes. The value travels both ways: the arrows and SetValue() write the buddy's
 * text, and UpdateFromBuddy() reads it back. The parent records the notifications, which the tests
 * count.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>
#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/qt/tests/PostedMessageRecorder.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "testsupport/GermanNumbers.h"
#include "testsupport/TempFile.h"

namespace {

// Counts the change notifications of the spin control 601.
class CountingParent : public platform::testing::PostedMessageRecorder {
 public:
  int Changes() const {
    int n = 0;
    for (const platform::PostedMessage& m : Of(USERMSG_SPIN_CHANGED)) n += m.wParam == 601;
    return n;
  }
};

TEST(SpinCtrl, ArrowsStepTheBuddyAndNotifyTheParent) {
  CountingParent parent;
  auto* buddy = new QLineEdit(&parent);
  auto* spin = new kQC_SpinCtrl(&parent, 601);
  spin->SetBuddyWindow(buddy);
  // The upper limit comes first, then the lower limit and the step. Ten steps of 0.1 reach 1.00,
  // and 150 is later held at 40.00.
  spin->SetRange(40.0, 0.0, 0.1);
  spin->SetDecimals(2);
  for (int i = 0; i < 10; ++i) spin->UpButton()->click();
  EXPECT_EQ(buddy->text(), "1.00");
  EXPECT_EQ(parent.Changes(), 10);
  spin->DownButton()->click();
  EXPECT_EQ(buddy->text(), "0.90");
  spin->SetQuiet(true);
  spin->SetValue(150.0);
  EXPECT_EQ(buddy->text(), "40.00");
  // Ten clicks up and one down make 11; the quiet SetValue() adds none.
  EXPECT_EQ(parent.Changes(), 11);
}

TEST(SpinCtrl, WithoutBuddyOnlyUpdateFromBuddyNotifies) {
  CountingParent parent;
  auto* spin = new kQC_SpinCtrl(&parent, 601);
  spin->SetValue(5.0);
  spin->StepBy(1);
  EXPECT_EQ(parent.Changes(), 0);
  spin->UpdateFromBuddy();
  EXPECT_EQ(parent.Changes(), 1);
  // Without a buddy there is no text to read, so the update sets the value to 0 and drops the
  // earlier 5.
  EXPECT_DOUBLE_EQ(spin->GetValue(), 0.0);
}

TEST(SpinCtrl, BuddyNumbersStayInTheCLocaleUnderAGermanLocale) {
  qztest::TempFolder folder;
  if (!qztest::UseGermanNumbers(folder.path())) GTEST_SKIP() << "no German locale could be made";
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  CountingParent parent;
  // Reading this by the German rules would stop at the point and give 12, so 12.5 proves that the
  // C rules are used.
  auto* buddy = new QLineEdit("12.5", &parent);
  auto* spin = new kQC_SpinCtrl(&parent, 601);
  spin->SetBuddyWindow(buddy);
  EXPECT_DOUBLE_EQ(spin->ReadBuddyValue(), 12.5);
  EXPECT_EQ(spin->IsBuddyValueInRange(), 1);
  spin->UpdateFromBuddy();
  EXPECT_DOUBLE_EQ(spin->GetValue(), 12.5);
  spin->SetValue(42.25);
  EXPECT_EQ(buddy->text(), "42.250");
  // The locale belongs to the whole process, so it is put back for the tests that run after this
  // one.
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
}

}  // namespace
