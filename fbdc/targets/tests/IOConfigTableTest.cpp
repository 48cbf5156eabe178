// The I/O configuration table: entries of the written pin kinds, their flags and
// values, indentation, the export's file and its assembly.
#include <gtest/gtest.h>

#include <string>

#include "commons/xml/pinproperties.h"
#include "fbdc/targets/IOConfigTable.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The second eight bytes of an entry, all zero for a plain pin. With it an entry takes sixteen
// bytes, the same as the two 0xFF rows of the end mark.
constexpr const char* kZeroRow = ".byte 0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00\n";
constexpr const char* kEndRows =
    "## end of table\n"
    ".byte 0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF\n"
    ".byte 0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF,0xFF\n"
    "\n"
    ".end\n";

// The pin is a local, so the list has to keep a copy of it. The reference returned is to that
// stored copy, which lets a test set flags or functions after adding. The tests finish with one
// reference before they add the next pin.
PinPropertiesItem& AddPin(PinPropertiesList& pins, const char* name, uint8_t kind, int32_t id, int32_t address) {
  PinPropertiesItem pin;
  pin.pinName = name;
  pin.kind = kind;
  pin.id = id;
  pin.word1 = address;
  pins.AddItem(&pin, 1);
  return *pins.Get(pins.GetCount() - 1);
}

// The text up to the first entry. `count` is the number of written entries as two bytes, low byte
// first, so one entry is "0x01,0x00".
std::string Head(const char* count) {
  return std::string(
             ".file \"io.asm\"\n.text\n.align 2\n.global __io_config_table\n\n__io_config_table:\n\n"
             ".byte 0x02,0x00,") +
         count + "\n";
}

// The address 0x102 becomes four bytes, low byte first: 0x02,0x01,0x00,0x00. The id 2 follows as
// 0x02,0x00.
TEST(IOConfigTable, InputPinOfTheExample) {
  PinPropertiesList pins;
  AddPin(pins, "IO1", PINKIND_IO, 2, 0x102);
  EXPECT_EQ(IOConfigTableText("io.asm", 0, &pins), Head("0x01,0x00") +
                                                       "## ID=2,N=IO1,FX=I/O,PROPS=INP,NRM\n"
                                                       ".byte 0x02,0x01,0x00,0x00,0x02,0x00,0x05,0x00\n" +
                                                       kZeroRow + kEndRows);
}

TEST(IOConfigTable, EmptyListAndLeftOutKinds) {
  PinPropertiesList pins;
  EXPECT_EQ(IOConfigTableText("io.asm", 0, &pins), Head("0x00,0x00") + kEndRows);
  EXPECT_EQ(IOConfigTableText("io.asm", 0, nullptr), Head("0x00,0x00") + kEndRows);
  // Pins of these kinds get no row and are not counted either, so the table equals that of an
  // empty list.
  for (uint8_t kind : {PINKIND_NOTASSIGNED, PINKIND_ETHERNETMAC, PINKIND_JTAG, PINKIND_VCC}) {
    AddPin(pins, "X", kind, 1, 1);
  }
  EXPECT_EQ(IOConfigTableText("io.asm", 0, &pins), Head("0x00,0x00") + kEndRows);
}

// Four pins are added but the count is 3, because the JTAG pin is left out. The A/D pin shows 151
// (0x97), the parameter of the function whose code matches its kind, and neither its own id 40 nor
// the 7 of its I/O function.
TEST(IOConfigTable, FlagsValuesAndFunctions) {
  PinPropertiesList pins;
  PinPropertiesItem& out = AddPin(pins, "Q1", PINKIND_IO, 3, 0x40020010);
  out.direction = PINDIR_OUTPUT;
  out.polarity = PINPOL_NEGATED;
  PinPropertiesItem& analog = AddPin(pins, "AN1", PINKIND_AD, 40, 0x200);
  analog.functions[0].fxcode = PINKIND_IO;
  analog.functions[0].parameter = 7;
  analog.functions[1].fxcode = PINKIND_AD;
  analog.functions[1].parameter = 151;
  AddPin(pins, "JT", PINKIND_JTAG, 9, 9);
  AddPin(pins, "PW", PINKIND_PWM, 70000, 0x300);  // no PWM function: the id, in full in the comment
  const std::string text = IOConfigTableText("io.asm", 0, &pins);
  EXPECT_NE(text.find(".byte 0x02,0x00,0x03,0x00\n"), std::string::npos);
  EXPECT_NE(text.find("## ID=3,N=Q1,FX=I/O,PROPS=OUT,NEG\n.byte 0x10,0x00,0x02,0x40,0x03,0x00,0x05,0x05\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("## ID=151,N=AN1,FX=A/D,PROPS=INP,NRM\n.byte 0x00,0x02,0x00,0x00,0x97,0x00,0x09,0x00\n"),
            std::string::npos);
  // The row has two bytes for the id: 70000 is 0x11170, of which 0x1170 remains and is written as
  // 0x70,0x11.
  EXPECT_NE(text.find("## ID=70000,N=PW,FX=PWM,PROPS=INP,NRM\n.byte 0x00,0x03,0x00,0x00,0x70,0x11,0x0B,0x00\n"),
            std::string::npos);
  EXPECT_EQ(text.find("JT"), std::string::npos);
}

TEST(IOConfigTable, IndentationLeavesTheLabelAlone) {
  PinPropertiesList pins;
  AddPin(pins, "C1", PINKIND_ICOUNTER, 1, 0x10);
  const std::string text = IOConfigTableText("io.asm", 3, &pins);
  // A match at position 0 means that the text starts with these lines.
  EXPECT_EQ(text.rfind("\t\t\t.file \"io.asm\"\n\t\t\t.text\n", 0), 0u);
  // The label stays in the first column, while the blank line after it does get the three tabs.
  EXPECT_NE(text.find("\n__io_config_table:\n\t\t\t\n\t\t\t.byte 0x02,0x00,0x01,0x00\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\t## ID=1,N=C1,FX=CNT,PROPS=INP,NRM\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\t.end\n"), std::string::npos);
}

TEST(IOConfigTable, WritesAnAssemblingFile) {
  qztest::TempFolder folder;
  const std::string path = folder.path() + "ioconfig.asm";
  PinPropertiesList pins;
  AddPin(pins, "IO1", PINKIND_IO, 2, 0x102);
  AddPin(pins, "DA1", PINKIND_DA, 5, 0x104);
  ASSERT_EQ(CreateIOConfigTable(path.c_str(), 3, &pins), 1);
  const std::string text = qztest::ReadWholeFile(path);
  EXPECT_EQ(text, IOConfigTableText(path.c_str(), 3, &pins));
  // The folder "none" does not exist, so the file cannot be created and the result is 0 instead of
  // 1.
  EXPECT_EQ(CreateIOConfigTable((folder.path() + "none/io.asm").c_str(), 3, &pins), 0);
  const qztest::AssemblyResult assembled = qztest::AssembleThumb(text);
  // The skip comes after the checks of the file's text, so those still run on a machine without
  // the assembler.
  if (!assembled.available) GTEST_SKIP() << "no ARM assembler";
  EXPECT_EQ(assembled.exitCode, 0) << assembled.messages;
  EXPECT_NE(assembled.symbols.find("T __io_config_table"), std::string::npos) << assembled.symbols;
}

}  // namespace
