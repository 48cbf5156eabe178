// The mapping run over project variables and the memory blocks of sheets (one read
// from its file, one from an open editor), and the resolution of names and
// addresses written on blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/vars/WatchManager.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plctables/PLCWordTableManager.h"
#include "qzstudio/variables/VariablesMapping.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

using buildtest::SheetMaker;
using buildtest::WorkspaceDouble;

// The mapping works on process-wide state: project variables, workspace, messages and the error
// handler. Each test therefore starts from the same two variables, Speed without an address and
// Lamp fixed at %QX80.1, and the shared variables, workspace and handler are reset afterwards.
class VariablesMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    // The handler captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    previous = SetRaiseErrorHandler([this](const RaiseErrorReport& r) { raised.push_back(r.code); });
    GetWorkspaceState().SetWorkspace((folder.path() + "Plant.qzw").c_str());
    GetWorkspaceState().SetTargetName("Kestrel");
    platform::MakeDirectory(folder.path() + "Lst");
    // Messages outlive a test, and the tests below compare exact counts and texts.
    CompilerMessageClear();
    GetProjectVariables().RemoveAllItems();
    AddProjectVariable(1, "Speed", kIecWord, "");
    AddProjectVariable(2, "Lamp", kIecBool, "%QX80.1");
  }
  void TearDown() override {
    SetRaiseErrorHandler(previous);
    GetProjectVariables().RemoveAllItems();
    GetWorkspaceState().ClearWorkspace();
  }

  static void AddProjectVariable(int32_t ordinal, const char* tag, uint16_t type, const char* address) {
    AliasVariable v;
    v.ordinal = ordinal;
    v.kind = 'v';
    v.tagName = tag;
    v.dataType = type;
    v.address = address;
    GetProjectVariables().AddItem(&v, true);
  }
  // Takes the position in the project list, not the ordinal: 0 is Speed, 1 is Lamp.
  static std::string Assigned(int index) { return GetProjectVariables().Get(index)->assignedAddress.GetSafeString(); }

  // Sheet 1 in its file with a block at %MW1000; sheet 2 open in an editor with a
  // block at %MW1001 (its file says %MW1005).
  void TwoSheets(WorkspaceDouble& workspace) {
    SheetMaker first(library);
    first.Place("MEMREAD", 96, 96, "%MW1000");
    // A block that names a variable reserves no address of its own, and neither does the contact
    // below; the test expects this sheet to report one processed variable, the block at %MW1000.
    first.Place("MEMREAD", 96, 160, "Speed");
    first.Place("CONTACT", 200, 96, "%MW1009");
    ASSERT_TRUE(first.Save(folder.path() + "Sheet1.dfb"));
    SheetMaker second(library);
    second.Place("MEMREAD", 40, 40, "%MW1005");
    ASSERT_TRUE(second.Save(folder.path() + "Sheet2.dfb"));
    // The same sheet object is emptied and refilled after the save, so file and editor differ on
    // purpose: 1005 on disk, 1001 in memory.
    second.sheet->Free();
    second.sheet->Init(SchemaEditor::kFileCapacity);
    second.Place("MEMREAD", 40, 40, "%MW1001");
    // The workspace looks in this map before it opens a file, so the key must equal the item's
    // file name. The move leaves second without a sheet, so nothing can be placed through it
    // afterwards.
    workspace.opened["Sheet2.dfb"] = std::move(second.sheet);
    workspace.Add(kWorkspaceSheetItem, "Sheet1.dfb", "Pumps", 1);
    // A script between the two sheets checks that other item types are passed over: only the
    // sheets get a message.
    workspace.Add(kWorkspaceScriptItem, "Calc.bas", "Calc", 7);
    workspace.Add(kWorkspaceSheetItem, "Sheet2.dfb", "Valves", 2);
  }

  qztest::TempFolder folder;
  LibraryV200 library;
  std::vector<int> raised;
  RaiseErrorHandler previous;
};

TEST_F(VariablesMappingTest, BlocksAreReservedAndNamesResolved) {
  WorkspaceDouble workspace(library, folder.path());
  TwoSheets(workspace);
  EXPECT_EQ(VariablesMapping_Run(GetProjectVariables()), 1);
  EXPECT_EQ(Assigned(0), "%MW1002") << "1000 and 1001 belong to the blocks";
  EXPECT_EQ(Assigned(1), "%QX80.1");
  EXPECT_TRUE(raised.empty());

  std::vector<std::string> info;
  // The loop header removes a message only after the body has copied its text, and ends when the
  // queue is empty.
  for (CompilerMessageItem* m; (m = CompilerMessageGetFirst()) != nullptr; CompilerMessageRemove()) {
    info.push_back(m->text.GetSafeString());
  }
  EXPECT_EQ(info, (std::vector<std::string>{"Mapping items for \"Sheet1.dfb\", 1 variables processed\n",
                                            "Mapping items for \"Sheet2.dfb\", 1 variables processed\n"}));
  const std::string map = qztest::ReadWholeFile(folder.path() + "Lst/varmap.txt");
  EXPECT_NE(map.find("dia <2> Valves"), std::string::npos) << map;
  EXPECT_NE(map.find("|%MW1001 "), std::string::npos) << "the editor's contents, not the file's";
  EXPECT_EQ(map.find("%MW1005"), std::string::npos);
  EXPECT_NE(map.find("|    3|"), std::string::npos) << "Lamp's pin id";

  AliasVariableList all;
  EXPECT_EQ(VariablesMapping_CollectAllVariables(all), 1);
  // Two blocks in sheet order, then the two project variables, so index 1 comes from sheet 2 and
  // index 3 is Lamp.
  ASSERT_EQ(all.GetCount(), 4);
  EXPECT_STREQ(all.Get(0)->address.GetSafeString(), "%MW1000");
  EXPECT_EQ(all.Get(1)->sheet, 2);
  EXPECT_STREQ(all.Get(3)->tagName.GetSafeString(), "Lamp");
}

TEST_F(VariablesMappingTest, MapItemAndResolveAddress) {
  WorkspaceDouble workspace(library, folder.path());
  // No sheets are listed, so no block reserves an address and Speed lands on %MW1000, the word the
  // checks below rely on.
  VariablesMapping_Run(GetProjectVariables());
  CompilerMessageClear();
  const SymbolV200* memread = library.GetSymbolByName("MEMREAD", nullptr);
  const SymbolV200* contact = library.GetSymbolByName("CONTACT", nullptr);
  ASSERT_NE(memread, nullptr);
  kQC_String out;
  DirectAddress record;
  EXPECT_EQ(VariablesMapping_MapItem(&record, out, memread, "Speed", ""), 1);
  EXPECT_STREQ(out.GetSafeString(), "%MW1000");
  EXPECT_EQ(record.second, 1000);
  // An empty name with a direct address returns that address as it stands, and a null record is
  // accepted.
  EXPECT_EQ(VariablesMapping_MapItem(nullptr, out, memread, "", "%MX7.2"), 1);
  EXPECT_STREQ(out.GetSafeString(), "%MX7.2");
  // The result from the call before is still in out, so the empty string expected below shows that
  // it gets cleared.
  EXPECT_EQ(VariablesMapping_MapItem(nullptr, out, contact, "Speed", ""), 1);
  EXPECT_STREQ(out.GetSafeString(), "") << "no memory component: nothing mapped";
  EXPECT_EQ(CompilerGetErrorCount(), 0);
  // An unknown name fails only for a symbol with a memory component, and leaves exactly one error
  // in the messages.
  EXPECT_EQ(VariablesMapping_MapItem(nullptr, out, memread, "Nobody", ""), 0);
  ASSERT_EQ(CompilerGetErrorCount(), 1);
  EXPECT_EQ(CompilerMessageGetFirst()->code, 4007);

  struct Case {
    const char* text;
    int result;
    uint16_t word;
  };
  // Here 0 means resolved and 1 means not, the reverse of MapItem. Lamp gives word 80 from
  // %QX80.1; an empty text and the size letter Z are refused.
  for (const Case& c : {Case{"%MW12", 0, 12}, Case{"Speed", 0, 1000}, Case{"Lamp", 0, 80}, Case{"Nobody", 1, 0},
                        Case{"", 1, 0}, Case{"%MZ3", 1, 0}}) {
    DirectAddress resolved;
    EXPECT_EQ(VariablesMapping_ResolveAddress(resolved, c.text), c.result) << c.text;
    if (c.result == 0) {
      EXPECT_EQ(resolved.second, c.word) << c.text;
    }
  }
  char letter = 0;
  EXPECT_TRUE(VariablesMapping_IsDirectAddress("%QX1.0", &letter));
  EXPECT_EQ(letter, 'Q');
  // Without an area letter between the percent sign and the X it is no direct address.
  EXPECT_FALSE(VariablesMapping_IsDirectAddress("%X1", &letter));
}

// Watched items take the address of their reference through the IDE's library and
// the mapping, a coil the bit its direct address or variable names; an unknown
// component or variable keeps its address.
TEST_F(VariablesMappingTest, WatchSymbolsResolveThroughTheMapping) {
  WorkspaceDouble workspace(library, folder.path());
  VariablesMapping_Run(GetProjectVariables());
  // Global pointer to the fixture's library; it is set back to null below so that it does not
  // outlive the test.
  SetSymbolLibrary(&library);
  WatchManager watches;
  struct Case {
    const char* component;
    const char* reference;
    uint32_t byteOffset;
    uint8_t bit;
  };
  // A byte offset is twice the word, plus one for bits 8 to 15. %QX80.11 gives 160 + 1 = 161 with
  // bit 11 - 8 = 3; %MX7.2 gives 14 and bit 2; Speed at word 1000 gives 2000.
  const Case cases[] = {{"MEMREAD", "Speed", 2000, 0}, {"MEMREAD", "%MX7.2", 14, 2}, {"COIL", "%QX80.11", 161, 3},
                        {"COIL", "Speed", 2000, 0},    {"NOSUCH", "Speed", 99, 1},   {"MEMREAD", "Nobody", 99, 1}};
  for (const Case& c : cases) {
    WatchEntry entry;
    entry.componentName = c.component;
    entry.reference = c.reference;
    // None of the resolvable rows yields 99 and 1, so an entry that still holds them was left
    // alone.
    entry.mappedByteOffset = 99;
    entry.mappedBit = 1;
    watches.AddEntry(&entry);
  }
  EXPECT_EQ(VariablesMapping_ResolveWatchSymbols(watches), 1);
  SetSymbolLibrary(nullptr);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(watches.GetEntries().Get(i)->mappedByteOffset, cases[i].byteOffset) << i;
    EXPECT_EQ(watches.GetEntries().Get(i)->mappedBit, cases[i].bit) << i;
  }
  // Two reports for the two rows that cannot be resolved, while the call as a whole still returns
  // 1.
  EXPECT_EQ(raised, (std::vector<int>{-5, -5}));
}

// With no workspace open (a Sync or Run beside a sheet opened alone) the project's
// variables are still mapped, but no map file is written: its folder would be the
// root's "/Lst".
TEST_F(VariablesMappingTest, WithNoWorkspaceOpenNoMapFileIsWritten) {
  // Undoes what SetUp opened. No workspace double is made either, so only the project variables
  // take part.
  GetWorkspaceState().ClearWorkspace();
  EXPECT_STREQ(VariablesMapping_MapFilePath().GetSafeString(), "");
  EXPECT_EQ(VariablesMapping_Run(GetProjectVariables()), 1);
  EXPECT_EQ(Assigned(0), "%MW1000");
  EXPECT_FALSE(platform::PathExists("/Lst/varmap.txt"));
  // An empty folder could also lead to a path relative to the current directory, so both places
  // are checked.
  EXPECT_FALSE(platform::PathExists("Lst/varmap.txt"));
}

TEST_F(VariablesMappingTest, NoSheetsAndUnreadableSheets) {
  {
    // The inner scope ends this double before the next one registers, since its destructor sets
    // the build workspace to null.
    WorkspaceDouble workspace(library, folder.path());
    EXPECT_EQ(VariablesMapping_Run(GetProjectVariables()), 1);
    EXPECT_EQ(Assigned(0), "%MW1000");
    EXPECT_TRUE(platform::PathExists(folder.path() + "Lst/varmap.txt"));
  }
  WorkspaceDouble workspace(library, folder.path());
  // Neither on disk nor among the opened sheets, so loading it fails with the unreadable reason.
  workspace.Add(kWorkspaceSheetItem, "Missing.dfb", "Gone", 3);
  AliasVariableList diagram;
  // The run above may have left messages, and exactly one is expected from the collection.
  CompilerMessageClear();
  EXPECT_EQ(VariablesMapping_CollectDiagramVariables(diagram), 0);
  EXPECT_TRUE(raised.empty()) << "no box: the build's messages tell it";
  ASSERT_EQ(CompilerMessageCheck(), 1);
  EXPECT_STREQ(CompilerMessageGetFirst()->text.GetSafeString(),
               "ERROR: (SYS0018) Unable to open file \"Missing.dfb\": it cannot be read\n");
  // Collecting alone returns 0 for the same workspace; the run tolerates the gap and still assigns
  // addresses.
  EXPECT_EQ(VariablesMapping_Run(GetProjectVariables()), 1) << "the run goes on without the sheet";
  EXPECT_EQ(Assigned(0), "%MW1000");
}

}  // namespace
