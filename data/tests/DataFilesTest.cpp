// The data folder of the build tree: the boards' descriptions, the default
// configuration, the component table, and the data check's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "commons/streams/UserFolders.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/xml/IDEConfiguration.h"
#include "commons/xml/TargetInfo.h"
#include "commons/xml/xmlmanager.h"
#include "data/ComponentTableFile.h"
#include "data/ConfigFileWriter.h"
#include "data/DataCheck.h"
#include "data/SampleProjects.h"
#include "data/TarvexDocument.h"
#include "data/tests/SampleProject.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "qzstudio/boards/TargetBoard.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/FestivityTable.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Has no slash at its end, so each path built from it adds one. The tests only read here; changed
// copies go to temporary files.
const std::string kData = QZ_DATA_DIR;

// Makes a std::string so that EXPECT_EQ compares the characters; two char pointers would be
// compared by address.
std::string S(const kQC_String& text) { return text.GetSafeString(); }

// The board picks the file and the name is what is looked for inside it. They are separate so that
// a test can ask one board's file for another board.
int LoadBoard(TargetInfo& info, const char* board, const char* name, unsigned short& failure) {
  return info.Load(&failure, DataCheck::TargetInfoPath(kData, board).c_str(), "", name);
}

TEST(BoardDescriptions, EachLoadsUnderItsNameInAnyCase) {
  const struct {
    const char* board;
    const char* name;
    int result;
    unsigned short failure;
  } kCases[] = {{"Kestrel", "Kestrel", 1, 0},
                {"Kestrel", "KESTREL", 1, 0},
                {"Osprey", "Osprey", 1, 0},
                {"Kestrel", "Osprey", 0, 4}};
  for (const auto& c : kCases) {
    TargetInfo info;
    // Starts at a value no case expects, so a Load that leaves the failure code untouched is
    // noticed, even on success, where 0 is expected.
    unsigned short failure = 99;
    EXPECT_EQ(LoadBoard(info, c.board, c.name, failure), c.result) << c.board << " " << c.name;
    EXPECT_EQ(failure, c.failure) << c.board << " " << c.name;
  }
}

TEST(BoardDescriptions, KestrelHasItsTwentySevenPins) {
  TargetInfo info;
  unsigned short failure = 0;
  ASSERT_EQ(LoadBoard(info, "Kestrel", "Kestrel", failure), 1);
  AliasVariableList& resources = info.GetResources();
  ASSERT_EQ(resources.GetCount(), 27);
  // The rows sit on both sides of the step from one 16-bit word to the next. Index 15 is bit 15 of
  // word 0, index 16 is bit 0 of word 1, and index 26 is 16 + 10, so bit 10 of word 1. Output
  // words count from 80 in the same way. In these rows the tag number is the index plus 1 and the
  // pin id the index plus 2.
  const struct {
    int index;
    const char* tag;
    const char* input;
    const char* output;
    uint16_t pin;
  } kPins[] = {{15, "IO16", "%IX0.15", "%QX80.15", 17},
               {16, "IO17", "%IX1.0", "%QX81.0", 18},
               {26, "IO27", "%IX1.10", "%QX81.10", 28}};
  for (const auto& p : kPins) {
    const AliasVariable& v = *resources.Get(p.index);
    EXPECT_EQ(S(v.tagName), p.tag);
    EXPECT_EQ(S(v.inputAddress), p.input);
    EXPECT_EQ(S(v.outputAddress), p.output);
    // A pin that can be input or output carries its input address as the general address.
    EXPECT_EQ(S(v.address), p.input);
    EXPECT_EQ(v.pin.id, p.pin);
    EXPECT_EQ(v.flags, 0x21000000u | 0x0000E000u | 0x00010000u);
    EXPECT_EQ(v.dataType, 1);
  }
}

TEST(BoardDescriptions, OspreyHasItsEighteenPointsAndBothBoardsTheirMemory) {
  TargetInfo osprey;
  unsigned short failure = 0;
  ASSERT_EQ(LoadBoard(osprey, "Osprey", "Osprey", failure), 1);
  AliasVariableList& resources = osprey.GetResources();
  ASSERT_EQ(resources.GetCount(), 18);
  EXPECT_EQ(S(resources.Get(0)->address), "%IX0.8");
  EXPECT_EQ(S(resources.Get(15)->tagName), "OUT1");
  EXPECT_EQ(S(resources.Get(15)->address), "%QX81.9");
  // Two of the terms share the bit 0x20000000, so the OR gives 0x20024000; adding the terms would
  // give another number.
  EXPECT_EQ(resources.Get(15)->flags, 0x20000000u | 0x20004000u | 0x00020000u);
  EXPECT_EQ(S(resources.Get(16)->tagName), "SW2");
  EXPECT_EQ(S(resources.Get(17)->tagName), "SW3");
  EXPECT_EQ(S(resources.Get(17)->address), "%IX0.6");
  // Both boards must show the same two segments. With the end address counted in, code spans
  // 0x20000 bytes and data 0xE00, which is 3584 bytes.
  for (const char* board : {"Kestrel", "Osprey"}) {
    TargetInfo info;
    ASSERT_EQ(LoadBoard(info, board, board, failure), 1);
    const MemorySegment* code = info.GetMemoryMapping().FindByClass('C');
    const MemorySegment* data = info.GetMemoryMapping().FindByClass('D');
    ASSERT_TRUE(code && data) << board;
    EXPECT_EQ(code->start, 0x50000u);
    EXPECT_EQ(code->end, 0x6FFFFu);
    EXPECT_EQ(data->start, 0x10007200u);
    EXPECT_EQ(data->end, 0x10007FFFu);
    LibraryNameList& libraries = info.GetLibraries();
    // Without this an empty list would let the loop below pass without checking a single library.
    ASSERT_GT(libraries.GetCount(), 0) << board;
    for (int n = 0; n < libraries.GetCount(); ++n)
      EXPECT_TRUE(platform::IsRegularFile(std::string(QZ_LIBOBJ_DIR) + "/" + libraries.Get(n)->GetSafeString()));
  }
}

// The bytes SaveAll writes of a configuration into a document without settings.
std::string Saved(IDEConfiguration& config) {
  qztest::TempFile file("saved.xml");
  XMLManager xml;
  // The ASSERT macros return without a value and cannot be used in a function that returns a
  // string. EXPECT records the failure and the remaining steps still run.
  EXPECT_TRUE(TarvexDocument::Begin(xml, file.path()));
  EXPECT_EQ(config.SaveAll(xml), 1);
  EXPECT_EQ(xml.Save(file.c_str()), 1);
  return qztest::ReadWholeFile(file.path());
}

TEST(DefaultConfiguration, TheGeneratedFileLoadsAsTheDefaultsAndSavesAlike) {
  const std::string path = kData + "/config.xml";
  const ConfigFolders folders{QZ_PROGRAM_FOLDER, kData + "/", S(IDEConfiguration().directories.toolchain),
                              std::string(QZ_LIBOBJ_DIR) + "/"};
  // One configuration is read from the generated file and one is built from the defaults. They are
  // compared through the bytes each saves into an empty document, so every setting that SaveAll
  // writes takes part without being listed here.
  IDEConfiguration loaded;
  XMLManager xml;
  ASSERT_EQ(xml.Load(path.c_str()), 1);
  loaded.ideOptions.ApplyDefaultColours(kDefaultColourRows);
  ASSERT_EQ(loaded.LoadAll(xml, folders.program.c_str(), folders.data.c_str()), 1);
  EXPECT_FALSE(S(loaded.directories.toolchain).empty());

  IDEConfiguration defaults;
  XMLManager scratch;
  qztest::TempFile empty("config.xml");
  ConfigFolders same = folders;
  // The toolchain folder is taken over from the loaded file, so a different one there does not
  // count as a difference from the defaults.
  same.toolchain = S(loaded.directories.toolchain);
  ASSERT_TRUE(ConfigFileWriter::LoadDefaults(defaults, scratch, empty.path(), same));
  EXPECT_EQ(Saved(loaded), Saved(defaults));

  // The folders a session writes stay every user's own.
  EXPECT_EQ(S(loaded.directories.temp), UserFolders::Cache() + "tmp");
  EXPECT_EQ(S(loaded.ideOptions.folder_log), UserFolders::State());
  qztest::TempFile again("again.xml");
  ASSERT_EQ(loaded.SaveAll(xml), 1);
  // SaveAll has just written this user's actual folders into the document. Resetting them
  // afterwards is what lets the bytes match the generated file again; in the other order SaveAll
  // would put the user's paths back. The 4 agrees with the four folders that
  // EveryFolderTheConfigurationNamesExists expects as {default}.
  EXPECT_EQ(IDEConfiguration::ResetUserFolders(xml, "/"), 4);
  ASSERT_EQ(xml.Save(again.c_str()), 1);
  const std::string original = qztest::ReadWholeFile(path);
  EXPECT_EQ(qztest::ReadWholeFile(again.path()), original);
  // Makes sure the comparison above covered a docking layout, as two files without one would also
  // be equal.
  EXPECT_NE(original.find("<dockingset"), std::string::npos);
}

TEST(DefaultConfiguration, OffersTheFixedHolidaysAsDefaultFestivities) {
  const std::string path = kData + "/config.xml";
  const PCTimFestivityList defaults = festivity_config::Read(path.c_str(), festivity_config::kDefault);
  ASSERT_EQ(defaults.GetCount(), 7);
  // Collects the dates seen so far. Each date is looked up before it is marked, so a second
  // festivity on the same day and month is caught.
  FestivityCalendar calendar;
  for (int i = 0; i < defaults.GetCount(); ++i) {
    const PCTimFestivity* f = defaults.Get(i);
    EXPECT_EQ(f->ordinal, static_cast<uint32_t>(i + 1));
    EXPECT_TRUE(f->IsDated());
    EXPECT_FALSE(calendar.IsTaken(f->day, f->month)) << "a date twice";
    calendar.Mark(f->day, f->month);
  }
  EXPECT_EQ(defaults.Find(25, 12)->name, "Christmas Day");
  // The file offers the holidays only as defaults; its current list starts empty.
  EXPECT_EQ(festivity_config::Read(path.c_str(), festivity_config::kCurrent).GetCount(), 0);
}

// Loads the standard library through a component table, as filtered for the Kestrel board, and
// keeps what the tests need after the library itself is gone: the number of symbols as the result
// and whether TON was among them.
class ComponentTableTest : public ::testing::Test {
 protected:
  int LoadFiltered(const kQT_ClassPtrList<CompTableItem>& items) {
    LibraryV200 library;
    // The table and the filter are set before Load, so that they are in place while the symbols
    // are read.
    library.SetComponentTable(&items);
    library.SetComponentFilter("Kestrel");
    EXPECT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
    int index = 0;
    tonFound = library.GetSymbolByName("TON", &index) != nullptr;
    return library.GetNumberOfSymbols();
  }
  // Describes the latest LoadFiltered call only, so it must be checked before the next one.
  bool tonFound = false;
};

TEST_F(ComponentTableTest, EveryStandardSymbolStaysAndOneWithoutEntryIsDropped) {
  kQT_ClassPtrList<CompTableItem> items;
  ASSERT_TRUE(ReadComponentTable(kData + "/component.xml", items));
  LibraryV200 all;
  ASSERT_EQ(all.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  // As many entries as symbols, and the same count again after filtering, means that the table
  // drops nothing from the library.
  EXPECT_EQ(items.GetCount(), all.GetNumberOfSymbols());
  EXPECT_EQ(LoadFiltered(items), all.GetNumberOfSymbols());
  EXPECT_TRUE(tonFound);
  for (int n = 0; n < items.GetCount(); ++n) {
    EXPECT_STREQ(items.Get(n)->enabledFor.GetSafeString(), "ANY");
    // Leaves room for names of at most 58 characters, as 58 + 5 = 63 is the last sum below 64.
    EXPECT_LT(S(items.Get(n)->name).size() + 5, 64u);
  }
  kQT_ClassPtrList<CompTableItem> withoutTon;
  for (int n = 0; n < items.GetCount(); ++n) {
    if (S(items.Get(n)->name) != "TON") withoutTon.AddItem(items.Get(n), 1);
  }
  // The count falls by exactly one and TON is no longer found, which together show that the
  // missing entry removed that symbol and no other.
  EXPECT_EQ(LoadFiltered(withoutTon), all.GetNumberOfSymbols() - 1);
  EXPECT_FALSE(tonFound);
}

// Mutated tables: a read either refuses the file or gives at most one entry per
// element; a table read whole writes back the same bytes.
TEST(ComponentTableFileTest, MutatedTablesAreReadOrRefused) {
  const std::string original = qztest::ReadWholeFile(kData + "/component.xml");
  qztest::TempFile file("component.xml");
  // The fixed seed gives the same random sequence on each run, so a failing round can be repeated.
  std::mt19937 rng(26);
  for (int round = 0; round < 300; ++round) {
    std::string text = original;
    qztest::MutateBytes(text, rng, 6);
    qztest::WriteWholeFile(file.path(), text);
    kQT_ClassPtrList<CompTableItem> items;
    if (!ReadComponentTable(file.path(), items)) continue;
    // Every element needs an opening bracket, so the number of those in the text is an upper limit
    // for the entries, however the bytes were changed.
    ASSERT_LE(items.GetCount(), std::count(text.begin(), text.end(), '<'));
  }
  kQT_ClassPtrList<CompTableItem> whole;
  ASSERT_TRUE(ReadComponentTable(kData + "/component.xml", whole));
  // Only the names are carried over, in their order. Equal bytes at the end therefore show that
  // the writer produces everything else in the table from the names alone.
  LibraryDescription description;
  for (int n = 0; n < whole.GetCount(); ++n) {
    description.symbols.emplace_back();
    description.symbols.back().name = S(whole.Get(n)->name);
  }
  ASSERT_TRUE(ComponentTableFile::Write(file.path(), description));
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), original);
}

TEST(DataCheckTest, AMissingLibraryAndADisagreeingTableFail) {
  DataCheck clean;
  for (const std::string& board : DataCheck::Boards()) clean.CheckBoard(kData, board, QZ_LIBOBJ_DIR);
  clean.CheckComponentTable(kData + "/component.xml", QZ_STDLIB_SLX);
  // The streamed text is evaluated only when the check fails, and then the list is not empty, so
  // front() has an element to return.
  EXPECT_TRUE(clean.Faults().empty()) << clean.Faults().front();

  qztest::TempFolder folder;
  // The parent folder is made first, since the second call creates a folder inside it.
  ASSERT_TRUE(platform::MakeDirectory(folder.path() + "/targets") &&
              platform::MakeDirectory(folder.path() + "/targets/Osprey"));
  std::string board = qztest::ReadWholeFile(DataCheck::TargetInfoPath(kData, "Osprey"));
  // 8 is the length of clib.lib. If the description no longer held that name, find would return
  // npos and replace would throw, which fails the test.
  board.replace(board.find("clib.lib"), 8, "board.lib");
  qztest::WriteWholeFile(DataCheck::TargetInfoPath(folder.path(), "Osprey"), board);
  std::string table = qztest::ReadWholeFile(kData + "/component.xml");
  // The 10 characters include both quotes, so a longer name that merely begins with TON is not
  // matched.
  table.replace(table.find("name=\"TON\""), 10, "name=\"TONX\"");
  qztest::WriteWholeFile(folder.path() + "/component.xml", table);

  DataCheck check;
  check.CheckBoard(folder.path(), "Osprey", QZ_LIBOBJ_DIR);
  check.CheckComponentTable(folder.path() + "/component.xml", QZ_STDLIB_SLX);
  // Two edits give three faults. The board names one library that does not exist, while the
  // renamed entry counts twice: the symbol TON has lost its entry and the entry TONX has no
  // symbol. Faults stand in the order of the checks, board first.
  ASSERT_EQ(check.Faults().size(), 3u);
  EXPECT_NE(check.Faults()[0].find("board.lib"), std::string::npos);
  EXPECT_NE(check.Faults()[1].find("no entry for the symbol TON"), std::string::npos);
  EXPECT_NE(check.Faults()[2].find("has no symbol TONX"), std::string::npos);
}

// Every folder the generated config.xml names is in the build tree: the default
// board's description in its appdata folder, the library objects in libobj, the
// samples as the projects folder; a folder that is not there is a fault. The folders
// a session writes it leaves to each user: none of them is in the build tree.
TEST(DataCheckTest, EveryFolderTheConfigurationNamesExists) {
  const std::string config = kData + "/config.xml";
  DataCheck clean;
  clean.CheckConfigFolders(config);
  EXPECT_TRUE(clean.Faults().empty()) << clean.Faults().front();
  std::vector<std::pair<std::string, std::string>> named;
  ASSERT_TRUE(ConfigFileWriter::NamedFolders(config, named));
  std::map<std::string, std::string> folders(named.begin(), named.end());
  // Checked before the lookups below, because operator[] adds an empty entry for a name the map
  // lacks and would raise the count.
  EXPECT_EQ(folders.size(), 16u);
  // File names are appended directly, so these folder values must end with a slash.
  EXPECT_TRUE(platform::IsRegularFile(folders["appdata"] + "targetinfo.xml"));
  EXPECT_TRUE(platform::IsRegularFile(folders["libobj"] + "qz.lib"));
  EXPECT_TRUE(platform::IsRegularFile(folders["project"] + "counter/counter.qzw"));
  EXPECT_EQ(folders["application"], QZ_PROGRAM_FOLDER);
  for (const char* own : {"temp", "backup", "folder_log", "folder_impexp"}) EXPECT_EQ(folders[own], "{default}") << own;

  qztest::TempFile moved("config.xml");
  std::string text = qztest::ReadWholeFile(config);
  const std::size_t at = text.find(folders["help"]);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, folders["help"].size(), folders["help"] + "-gone");
  qztest::WriteWholeFile(moved.path(), text);
  DataCheck check;
  check.CheckConfigFolders(moved.path());
  // Exactly one fault shows that only the help folder was changed and that the other folders still
  // pass in the moved file.
  ASSERT_EQ(check.Faults().size(), 1u);
  EXPECT_NE(check.Faults()[0].find(folders["help"] + "-gone (help) does not exist"), std::string::npos);
}

// The compiler's reading of a netlist against the library: its result and the texts
// of the messages it left.
std::pair<uint16_t, std::string> CompilerReads(LibraryV200& library, const std::string& netlist) {
  // The compiler finds its library through global state, so it is bound before the tables are set
  // up and the netlist is read.
  GetCompilerState().boundLibrary = &library;
  Thumb2BuildIntrinsicTable();
  InitCompilerTables();
  // Drops messages left from an earlier netlist, so that those collected below belong to this one.
  CompilerMessageClear();
  const uint16_t result = LoadNetlist(netlist.c_str());
  std::string messages;
  // Reads the first message and removes it until none is left. The text is copied into the result
  // before its message is removed; kinds other than E and W are removed without being kept.
  while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
    if (item->kind == 'E' || item->kind == 'W') messages += std::string(item->text.GetSafeString()) + "\n";
    CompilerMessageRemove();
  }
  ReleaseCompilerTables();
  // The library belongs to the caller, so the global state must not keep a pointer to it after the
  // return.
  GetCompilerState().boundLibrary = nullptr;
  return {result, messages};
}

// Each sample project opens: one project named after it with its sheet (and its
// script) in Source Files, the Kestrel board with its connector pins; both files save
// again alike.
TEST(SampleProjectsTest, EachProjectOpensAndSavesAgainAlike) {
  // Set before the pin table is built, as that call is given no board of its own.
  GetWorkspaceState().SetTargetName(SampleProjects::kBoard);
  PinPropertiesList boardPins;
  TargetBoard_BuildPinTable(boardPins);
  for (const SampleSheet& sample : SampleSheets::All()) {
    SampleProject project(sample);
    const WorkspaceItem* sheet = project.LoadWorkspace();
    ASSERT_NE(sheet, nullptr) << sample.name;
    EXPECT_EQ(sheet->displayName, sample.name);
    EXPECT_EQ(sheet->relativePath, "./" + sample.name + ".dfb");
    EXPECT_TRUE(platform::IsRegularFile(sheet->filePath)) << sheet->filePath;
    const WorkspaceItem* named = project.Workspace().GetItemByType(WSITEM_PROJECT);
    ASSERT_NE(named, nullptr) << sample.name;
    EXPECT_EQ(named->displayName, sample.name);
    const WorkspaceItem* script = project.Workspace().GetItemByType(WSITEM_SCRIPT);
    // Checked in both directions: scaling must have a script item, and the three samples without a
    // script must not have one.
    EXPECT_EQ(script != nullptr, !sample.script.empty()) << sample.name;
    if (script != nullptr) {
      EXPECT_EQ(script->displayName, SampleProjects::kScriptName);
      EXPECT_EQ(script->relativePath, "./" + sample.name + ".bas");
      EXPECT_EQ(qztest::ReadWholeFile(script->filePath), sample.script);
    }

    ASSERT_EQ(project.LoadConfiguration(), 1) << sample.name;
    EXPECT_STREQ(project.Archive().TargetName().GetSafeString(), SampleProjects::kBoard);
    EXPECT_EQ(project.Pins().GetCount(), boardPins.GetCount());

    // The workspace file names its documents from its own folder: a copy of it, opened
    // and saved again beside itself, is written alike.
    qztest::TempFolder beside;
    const std::string copy = beside.path() + sample.name + ".qzw";
    std::filesystem::copy_file(project.File("qzw"), copy);
    ASSERT_EQ(project.Workspace().LoadWorkspaceFile(copy.c_str()), 1) << sample.name;
    qztest::TempFile configuration("again.pcf");
    // Saved in the folder the copy was loaded from, so that relative paths such as ./counter.dfb
    // come out the same.
    ASSERT_EQ(project.Workspace().SaveWorkspaceFile((beside.path() + "again.qzw").c_str()), 1);
    ASSERT_EQ(ProjectConfigurationFile_Save(configuration.c_str(), project.Configuration()), 1);
    EXPECT_EQ(qztest::ReadWholeFile(beside.path() + "again.qzw"), qztest::ReadWholeFile(project.File("qzw")))
        << sample.name;
    EXPECT_EQ(qztest::ReadWholeFile(configuration.path()), qztest::ReadWholeFile(project.File("pcf"))) << sample.name;
  }
}

// Each sample sheet, found through its workspace, loads with the standard library
// and writes a netlist that joins its parts as its description says and that the
// compiler reads without a complaint.
TEST(SampleProjectsTest, EachSheetLoadsAndWritesItsNetlist) {
  LibraryV200 library;
  ASSERT_EQ(library.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  // The fragments stop early where the rest may vary. The timer T1 is expected under a name that
  // begins with U, and the number after it is left open.
  const std::map<std::string, std::vector<const char*>> kExpected = {
      {"start_stop",
       {"COMPONENT(\"INPUT\",\"%IX0.0\"", "COMPONENT(\"INPUT\",\"%QX80.0\"", "COMPONENT(\"NCINPUT\",\"%IX0.1\"",
        "COMPONENT(\"OUTPUT\",\"%QX80.0\""}},
      {"blinker",
       {"COMPONENT(\"TON\",\"U", "COMPONENT(\"TOF\",\"U", "COMPONENT(\"IDENT32\",\"T#1S\"",
        "COMPONENT(\"NCINPUT\",\"%QX80.0\""}},
      {"counter", {"COMPONENT(\"CTU\",\"U", "COMPONENT(\"IDENT\",\"3\"", "(\"PV\",WORD,"}},
      {"scaling", {"COMPONENT(\"READVAR\",\"%MW100\"", "COMPONENT(\"SCRIPT\",\"U", "COMPONENT(\"ASSIGN\",\"%MW101\""}},
  };
  for (const SampleSheet& sample : SampleSheets::All()) {
    // at() throws for a sample without a row in the table, so a new sample needs its expected
    // fragments added above.
    const std::vector<const char*>& lines = kExpected.at(sample.name);
    SampleProject project(sample);
    // Saved with its rails where it draws them: 0 and 888 on its 1000 by 700 page.
    const qztest::Bytes file = qztest::ReadFileBytes(project.File("dfb"));
    // Guards the iterators below, which reach up to byte 74.
    ASSERT_GE(file.size(), 74u);
    // Four 16-bit numbers, low byte first: 0, then 0x0378 = 888, 0x03E8 = 1000 and 0x02BC = 700.
    EXPECT_EQ(qztest::Bytes(file.begin() + 66, file.begin() + 74),
              (qztest::Bytes{0, 0, 0x78, 0x03, 0xE8, 0x03, 0xBC, 0x02}))
        << sample.name;
    SchemaEditor sheet;
    ASSERT_TRUE(project.LoadSheet(library, sheet)) << sample.name;
    qztest::TempFile netlist("sample.net");
    ASSERT_EQ(sheet.WriteNetlist(netlist.c_str()), 1) << sample.name;
    const std::string text = qztest::ReadWholeFile(netlist.path());
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << sample.name << line;
    const std::size_t components = [&] {
      std::size_t count = 0;
      for (std::size_t at = text.find("COMPONENT(\""); at != std::string::npos; at = text.find("COMPONENT(\"", at + 1))
        ++count;
      return count;
    }();
    // Only a lower limit, since not every part has a fragment and not every fragment is a part.
    // The counter sample has 5 parts but 3 fragments, one of which is the PV pin.
    EXPECT_GE(components, lines.size()) << sample.name;
    const auto [result, messages] = CompilerReads(library, netlist.path());
    EXPECT_EQ(result, 0) << sample.name << "\n" << messages;
    // Warnings are collected along with errors, so a netlist that is accepted with a warning still
    // fails here.
    EXPECT_EQ(messages, "") << sample.name;
  }
}

// F1 opens the help folder's guide: plain pages, without scripts; the index's contents
// reach the other pages (and the headings they name), and the pages take each sample
// and each command-line tool in turn.
TEST(HelpGuide, TheHelpFolderHoldsAPlainGuideToTheSamplesAndTools) {
  const std::string folder = std::string(QZ_PROGRAM_FOLDER) + "help/";
  std::map<std::string, std::string> pages;
  // The map sorts the pages by file name, so the order in which the directory lists them does not
  // matter.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    pages[entry.path().filename().string()] = qztest::ReadWholeFile(entry.path().string());
  ASSERT_TRUE(pages.count("MAIN_INDEX.htm"));
  std::string all;
  for (const auto& [name, page] : pages) {
    EXPECT_EQ(page.find("<script"), std::string::npos) << name;
    all += page;
  }
  const std::string& index = pages["MAIN_INDEX.htm"];
  int links = 0;
  for (std::size_t at = index.find("href=\""); at != std::string::npos; at = index.find("href=\"", at + 1)) {
    // Skips the 6 characters of the attribute's opening, up to and including the quote. For a
    // target like page.htm#part the text before the # must be a file of the folder and the text
    // after it an id in that page; without a # the whole target is the page name.
    const std::size_t from = at + 6;
    const std::string target = index.substr(from, index.find('"', from) - from);
    const std::size_t hash = target.find('#');
    const auto page = pages.find(target.substr(0, hash));
    ASSERT_NE(page, pages.end()) << target;
    if (hash != std::string::npos) {
      EXPECT_NE(page->second.find("id=\"" + target.substr(hash + 1) + "\""), std::string::npos) << target;
    }
    ++links;
  }
  // An index without links would pass the loop unchecked, so a minimum is required.
  EXPECT_GE(links, 4);
  // The names come from the sample table, so a new sample needs an entry in the guide too. The
  // pages were joined into one text, so it may stand on any of them.
  for (const SampleSheet& sample : SampleSheets::All())
    EXPECT_NE(all.find("<dt>" + sample.name + "</dt>"), std::string::npos) << sample.name;
  for (const char* tool : {"qzstudio", "fbdc_main", "briobasic_main", "plcsim", "plcsim_link"})
    EXPECT_NE(all.find(std::string("<code>") + tool + "</code>"), std::string::npos) << tool;
}

}  // namespace
