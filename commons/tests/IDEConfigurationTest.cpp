/*
 * Drives the sections of an IDE configuration through real XML files. A test writes a small
 * document, loads it into an IDEConfiguration, changes or saves that through a freshly loaded
 * XMLManager, and then looks at the file or loads it again. Marker elements in the document show
 * which sections a save emptied, and the modified and unread flags decide which sections it may
 * touch. Environment variables are pinned, since default folders are derived from them. Further
 * tests cover the global file names, the docking list and mutated documents.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "XmlTestSupport.h"
#include "commons/xml/DockingState.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/IdeGlobals.h"
#include "commons/xml/xmlmanager.h"
#include "testsupport/ScopedEnvironment.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// The program folder ends in a separator and the data folder does not, so the default paths
// checked below cover both ways of joining a folder and a name.
const kQC_String kProgram("/opt/qz/");
const kQC_String kData("/home/u/qzdata");

// Gives each test its own config file and pinned user folders. The usual order is WriteConfig,
// Load, a change in memory, Save, and a second Load into another object to see what really reached
// the file.
class ConfigTest : public ::testing::Test {
 protected:
  // Replaces the whole file and puts the body under the root element, so callers write only what
  // stands below the root. An empty body gives a valid document without sections.
  void WriteConfig(const std::string& body) {
    qztest::WriteWholeFile(file.path(),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_kQ_Tarvex>" + body + "</XML_kQ_Tarvex>\n");
  }
  void Load(IDEConfiguration& config) {
    XMLManager xml;
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
    // configuration that was loaded in part or not at all.
    ASSERT_EQ(xml.Load(file.c_str()), 1);
    ASSERT_EQ(config.LoadAll(xml, kProgram, kData), 1);
    ASSERT_EQ(config.devAndPeriph.Load(xml, kProgram, kData), 1);
    xml.Close();
  }
  // Loads config.xml into a fresh manager, runs `save`, writes the file back.
  template <class F>
  void Save(F&& save) {
    XMLManager xml;
    ASSERT_EQ(xml.Load(file.c_str()), 1);
    // The flag chooses the root below which the sections are looked up: 0 stands for the ordinary
    // root written by WriteConfig, 1 for the standalone one.
    xml.SetStandalone(0);
    // The manager already holds the current file, so elements the callback does not touch are
    // written back unchanged. The marker tests depend on this.
    save(xml);
    ASSERT_EQ(xml.Save(file.c_str()), 1);
    xml.Close();
  }
  qztest::TempFile file{"config"};
  // The user's own folders, where the folders a session writes lie by default.
  qztest::ScopedEnvironment home_{"HOME", "/home/ada"};
  // The expected paths below contain these values; without the overrides they would depend on the
  // account that runs the tests.
  qztest::ScopedEnvironment state_{"XDG_STATE_HOME", "/state"};
  qztest::ScopedEnvironment cache_{"XDG_CACHE_HOME", "/cache"};
};

TEST_F(ConfigTest, AFileWithoutSectionsGetsEveryDefault) {
  WriteConfig("");
  IDEConfiguration config;
  Load(config);
  const IdeOptionsSection& o = config.ideOptions;
  EXPECT_EQ(S(o.active_target), "");
  // The last project folder starts under the data folder, while import and export use HOME and the
  // log uses the state folder.
  EXPECT_EQ(S(o.folder_lastprojectdir), "/home/u/qzdata/projects");
  EXPECT_EQ(S(o.folder_impexp), "/home/ada/");
  EXPECT_EQ(S(o.folder_log), "/state/qzstudio/");
  EXPECT_EQ(o.splashscreen, 0);
  EXPECT_EQ(o.head_ver_ts, 1);
  EXPECT_EQ(o.srvinitacc, 1);
  EXPECT_EQ(o.newpagecx, 2000);
  EXPECT_EQ(o.newpagecy, 2000);
  for (int16_t margin : {o.prt_marginL, o.prt_marginT, o.prt_marginR, o.prt_marginB}) EXPECT_EQ(margin, 1200);
  EXPECT_EQ(o.loglinks + o.pinhelp + o.nodenums, 0);
  EXPECT_EQ(o.display.debug_win_num_fmt, 1);
  EXPECT_EQ(o.display.watch_win_num_fmt, 0);
  EXPECT_EQ(o.display.ani_led_pos, 1);
  EXPECT_EQ(o.display.size, 2317u);
  for (int n = 0; n < 32; ++n) {
    // Every colour counts as present even though the document has no colors element: an absent
    // entry is filled from the default table of the same index.
    EXPECT_EQ(o.display.colours[n].present, 1);
    EXPECT_EQ(o.display.colours[n].colour, o.defaultColours[n]) << n;
  }
  // The loop compares two tables of the same object and would also pass if both held wrong values,
  // so three entries are checked against fixed numbers.
  EXPECT_EQ(o.display.colours[13].colour, 0x00C0DCC0u);
  EXPECT_EQ(o.display.colours[12].colour, 0x0098FB98u);
  EXPECT_EQ(o.display.colours[3].colour, 0u);
  const DirectoriesSection& d = config.directories;
  // Folders that are only read come from the program folder, the data root is the data folder
  // itself, and temp and backup go to the cache and state folders. The toolchain depends on none
  // of them.
  EXPECT_EQ(S(d.application), "/opt/qz/bin");
  EXPECT_EQ(S(d.dataroot), "/home/u/qzdata");
  EXPECT_EQ(S(d.temp), "/cache/qzstudio/tmp");
  EXPECT_EQ(S(d.backup), "/state/qzstudio/bak");
  EXPECT_EQ(S(d.help), "/opt/qz/help");
  EXPECT_EQ(S(d.include), "/opt/qz/include");
  EXPECT_EQ(S(d.libobj), "/opt/qz/lib");
  EXPECT_EQ(S(d.appdata), "/opt/qz/appdata");
  EXPECT_EQ(S(d.library), "/opt/qz/library");
  // slifiles and library share one default folder but stay two separate settings; the round trip
  // below gives them different values.
  EXPECT_EQ(S(d.slifiles), "/opt/qz/library");
  EXPECT_EQ(S(d.project), "/opt/qz/projects");
  EXPECT_EQ(S(d.images), "/opt/qz/images");
  EXPECT_EQ(S(d.toolchain), "/usr/bin");
  const CommSection& c = config.comm;
  EXPECT_EQ(c.portType, 1);
  EXPECT_EQ(c.serialPort, 1);
  EXPECT_EQ(c.serialBaudRate, 38400u);
  EXPECT_EQ(c.wordLength, 1);
  EXPECT_EQ(c.parity, 0);
  EXPECT_EQ(c.stopBits, 0);
  EXPECT_EQ(c.stationAddress, 1);
  EXPECT_EQ(c.lanAdapterType, 1);
  EXPECT_EQ(c.lanAddress, kDefaultControllerAddress);
  EXPECT_EQ(c.lanPort, 1855);
  EXPECT_EQ(S(c.serialDevice), "");
  EXPECT_EQ(c.tunnelUsesSerialBaudRate, 1);
  EXPECT_EQ(c.tunnelBaudRate, 38400u);
  const ModbusSection& m = config.modbus;
  EXPECT_EQ(m.kernelEnable, 0);
  EXPECT_EQ(m.uartPort, 0);
  EXPECT_EQ(m.stationAddress, 1);
  EXPECT_EQ(m.baudRate, 115200u);
  EXPECT_EQ(m.rs485TxPin, 0);
  // Loading marks nothing modified and writes nothing.
  for (const ConfigSection* s : {static_cast<const ConfigSection*>(&o), static_cast<const ConfigSection*>(&d),
                                 static_cast<const ConfigSection*>(&c), static_cast<const ConfigSection*>(&m)}) {
    // Filling in a default is not a change. If it set the flag, the next SaveModified would write
    // sections the user never edited.
    EXPECT_EQ(s->IsModified(), 0);
  }
  // The file held only the root element, whose name does not contain this word, so finding it
  // would mean that loading had written sections back.
  EXPECT_EQ(qztest::ReadWholeFile(file.path()).find("configuration"), std::string::npos);
}

TEST_F(ConfigTest, DefaultFolderValues) {
  // One call of ResolveDefaultFolder each: the value is replaced in place only if it is exactly
  // "{default}", in this case of letters. A separator is added only when the base lacks one, so
  // "/data" and "/data/" both give "/data/log", and an empty name gives the base as it stands.
  struct Case {
    const char* value;
    const char* base;
    const char* name;
    const char* result;
  } cases[] = {
      {"{default}", "d:\\data\\", "log", "d:\\data\\log"}, {"{default}", "/data", "log", "/data/log"},
      {"{default}", "/data/", "log", "/data/log"},         {"{default}", "/data", "", "/data"},
      {"{Default}", "/data", "log", "{Default}"},          {"/own/place", "/data", "log", "/own/place"},
  };
  for (const Case& c : cases) {
    kQC_String value(c.value);
    ConfigSection::ResolveDefaultFolder(value, c.base, c.name);
    EXPECT_EQ(S(value), c.result) << c.value << " " << c.base;
  }
}

// A document that names the folders a session writes inside the data folder (the
// default of an older build, or a user's file of one) gives them up to the user's
// own places; what lies elsewhere, and the folders that are only read, stay.
TEST_F(ConfigTest, TheUsersCopyNamesHisOwnFoldersForWhatASessionWrites) {
  WriteConfig(
      "<configuration><ide><misc><folder_log path=\"/home/u/qzdata/log\"/>"
      "<folder_impexp path=\"/home/u/qzdata/exports/\"/><folder_lastprojectdir path=\"/home/u/qzdata/samples/\"/>"
      "</misc></ide><directories><temp path=\"/home/u/qzdata/tmp\"/><backup path=\"/elsewhere/bak\"/>"
      "<dataroot path=\"/home/u/qzdata/\"/></directories></configuration>");
  // Three values count as reset: the log, the exchange folder and temp. The backup lies elsewhere,
  // and the last project folder and the data root stay although they lie inside the data folder.
  Save([](XMLManager& xml) { EXPECT_EQ(IDEConfiguration::ResetUserFolders(xml, "/home/u/qzdata"), 3); });
  IDEConfiguration config;
  Load(config);
  // The reset changes the document, not a loaded configuration, so the effect shows only after a
  // new load has resolved the defaults.
  EXPECT_EQ(S(config.ideOptions.folder_log), "/state/qzstudio/");
  EXPECT_EQ(S(config.ideOptions.folder_impexp), "/home/ada/");
  EXPECT_EQ(S(config.directories.temp), "/cache/qzstudio/tmp");
  EXPECT_EQ(S(config.directories.backup), "/elsewhere/bak");
  EXPECT_EQ(S(config.ideOptions.folder_lastprojectdir), "/home/u/qzdata/samples/");
  EXPECT_EQ(S(config.directories.dataroot), "/home/u/qzdata/");
  // A data folder that only begins like one of them is another folder.
  Save([](XMLManager& xml) { EXPECT_EQ(IDEConfiguration::ResetUserFolders(xml, "/else"), 0); });
}

TEST_F(ConfigTest, StoredValuesAndNegativeAddresses) {
  WriteConfig(
      "<configuration><ide><comm><lan_ip value=\"-1062731420\"/></comm>"
      "<misc><folder_log path=\"{default}\"/><active_target value=\"Board\"/></misc>"
      "<colors><colorid_3 rgb=\"255\"/></colors></ide>"
      "<directories><dataroot path=\"{default}\"/><temp path=\"/t\"/></directories>"
      "<modbus><mbch1krnen value=\"257\"/></modbus></configuration>");
  IDEConfiguration config;
  Load(config);
  // The address is stored as a signed number: -1062731420 plus 2 to the power of 32 is 3232235876,
  // which is 0xC0A80164.
  EXPECT_EQ(config.comm.lanAddress, 0xC0A80164u);
  EXPECT_EQ(config.comm.lanPort, 1855) << "a file older than the key";
  EXPECT_EQ(S(config.ideOptions.folder_log), "/state/qzstudio/");
  EXPECT_EQ(S(config.ideOptions.active_target), "Board");
  // The document names only this colour; a section that is partly filled takes the stored entries
  // and keeps defaults for the rest.
  EXPECT_EQ(config.ideOptions.display.colours[3].colour, 255u);
  EXPECT_EQ(S(config.directories.dataroot), "/home/u/qzdata");
  EXPECT_EQ(S(config.directories.temp), "/t");
  EXPECT_EQ(config.modbus.kernelEnable, 1);  // low 8 bits
}

// A stored controller port that names no UDP port reads as the controller's own, not
// as its low 16 bits.
TEST_F(ConfigTest, AStoredControllerPortOutsideOneTo65535ReadsAs1855) {
  // The limits 1 and 65535 are kept. Cutting to 16 bits would have turned 65536 into 0, 99999 into
  // 34463 and -1 into 65535, the last two being ports that look valid, so the full number has to
  // be checked before it is narrowed.
  const struct {
    const char* stored;
    uint16_t read;
  } cases[] = {{"1", 1},        {"65535", 65535}, {"40123", 40123}, {"0", 1855},
               {"65536", 1855}, {"99999", 1855},  {"-1", 1855},     {"port", 1855}};
  for (const auto& c : cases) {
    WriteConfig(std::string("<configuration><ide><comm><lan_ip value=\"-2\" port=\"") + c.stored +
                "\"/></comm></ide></configuration>");
    // A fresh object for each case keeps a port read in an earlier round from passing as the
    // result of this one.
    IDEConfiguration config;
    Load(config);
    EXPECT_EQ(config.comm.lanPort, c.read) << c.stored;
  }
}

// Each section element holds a marker child that only emptying removes.
const char* kMarked =
    "<configuration><ide><misc><keep/></misc><docking><keep/></docking><colors><keep/></colors>"
    "<sheet><keep/></sheet><printer><keep/></printer><debug><keep/></debug><comm><keep/></comm></ide>"
    "<directories><keep/></directories><modbus><keep/><mbch1br value=\"9600\"/></modbus>"
    "<devandperiph><keep/></devandperiph></configuration>";

// Lists the sections of a saved file that still hold their marker, separated by commas and in the
// fixed order of the array, so a test can compare the whole outcome with one string. A section
// that is missing from the result was emptied by the save.
std::string KeptSections(const std::string& path) {
  XMLManager xml;
  xml.Load(path.c_str());
  std::string kept;
  for (const char* section : {"ide//misc", "ide//docking", "ide//colors", "ide//sheet", "ide//printer", "ide//debug",
                              "ide//comm", "directories", "modbus", "devandperiph"}) {
    // SelectPath makes the section the current element, and FindChild then looks below it; the two
    // calls have to stay in this order.
    xml.SelectPath((std::string("//XML_kQ_Tarvex//configuration//") + section).c_str());
    if (xml.FindChild("keep") != nullptr) kept += std::string(kept.empty() ? "" : ",") + section;
  }
  return kept;
}

TEST_F(ConfigTest, SaveAllRewritesEverySectionButModbus) {
  WriteConfig(kMarked);
  IDEConfiguration config;
  Load(config);
  // Changed in memory only: SaveAll leaves modbus alone, so the reload at the end must still find
  // the 9600 of the file.
  config.modbus.baudRate = 1;
  Save([&](XMLManager& xml) { EXPECT_EQ(config.SaveAll(xml), 1); });
  // A surviving marker means that the section was not emptied, not that nothing was written to it:
  // colors keeps unknown children while its colour entries are updated.
  EXPECT_EQ(KeptSections(file.path()), "ide//docking,ide//colors,ide//sheet,ide//printer,ide//debug,modbus");
  IDEConfiguration again;
  Load(again);
  EXPECT_EQ(again.modbus.baudRate, 9600u);
}

TEST_F(ConfigTest, SaveModifiedRewritesTheModifiedSectionsAndAlwaysModbus) {
  WriteConfig(kMarked);
  IDEConfiguration config;
  Load(config);
  // No section is marked here, yet the markers of modbus and devandperiph disappear: these two are
  // rewritten on each call, whatever the flags say.
  Save([&](XMLManager& xml) { EXPECT_EQ(config.SaveModified(xml), 1); });
  EXPECT_EQ(KeptSections(file.path()),
            "ide//misc,ide//docking,ide//colors,ide//sheet,ide//printer,ide//debug,ide//comm,directories");
  // Each Save starts from the file the previous one left, so the lists below only get shorter as
  // further sections are marked.
  config.comm.SetModified(1);
  config.directories.SetModified(1);
  Save([&](XMLManager& xml) { config.SaveModified(xml); });
  // A successful save clears the flag; otherwise the section would be rewritten by each later
  // SaveModified.
  EXPECT_EQ(config.comm.IsModified(), 0);
  EXPECT_EQ(KeptSections(file.path()), "ide//misc,ide//docking,ide//colors,ide//sheet,ide//printer,ide//debug");
  config.ideOptions.SetModified(1);
  Save([&](XMLManager& xml) { config.SaveModified(xml); });
  // The IDE options cover misc and colors, but only misc is emptied before writing, so just that
  // marker goes.
  EXPECT_EQ(KeptSections(file.path()), "ide//docking,ide//colors,ide//sheet,ide//printer,ide//debug");
}

// A load that stopped (here: at once, the document read in the standalone form)
// marks the sections it did not read, and no later save turns them into defaults.
TEST_F(ConfigTest, APartialLoadLosesNoSettingsOnTheNextSave) {
  WriteConfig(kMarked);
  IDEConfiguration config;
  {
    XMLManager xml;
    ASSERT_EQ(xml.Load(file.c_str()), 1);
    // With this flag the sections are looked up under the standalone root, which the file does not
    // have, so LoadAll gives up before it reads the first section.
    xml.SetStandalone(1);
    EXPECT_EQ(config.LoadAll(xml, kProgram, kData), 0);
  }
  // The check goes through the common base class, since the unread flag belongs to every section
  // and not to one kind.
  for (const ConfigSection* section :
       {static_cast<ConfigSection*>(&config.ideOptions), static_cast<ConfigSection*>(&config.directories),
        static_cast<ConfigSection*>(&config.comm), static_cast<ConfigSection*>(&config.modbus)}) {
    EXPECT_TRUE(section->IsUnread());
  }
  // Unread has to win over modified: the object holds no stored settings for this section, and
  // writing it would replace the user's values with defaults.
  config.comm.SetModified(1);
  Save([&](XMLManager& xml) {
    // Both saves still report success, because skipping an unread section is not an error.
    EXPECT_EQ(config.SaveAll(xml), 1);
    EXPECT_EQ(config.SaveModified(xml), 1);
  });
  // Devices and peripherals come from the build, not from the file: rewritten.
  EXPECT_EQ(KeptSections(file.path()),
            "ide//misc,ide//docking,ide//colors,ide//sheet,ide//printer,ide//debug,ide//comm,directories,modbus");
  IDEConfiguration again;
  Load(again);
  EXPECT_EQ(again.modbus.baudRate, 9600u);
  // The mark belongs to the object whose load failed, not to the file; a complete load into
  // another object starts without it.
  EXPECT_FALSE(again.modbus.IsUnread());
}

TEST_F(ConfigTest, ARoundTripKeepsEveryValue) {
  WriteConfig("");
  IDEConfiguration config;
  Load(config);
  IdeOptionsSection& o = config.ideOptions;
  // The last character is a single byte above 127, while the file is declared as UTF-8, so this
  // value checks the text conversion in both directions.
  o.active_target = "Board \xE9";
  o.folder_impexp = "/x/imp";
  o.folder_lastprojectdir = "/x/last";
  o.folder_log = "/x/log";
  o.nodenums = 1;
  // Values of 2 and 3 show that these settings travel as numbers and are not reduced to 0 or 1.
  o.loglinks = 2;
  o.pinhelp = 3;
  // Each index gets its own colour with three different bytes, for example 0x1F3E5D for 31, so
  // swapped entries or swapped colour channels would show.
  for (int n = 0; n < 32; ++n) o.display.colours[n].colour = 0x00010203u * static_cast<uint32_t>(n);
  o.display.debug_win_num_fmt = 4;
  o.display.watch_win_num_fmt = 5;
  o.display.ani_led_pos = 200;
  o.newpagecx = -3;
  // 32767 and -32768 are the limits of a signed 16-bit number, and 65535 below is the limit of an
  // unsigned one; a wrong sign or width in reading or writing changes them.
  o.newpagecy = 32767;
  o.prt_marginL = -32768;
  o.prt_marginT = 1;
  o.prt_marginR = 2;
  o.prt_marginB = 3;
  o.splashscreen = 65535;
  o.head_ver_ts = 0;
  o.srvinitacc = 0;
  DirectoriesSection& d = config.directories;
  int k = 0;
  // Numbers the folders from 0 to 12 so that no two are equal. The loop that checks them has to
  // name the fields in the same order.
  for (kQC_String* folder : {&d.application, &d.appdata, &d.help, &d.libobj, &d.include, &d.library, &d.slifiles,
                             &d.images, &d.toolchain, &d.dataroot, &d.temp, &d.backup, &d.project}) {
    *folder = ("/folder/" + std::to_string(k++)).c_str();
  }
  CommSection& c = config.comm;
  c.serialPort = 7;
  c.portType = 2;
  c.serialBaudRate = 115200;
  c.wordLength = 2;
  c.parity = 3;
  c.stopBits = 1;
  c.lanAdapterType = 2;
  c.lanAddress = 0xFFFFFFFEu;
  c.lanPort = 40123;
  c.serialDevice = "/dev/ttyUSB0";
  c.tunnelUsesSerialBaudRate = 0;
  c.tunnelBaudRate = 9600;
  c.stationAddress = 65535;
  ModbusSection& m = config.modbus;
  m.kernelEnable = 1;
  m.uartPort = 2;
  m.stationAddress = 247;
  m.baudRate = 19200;
  m.rs485TxPin = 9;
  Save([&](XMLManager& xml) {
    // Neither call is enough alone: SaveAll leaves modbus out, and SaveModified writes modbus but
    // skips sections that are not marked.
    config.SaveAll(xml);
    config.SaveModified(xml);
  });
  IDEConfiguration back;
  Load(back);
  const IdeOptionsSection& b = back.ideOptions;
  EXPECT_EQ(S(b.active_target), "Board \xE9");
  EXPECT_EQ(S(b.folder_impexp), "/x/imp");
  EXPECT_EQ(S(b.folder_lastprojectdir), "/x/last");
  EXPECT_EQ(S(b.folder_log), "/x/log");
  EXPECT_EQ(b.nodenums, 1);
  EXPECT_EQ(b.loglinks, 2);
  EXPECT_EQ(b.pinhelp, 3);
  for (int n = 0; n < 32; ++n) EXPECT_EQ(b.display.colours[n].colour, o.display.colours[n].colour);
  EXPECT_EQ(b.display.debug_win_num_fmt, 4);
  EXPECT_EQ(b.display.watch_win_num_fmt, 5);
  EXPECT_EQ(b.display.ani_led_pos, 200);
  EXPECT_EQ(b.newpagecx, -3);
  EXPECT_EQ(b.newpagecy, 32767);
  EXPECT_EQ(b.prt_marginL, -32768);
  EXPECT_EQ(b.prt_marginT + b.prt_marginR + b.prt_marginB, 6);
  EXPECT_EQ(b.splashscreen, 65535);
  EXPECT_EQ(b.head_ver_ts, 0);
  EXPECT_EQ(b.srvinitacc, 0);
  // Counting starts again so that each folder meets the number it was given above.
  k = 0;
  for (const kQC_String* folder :
       {&back.directories.application, &back.directories.appdata, &back.directories.help, &back.directories.libobj,
        &back.directories.include, &back.directories.library, &back.directories.slifiles, &back.directories.images,
        &back.directories.toolchain, &back.directories.dataroot, &back.directories.temp, &back.directories.backup,
        &back.directories.project}) {
    EXPECT_EQ(S(*folder), "/folder/" + std::to_string(k++));
  }
  const CommSection& bc = back.comm;
  EXPECT_EQ(bc.serialPort, 7);
  EXPECT_EQ(bc.portType, 2);
  EXPECT_EQ(bc.serialBaudRate, 115200u);
  EXPECT_EQ(bc.wordLength, 2);
  EXPECT_EQ(bc.parity, 3);
  EXPECT_EQ(bc.stopBits, 1);
  EXPECT_EQ(bc.lanAdapterType, 2);
  EXPECT_EQ(bc.lanAddress, 0xFFFFFFFEu);
  EXPECT_EQ(bc.lanPort, 40123);
  EXPECT_EQ(S(bc.serialDevice), "/dev/ttyUSB0");
  EXPECT_EQ(bc.tunnelUsesSerialBaudRate, 0);
  EXPECT_EQ(bc.tunnelBaudRate, 9600u);
  EXPECT_EQ(bc.stationAddress, 65535);
  const ModbusSection& bm = back.modbus;
  EXPECT_EQ(bm.kernelEnable, 1);
  EXPECT_EQ(bm.uartPort, 2);
  EXPECT_EQ(bm.stationAddress, 247);
  EXPECT_EQ(bm.baudRate, 19200u);
  EXPECT_EQ(bm.rs485TxPin, 9);
  const std::string text = qztest::ReadWholeFile(file.path());
  // The written form matters as well as the value: the address 0xFFFFFFFE is stored as the signed
  // -2, while the station address 65535 stays unsigned.
  EXPECT_NE(text.find("<lan_ip value=\"-2\" port=\"40123\""), std::string::npos);
  EXPECT_NE(text.find("slaveaddress16=\"65535\" device=\"/dev/ttyUSB0\""), std::string::npos);
  EXPECT_NE(text.find("<complibrary load_under_dev=\"0\""), std::string::npos);
}

// The copy a dialog edits shares nothing with its original: every section, the
// flags and the target information are its own.
TEST_F(ConfigTest, EditingACopyLeavesTheOriginalAsItWas) {
  WriteConfig("");
  IDEConfiguration original;
  Load(original);
  // Set to values a new object does not have, so the copy can only show them if CopyFrom carries
  // the flags over.
  original.comm.SetModified(1);
  original.directories.SetUnread(true);
  AliasVariable resource;
  resource.tagName = "I0";
  original.targetInfo.GetResources().AddItem(&resource, 1);
  original.targetInfo.GetLibraries().AddItem(new kQC_String("qz.lib"), 0);
  // What a save of the configuration writes into an empty file.
  const auto saved = [this](const IDEConfiguration& config) {
    // The file is emptied first, so the text returned depends only on the configuration and not on
    // what an earlier call left behind.
    WriteConfig("");
    IDEConfiguration scratch;
    // The argument is const and saving is not, so the save runs on a scratch copy and the flags of
    // the configuration being measured stay as they are.
    scratch.CopyFrom(config);
    Save([&scratch](XMLManager& xml) { scratch.SaveAll(xml); });
    return qztest::ReadWholeFile(file.path());
  };
  // Taken before the copy exists; the same text must come out once the copy has been edited.
  const std::string before = saved(original);

  IDEConfiguration copy;
  EXPECT_EQ(&copy.CopyFrom(original), &copy);
  EXPECT_EQ(copy.comm.IsModified(), 1);
  EXPECT_TRUE(copy.directories.IsUnread());
  ASSERT_EQ(copy.targetInfo.GetResources().GetCount(), 1);
  EXPECT_EQ(S(copy.targetInfo.GetResources().Get(0)->tagName), "I0");
  copy.comm.lanAddress = 0x0A000001;
  copy.comm.portType = 3;
  copy.ideOptions.display.colours[2].colour = 0x123456;
  copy.ideOptions.folder_log = "/elsewhere";
  copy.directories.toolchain = "/opt/arm";
  // The edit goes through the pointer kept in the list. Had only the pointers been copied, this
  // would rename the entry of the original too.
  copy.targetInfo.GetResources().Get(0)->tagName = "Q9";
  *copy.targetInfo.GetLibraries().Get(0) = "other.lib";
  copy.comm.SetModified(0);

  // Comparing the saved text covers values not named here; the checks after it cover the target
  // lists and the flag separately.
  EXPECT_EQ(saved(original), before);
  EXPECT_EQ(S(original.targetInfo.GetResources().Get(0)->tagName), "I0");
  EXPECT_EQ(S(*original.targetInfo.GetLibraries().Get(0)), "qz.lib");
  EXPECT_EQ(original.comm.IsModified(), 1);
}

TEST_F(ConfigTest, MiscChildrenThatAreNotWrittenGoColorsChildrenStay) {
  WriteConfig("<configuration><ide><misc><stray/></misc><colors><stray/></colors></ide></configuration>");
  IDEConfiguration config;
  Load(config);
  // Only the IDE options are saved, so the difference between misc and colors comes from that one
  // section.
  Save([&](XMLManager& xml) { config.ideOptions.Save(xml); });
  XMLManager xml;
  xml.Load(file.c_str());
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//misc");
  EXPECT_EQ(xml.FindChild("stray"), nullptr);
  xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//colors");
  EXPECT_NE(xml.FindChild("stray"), nullptr);
  // SelectPath gives the number of children here: the stray element and the 32 colours.
  EXPECT_EQ(xml.SelectPath("//XML_kQ_Tarvex//configuration//ide//colors"), 33);
}

TEST_F(ConfigTest, StandaloneDocumentsUseTheirOwnPaths) {
  IDEConfiguration config;
  XMLManager xml;
  ASSERT_EQ(xml.NewDocument(), 1);
  // Has to be set before the sections are saved, since each one picks its path from it.
  xml.SetStandalone(1);
  config.comm.stationAddress = 5;
  ASSERT_EQ(config.comm.Save(xml), 1);
  ASSERT_EQ(config.modbus.Save(xml), 1);
  EXPECT_GT(xml.SelectPath("//xml_standalone//configuration//ide//comm"), 0);
  // In the standalone form modbus lies directly below the root, while comm keeps its place under
  // configuration and ide.
  EXPECT_GT(xml.SelectPath("//xml_standalone//modbus"), 0);
  CommSection back;
  // Reads back from the same manager, so the round trip happens in memory and no file takes part.
  ASSERT_EQ(back.Load(xml, kProgram, kData), 1);
  EXPECT_EQ(back.stationAddress, 5);
}

TEST_F(ConfigTest, InitialProjectFolderFallsBackToHome) {
  qztest::TempFolder folder;
  IDEConfiguration config;
  // The last project folder is tried first, then the project directory, then HOME; a folder that
  // doesn't exist is passed over, so each step needs a missing one before it.
  config.ideOptions.folder_lastprojectdir = "/nonexistent/last";
  config.directories.project = folder.path().c_str();
  kQC_String out;
  ASSERT_EQ(config.FindInitialProjectFolder(out), 1);
  EXPECT_EQ(S(out), folder.path());
  config.directories.project = "/nonexistent/projects";
  const qztest::TempFolder home;
  // Hides the fixture's HOME for the rest of the test with a folder that exists on disk, since the
  // fallback is expected to return it.
  const qztest::ScopedEnvironment user("HOME", home.path());
  ASSERT_EQ(config.FindInitialProjectFolder(out), 1);
  EXPECT_EQ(S(out), home.path());
}

// The user's file lies in his settings folder, the default in the data folder.
TEST(IdeGlobals, ConfigurationFileNamesFollowTheSettingsAndDataFolders) {
  SetApplicationFolders("/opt/qz/", "/srv/data", "/home/ada/.config/qzstudio");
  EXPECT_EQ(S(GetIdeConfigurationFileName()), "/home/ada/.config/qzstudio/config.xml");
  EXPECT_EQ(GetDefaultConfigurationFileName(), "/srv/data/config.xml");
  // The second set of folders ends in backslashes, and the file name is appended without another
  // separator.
  SetApplicationFolders("/opt/qz/", "d:\\data\\", "e:\\settings\\");
  EXPECT_EQ(S(GetIdeConfigurationFileName()), "e:\\settings\\config.xml");
  EXPECT_EQ(GetDefaultConfigurationFileName(), "d:\\data\\config.xml");
  EXPECT_EQ(S(GetProgramFolder()), "/opt/qz/");
  // Each call must return the same object, as callers share one configuration through this
  // function.
  EXPECT_EQ(&GetIDEConfiguration(), &GetIDEConfiguration());
}

TEST(DockingState, FindOrAddAppendsOnce) {
  DockingStateList list;
  int32_t added = 0;
  // An entry is identified by docking set and id together. The flag becomes 1 only when the call
  // appended it, and 0 when it was already there.
  DockingPaneState* first = list.FindOrAdd(DOCKINGSET_EDIT, 738, &added);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(added, 1);
  first->row = 3;
  EXPECT_EQ(list.FindOrAdd(DOCKINGSET_EDIT, 738, &added), first);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(list.Find(DOCKINGSET_RUN, 738), nullptr);
  // The same id in another set is a new entry. The pointer to the first one is used again
  // afterwards, so appending must not move existing entries.
  list.FindOrAdd(DOCKINGSET_RUN, 738, &added);
  EXPECT_EQ(list.GetCount(), 2);
  first->Clear();
  EXPECT_EQ(first->row, 0);
  EXPECT_EQ(first->id, 0);
}

TEST(ConfigFuzz, MutatedConfigurationFilesLoadSafely) {
  // Well-formed and small, with a stored value of several kinds: a text, a default marker, a
  // negative address, a port and a device name.
  const std::string seed =
      "<?xml version=\"1.0\"?><XML_kQ_Tarvex><configuration><ide><misc><active_target value=\"B\"/>"
      "<folder_log path=\"{default}\"/></misc><colors><colorid_1 rgb=\"5\"/></colors>"
      "<comm><lan_ip value=\"-5\" port=\"40123\"/>"
      "<serial_commport port=\"3\" baudrate=\"9600\" device=\"/dev/ttyUSB0\"/></comm></ide>"
      "<directories><temp path=\"/t\"/></directories><modbus><mbch1br value=\"1\"/></modbus>"
      "</configuration></XML_kQ_Tarvex>";
  qztest::TempFile file("configfuzz");
  qztest::TempFile saved("configsaved");
  // Saves what a configuration loaded from `path` holds; the bytes written.
  const auto cycle = [&](const std::string& path) {
    // Loads into new objects and writes to a second file, so the input stays as it was and nothing
    // carries over between two cycles.
    XMLManager xml;
    EXPECT_EQ(xml.Load(path.c_str()), 1);
    IDEConfiguration config;
    EXPECT_EQ(config.LoadAll(xml, kProgram, kData), 1);
    config.SaveAll(xml);
    config.SaveModified(xml);
    EXPECT_EQ(xml.Save(saved.c_str()), 1);
    return qztest::ReadWholeFile(saved.path());
  };
  int whole = 0;
  for (unsigned i = 0; i < 3000; ++i) {
    // The loop index selects the mutation, so the number printed with a failure is enough to
    // repeat it.
    qztest::WriteWholeFile(file.path(), MutateText(seed, i));
    XMLManager xml;
    if (xml.Load(file.c_str()) == 0) continue;
    IDEConfiguration config;
    if (config.LoadAll(xml, kProgram, kData) == 0) {
      EXPECT_TRUE(config.ideOptions.IsUnread());  // only a document of another form stops the load
      continue;
    }
    ++whole;
    // A document that loaded whole saves, and what it saved reloads and saves the same.
    const std::string first = cycle(file.path());
    qztest::WriteWholeFile(file.path(), first);
    // The first cycle may still change the text, as it fills in defaults and cuts odd values; from
    // then on a load and a save must give the same bytes.
    EXPECT_EQ(cycle(file.path()), first) << "seed " << i;
  }
  EXPECT_GT(whole, 50);  // most edits leave no well-formed document
}

}  // namespace
