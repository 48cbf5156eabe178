// The watch window's model: adding and removing component watches by section, the
// rows and their columns, the numeric format, the menu commands, the sections
// dialog and the value texts that arrive from the live-control thread.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "commons/text/typ1131.h"
#include "qzstudio/controls/ContextMenuItems.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/watches/WatchWindowModel.h"
#include "qzstudio/watches/tests/WatchWindowFixtures.h"
#include "symengine/DataStructItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/TempFile.h"

namespace {

using qztest::BuildCounterSymbol;
using qztest::FakeHost;

class WatchWindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCounterSymbol(symbol);
    watches.EnsureDefaultSection();
    addSection(1, "Pumps");
    GetEnvironmentBlock().watch_win_num_fmt = 0;
    GetRunningProcessMask() = 0;
    model.ShowSection(1, 0);
  }
  void TearDown() override {
    GetRunningProcessMask() = 0;
    GetEnvironmentBlock().watch_win_num_fmt = 0;
    GetProjectVariables().RemoveAllItems();
  }

  void addSection(uint8_t id, const char* name) {
    WatchSection section;
    section.Set(id, name, "");
    watches.AddSection(&section, 1);
  }
  SchemaComponent& Place(uint16_t instance, const char* reference, SymbolV200* of = nullptr) {
    placed.push_back(qztest::PlaceBlock(of ? *of : symbol, instance, reference));
    return *placed.back();
  }
  std::vector<std::string> Column(int column) const {
    std::vector<std::string> texts;
    for (const WatchRow& row : model.Rows()) texts.push_back(row.cells[static_cast<std::size_t>(column)]);
    return texts;
  }

  SymbolV200 symbol;
  WatchInfoManager info;
  WatchManager& watches = info.GetWatchManager();
  FakeHost host;
  WatchWindowModel model{info, host};
  std::vector<std::unique_ptr<SchemaComponent>> placed;
};

TEST_F(WatchWindowModelTest, AComponentGetsARowPerWatchableItem) {
  AliasVariable variable;
  variable.tagName = "%MW1000";
  variable.description = "pump count";
  GetProjectVariables().AddItem(&variable, 1);
  SchemaComponent& counter = Place(5, "%MW1000");
  counter.MakeRectPicks(platform::Rect{100, 40, 132, 64});
  EXPECT_EQ(model.AddComponentWatches(1, counter, 0), 1);

  ASSERT_EQ(model.Rows().size(), 3u);
  const WatchRow& cv = model.Rows()[1];
  const std::array<std::string, kWatchColumns> expected = {"",        " ***** ", "%MW1000",    "Sheet1",   "CTU",
                                                           "CV",      "WORD",    "pump count", "(116,52)", "5",
                                                           "1,5,2,2", "2000,0",  "%MW1000"};
  EXPECT_EQ(cv.cells, expected);
  EXPECT_EQ(cv.data, 5 * 256 + 2);
  EXPECT_TRUE(cv.checked);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"Q", "CV", "ET"}));
  EXPECT_EQ(Column(12), (std::vector<std::string>{"%MX1000.0", "%MW1000", "Hook"}));
  EXPECT_EQ(host.modified, 1);
}

TEST_F(WatchWindowModelTest, TheHundredAndFirstWatchIsRefused) {
  const struct {
    int before;
    int answer;
    int after;
  } cases[] = {{0, 1, 3}, {98, 1, 100}, {99, 1, 100}, {100, 0, 100}};
  for (const auto& c : cases) {
    model.RemoveAllWatches();
    addSection(0, "Watch Section");
    for (int i = 0; i < c.before; ++i) {
      WatchEntry e;
      e.sheet = 2;
      e.instance = static_cast<uint16_t>(i);
      e.sectionMask = 1;
      watches.AddEntry(&e);
    }
    std::string refusal;
    EXPECT_EQ(model.AddComponentWatches(1, Place(500, "%MW1"), 0, &refusal), c.answer) << c.before;
    EXPECT_EQ(watches.GetEntries().GetCount(), c.after) << c.before;
    EXPECT_EQ(refusal, c.answer ? "" : "No watch added: the Watches pane holds 100 watches, the most it can");
  }
}

// A row names its member by the data item's item number, not by the item's place
// in the data structure; watching it again finds the entry by that number, and says
// that it is watched already.
TEST_F(WatchWindowModelTest, AnEntryTakesTheItemNumberOfItsMember) {
  DataStructItemList* items = symbol.GetLanguagePertinentDataStructure(254);
  ASSERT_NE(items, nullptr);
  for (int i = 0; i < items->GetCount(); ++i) items->Get(i)->value = static_cast<uint32_t>(0x140 + i);
  SchemaComponent& counter = Place(5, "%MW1000");
  EXPECT_EQ(model.AddComponentWatches(1, counter, 0), 1);
  std::string refusal;
  EXPECT_EQ(model.AddComponentWatches(1, counter, 0, &refusal), 0);
  EXPECT_EQ(refusal, "%MW1000 is already watched in this section");
  EXPECT_EQ(Column(10), (std::vector<std::string>{"1,5,320,1", "1,5,322,2", "1,5,323,3"}));
  std::vector<int32_t> data;
  for (const WatchRow& row : model.Rows()) data.push_back(row.data);
  EXPECT_EQ(data, (std::vector<int32_t>{5 * 256 + 0x140, 5 * 256 + 0x142, 5 * 256 + 0x143}));
}

// A component whose symbol marks no member watchable is watched at what its
// reference names: a coil's or a contact's I/O bit, a memory block's word, a project
// variable through its address. A reference that names none leaves nothing to watch,
// and Add Watch says why in one line: a project variable that the build has not
// given an address yet, a name that is no variable, no reference, no symbol.
TEST_F(WatchWindowModelTest, WithoutWatchableMembersTheReferencesAddressIsWatched) {
  host.variables["Lamp"] = "%QX80.1";
  host.variables["Speed"] = "%MD1002";
  AliasVariable unbuilt;
  unbuilt.tagName = "Valve";
  GetProjectVariables().AddItem(&unbuilt, 1);
  SymbolV200 plain;  // no data for the target
  plain.SetName("COIL");
  struct Case {
    const char* reference;
    const char* refusal;  // null: watched
    const char* type;
    const char* offsetBit;
    const char* address;
  };
  const Case cases[] = {
      {"%QX80.0", nullptr, "BOOL", "160,0", "%QX80.0"},
      {"%IX0.3", nullptr, "BOOL", "0,3", "%IX0.3"},
      {"%MW1", nullptr, "WORD", "2,0", "%MW1"},
      {"Lamp", nullptr, "BOOL", "160,1", "%QX80.1"},
      {"Speed", nullptr, "DWORD", "2004,0", "%MD1002"},
      {"Valve", "Valve cannot be watched until the project is built: its variable has no address yet", "", "", ""},
      {"T7", "T7 cannot be watched: its reference names no address or variable", "", "", ""},
      {"", "COIL cannot be watched: its reference names no address or variable", "", "", ""},
  };
  for (const Case& c : cases) {
    model.RemoveAllWatches();
    addSection(0, "Watch Section");
    SchemaComponent& component = Place(9, c.reference, &plain);
    std::string refusal;
    ASSERT_EQ(model.AddComponentWatches(1, component, 0, &refusal), c.refusal ? 0 : 1) << c.reference;
    if (c.refusal) {
      EXPECT_EQ(refusal, c.refusal);
      EXPECT_EQ(watches.GetEntries().GetCount(), 0) << c.reference;
      continue;
    }
    ASSERT_EQ(model.Rows().size(), 1u) << c.reference;
    const WatchRow& row = model.Rows()[0];
    EXPECT_EQ(row.cells[5], c.reference);
    EXPECT_EQ(row.cells[6], c.type) << c.reference;
    EXPECT_EQ(row.cells[11], c.offsetBit) << c.reference;
    EXPECT_EQ(row.cells[12], c.address) << c.reference;
    EXPECT_EQ(watches.GetEntries().Get(0)->hook, 0u) << "read from the word table";
  }
  SchemaComponent bare;
  bare.reference = "K9";
  std::string refusal;
  EXPECT_EQ(model.AddComponentWatches(1, bare, 0, &refusal), 0);
  EXPECT_EQ(refusal, "K9 cannot be watched: its symbol is not in the library");
}

// A timer's elapsed time is an item only a watch reads, from the block's hook: it is
// watched like any member, and it keeps a symbol with such items from being watched at
// its reference instead.
TEST_F(WatchWindowModelTest, ATimersElapsedTimeIsWatchedFromItsHook) {
  SymbolV200 timer;
  qztest::BuildBlockSymbol(timer, "TON",
                           {{"Status", kIecByte, 0, 0},
                            {"mode", kIecByte, 0, 0},
                            {"current", kIecDuration32, 0, 0},
                            {"ET", kIecDuration32, 1, 1}});
  SchemaComponent& t1 = Place(4, "%MW7", &timer);
  ASSERT_EQ(model.AddComponentWatches(1, t1, 0), 1);
  ASSERT_EQ(model.Rows().size(), 1u);
  EXPECT_EQ(model.Rows()[0].cells[5], "ET");
  EXPECT_EQ(model.Rows()[0].cells[6], "DURATION32");
  EXPECT_EQ(model.Rows()[0].cells[10], "1,4,3,1");
  EXPECT_EQ(model.Rows()[0].cells[12], "Hook");
}

// A workspace made or opened starts with the watch window cleared: no row, no entry,
// and the default section alone, shown.
TEST_F(WatchWindowModelTest, RemovingAllWatchesLeavesTheDefaultSectionAlone) {
  model.AddComponentWatches(1, Place(5, "%MW1000"), 0);
  model.SelectSection(1);
  model.AddComponentWatches(1, Place(6, "%MW1001"), 0);
  ASSERT_EQ(model.Rows().size(), 3u);
  model.RemoveAllWatches();
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_EQ(watches.GetEntries().GetCount(), 0);
  EXPECT_EQ(model.Sections(), (std::vector<std::pair<std::string, uint8_t>>{{"Watch Section", 0}}));
  EXPECT_EQ(model.GetShownSection(), 0);
}

TEST_F(WatchWindowModelTest, SectionsShareEntries) {
  SchemaComponent& counter = Place(5, "%MW1000");
  model.AddComponentWatches(1, counter, 0);
  model.SelectSection(1);
  model.AddComponentWatches(1, counter, 0);
  EXPECT_EQ(watches.GetEntries().GetCount(), 3) << "watched in section 0, it only joins section 1";
  EXPECT_EQ(watches.GetEntries().Get(0)->sectionMask, 3u);
  EXPECT_EQ(model.Rows().size(), 3u);

  // The same instance on another sheet is another component.
  model.AddComponentWatches(2, Place(5, "%MW1001"), 0);
  EXPECT_EQ(watches.GetEntries().GetCount(), 6);

  // "Remove watch" in section 1 keeps the entry of section 0.
  model.RunCommand(WATCHCMD_REMOVE, model.Rows()[0].data);
  EXPECT_EQ(watches.GetEntries().GetCount(), 6);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"CV", "ET", "Q", "CV", "ET"}));
  model.SelectSection(0);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"Q", "CV", "ET"}));
  model.SelectSection(1);
  model.RunCommand(WATCHCMD_REMOVE, model.Rows()[0].data);  // CV of sheet 1, also in section 0
  model.SelectSection(0);
  EXPECT_EQ(model.Rows().size(), 3u);
  // Gone from every section: the entry goes.
  model.RunCommand(WATCHCMD_REMOVE, model.Rows()[0].data);
  EXPECT_EQ(watches.GetEntries().GetCount(), 5);
}

TEST_F(WatchWindowModelTest, SelectionAfterTheRemovingCommands) {
  model.AddComponentWatches(1, Place(5, "%MW1000"), 0);
  model.AddComponentWatches(1, Place(6, "%MW1001"), 0);
  const struct {
    int command;
    int row;
    int selected;
    std::size_t rows;
  } cases[] = {{WATCHCMD_REMOVE, 4, 3, 5u}, {WATCHCMD_REMOVE, 0, -1, 4u}, {WATCHCMD_CLEAR_SECTION, 1, -1, 0u}};
  for (const auto& c : cases) {
    model.SetSelectedRow(c.row);
    model.RunCommand(c.command, model.Rows()[static_cast<std::size_t>(c.row)].data);
    EXPECT_EQ(model.GetSelectedRow(), c.selected) << c.command << " on row " << c.row;
    EXPECT_EQ(model.Rows().size(), c.rows) << c.command << " on row " << c.row;
  }
  model.AddComponentWatches(1, Place(7, "%MW1002"), 0);
  model.SelectSection(1);
  model.AddComponentWatches(1, Place(8, "%MW1003"), 0);
  model.RunCommand(WATCHCMD_REMOVE_ALL, 0);
  EXPECT_EQ(watches.GetEntries().GetCount(), 0);
  EXPECT_EQ(model.GetSelectedRow(), -1);
  EXPECT_EQ(watches.GetSections().GetCount(), 2) << "the sections stay";
}

// The component's properties gave it a new reference: its watches on that sheet follow
// (reference, comment, address) and the table goes to the controller again; the same
// instance on another sheet and an unchanged reference are left alone.
TEST_F(WatchWindowModelTest, AChangedReferenceIsTakenByTheComponentsWatches) {
  AliasVariable variable;
  variable.tagName = "Level";
  variable.description = "tank level";
  GetProjectVariables().AddItem(&variable, 1);
  SchemaComponent& counter = Place(5, "%MW1000");
  model.AddComponentWatches(1, counter, 0);
  model.AddComponentWatches(1, Place(6, "%MW1001"), 0);
  model.AddComponentWatches(2, Place(5, "%MW1002"), 0);
  GetRunningProcessMask() = 0x200;
  const struct {
    const char* reference;
    int answer;
    const char* comment;
    const char* offsetAndBit;
    int uploads;
  } cases[] = {{"%MW1000", 0, "", "2000,0", 0}, {"%MW1003", 1, "", "2006,0", 1}, {"Level", 1, "tank level", "0,0", 2}};
  for (const auto& c : cases) {
    counter.GetData()->SetPrivateReference(c.reference);
    counter.reference = c.reference;
    EXPECT_EQ(model.UpdateComponentWatches(1, counter), c.answer) << c.reference;
    EXPECT_EQ(host.uploads, c.uploads) << c.reference;
    ASSERT_EQ(model.Rows().size(), 9u);
    for (std::size_t row = 0; row < 3; ++row) {
      EXPECT_EQ(model.Rows()[row].cells[2], c.reference) << c.reference;
      EXPECT_EQ(model.Rows()[row].cells[7], c.comment) << c.reference;
      EXPECT_EQ(model.Rows()[row].cells[11], c.offsetAndBit) << c.reference;
    }
    EXPECT_EQ(Column(2)[3], "%MW1001");
    EXPECT_EQ(Column(2)[6], "%MW1002");
  }
}

TEST_F(WatchWindowModelTest, ClearingASectionKeepsWatchesOfOtherSections) {
  SchemaComponent& counter = Place(5, "%MW1000");
  model.AddComponentWatches(1, counter, 0);
  model.SelectSection(1);
  model.AddComponentWatches(1, counter, 0);
  model.AddComponentWatches(1, Place(6, "%MW1001"), 0);
  model.RunCommand(WATCHCMD_CLEAR_SECTION, 0);
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_EQ(watches.GetEntries().GetCount(), 3);
  model.SelectSection(0);
  EXPECT_EQ(model.Rows().size(), 3u);
}

TEST_F(WatchWindowModelTest, TheNumericFormatStaysAcrossSectionsAndTheProjectFile) {
  model.AddComponentWatches(1, Place(5, "%MW1000"), 0);
  GetIDEConfiguration().ideOptions.SetModified(0);
  model.SetNumericFormat(WATCHFORMAT_HEX);
  EXPECT_EQ(GetEnvironmentBlock().watch_win_num_fmt, static_cast<int32_t>(WATCHFORMAT_HEX));
  EXPECT_EQ(GetIDEConfiguration().ideOptions.IsModified(), 1);
  model.SelectSection(1);
  model.SelectSection(0);
  EXPECT_EQ(model.GetNumericFormat(), WATCHFORMAT_HEX);
  for (int i = 0; i < watches.GetEntries().GetCount(); ++i)
    EXPECT_EQ(WatchEntryFormat(*watches.GetEntries().Get(i)), WATCHFORMAT_HEX);

  qztest::TempFile file{"project.pcf"};
  AliasVariableList variables;
  PinPropertiesList pins;
  ProjectConfiguration project{variables, watches, pins, GetConfigurationArchive(), {}};
  ASSERT_EQ(ProjectConfigurationFile_Save(file.c_str(), project), 1);
  model.RemoveAllWatches();
  ASSERT_EQ(ProjectConfigurationFile_Load(file.c_str(), project), 1);
  model.ShowSection(1, 0);
  ASSERT_EQ(model.Rows().size(), 3u);
  EXPECT_EQ(model.GetNumericFormat(), WATCHFORMAT_HEX);
  EXPECT_EQ(WatchEntryFormat(*watches.GetEntries().Get(1)), WATCHFORMAT_HEX);

  model.SetNumericFormat(0x5000);  // no such choice
  EXPECT_EQ(model.GetNumericFormat(), WATCHFORMAT_DECIMAL);
}

TEST_F(WatchWindowModelTest, AnAddressThatNoLongerResolvesShowsZero) {
  SchemaComponent& counter = Place(5, "%MW1000");
  model.AddComponentWatches(1, counter, 0);
  EXPECT_EQ(model.Rows()[1].cells[11], "2000,0");
  counter.reference = "lost_name";
  model.ShowSection(1, 0);
  EXPECT_EQ(Column(11), (std::vector<std::string>{"0,0", "0,0", "0,0"}));
  EXPECT_EQ(model.Rows()[1].cells[12], "");
}

TEST_F(WatchWindowModelTest, TheValueColumnByTypeBeforeAndAfterAValue) {
  const struct {
    uint16_t type;
    uint32_t value;
    const char* shown;
  } cases[] = {{kIecBool, 1, "1"},         {kIecByte, 0x1FF, "255"},
               {kIecWord, 65535, "65535"}, {kIecDword, 4294967295u, "4294967295"},
               {kIecInt, 7, ""},           {kIecReal, 7, ""}};
  for (const auto& c : cases) {
    WatchEntry e;
    e.type = c.type;
    e.sectionMask = 1;
    for (int b = 0; b < 4; ++b) e.value[b] = static_cast<uint8_t>(c.value >> (8 * b));
    watches.AddEntry(&e);
    e.flags = WATCHENTRY_SHOWN;
    watches.AddEntry(&e);
  }
  model.ShowSection(1, 0);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(model.Rows()[2 * i].cells[1], " ***** ") << cases[i].type;
    EXPECT_EQ(model.Rows()[2 * i + 1].cells[1], cases[i].shown) << cases[i].type;
  }
}

TEST_F(WatchWindowModelTest, ChangesAskForAnUploadOnlyWhileTheLiveControlRuns) {
  const SchemaComponent& counter = Place(5, "%MW1000");
  model.AddComponentWatches(1, counter, 0);
  EXPECT_EQ(host.uploads, 0);
  GetRunningProcessMask() = 0x4 | 0x200;
  model.RunCommand(WATCHCMD_ENABLE, model.Rows()[0].data);
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(watches.GetActive(), 0) << "values wait for the new table";
  model.SelectSection(1);
  EXPECT_EQ(watches.GetActive(), 0);
  info.SetUploaded(0, true);  // as the live-control thread's upload does
  model.SelectSection(0);
  EXPECT_EQ(watches.GetActive(), 1);
  EXPECT_FALSE(model.Rows()[0].checked);
  EXPECT_EQ(watches.GetEntries().Get(0)->kind, 0);
  EXPECT_EQ(model.MenuFlags(0), 0u);
  EXPECT_EQ(model.MenuFlags(1), uint32_t{kMenuEnableChecked});
  EXPECT_EQ(model.MenuFlags(-1), uint32_t{kMenuWatchDisabled});

  model.ToggleEnable(0);  // a double click uploads nothing
  EXPECT_TRUE(model.Rows()[0].checked);
  EXPECT_EQ(host.uploads, 1);
  GetRunningProcessMask() = 0x4;
  model.CommitChanges();
  EXPECT_EQ(host.uploads, 1);
  EXPECT_EQ(model.RequestUpload(), 1);
}

// A component freed with its sheet (closed, a build's copy, a purged step) keeps its
// watches: the entries only forget the object, and the section shows them all still.
TEST_F(WatchWindowModelTest, AFreedComponentKeepsItsWatchesAndIsForgotten) {
  model.InstallSheetHooks();
  auto sheet = std::make_unique<SchemaEditor>();
  sheet->SetSheetNumber(3);
  auto* counter = new SchemaComponent;
  counter->EnsureData()->SetSymbolPtr(&symbol);
  counter->reference = "%MW1000";
  counter->instance = 9;
  model.AddComponentWatches(3, *counter, 0);
  model.AddComponentWatches(3, Place(10, "%MW1001"), 0);
  ASSERT_EQ(model.Rows().size(), 6u);
  sheet->DestroyObject(counter);
  sheet.reset();
  EXPECT_EQ(model.Rows().size(), 6u);
  EXPECT_EQ(watches.GetEntries().GetCount(), 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(watches.GetEntries().Get(i)->component, nullptr) << i;
  EXPECT_NE(watches.GetEntries().Get(3)->component, nullptr) << "the other component is still there";
  model.ShowSection(3, 0);  // resolving the addresses touches no freed component
  EXPECT_EQ(Column(9), (std::vector<std::string>{"9", "9", "9", "10", "10", "10"}));
}

// The animated items of a component its sheet frees (the debug diagram's sheet
// replaced, closed) forget it and the field of its data that shows their value; the
// items of another component keep theirs.
TEST_F(WatchWindowModelTest, AFreedComponentIsForgottenByTheAnimatedItems) {
  model.InstallSheetHooks();
  SchemaEditor sheet;
  auto* timer = new SchemaComponent;
  SchemaComponent& other = Place(10, "%MW1001");
  WatchManager& animation = info.GetAnimationManager();
  for (SchemaComponent* component : {timer, &other, timer}) {
    WatchEntry entry;
    entry.component = component;
    entry.shownField = component->EnsureData();
    animation.AddEntry(&entry);
  }
  sheet.DestroyObject(timer);
  const WatchEntryList& entries = animation.GetEntries();
  ASSERT_EQ(entries.GetCount(), 3);
  for (const int i : {0, 2}) {
    EXPECT_EQ(entries.Get(i)->component, nullptr) << i;
    EXPECT_EQ(entries.Get(i)->shownField, nullptr) << i;
  }
  EXPECT_EQ(entries.Get(1)->component, &other);
  EXPECT_EQ(entries.Get(1)->shownField, other.GetData());
}

TEST_F(WatchWindowModelTest, TheSectionsDialogOnACopy) {
  model.SelectSection(1);
  const struct {
    int answer;
    const char* rename;
    uint8_t drop;  // a section id the dialog deletes (0xFF none)
    int sections;
    uint8_t shown;
    int modified;
  } cases[] = {{2, "Valves", 0xFF, 2, 1, 0}, {1, "Valves", 0xFF, 2, 1, 1}, {1, "Gone", 1, 1, 0, 1}};
  for (const auto& c : cases) {
    host.modified = 0;
    host.sectionsDialog = [&](WatchSectionList& copy) {
      copy.FindById(1)->Set(1, c.rename, "");
      if (c.drop != 0xFF) copy.Remove(copy.IndexOfId(c.drop));
      return c.answer;
    };
    EXPECT_EQ(model.EditSections(), 1);
    EXPECT_EQ(watches.GetSections().GetCount(), c.sections) << c.rename;
    EXPECT_EQ(model.GetShownSection(), c.shown) << c.rename;
    EXPECT_EQ(host.modified, c.modified) << c.rename;
  }
  EXPECT_EQ(model.Sections(), (std::vector<std::pair<std::string, uint8_t>>{{"Watch Section", 0}}));
}

TEST_F(WatchWindowModelTest, PropertiesChangeACopyThatOkCopiesBack) {
  model.AddComponentWatches(1, Place(5, "%MW1000"), 0);
  for (const int answer : {2, 1}) {
    host.propertiesDialog = [answer](WatchEntry& copy) {
      copy.description = "edited";
      return answer;
    };
    model.RunCommand(WATCHCMD_PROPERTIES, model.Rows()[1].data);
    EXPECT_EQ(model.Rows()[1].cells[7], answer == 1 ? "edited" : "");
  }
}

// Values reach the rows of the generation they were meant for; a refill in between
// drops them.
TEST_F(WatchWindowModelTest, ValuesOfAnOlderGenerationAreDropped) {
  model.AddComponentWatches(1, Place(5, "%MW1000"), 0);
  int announced = 0;
  model.SetValueNotifier([&] { ++announced; });
  model.SetValueText(1, "12");
  model.SetValueText(2, "34");
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(model.TakeValues(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Column(1), (std::vector<std::string>{" ***** ", "12", "34"}));

  model.SetValueText(1, "56");
  model.SetValueText(9, "out of range");
  model.SelectSection(1);
  model.SelectSection(0);
  EXPECT_TRUE(model.TakeValues().empty());
  EXPECT_EQ(Column(1), (std::vector<std::string>{" ***** ", " ***** ", " ***** "}));
  EXPECT_EQ(announced, 2);
}

}  // namespace
