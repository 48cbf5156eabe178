// The board tables of Kestrel and Osprey, the word table definition and the
// parameter table texts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "qzstudio/boards/BuildParameterTable.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plctables/PLCWordTableManager.h"

namespace {

// Shared set-up for the board tests: raised error codes are collected in `raised` instead of going
// to the previous handler, and the target is chosen through the global workspace state, which each
// test leaves cleared.
class TargetBoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown has to put the old one back before the
    // fixture is destroyed.
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
  }
  void TearDown() override {
    SetRaiseErrorHandler(previous);
    // The workspace state is global and outlives the test; without this the next test would start
    // with this one's board.
    GetWorkspaceState().SetTargetName("");
  }
  static void Select(const char* target) { GetWorkspaceState().SetTargetName(target); }
  // Searches by tag name and returns null when no point has it. The pointer belongs to the list
  // and must not be used after the list is rebuilt.
  static const AliasVariable* Point(const AliasVariableList& list, const char* name) {
    for (int i = 0; i < list.GetCount(); ++i) {
      if (list.Get(i)->tagName == name) return list.Get(i);
    }
    return nullptr;
  }

  std::vector<int> raised;
  RaiseErrorHandler previous;
};

TEST_F(TargetBoardTest, KestrelPoints) {
  Select("Kestrel");
  AliasVariableList list;
  ASSERT_EQ(TargetBoard_BuildIoPointTable(&list), 1);
  ASSERT_EQ(list.GetCount(), 27);
  struct Case {
    const char* name;
    const char* input;
    const char* output;
    int pin;
  };
  // The cases are the two ends of the range and the two sides of the word change: IO16 is the last
  // bit of word 0, IO17 the first of word 1.
  for (const Case& c : {Case{"IO1", "%IX0.0", "%QX80.0", 2}, Case{"IO16", "%IX0.15", "%QX80.15", 17},
                        Case{"IO17", "%IX1.0", "%QX81.0", 18}, Case{"IO27", "%IX1.10", "%QX81.10", 28}}) {
    const AliasVariable* v = Point(list, c.name);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_STREQ(v->inputAddress.GetSafeString(), c.input);
    EXPECT_STREQ(v->outputAddress.GetSafeString(), c.output);
    EXPECT_STREQ(v->address.GetSafeString(), c.input) << "every Kestrel point is an input point";
    EXPECT_EQ(v->pinId, c.pin);
    EXPECT_EQ(v->pin.id, c.pin);
    EXPECT_EQ(v->flags, kBoardInputPoint);
    EXPECT_EQ(v->dataType, 1);
    EXPECT_STREQ(v->resourceName.GetSafeString(), c.name);
  }
}

TEST_F(TargetBoardTest, OspreyPoints) {
  Select("Osprey");
  AliasVariableList list;
  ASSERT_EQ(TargetBoard_BuildIoPointTable(&list), 1);
  // Eight inputs, eight outputs and two switches.
  ASSERT_EQ(list.GetCount(), 18);
  for (int i = 0; i < list.GetCount(); ++i) {
    // Pins 14 and 15 are the DAC output and the analogue input on Osprey, so no digital point may
    // refer to them.
    EXPECT_NE(list.Get(i)->pinId, 14);
    EXPECT_NE(list.Get(i)->pinId, 15);
  }
  // Checked by index rather than by name, because the switches have to come after the sixteen
  // terminals.
  EXPECT_STREQ(list.Get(16)->tagName.GetSafeString(), "SW2");
  EXPECT_STREQ(list.Get(17)->tagName.GetSafeString(), "SW3");
  EXPECT_EQ(list.Get(17)->pinId, 8);
  const AliasVariable* out1 = Point(list, "OUT1");
  EXPECT_STREQ(out1->address.GetSafeString(), "%QX81.9");
  // An output point has no input address, and the IN5 check below covers the opposite case.
  EXPECT_STREQ(out1->inputAddress.GetSafeString(), "");
  EXPECT_EQ(out1->flags, kBoardOutputPoint);
  EXPECT_EQ(out1->pin.bytes[2], PINDIR_OUTPUT);
  EXPECT_STREQ(Point(list, "IN5")->outputAddress.GetSafeString(), "");
}

TEST_F(TargetBoardTest, UnknownTargetBuildsNothing) {
  Select("Heron");
  AliasVariableList list;
  AliasVariable kept;
  // One item is put in beforehand so that the count of 1 afterwards proves the list was not
  // emptied; the pin list below is treated the same way.
  list.AddItem(&kept, true);
  EXPECT_EQ(TargetBoard_BuildIoPointTable(&list), 0);
  EXPECT_EQ(list.GetCount(), 1);
  PinPropertiesList pins;
  pins.AddPin("X", 1, "P", 'L');
  EXPECT_EQ(TargetBoard_BuildPinTable(pins), 1);
  EXPECT_EQ(pins.GetCount(), 1);
  // One error from each of the two builders, which shows that both look the target up for
  // themselves.
  EXPECT_EQ(raised, (std::vector<int>{-2, -2}));
  // Answers 1 although the target is still unknown, because the null list is noticed before the
  // lookup.
  EXPECT_EQ(TargetBoard_BuildIoPointTable(nullptr), 1);
}

TEST_F(TargetBoardTest, ConnectorPins) {
  for (const char* board : {"Kestrel", "Osprey"}) {
    Select(board);
    PinPropertiesList pins;
    ASSERT_EQ(TargetBoard_BuildPinTable(pins), 1);
    // Both boards reach 60 by different sums: 20 + 40 on Kestrel, 18 + 40 + 2 on Osprey.
    ASSERT_EQ(pins.GetCount(), 60) << board;
    // These two pins of the shared P2 table have a description that differs from their tag, so a
    // table generated from the tags would fail here.
    EXPECT_STREQ(pins.GetPinById(414)->functions[0].description.GetSafeString(), "RSV5") << "MISO";
    EXPECT_STREQ(pins.GetPinById(429)->functions[0].description.GetSafeString(), "RSV5") << "RSV P2-34";
  }
  Select("Kestrel");
  PinPropertiesList pins;
  TargetBoard_BuildPinTable(pins);
  const PinPropertiesItem* io13 = pins.GetPinById(14);
  // Uses all three function places of a row, so AddPin's loop ends at the array's end and not at a
  // zero kind.
  ASSERT_EQ(io13->functionCount, 3);
  EXPECT_EQ(io13->functions[0].fxcode, PINKIND_IO);
  EXPECT_EQ(io13->functions[1].fxcode, PINKIND_AD);
  EXPECT_EQ(io13->functions[2].fxcode, PINKIND_DA);
  // With three functions on the pin, its kind is that of the first one added.
  EXPECT_EQ(io13->kind, PINKIND_IO);
  EXPECT_STREQ(io13->location.GetSafeString(), "P1-14");
  EXPECT_EQ(io13->functions[0].caps, 0x33);

  Select("Osprey");
  // Reuses the list that still holds Kestrel's 60 pins; the switches are at 58 and 59 only if the
  // builder empties it first.
  TargetBoard_BuildPinTable(pins);
  EXPECT_STREQ(pins.Get(58)->tagName.GetSafeString(), "SW2");
  EXPECT_STREQ(pins.Get(59)->tagName.GetSafeString(), "SW3");
  // The directions come from the rows, which set them after the functions have been added.
  EXPECT_EQ(pins.GetPinById(27)->direction, PINDIR_OUTPUT) << "OUT1";
  EXPECT_EQ(pins.GetPinById(10)->direction, PINDIR_INPUT) << "IN1";
  EXPECT_EQ(static_cast<uint32_t>(pins.GetPinById(10)->functions[0].caps), 0x80000000u);
  EXPECT_EQ(pins.GetPinById(15)->kind, PINKIND_AD);
}

TEST_F(TargetBoardTest, WordTableOfEveryTarget) {
  PLCWordTableManager manager;
  // A table from before must be gone afterwards, so a count of 1 proves the replacement. No target
  // is selected, as the definition does not depend on one.
  manager.AddTable(1, 'I', 0, "old", 0, 9, 0, 0, 0);
  ASSERT_EQ(TargetBoard_DefineWordTables(manager), 1);
  ASSERT_EQ(manager.Tables().GetCount(), 1);
  const PLCWordTable* t = manager.Tables().Get(0);
  EXPECT_EQ(t->id, 10);
  EXPECT_EQ(t->area, 'M');
  EXPECT_EQ(t->kind, 2);
  EXPECT_STREQ(t->name.GetSafeString(), "data-no-retentive");
  EXPECT_EQ(t->firstWord, 1000);
  // The table is defined by its first and last word, 1000 and 7999, but keeps a count, so both
  // ends are included.
  EXPECT_EQ(t->wordCount, 7000);
  EXPECT_EQ(t->classFlags, 0x24000u);
}

TEST_F(TargetBoardTest, ParameterTexts) {
  // Starts from an archive without PWM keys, so the load supplies the defaults 1000 and 64
  // expected below.
  GetProjectArchive().Initialize();
  ASSERT_EQ(TargetBoard_LoadPwmParameters(), 1);
  // Set directly in the configuration, since loading the PWM path alone does not overwrite MODBUS
  // fields and the table is filled from the configuration.
  ModbusSection& modbus = GetIDEConfiguration().modbus;
  modbus.stationAddress = 247;
  modbus.baudRate = 19200;
  modbus.mbch1eof = 35;
  ASSERT_EQ(ArmBuild_FillParameterTable(), 1);
  const ParameterTableList& list = GetParameterTableList();
  ASSERT_EQ(list.GetCount(), 9);
  struct Case {
    int index;
    const char* name;
    int32_t id;
    const char* value;
  };
  for (const Case& c : {Case{0, "pwm1freq", 0x5000001, "1000"}, Case{1, "pwm1steps", 0x5000002, "64"},
                        Case{3, "mbch1adr", 0x9000002, "247"}, Case{4, "mbch1br", 0x9000003, "19200"},
                        Case{8, "mbch1eof", 0x9000007, "35"}}) {
    EXPECT_STREQ(list.Get(c.index)->name.GetSafeString(), c.name);
    EXPECT_EQ(list.Get(c.index)->id, c.id);
    EXPECT_EQ(list.Get(c.index)->value.GetType(), 16);
    EXPECT_STREQ(list.Get(c.index)->value.GetText(), c.value) << c.name;
  }
  // A changed archive value reaches the table in two steps, loading and then filling; leaving out
  // the load would still give 1000.
  GetProjectArchive().UpdateSectionValue("\\quenby4\\pwmparms", "pwm1freq", 2500);
  TargetBoard_LoadPwmParameters();
  ArmBuild_FillParameterTable();
  EXPECT_STREQ(GetParameterTableList().Get(0)->value.GetText(), "2500");
}

}  // namespace

namespace {

TEST_F(TargetBoardTest, ProjectSettingsStoredInTheArchive) {
  ArchivePlus& archive = GetProjectArchive();
  archive.Initialize();
  IDEConfiguration& config = GetIDEConfiguration();
  // The configuration is global, so the MODBUS section is copied here and put back at the end for
  // the tests that follow.
  const ModbusSection kept = config.modbus;
  config.devAndPeriph.pwm1freq = 100;
  config.devAndPeriph.pwm1steps = 512;
  config.modbus.kernelEnable = 1;
  config.modbus.stationAddress = 17;
  config.modbus.baudRate = 9600;
  config.modbus.mbch1eof = 300;
  ASSERT_EQ(TargetBoard_StoreProjectSettings(), 1);
  const struct {
    const char* path;
    const char* key;
    uint32_t value;
  } cases[] = {{"\\quenby4\\pwmparms", "pwm1freq", 100},    {"\\quenby4\\pwmparms", "pwm1steps", 512},
               {"\\quenby4\\modbus\\ch1", "mbch1krnen", 1}, {"\\quenby4\\modbus\\ch1", "mbch1adr", 17},
               {"\\quenby4\\modbus\\ch1", "mbch1br", 9600}, {"\\quenby4\\modbus\\ch1", "mbch1eof", 300}};
  for (const auto& c : cases) {
    uint32_t value = 0;
    // The default 12345 differs from every stored value, so a key that was never written cannot
    // pass by accident.
    EXPECT_TRUE(archive.GetSectionValue(c.path, c.key, value, 12345)) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  // Resets the PWM fields first, so that the 512 checked below can only have come from the
  // archive.
  config.devAndPeriph = DevAndPeriphSection();
  TargetBoard_LoadPwmParameters();
  EXPECT_EQ(config.devAndPeriph.pwm1steps, 512u) << "read back as the build reads it";
  config.modbus = kept;
  archive.Release();
}

}  // namespace

namespace {

// A project whose archive lacks the peripheral values gets their defaults; stored
// values come back as they were written.
TEST_F(TargetBoardTest, ProjectSettingsReadBackWithTheirDefaults) {
  ArchivePlus& archive = GetProjectArchive();
  IDEConfiguration& config = GetIDEConfiguration();
  const ModbusSection kept = config.modbus;
  // In each row the stored value differs from the default, so a key that is not read back shows up
  // in the second round.
  const struct {
    const char* key;
    uint32_t missing;
    uint32_t stored;
    // The braces in these readers make the compiler refuse a field type that would narrow to
    // uint32_t.
    uint32_t (*read)(const IDEConfiguration&);
  } cases[] = {
      {"pwm1freq", 1000, 20000, [](const IDEConfiguration& c) { return uint32_t{c.devAndPeriph.pwm1freq}; }},
      {"pwm1steps", 64, 256, [](const IDEConfiguration& c) { return uint32_t{c.devAndPeriph.pwm1steps}; }},
      {"mbch1krnen", 0, 1, [](const IDEConfiguration& c) { return uint32_t{c.modbus.kernelEnable}; }},
      {"mbch1adr", 1, 247, [](const IDEConfiguration& c) { return uint32_t{c.modbus.stationAddress}; }},
      {"mbch1port", 1, 2, [](const IDEConfiguration& c) { return uint32_t{c.modbus.uartPort}; }},
      {"mbch1br", 115200, 9600, [](const IDEConfiguration& c) { return uint32_t{c.modbus.baudRate}; }},
      {"mbch1rs485txpin", 1, 7, [](const IDEConfiguration& c) { return uint32_t{c.modbus.rs485TxPin}; }},
      {"mbch1btb", 100, 30, [](const IDEConfiguration& c) { return uint32_t{c.modbus.mbch1btb}; }},
      {"mbch1eof", 250, 4000, [](const IDEConfiguration& c) { return uint32_t{c.modbus.mbch1eof}; }},
  };
  archive.Initialize();
  config.modbus = ModbusSection();
  config.modbus.baudRate = 38400;  // what config.xml held: the project's value wins
  ASSERT_EQ(TargetBoard_LoadProjectSettings(), 1);
  for (const auto& c : cases) EXPECT_EQ(c.read(config), c.missing) << c.key;
  for (const auto& c : cases) {
    // The MODBUS path ends in a backslash here but not in the key table, so the second round also
    // requires the archive to treat both spellings as one section.
    const char* path = std::string_view(c.key).starts_with("pwm") ? "\\quenby4\\pwmparms" : "\\quenby4\\modbus\\ch1\\";
    archive.UpdateSectionValue(path, c.key, c.stored);
  }
  // Both sections are reset, so the values compared next have to come from the archive and not
  // from the first round.
  config.modbus = ModbusSection();
  config.devAndPeriph = DevAndPeriphSection();
  ASSERT_EQ(TargetBoard_LoadProjectSettings(), 1);
  for (const auto& c : cases) EXPECT_EQ(c.read(config), c.stored) << c.key;
  config.modbus = kept;
  archive.Release();
}

}  // namespace
