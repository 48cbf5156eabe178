// Values between a component's data block and the controls: the transfer of every
// type, validation against the field's and the type's range, the REFERENCE check and
// the resource list of the REFERENCE drop-down list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "propdialogs/DialogMessages.h"
#include "propdialogs/kQC_Digit.h"
#include "propdialogs/kQC_Edit.h"
#include "propdialogs/kQC_Spin.h"
#include "propdialogs/tests/DialogFixture.h"
#include "symengine/ResourcePlugItem.h"

using pdtest::EngineFixture;
using pdtest::MessageLog;
using pdtest::SymbolFixture;

namespace {

// One parameter "P" of a type bound to one control of a running engine.
class ValueFixture {
 public:
  ValueFixture(uint16_t type, uint8_t control, uint8_t inDialog = 1, const char* name = "P") : name_(name) {
    s.SetParameters({{name, type, inDialog}});
    c = s.Place();
    window = f.Add(control, 0, 0, 80, 40, "field", 0, name);
  }
  uint8_t* Data() { return c->GetDataPointer() + s.Item(name_).offset; }
  int Load() { return f.engine.DataToDialog(s.symbol.GetResourcePlugItemList(), c->GetDataPointer()); }
  int Store(unsigned flags = 0) {
    return f.engine.DialogToData(s.symbol.GetResourcePlugItemList(), c->GetDataPointer(), flags);
  }
  int32_t Shown() {
    ControlMessage m{window, 0, 0, 0, {}};
    return f.engine.GetControlByHandle(window)->GetValue(m);
  }
  void Show(int32_t value) {
    ControlMessage m{window, 0, static_cast<uint32_t>(value), value, {}};
    f.engine.GetControlByHandle(window)->SetValue(m, 1);
  }

  SymbolFixture s;
  std::unique_ptr<ComponentV200> c;
  EngineFixture f;
  QWidget* window;

 private:
  const char* name_;
};

void Put(uint8_t* at, int bytes, int64_t value) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

int64_t Get(const uint8_t* at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | at[i];
  return static_cast<int64_t>(v);
}

struct IntegerCase {
  uint16_t type;
  uint8_t control;
  int bytes;
  int64_t stored;
  int32_t shown;
  int32_t typed;
  int64_t storedAfter;
};

TEST(Transfer, IntegersKeepTheirWidthAndSign) {
  const IntegerCase cases[] = {
      {kIecDint, kControlSpin, 4, -5, -5, 123456, 123456},
      {kIecByte, kControlDigit, 1, 200, 200, 255, 255},
      {kIecWord, kControlDigit, 2, 60000, 60000, 65535, 65535},
      {kIecDword, kControlDigit, 4, 4000000000, -294967296, 123, 123},
      {kIecSint, kControlSpin, 1, 0x9C, -100, -128, 0x80},
      {kIecUsint, kControlDigit, 1, 250, 250, 17, 17},
      {kIecInt, kControlSpin, 2, 0x8AD0, -30000, 32767, 32767},
      {kIecUint, kControlDigit, 2, 65000, 65000, 1, 1},
      {kIecUdint, kControlDigit, 4, 7, 7, 99, 99},
      {kIecTime, kControlSpin, 2, 1000, 1000, -20, 0xFFEC},  // TIME is stored in 2 bytes
  };
  for (const IntegerCase& k : cases) {
    ValueFixture v(k.type, k.control);
    if (k.control == kControlDigit) v.f.Control<kQC_Digit>(v.window).SetRange(0, 2147483647);
    Put(v.Data(), k.bytes, k.stored);
    EXPECT_EQ(1, v.Load());
    EXPECT_EQ(k.shown, v.Shown()) << k.type;
    v.Show(k.typed);
    MessageLog log;
    EXPECT_EQ(1, v.Store()) << k.type;
    EXPECT_EQ(k.storedAfter, Get(v.Data(), k.bytes)) << k.type;
    EXPECT_TRUE(log.boxes.empty()) << k.type;
  }
}

TEST(Transfer, RealsShowThousandthsTruncatedTowardZero) {
  struct Case {
    float stored;
    int32_t shown;
    int32_t typed;
    float after;
  };
  for (const Case& k :
       {Case{1.5f, 1500, 1234, 1.234f}, Case{-0.0007f, 0, -20, -0.02f}, Case{1e30f, 2147483647, 1, 0.001f}}) {
    ValueFixture v(kIecReal, kControlSpin);
    std::memcpy(v.Data(), &k.stored, 4);
    v.Load();
    EXPECT_EQ(k.shown, v.Shown());
    v.Show(k.typed);
    EXPECT_EQ(1, v.Store());
    float after = 0;
    std::memcpy(&after, v.Data(), 4);
    EXPECT_FLOAT_EQ(k.after, after);
  }
}

TEST(Transfer, StringsGoThroughTheEnginesStringObjects) {
  ValueFixture v(kIecString, kControlEdit);
  BrowsingString* cell = SymEngine_Context_StringCell(v.c->GetDataPointer(), 0);
  ASSERT_NE(nullptr, cell);
  cell->GetText() = "before";
  v.Load();
  auto* edit = qobject_cast<QLineEdit*>(v.window);
  EXPECT_EQ(QString("before"), edit->text());
  edit->setText(QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(1, v.Store());
  EXPECT_STREQ("caf\xE9", cell->GetText().GetSafeString());
}

TEST(Transfer, BitFieldsUseTheirContainer) {
  SymbolFixture s;
  s.SetParameters({{"BITS", kIecWord, 0}, {"B", kIecBitfield}});
  ResourcePlugItem& field = s.Item("B");
  field.flags = ResourcePlugItem::kFlagBitField;
  field.containerName = "BITS";
  field.firstBit = 2;
  field.bitCount = 3;
  auto c = s.Place();
  EngineFixture f;
  QWidget* window = f.Add(kControlDigit, 0, 0, 40, 40, "", 0, "B");
  uint8_t* container = c->GetDataPointer() + s.Item("BITS").offset;
  EncodeLittleEndian(uint16_t{0x801C}, container);
  f.engine.DataToDialog(s.symbol.GetResourcePlugItemList(), c->GetDataPointer());
  ControlMessage m{window, 0, 0, 0, {}};
  EXPECT_EQ(7, f.engine.GetControlByHandle(window)->GetValue(m));
  m.lParam = 5;
  f.engine.GetControlByHandle(window)->SetValue(m, 1);
  EXPECT_EQ(1, f.engine.DialogToData(s.symbol.GetResourcePlugItemList(), c->GetDataPointer(), 0));
  EXPECT_EQ(0x8014, DecodeLittleEndian<uint16_t>(container));
}

TEST(Transfer, UneditedAndChannelParametersAreShownButNeverStored) {
  for (const char* name : {"P", "CHANNEL"}) {
    ValueFixture v(kIecDint, kControlSpin, name[0] == 'P' ? 0 : 1, name);
    Put(v.Data(), 4, 11);
    v.Load();
    EXPECT_EQ(11, v.Shown()) << name;
    v.Show(999999);
    EXPECT_EQ(1, v.Store()) << name;
    EXPECT_EQ(11, Get(v.Data(), 4)) << name;
  }
}

TEST(Transfer, TypesWithoutTransfer) {
  MessageLog log;
  ValueFixture lreal(12, kControlDigit);
  EXPECT_EQ(0, lreal.f.engine.DataToDialog_Single(lreal.s.symbol.GetResourcePlugItemList(), &lreal.s.Item("P"),
                                                  lreal.c->GetDataPointer()));
  EXPECT_EQ(0, lreal.Store());
  ASSERT_EQ(2, log.Count("RAISE"));
  EXPECT_EQ("kQC_PropertyDialogEngine::DataToDialog_Single", log.boxes[0].second);
  EXPECT_EQ("kQC_PropertyDialogEngine::DialogToData_Single", log.boxes[1].second);
  ValueFixture inside(50, kControlDigit);  // an internal fault, then stored as done
  EXPECT_EQ(1, inside.Store());
  ValueFixture outside(120, kControlDigit);  // outside 1 to 97: the store fails
  EXPECT_EQ(0, outside.Store());
}

// ---- Validation ------------------------------------------------------------------

TEST(Validation, RefusesValuesOutsideTheNarrowerOfFieldAndTypeRange) {
  struct Case {
    uint16_t type;
    uint8_t control;
    int32_t maximum;
    int32_t value;
    const char* message;
  };
  const Case cases[] = {
      {kIecByte, kControlDigit, 999999, 300, "The field \"P\" (field)\nmust be in the range 0 to 255"},
      {kIecByte, kControlDigit, 99, 120, "The field \"P\" (field)\nmust be in the range 0 to 99"},
      {kIecDint, kControlDigit, 9, 12, "The field \"P\" (field)\nmust be in the range 0 to 9"},
      {kIecInt, kControlSpin, 0, 40000, "The field \"P\" (field)\nmust be in the range -32768 to 32767"},
      {kIecSint, kControlSpin, 0, -129, "The field \"P\" (field)\nmust be in the range -128 to 127"},
      {kIecTime, kControlSpin, 0, 40000, "The field \"P\" (field)\nmust be in the range -32768 to 32767"},
  };
  for (const Case& k : cases) {
    ValueFixture v(k.type, k.control);
    if (k.control == kControlDigit) v.f.Control<kQC_Digit>(v.window).SetRange(0, k.maximum);
    v.Show(k.value);
    MessageLog log;
    EXPECT_EQ(0, v.Store());
    ASSERT_EQ(2u, log.boxes.size());
    EXPECT_EQ("Notification", log.boxes[0].first);
    EXPECT_EQ(k.message, log.boxes[0].second);
    EXPECT_EQ("DialogToData: Validation failed for <P>", log.boxes[1].second);
    EXPECT_EQ(0, Get(v.Data(), 1));
  }
}

TEST(Validation, AnEditedParameterWithoutAControlBlocksTheConfirmation) {
  SymbolFixture s;
  s.SetParameters({{"P", kIecDint}});
  auto c = s.Place();
  EngineFixture f;
  MessageLog log;
  EXPECT_EQ(0, f.engine.DialogToData(s.symbol.GetResourcePlugItemList(), c->GetDataPointer(), 0));
  ASSERT_EQ(1u, log.boxes.size());
  EXPECT_EQ("DialogToData: Validation failed for <P>", log.boxes[0].second);
}

TEST(Validation, ReferenceIsCheckedOnlyWhenAsked) {
  struct Case {
    const char* text;
    unsigned flags;
    int result;
    const char* message;
  };
  const Case cases[] = {
      {"%MW3", 1, 1, nullptr},    {"%QQ", 1, 0, "Illegal IEC 1131-3 identificator <%QQ>"},
      {"Motor_1", 1, 1, nullptr}, {"12AB", 1, 0, "Illegal identificator <12AB>"},
      {"12AB", 0, 1, nullptr},
  };
  for (const Case& k : cases) {
    ValueFixture v(kIecString, kControlEdit, 1, "REFERENCE");
    qobject_cast<QLineEdit*>(v.window)->setText(k.text);
    MessageLog log;
    EXPECT_EQ(k.result, v.Store(k.flags)) << k.text;
    EXPECT_STREQ(k.text, SymEngine_Context_StringCell(v.c->GetDataPointer(), 0)->GetText().GetSafeString());
    if (k.message) {
      ASSERT_EQ(1u, log.boxes.size()) << k.text;
      EXPECT_EQ("Notification", log.boxes[0].first);
      EXPECT_EQ(k.message, log.boxes[0].second);
    } else {
      EXPECT_TRUE(log.boxes.empty()) << k.text;
    }
  }
}

// ---- The resource list ----------------------------------------------------------

TEST(ResourceList, FillsTheReferenceListInOrder) {
  SymbolFixture s;
  s.SetParameters({{"REFERENCE", kIecString, 1, 1}});
  s.AddControl(kControlComboBox, "REFERENCE", 10, 10, 80, 60);
  ResourceBrowsingList names;
  for (const char* name : {"PUMP", "ALARM", "MOTOR"}) {
    ResourceListBrowsingItem item(name);
    names.AddItem(&item, 1);
  }
  for (bool withList : {true, false}) {
    ComponentV200 c(&s.library, &s.symbol, nullptr);
    c.SetResourceBrowsingList(withList ? &names : nullptr);
    c.DestroyOwnData(ComponentV200::kOwnData);
    c.BuildOwnData(ComponentV200::kOwnData);
    QStringList items;
    pdtest::Script({[&](PropertyDialogWindow& d) {
      auto* combo = qobject_cast<QComboBox*>(pdtest::WindowOf(d, "REFERENCE"));
      for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
      EXPECT_LT(combo->height(), 60);  // one line of the 60 units described
      d.close();
    }});
    unsigned short result = 0;
    c.RunModalDialog(nullptr, &result, 0);
    EXPECT_EQ(withList ? QStringList({"PUMP", "ALARM", "MOTOR"}) : QStringList(), items);
  }
}

}  // namespace
