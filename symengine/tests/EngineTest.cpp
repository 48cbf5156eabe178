// The component table's key index, the engine's services and the exported lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "dialogmodel/kQC_PropertyDialog.h"
#include "platform/MessageBox.h"
#include "symengine/EngineServices.h"
#include "symengine/TextKeyIndexTable.h"
#include "symengine/libraryv200/LibraryV200.h"

namespace {

// Keys of the same bucket when there are four buckets: "AB" -> 196 mod 4 = 0,
// "D" -> 68 * 2 mod 4 = 0 and "H" -> 72 * 2 mod 4 = 0.
constexpr const char* kSameBucketA = "AB";
constexpr const char* kSameBucketB = "D";
constexpr const char* kSameBucketC = "H";

}  // namespace

TEST(TextKeyIndexTable, CreateSizesTheOverflowAreaAndRefusesTooManyPositions) {
  TextKeyIndexTable table;
  EXPECT_EQ(0, table.Create(1600));
  unsigned short position = 99;
  for (int i = 0; i < 2000; ++i) {
    // The loop stops at the first refused key. With 1600 buckets and a quarter as many overflow
    // positions, a collision can be refused while some buckets are still empty.
    if (!table.Insert(("key" + std::to_string(i)).c_str(), &position)) break;
  }
  EXPECT_EQ(400, table.GetOverflowInUse());  // 2000 keys fill the 400 overflow positions first
  EXPECT_EQ(1, table.Create(32001));
  // A refused Create leaves the table unable to take keys, even though the earlier Create had
  // succeeded. A later Create with a valid size makes it usable again.
  EXPECT_EQ(nullptr, table.Insert("any", &position));
  EXPECT_EQ(0, position);
  EXPECT_EQ(1, table.Create(25601));  // 25601 + 6400 positions pass 32000
  EXPECT_EQ(0, table.Create(25600));
  EXPECT_EQ(0, table.Destroy());
  EXPECT_EQ(nullptr, table.FindName("any"));
}

TEST(TextKeyIndexTable, CollidingKeysUseTheOverflowArea) {
  TextKeyIndexTable table;
  // Four buckets bring one overflow position, a quarter of four. Buckets are positions 0 to 3, so
  // the first colliding key gets position 4.
  ASSERT_EQ(0, table.Create(4));
  unsigned short position = 99;
  TextKeyIndexTable::Entry* first = table.Insert(kSameBucketA, &position);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0, position);
  TextKeyIndexTable::Entry* second = table.Insert(kSameBucketB, &position);
  ASSERT_NE(nullptr, second);
  EXPECT_EQ(4, position);
  EXPECT_EQ(nullptr, table.Insert(kSameBucketC, &position));  // the overflow area is full
  // A refused Insert writes 0, which is also the valid position of the first key above. Callers
  // must test the returned pointer, not the position.
  EXPECT_EQ(0, position);
  // Insert returns the table's own entry, so a value written through it is what FindName sees
  // later.
  second->value2 = 42;
  EXPECT_EQ(first, table.FindName(kSameBucketA));
  EXPECT_EQ(42u, table.FindName(kSameBucketB)->value2);
  EXPECT_EQ(nullptr, table.FindName("C"));

  // A new table is needed because the overflow position of the first is taken. Empty and null keys
  // are accepted by Insert, with a null position too, yet FindName does not find an empty key.
  TextKeyIndexTable fresh;
  ASSERT_EQ(0, fresh.Create(4));
  EXPECT_NE(nullptr, fresh.Insert("", nullptr));
  EXPECT_NE(nullptr, fresh.Insert(nullptr, nullptr));
  EXPECT_EQ(nullptr, fresh.FindName(""));
}

TEST(TextKeyIndexTable, ComponentTableKeysAreWholeTexts) {
  LibraryV200 library;
  kQT_ClassPtrList<CompTableItem> items;
  const std::string longName(200, 'N');
  for (const char* enabled : {"BOARD1", "ANY"}) {
    CompTableItem item;
    item.name = longName.c_str();
    item.enabledFor = enabled;
    items.AddItem(&item, 1);
  }
  EXPECT_EQ(1, library.SetComponentTable(&items));
  library.SetComponentFilter("BOARD2");
  // BOARD2 is not listed for this name; it is honoured through the entry for "ANY".
  EXPECT_EQ(1, library.IsFilterHonouring(longName.c_str(), "BOARD2"));
  // The key joins name, "@@" and board, so one name can have several entries. The 200 characters
  // must be kept whole: a shortened key would lose the board part.
  EXPECT_EQ(1u, library.GetComponentTable().FindName((longName + "@@ANY").c_str())->value2);
  EXPECT_EQ(0, library.IsFilterHonouring((longName + "X").c_str(), "BOARD1"));
  EXPECT_EQ(0, library.IsFilterHonouring(nullptr, "BOARD1"));
}

TEST(EngineServices, RaiseErrorShowsItsReportOnlyWhenAsked) {
  std::vector<std::string> shown;
  platform::SetMessageHandler(
      [&](const std::string& title, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        shown.push_back(title + "|" + text);
        return platform::kAnswerOk;
      });
  EXPECT_EQ(1, symengine::RaiseError(18000, 0, 0, "symengine/compnent", 10, nullptr));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(1, symengine::RaiseError(18000, 0, 1, "symengine/compnent", 10, nullptr));
  // Without a source, the report leaves out both the source and the line.
  EXPECT_EQ(1, symengine::RaiseError(65535, 0, 1, nullptr, 0, nullptr));
  const std::string longSource(1000, 's');
  EXPECT_EQ(1, symengine::RaiseError(18000, 0, 1, longSource.c_str(), 7, nullptr));
  // The handler holds a reference to the local vector, so it is removed before the ASSERT, which
  // may leave the test early.
  platform::SetMessageHandler(nullptr);
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ("Diagnostic Message|RaiseError : Code=18000 Source=<symengine/compnent> Line=<10>\n", shown[0]);
  EXPECT_EQ("Diagnostic Message|RaiseError : Code=65535\n", shown[1]);
  // The report text is cut to 511 characters, however long the source is; the title is not part of
  // that limit.
  EXPECT_EQ(std::string("Diagnostic Message|").size() + 511, shown[2].size());
}

namespace {

LibraryEngineHookFunction g_storedHook = nullptr;

int StoreHook(LibraryEngineHookFunction hook) {
  g_storedHook = hook;
  return 1;
}

int OkRunner(void*, kQC_PropertyDialog*, tagRUNMODALDIALOGDATA* data, unsigned char* values, unsigned short* result,
             unsigned options, int channelField) {
  // The sum shows that the arguments arrive: options 2, channelField 1 and present parameters give
  // 2 + 1 + 1 = 4.
  values[0] = static_cast<unsigned char>(options + channelField + (data->parameters ? 1 : 0));
  *result = kDialogResultOk;
  return 1;
}

}  // namespace

TEST(EngineServices, DialogRunsThroughTheRegisteredRunnerOnly) {
  kQC_PropertyDialog dialog;
  ResourcePlugItemList parameters;
  tagRUNMODALDIALOGDATA data{&parameters, 0};
  unsigned char values[4] = {};
  unsigned short result = 77;
  EXPECT_EQ(0, RunModalDialog(nullptr, &dialog, &data, values, &result, 0, 1));
  // Without a runner the call returns 0 and still overwrites the 77, so a caller does not read an
  // old result.
  EXPECT_EQ(kDialogResultNone, result);

  // Registering returns the previous runner, null here, and passes the engine's hook to StoreHook
  // during the call. The hook can therefore be used on the next lines.
  EXPECT_EQ(nullptr, SymEngine_RegisterDialogEngine(&OkRunner, &StoreHook));
  ASSERT_NE(nullptr, g_storedHook);
  EXPECT_EQ(0u, g_storedHook(1, 0, reinterpret_cast<uint64_t>(&parameters), reinterpret_cast<uint64_t>(values)));
  EXPECT_EQ(1, RunModalDialog(nullptr, &dialog, &data, values, &result, 2, 1));
  EXPECT_EQ(kDialogResultOk, result);
  EXPECT_EQ(4, values[0]);
  // The registration outlives this test's locals, so it is taken back; the return value confirms
  // which runner was in place.
  EXPECT_EQ(&OkRunner, SymEngine_RegisterDialogEngine(nullptr, nullptr));
  EXPECT_EQ(0, RunModalDialog(nullptr, &dialog, &data, values, &result, 0, 1));
}

TEST(ExportedLists, CopiesMadeByTheEngineLists) {
  kQT_ClassPtrList<ResourcePlugItem> parameters;
  ResourcePlugItem item;
  item.name = "P";
  item.identifier = 40;
  item.identifierByte = 4;
  parameters.AddItem(&item, 1);
  kQT_ClassPtrList<ResourcePlugItem> copy;
  copy.Copy(&parameters);
  // The copy's identifier comes from identifierByte, 4, and not from the 40 in identifier.
  EXPECT_EQ(4, copy.Get(0)->identifier);

  kQC_Plugs* pin = Library_Context_kQC_Plugs_New();
  ASSERT_NE(nullptr, pin);
  pin->SetName("made");
  PlugList pins;
  // The pin is added with 0 and not deleted by the test, unlike the control below, which stays
  // with the caller.
  pins.AddItem(pin, 0);
  EXPECT_STREQ("made", pins.Get(0)->GetName());

  kQC_DialogControl* control = LibraryV200::LibraryContext_kQC_DialogControl_New();
  ASSERT_NE(nullptr, control);
  kQC_DialogControl other;
  LibraryV200::LibraryContext_kQC_DialogControl_Copy(other, *control);
  // The control and its copy are destroyed separately, so Copy must not leave them sharing
  // something that both release.
  delete control;
}
