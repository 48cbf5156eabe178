/*
 * Builds V100 dialog templates byte by byte, imports them into a kQC_PropertyDialog and checks the
 * dialog and controls that result. V100Template holds a header followed by one fixed-size record
 * per Add, with the record count in byte 4. Import hands a copy to ImportFromV100, which is
 * expected to answer 1 for an accepted template and 0 for a refused one. The tests go from header
 * fields and class conversion to field bounds, short data and random damage.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dialogmodel/V100DialogTemplate.h"
#include "dialogmodel/kQC_PropertyDialog.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A hand-made V100 dialog template.
class V100Template {
 public:
  // Header bytes not set here stay 0xEE rather than 0, so that a read at a wrong offset gives a
  // conspicuous value. The caption takes offsets 45 to 76.
  V100Template(uint32_t style, int16_t width, int16_t height, const std::string& caption)
      : bytes_(V100DialogTemplate::kHeaderSize, 0xEE) {
    Put(0, style);
    bytes_[4] = 0;
    Put(9, width);
    Put(11, height);
    Text(45, 32, caption);
  }

  // The parts of a record that vary between tests; position, size and style are fixed in Add. For
  // KQDIGIT the four values become minimum, maximum, further1 and further2, and the byte becomes
  // the digit count.
  struct Control {
    std::string windowClass;  // a name, or one byte 0x80 to 0x85
    std::string textA;
    std::string textB;
    uint16_t id = 0;
    uint32_t values[4] = {0, 0, 0, 0};
    uint8_t byte = 0;
  };

  // Grows the vector first, because Put and Text write only into bytes that already exist. The
  // negative y makes the tests notice an import that loses the sign.
  V100Template& Add(const Control& c) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + V100DialogTemplate::kRecordSize, 0xEE);
    Put(at + 0, int16_t{11});
    Put(at + 2, int16_t{-22});
    Put(at + 4, int16_t{33});
    Put(at + 6, int16_t{44});
    Put(at + 8, c.id);
    Put(at + 10, uint32_t{0x50810000});
    Text(at + 14, 16, c.windowClass);
    Text(at + 30, 16, c.textA);
    Text(at + 46, 41, c.textB);
    for (int i = 0; i < 4; ++i) Put(at + 87 + 4 * i, c.values[i]);
    bytes_[at + 107] = c.byte;
    ++bytes_[4];
    return *this;
  }

  // Writes `text` into its field, zero-terminated when it is shorter than the field.
  void Text(std::size_t at, std::size_t size, const std::string& text) {
    // A text as long as the field or longer leaves no terminator: of 20 characters, a 16-byte
    // field stores the first 16.
    std::memset(&bytes_[at], 0, size);
    std::memcpy(&bytes_[at], text.data(), std::min(size, text.size()));
  }
  template <class T>
  void Put(std::size_t at, T value) {
    // Low byte first: -22 is 0xFFEA as 16 bits and is stored as EA FF.
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes_[at + i] = static_cast<unsigned char>(value >> (8 * i));
  }
  Bytes& GetBytes() { return bytes_; }

 private:
  Bytes bytes_;
};

// Imports from a heap copy of exactly the given bytes, so that reads past them show.
int Import(kQC_PropertyDialog& dialog, const Bytes& bytes) {
  auto copy = std::make_unique<unsigned char[]>(bytes.size());
  // data() of an empty vector may be null, which memcpy must not be given even for a length of
  // zero.
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return dialog.ImportFromV100(copy.get(), bytes.size());
}

TEST(V100Import, TemplateWithoutControls) {
  V100Template t(0x80C80000, 180, 95, "Timer settings");
  kQC_PropertyDialog dialog;
  dialog.Clear();
  ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
  EXPECT_EQ(dialog.GetStyle(), 0x80C80000u);
  EXPECT_EQ(dialog.GetWidth(), 180);
  EXPECT_EQ(dialog.GetHeight(), 95);
  EXPECT_STREQ(dialog.GetCaption().GetSafeString(), "Timer settings");
  EXPECT_STREQ(dialog.GetClassName().GetSafeString(), "KQPROPDLG");
  EXPECT_EQ(dialog.GetControls().GetCount(), 0);
}

// One record's class and two texts, then what the import must make of them; record tells whether a
// property struct is expected.
struct Conversion {
  std::string windowClass;
  std::string textA;
  std::string textB;
  const char* winClassText;
  uint16_t type;
  const char* genericText;
  const char* plugName;
  bool record;
};

TEST(V100Import, EveryClassConvertsToItsControl) {
  // A caption, where one is kept, is textB, or textA when textB is empty. KQSHADE adds a case:
  // with "ab" as textB the caption is textA, yet the plug name is set too, while an empty textB
  // leaves the plug name empty. KQDIGIT, KQSPIN, 0x81 and 0x85 keep no caption and take textA as
  // plug name. Class names match by exact case, so "kqdigit" ends as type 0 without a class text.
  const Conversion cases[] = {
      {"\x80", "OK", "Start", "\x80", 0, "Start", "", false},
      {"\x81", "NAME", "Name of it", "\x81", 5, "", "NAME", true},
      {"\x82", "Label", "", "KQTEXT", 4, "Label", "", false},
      {"\x83", "LIST", "List", "\x83", 0, "List", "", false},
      {"\x84", "SCROLL", "", "\x84", 0, "SCROLL", "", false},
      {"\x85", "REFERENCE", "Reference", "\x85", 11, "", "REFERENCE", true},
      {"KQSHADE", "MODE", "Mode", "KQSHADE", 2, "Mode", "MODE", true},
      {"KQSHADE", "Frame", "", "KQSHADE", 2, "Frame", "", true},
      {"KQSHADE", "Frame", "ab", "KQSHADE", 2, "Frame", "Frame", true},
      {"KQBUTTON", "OK", "", "KQBUTTON", 3, "OK", "", false},
      {"KQTEXT", "A", "Long caption", "KQTEXT", 4, "Long caption", "", false},
      {"KQDIGIT", "PRESET", "Preset", "KQDIGIT", 8, "", "PRESET", true},
      {"KQSPIN", "RATE", "Rate", "KQSPIN", 9, "", "RATE", true},
      {"KQCHECKBOX", "Fast", "", "KQCHECKBOX", 10, "Fast", "", true},
      {"KQCHECKFLAG", "ENABLE", "Enabled", "KQCHECKFLAG", 12, "Enabled", "ENABLE", true},
      {"KQEDIT", "X", "Edit me", "KQEDIT", 0, "Edit me", "", false},
      {"KQUNKNOWN", "X", "Unknown", "", 0, "Unknown", "", false},
      {"kqdigit", "X", "Lower case", "", 0, "Lower case", "", false},
  };
  for (const Conversion& c : cases) {
    SCOPED_TRACE(c.windowClass + " / " + c.textA + " / " + c.textB);
    V100Template t(0, 100, 100, "");
    t.Add({c.windowClass, c.textA, c.textB, 55, {}, 0});
    kQC_PropertyDialog dialog;
    dialog.Clear();
    ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
    ASSERT_EQ(dialog.GetControls().GetCount(), 1);
    const kQC_DialogControl* control = dialog.GetControls().Get(0);
    EXPECT_STREQ(control->GetWinClassChar(), c.winClassText);
    EXPECT_EQ(control->GetControlType(), c.type);
    EXPECT_STREQ(control->GetGenericTextChar(), c.genericText);
    EXPECT_STREQ(control->GetAssociatedPlugName(), c.plugName);
    EXPECT_EQ(control->GetPropertyStruct() != nullptr, c.record);
    const DialogControlWinData& w = control->GetWinData();
    EXPECT_EQ(w.x, 11);
    EXPECT_EQ(w.y, -22);
    EXPECT_EQ(w.width, 33);
    EXPECT_EQ(w.height, 44);
    EXPECT_EQ(w.style, 0x50810000u);
    EXPECT_EQ(w.userId, 0);
    EXPECT_EQ(w.engineId, 0);
    EXPECT_EQ(w.parentWindow, 0u);
    // The record's id, 55 here, is carried over only for KQBUTTON, the one case of type 3.
    EXPECT_EQ(w.commandValue, c.type == 3 ? 55 : 0);
    EXPECT_EQ(control->GetUniqueId(), 0);
    EXPECT_EQ(control->GetFlags(), 0u);
  }
}

TEST(V100Import, DigitAndSpinTakeTheirValues) {
  V100Template t(0, 100, 100, "Counter");
  t.Add({"KQDIGIT", "PRESET", "Preset value", 1, {10, 500, 0, 1}, 3});
  t.Add({"KQSPIN", "RATE", "Rate", 2, {7, 8, 9, 10}, 4});
  t.Add({"KQBUTTON", "OK", "", 9999, {}, 0});
  t.Add({"\x85", "REFERENCE", "", 4, {}, 0});
  kQC_PropertyDialog dialog;
  dialog.Clear();
  ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
  ASSERT_EQ(dialog.GetControls().GetCount(), 4);

  const auto* digit = dialog.GetControls().Get(0)->GetProperties<kQC_ControlDataStruct_Digit>();
  ASSERT_NE(digit, nullptr);
  EXPECT_EQ(digit->minimum, 10);
  EXPECT_EQ(digit->maximum, 500);
  EXPECT_EQ(digit->further1, 0u);
  EXPECT_EQ(digit->further2, 1u);
  EXPECT_EQ(digit->digitCount, 3);
  EXPECT_STREQ(dialog.GetControls().Get(0)->GetAssociatedPlugName(), "PRESET");
  EXPECT_STREQ(dialog.GetControls().Get(0)->GetGenericTextChar(), "");

  const auto* spin = dialog.GetControls().Get(1)->GetProperties<kQC_ControlDataStruct_Spin>();
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->values[0], 7u);
  EXPECT_EQ(spin->values[1], 8u);
  EXPECT_EQ(spin->values[2], 9u);
  // The template gave 10 as the fourth value and 4 as the byte; a spin takes only the first three
  // values.
  EXPECT_EQ(spin->values[3], 0u);
  EXPECT_EQ(spin->byte, 0);

  EXPECT_EQ(dialog.GetControls().Get(2)->GetWinData().commandValue, 9999);

  const auto* combo = dialog.GetControls().Get(3)->GetProperties<kQC_ControlDataStruct_ComboBox>();
  ASSERT_NE(combo, nullptr);
  // The record's values are all 0, so this 1 is set by the import itself.
  EXPECT_EQ(combo->resourceList, 1);
  EXPECT_EQ(combo->listFlags, 0u);
}

TEST(V100Import, AppendsToTheControlsAlreadyThere) {
  V100Template t(0, 100, 100, "");
  t.Add({"KQTEXT", "A", "", 0, {}, 0});
  kQC_PropertyDialog dialog;
  // Import does not empty the list: one control already present plus one imported gives 2.
  dialog.GetControls().AddItem(new kQC_DialogControl, 0);
  ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
  EXPECT_EQ(dialog.GetControls().GetCount(), 2);
}

TEST(V100Import, TextsAreBoundedToTheirFields) {
  // The texts exceed their fields: 40 characters for 32, 18 for 16, 20 for 16 and 50 for 41. They
  // are stored without a terminator, so the import has to stop at the field's end by itself. Right
  // behind the class name comes textA, with no zero between them.
  V100Template t(0, 100, 100, std::string(40, 'C'));
  t.Add({"KQCHECKFLAGXXXXXYY", std::string(20, 'A'), std::string(50, 'B'), 0, {}, 0});
  t.Add({"KQDIGIT", "P", "", 0, {}, 0});
  // Class field without a terminator: all 16 bytes are the name.
  t.Text(V100DialogTemplate::kHeaderSize + 14, 16, "KQCHECKFLAGXXXXX");
  kQC_PropertyDialog dialog;
  ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
  EXPECT_EQ(std::string(dialog.GetCaption().GetSafeString()), std::string(32, 'C'));
  const kQC_DialogControl* first = dialog.GetControls().Get(0);
  EXPECT_EQ(first->GetControlType(), 0) << "a class name cut at its field is no known class";
  EXPECT_EQ(std::string(first->GetGenericTextChar()), std::string(41, 'B'));
  const kQC_DialogControl* second = dialog.GetControls().Get(1);
  EXPECT_STREQ(second->GetAssociatedPlugName(), "P");
}

TEST(V100Import, TextAIsBoundedTo16Bytes) {
  V100Template t(0, 100, 100, "");
  // KQDIGIT is used because it puts textA into the plug name, where its length can be checked.
  t.Add({"KQDIGIT", std::string(16, 'A'), "", 0, {}, 0});
  kQC_PropertyDialog dialog;
  ASSERT_EQ(Import(dialog, t.GetBytes()), 1);
  EXPECT_EQ(std::string(dialog.GetControls().Get(0)->GetAssociatedPlugName()), std::string(16, 'A'));
}

TEST(V100Import, CorruptTemplatesAreRefusedAndChangeNothing) {
  V100Template t(0x1234, 200, 150, "Refused");
  t.Add({"KQDIGIT", "P", "", 0, {}, 0});
  t.Add({"KQSPIN", "Q", "", 0, {}, 0});
  Bytes bytes = t.GetBytes();

  // Byte 4 announces two records, and each of these lengths falls short of them, the last by a
  // single byte.
  const std::size_t shortLengths[] = {0, 1, 76, 77, 77 + 125, bytes.size() - 1};
  for (std::size_t length : shortLengths) {
    kQC_PropertyDialog dialog;
    dialog.GetCaption() = "Kept";
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Import(dialog, cut), 0) << length;
    EXPECT_STREQ(dialog.GetCaption().GetSafeString(), "Kept");
    // The template asks for 200, so 100 shows that the dialog kept its own width.
    EXPECT_EQ(dialog.GetWidth(), 100);
    EXPECT_EQ(dialog.GetControls().GetCount(), 0);
  }
  kQC_PropertyDialog dialog;
  EXPECT_EQ(dialog.ImportFromV100(nullptr, 1000), 0);
  bytes[4] = 255;  // a count far beyond the data
  EXPECT_EQ(Import(dialog, bytes), 0);
}

// Random templates and lengths never read outside the bytes given (run under the
// sanitizers); what is accepted has one control per record.
TEST(V100Import, SurvivesRandomTemplates) {
  // The fixed seed gives the same templates on each run, so that a failure can be repeated.
  std::mt19937 random(5103);
  const char* classes[] = {"KQSHADE", "KQBUTTON", "KQTEXT", "KQDIGIT", "KQSPIN", "KQCHECKBOX", "KQCHECKFLAG", "\x85"};
  for (int round = 0; round < 3000; ++round) {
    V100Template t(static_cast<uint32_t>(random()), 100, 100, "");
    const int count = static_cast<int>(random() % 5);
    for (int i = 0; i < count; ++i) t.Add({classes[random() % 8], "A", "B", 0, {}, 0});
    Bytes bytes = t.GetBytes();
    for (unsigned char& b : bytes) {
      if (random() % 8 == 0) b = static_cast<unsigned char>(random());
    }
    // The new length lies between 0 and 19 bytes more than the old one; growth adds zeros.
    bytes.resize(random() % (bytes.size() + 20));
    kQC_PropertyDialog dialog;
    dialog.Clear();
    if (Import(dialog, bytes) == 1) {
      // bytes[4] may have been damaged above, so this is the count the import saw. Surplus bytes
      // after the last record are allowed.
      ASSERT_GE(bytes.size(), V100DialogTemplate::kHeaderSize + bytes[4] * V100DialogTemplate::kRecordSize);
      ASSERT_EQ(dialog.GetControls().GetCount(), bytes[4]);
    }
  }
}

}  // namespace
