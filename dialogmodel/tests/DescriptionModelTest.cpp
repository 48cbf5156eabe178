/*
 * Checks the in-memory behaviour of dialog descriptions and their controls: starting values, what
 * Clear and Default reset, how property records follow the control type, and how deep a copy goes.
 * Records are created through CreatePropertyStruct and read through the typed GetProperties, which
 * gives null unless the record was made for the requested type. The copy checks change one side
 * afterwards and look at the other, so a shared record or text would show up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dialogmodel/kQC_PropertyDialog.h"

namespace {

// The control types that own a property record once CreatePropertyStruct has run; the other codes
// up to 15 get none, although the call still returns 1.
constexpr uint16_t kTypesWithRecord[] = {2, 5, 8, 9, 10, 11, 12};

// A new description and a cleared one differ: the constructor sets 100 x 100 after clearing, while
// Clear by itself leaves 0 x 0.
TEST(PropertyDialog, NewIs100By100AndEmptyAfterClear) {
  kQC_PropertyDialog dialog;
  EXPECT_EQ(dialog.GetWidth(), 100);
  EXPECT_EQ(dialog.GetHeight(), 100);
  EXPECT_EQ(dialog.GetStyle(), 0u);
  EXPECT_EQ(dialog.GetCaption().GetBuffer(), nullptr);
  EXPECT_EQ(dialog.GetClassName().GetBuffer(), nullptr);
  EXPECT_EQ(dialog.GetControls().GetCount(), 0);

  // The 0 hands over the object itself, so the list owns it and Clear destroys it; no delete
  // belongs here.
  dialog.GetControls().AddItem(new kQC_DialogControl, 0);
  dialog.GetCaption() = "Timer";
  dialog.Clear();
  EXPECT_EQ(dialog.GetWidth(), 0);
  EXPECT_EQ(dialog.GetHeight(), 0);
  EXPECT_EQ(dialog.GetCaption().GetStrLength(), 0);
  EXPECT_EQ(dialog.GetControls().GetCount(), 0);
}

TEST(DialogControl, NewControlHasDefaultWindowDataAndNoRecord) {
  kQC_DialogControl control;
  EXPECT_EQ(control.GetControlType(), 0);
  EXPECT_EQ(control.GetWinData().style, 0x50000000u);
  EXPECT_EQ(control.GetFlags(), 0u);
  EXPECT_EQ(control.GetUniqueId(), 0);
  EXPECT_EQ(control.GetPropertyStruct(), nullptr);
  EXPECT_STREQ(control.GetGenericTextChar(), "");
  EXPECT_STREQ(control.GetWinClassChar(), "");
}

TEST(DialogControl, DefaultSetsTheComboBoxStyleOnlyForDropDownLists) {
  for (uint16_t type = 0; type <= 15; ++type) {
    kQC_DialogControl control;
    // Flags, id and x get nonzero values first, so the zeros below prove a reset. The record of
    // type 8 shows that Default changes the control type without touching the record: with type
    // 11, the control is a drop-down list that still holds a type 8 record.
    control.SetFlags(3);
    control.SetUniqueId(7);
    control.GetWinData().x = 12;
    ASSERT_EQ(control.CreatePropertyStruct(8), 1);
    control.Default(type);
    EXPECT_EQ(control.GetWinData().style, type == 11 ? 0x50000002u : 0x50000000u) << type;
    EXPECT_EQ(control.GetControlType(), type);
    EXPECT_EQ(control.GetWinData().x, 0);
    EXPECT_EQ(control.GetFlags(), 0u);
    EXPECT_EQ(control.GetUniqueId(), 0);
    EXPECT_NE(control.GetPropertyStruct(), nullptr) << "Default leaves the record";
  }
}

// Clear zeroes the whole window data, so the control type falls from 5 to 0 and the style to 0
// rather than to the default 0x50000000. Flags and id survive, unlike with Default. The type 5
// record stays too, now behind a control of type 0.
TEST(DialogControl, ClearKeepsFlagsIdAndRecord) {
  kQC_DialogControl control;
  control.CreatePropertyStruct(5);
  control.SetFlags(1);
  control.SetUniqueId(4);
  control.SetGenericText("Name");
  control.SetWinClass("EDIT");
  control.SetAssociatedPlugName("NAME");
  control.Clear();
  EXPECT_EQ(control.GetControlType(), 0);
  EXPECT_EQ(control.GetWinData().style, 0u);
  EXPECT_STREQ(control.GetGenericTextChar(), "");
  EXPECT_STREQ(control.GetWinClassChar(), "");
  EXPECT_STREQ(control.GetAssociatedPlugName(), "");
  EXPECT_EQ(control.GetFlags(), 1u);
  EXPECT_EQ(control.GetUniqueId(), 4);
  EXPECT_NE(control.GetPropertyStruct(), nullptr);
}

TEST(DialogControl, CreatePropertyStructGivesEachTypeItsDefaults) {
  for (uint16_t type = 0; type <= 15; ++type) {
    kQC_DialogControl control;
    ASSERT_EQ(control.CreatePropertyStruct(type), 1);
    EXPECT_EQ(control.GetControlType(), type);
    const bool withRecord =
        std::find(std::begin(kTypesWithRecord), std::end(kTypesWithRecord), type) != std::end(kTypesWithRecord);
    ASSERT_EQ(control.GetPropertyStruct() != nullptr, withRecord) << type;
    if (withRecord) {
      EXPECT_EQ(control.GetPropertyStruct()->type, type);
    }
  }
  // One control serves all the types with a record, because each call replaces the record. A
  // pointer such as digit is valid only until the next CreatePropertyStruct.
  kQC_DialogControl control;
  control.CreatePropertyStruct(2);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_Shade>()->groupFlags, 0u);
  control.CreatePropertyStruct(5);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_Edit>()->maxLength, 15);
  control.CreatePropertyStruct(8);
  const auto* digit = control.GetProperties<kQC_ControlDataStruct_Digit>();
  EXPECT_EQ(digit->digitCount, 1);
  EXPECT_EQ(digit->minimum, 0);
  EXPECT_EQ(digit->maximum, 9);
  EXPECT_EQ(digit->further1, 0u);
  EXPECT_EQ(digit->further2, 1u);
  control.CreatePropertyStruct(9);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_Spin>()->byte, 0);
  control.CreatePropertyStruct(10);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_CheckBox>()->associatedValue, 0u);
  control.CreatePropertyStruct(11);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_ComboBox>()->listFlags, 0u);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_ComboBox>()->resourceList, 1);
  control.CreatePropertyStruct(12);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_CheckFlag>()->value, 0u);
}

// Replacement happens even when the type stays the same: the second call with 11 drops the record
// holding listFlags 5, and the new one starts at 0. Type 3 has no record, so that call leaves the
// pointer null.
TEST(DialogControl, CreatePropertyStructReplacesTheRecord) {
  kQC_DialogControl control;
  control.CreatePropertyStruct(8);
  control.CreatePropertyStruct(3);
  EXPECT_EQ(control.GetPropertyStruct(), nullptr);
  control.CreatePropertyStruct(11);
  control.GetProperties<kQC_ControlDataStruct_ComboBox>()->listFlags = 5;
  control.CreatePropertyStruct(11);
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_ComboBox>()->listFlags, 0u);
  control.DestroyPropertyStruct();
  EXPECT_EQ(control.GetPropertyStruct(), nullptr);
}

TEST(DialogControl, TypedAccessRefusesARecordOfAnotherType) {
  kQC_DialogControl control;
  control.CreatePropertyStruct(8);
  control.Default(9);  // the digit record stays behind a spin type
  // The typed lookup compares with the type the record was made for, 8, and not with the control
  // type 9, so Spin gives null and Digit still finds the record.
  EXPECT_EQ(control.GetProperties<kQC_ControlDataStruct_Spin>(), nullptr);
  EXPECT_NE(control.GetProperties<kQC_ControlDataStruct_Digit>(), nullptr);
  kQC_DialogControl copy;
  copy = control;  // a spin with its default record; the digit fields are not read as spin fields
  ASSERT_NE(copy.GetProperties<kQC_ControlDataStruct_Spin>(), nullptr);
  EXPECT_EQ(copy.GetProperties<kQC_ControlDataStruct_Spin>()->byte, 0);
}

TEST(DialogControl, CopyHasItsOwnRecordAndNoWindow) {
  kQC_DialogControl source;
  source.CreatePropertyStruct(8);
  source.SetFlags(2);
  source.SetUniqueId(17);
  source.SetGenericText("Value");
  source.SetWinClass("KQDIGIT");
  source.SetAssociatedPlugName("PRESET");
  source.GetWinData().x = 5;
  source.GetWinData().parentWindow = 0x1234;
  source.SetWindowHandle(&source);
  auto* digit = source.GetProperties<kQC_ControlDataStruct_Digit>();
  digit->digitCount = 4;
  digit->minimum = -10;
  digit->maximum = 500;

  kQC_DialogControl copy(source);
  EXPECT_EQ(copy.GetFlags(), 2u);
  EXPECT_EQ(copy.GetUniqueId(), 17);
  EXPECT_STREQ(copy.GetGenericTextChar(), "Value");
  EXPECT_STREQ(copy.GetWinClassChar(), "KQDIGIT");
  EXPECT_STREQ(copy.GetAssociatedPlugName(), "PRESET");
  EXPECT_EQ(copy.GetWinData().x, 5);
  // parentWindow belongs to the window data and is copied with it, while the window handle is left
  // out.
  EXPECT_EQ(copy.GetWinData().parentWindow, 0x1234u);
  EXPECT_EQ(copy.GetWindowHandle(), nullptr);
  auto* copied = copy.GetProperties<kQC_ControlDataStruct_Digit>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, digit);
  EXPECT_EQ(copied->type, 8);
  EXPECT_EQ(copied->digitCount, 4);
  EXPECT_EQ(copied->minimum, -10);
  EXPECT_EQ(copied->maximum, 500);
  copied->maximum = 7;
  EXPECT_EQ(digit->maximum, 500);
}

// Default sets a type without making a record, so the source has a type but a null record. Copying
// then builds the record from the type: for type 8 the copy owns a digit record with default
// values.
TEST(DialogControl, CopyOfAControlWithoutRecordGetsTheTypesDefaults) {
  for (uint16_t type : kTypesWithRecord) {
    kQC_DialogControl source;
    source.Default(type);
    ASSERT_EQ(source.GetPropertyStruct(), nullptr);
    kQC_DialogControl copy;
    copy = source;
    ASSERT_NE(copy.GetPropertyStruct(), nullptr) << type;
    EXPECT_EQ(copy.GetPropertyStruct()->type, type);
  }
}

TEST(PropertyDialog, CopyIsDeepAndIndependent) {
  kQC_PropertyDialog source;
  source.SetStyle(0x80C80000);
  source.SetSize(200, 120);
  source.GetClassName() = "KQPROPDLG";
  source.GetCaption() = "Counter";
  for (uint16_t type : {2, 5, 9}) {
    auto* control = new kQC_DialogControl;
    control->CreatePropertyStruct(type);
    control->SetUniqueId(type);
    source.GetControls().AddItem(control, 0);
  }
  kQC_PropertyDialog copy;
  copy.GetControls().AddItem(new kQC_DialogControl, 0);
  copy = source;
  EXPECT_EQ(copy.GetStyle(), 0x80C80000u);
  EXPECT_EQ(copy.GetWidth(), 200);
  EXPECT_EQ(copy.GetHeight(), 120);
  EXPECT_STREQ(copy.GetClassName().GetSafeString(), "KQPROPDLG");
  EXPECT_STREQ(copy.GetCaption().GetSafeString(), "Counter");
  ASSERT_EQ(copy.GetControls().GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    kQC_DialogControl* a = source.GetControls().Get(i);
    kQC_DialogControl* b = copy.GetControls().Get(i);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetUniqueId(), b->GetUniqueId());
    EXPECT_NE(a->GetPropertyStruct(), b->GetPropertyStruct());
  }
  // Index 1 is the type 5 control, since the copy keeps the order 2, 5, 9.
  copy.GetControls().Get(1)->GetProperties<kQC_ControlDataStruct_Edit>()->maxLength = 40;
  copy.GetCaption() = "Other";
  EXPECT_EQ(source.GetControls().Get(1)->GetProperties<kQC_ControlDataStruct_Edit>()->maxLength, 15);
  EXPECT_STREQ(source.GetCaption().GetSafeString(), "Counter");
}

}  // namespace
