// The type and instance registry and the external list of a compilation.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "fbdc/codegen/VarSegments.h"
#include "msgcenter/msgcenter.h"
#include "symengine/DataStructItem.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

class VarSegmentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 150; ++i) library.AppendNewSymbol()->SetName(("blk" + std::to_string(i)).c_str());
    SymbolV200& timer = *library.AppendNewSymbol();
    timer.SetName("TIMER");
    timer.GetHeader().typeFlags = 0x300;
    DataStructItemList data;
    data.SetLanguage(254);
    DataStructItem item;
    item.name = "elapsed";
    item.dataType = kIecDword;
    data.AddItem(&item, 1);
    timer.GetDataStruct()->AddItem(&data, 1);
    ResourcePlugItem parameter;
    parameter.name = "PT";
    parameter.dataType = kIecWord;
    timer.GetResourcePlugItemList()->AddItem(&parameter, 1);
    registry.SetLibrary(&library);
    ASSERT_EQ(registry.Create(), 1);
    CompilerMessageClear();
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { internal.push_back(r.code); });
  }
  void TearDown() override { SetRaiseErrorHandler({}); }
  uint32_t TypeOf(const char* symbolName, uint16_t componentIndex) {
    return registry.GetSymbolTypeId(library.GetSymbolIndex(symbolName), componentIndex);
  }
  LibraryV200 library;
  VarSegments registry;
  std::vector<int> internal;
};

TEST_F(VarSegmentsTest, TypesAreDefinedOnceWithTheirMembers) {
  const uint32_t id = TypeOf("TIMER", 4);
  EXPECT_EQ(id, 1u);
  EXPECT_EQ(TypeOf("TIMER", 9), id);
  EXPECT_EQ(registry.GetTypes().GetCount(), 4);  // the head, elapsed, REFERENCE and PT
  EXPECT_EQ(registry.FindMember("TIMER", "elapsed")->flags, TypeEntry::kDataMember);
  EXPECT_EQ(registry.FindMember("TIMER", "PT")->iecType, kIecWord);
  EXPECT_EQ(registry.FindMember("TIMER", "none"), nullptr);
  EXPECT_EQ(registry.FindType("TIMER")->componentIndex, 4);
  EXPECT_EQ(TypeOf("NOSUCH", 0), 0u);
}

TEST_F(VarSegmentsTest, OneHundredAndFiftyTypesRegister) {
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(TypeOf(("blk" + std::to_string(i)).c_str(), 0), static_cast<uint32_t>(i + 1));
  }
  EXPECT_EQ(registry.FindType("blk149")->typeId, 150u);
  EXPECT_TRUE(internal.empty());
}

// Made again for the next compilation, the registry numbers that compilation's types
// afresh, in the order they are met, and defines each again with its members.
TEST_F(VarSegmentsTest, TypesKnownByIndexAreForgottenWhenMadeAgain) {
  struct Case {
    const char* symbol;
    uint32_t id;
  };
  const Case first[] = {{"blk3", 1}, {"TIMER", 2}, {"blk3", 1}, {"TIMER", 2}};
  const Case second[] = {{"TIMER", 1}, {"blk7", 2}, {"blk3", 3}, {"TIMER", 1}, {"blk3", 3}};
  for (const Case& c : first) EXPECT_EQ(TypeOf(c.symbol, 0), c.id) << c.symbol;
  ASSERT_EQ(registry.Create(), 1);
  for (const Case& c : second) EXPECT_EQ(TypeOf(c.symbol, 5), c.id) << c.symbol;
  EXPECT_EQ(registry.FindType("TIMER")->typeId, 1u);
  EXPECT_EQ(registry.FindMember("TIMER", "PT")->iecType, kIecWord);
  EXPECT_EQ(registry.GetSymbolTypeId(-1, 0), 0u);
  EXPECT_EQ(registry.GetSymbolTypeId(2000, 0), 0u);
  EXPECT_TRUE(internal.empty());
}

TEST_F(VarSegmentsTest, InstancesAreCappedPerSheet) {
  for (uint32_t n = 1; n <= VarSegments::kMaxInstances; ++n) {
    ASSERT_EQ(registry.NewInstance(0, static_cast<uint16_t>(n), 1), n);
  }
  EXPECT_EQ(registry.FindInstance(1)->name, "CINST_0001");
  EXPECT_EQ(registry.FindInstance(2134)->name, "CINST_2134");
  EXPECT_EQ(registry.NewInstance(0, 0, 1), 0u);
  ASSERT_EQ(CompilerMessageCheck(), 1);
  EXPECT_EQ(CompilerMessageGetFirst()->code, 707);
  registry.Clear();
  EXPECT_EQ(registry.FindInstance(1), nullptr);
  EXPECT_EQ(registry.NewInstance(0, 1, 1), 0u) << "a cleared registry takes no instance until it is made again";
}

// An instance is found by the number it was given and by no other; lists made again
// number from 1.
TEST_F(VarSegmentsTest, InstancesAreFoundByTheirNumbersOnly) {
  ASSERT_EQ(registry.NewInstance(3, 7, 1), 1u);
  ASSERT_EQ(registry.NewInstance(4, 8, 1), 2u);
  for (const uint32_t number : {0u, 3u, 0x10001u, 0xFFFFFFFFu}) EXPECT_EQ(registry.FindInstance(number), nullptr);
  EXPECT_EQ(registry.FindInstance(2)->componentIndex, 4);
  ASSERT_EQ(registry.Create(), 1);
  EXPECT_EQ(registry.FindInstance(1), nullptr);
  ASSERT_EQ(registry.NewInstance(5, 9, 1), 1u);
  EXPECT_EQ(registry.FindInstance(1)->componentIndex, 5);
  EXPECT_EQ(registry.FindInstance(1)->name, "CINST_0001");
}

TEST_F(VarSegmentsTest, InstancesWithValuesShareTheNumbers) {
  ASSERT_EQ(registry.NewInstance(3, 7, 1), 1u);
  const uint16_t values[] = {10, 20, 30, 40, 50};
  ASSERT_EQ(registry.NewInstanceWithValues(kIecWord, "table", values, 5), 2u);
  const VarEntry* entry = registry.FindInstance(2);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->kind, VarEntry::kWithValues);
  EXPECT_EQ(entry->type, kIecWord);
  EXPECT_EQ(entry->name, "table");
  EXPECT_EQ(entry->valueCount, 4);
  EXPECT_EQ(entry->values[3], 40);
  EXPECT_EQ(&registry.GetInstances().back(), entry);
}

TEST_F(VarSegmentsTest, ExternalsAreListedOnce) {
  ExternalList& externals = registry.GetExternals();
  EXPECT_EQ(externals.AddExternal("assign16", ""), 1);
  EXPECT_EQ(externals.AddExternal("ton", "ton"), 1);
  EXPECT_EQ(externals.AddExternal("ton", "ton"), 1);
  EXPECT_EQ(externals.GetCount(), 2);
  EXPECT_NE(externals.Find("__assign16"), nullptr);
  EXPECT_EQ(externals.GetItem(1)->member, "ton");
  for (int i = 2; i < 300; ++i) ASSERT_EQ(externals.AddExternal(("routine" + std::to_string(i)).c_str(), nullptr), 1);
  EXPECT_EQ(externals.GetCount(), 300);
  EXPECT_TRUE(internal.empty());
  // A list that cannot take a name answers 0 and raises -2; the name stays missing.
  int i = 300;
  while (externals.AddExternal(("routine" + std::to_string(i)).c_str(), nullptr) == 1) ++i;
  EXPECT_LE(i, ExternalList::kCapacity);
  EXPECT_EQ(externals.Find(("__routine" + std::to_string(i)).c_str()), nullptr);
  EXPECT_EQ(internal, std::vector<int>{65534});
}

// A routine is listed once whichever copy of its name comes, also beyond the routines
// known by address; a list made again for the next compilation lists it again.
TEST_F(VarSegmentsTest, RoutinesAreListedOnceAndAgainAfterTheListIsRemade) {
  ExternalList& externals = registry.GetExternals();
  static constexpr char kAssign[] = "assign16";
  const std::string copy(kAssign);
  EXPECT_EQ(externals.AddRoutine(kAssign), 1);
  EXPECT_EQ(externals.AddRoutine(kAssign), 1);
  EXPECT_EQ(externals.AddRoutine(copy.c_str()), 1);
  EXPECT_EQ(externals.AddExternal(kAssign, nullptr), 1);
  EXPECT_EQ(externals.GetCount(), 1);
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("routine" + std::to_string(i));
  for (int round = 0; round < 2; ++round) {
    for (const std::string& name : names) ASSERT_EQ(externals.AddRoutine(name.c_str()), 1);
  }
  EXPECT_EQ(externals.GetCount(), 41);
  EXPECT_NE(externals.Find("__routine39"), nullptr);
  externals.Clear();
  ASSERT_EQ(externals.Create(), 1);
  EXPECT_EQ(externals.AddRoutine(kAssign), 1);
  EXPECT_EQ(externals.GetCount(), 1);
  EXPECT_NE(externals.Find("__assign16"), nullptr);
  EXPECT_TRUE(internal.empty());
}

// A call's names as written come back in lower case; a call is listed once whatever case
// it is written in, only when asked (an intrinsic inline call is not), and a list made
// again for the next compilation lists it again.
TEST_F(VarSegmentsTest, CallsWrittenInAnyCaseAreListedOnceInLowerCase) {
  ExternalList& externals = registry.GetExternals();
  struct Case {
    const char* name;
    const char* member;
    bool list;
    const char* lowerName;
    const char* lowerMember;
    uint16_t count;  // externals listed afterwards
  };
  const Case cases[] = {
      {"TON", "Init", false, "ton", "init", 0}, {"TON", "Init", true, "ton", "init", 1},
      {"ton", "INIT", true, "ton", "init", 1},  {"TON", "Init", true, "ton", "init", 1},
      {"Ctu", "", true, "ctu", "", 2},          {"CTU", "", false, "ctu", "", 2},
      {"TON_A", "Q", true, "ton_a", "q", 3},    {"TON", "_AQ", true, "ton", "_aq", 4},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + "/" + c.member);
      const ExternalEntry& names = externals.LowerCaseCall(c.name, c.member, c.list);
      EXPECT_EQ(names.name, c.lowerName);
      EXPECT_EQ(names.member, c.lowerMember);
      EXPECT_EQ(externals.GetCount(), c.count);
    }
    EXPECT_NE(externals.Find("__ton_init"), nullptr);
    EXPECT_NE(externals.Find("__ctu"), nullptr);
    EXPECT_NE(externals.Find("__ton_a_q"), nullptr);
    EXPECT_NE(externals.Find("__ton__aq"), nullptr);
    // A name holding a NUL character ends there, as a C text does.
    EXPECT_EQ(externals.LowerCaseCall(std::string_view("Ab\0Cd", 5), "X", true).name, "ab");
    EXPECT_NE(externals.Find("__ab_x"), nullptr);
    ASSERT_EQ(externals.Create(), 1);
    EXPECT_EQ(externals.GetCount(), 0);
  }
  EXPECT_TRUE(internal.empty());
}

// Calls alike in the sizes and the first, middle and last bytes of their names, told
// apart by the other bytes only, keep their own lower-case names and external entries.
TEST_F(VarSegmentsTest, CallsAlikeButForAnInnerByteKeepTheirOwnNames) {
  ExternalList& externals = registry.GetExternals();
  struct Case {
    const char* name;
    const char* member;
    const char* lowerName;
    const char* lowerMember;
  };
  const Case cases[] = {{"TAxN", "Q", "taxn", "q"},       {"TBxN", "Q", "tbxn", "q"},
                        {"TAxN", "IxOx", "taxn", "ixox"}, {"TAxN", "IyOx", "taxn", "iyox"},
                        {"T1x2N", "Q", "t1x2n", "q"},     {"T2x1N", "Q", "t2x1n", "q"}};
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const ExternalEntry& names = externals.LowerCaseCall(c.name, c.member, true);
      EXPECT_EQ(names.name, c.lowerName) << c.name << "/" << c.member;
      EXPECT_EQ(names.member, c.lowerMember) << c.name << "/" << c.member;
    }
    EXPECT_EQ(externals.GetCount(), std::size(cases));
  }
  EXPECT_TRUE(internal.empty());
}

// Calls whose name or member differs from another's in one byte only, at any place and
// for any length (shorter than a word, one or two words, longer), keep their own names,
// met first or again, one after another.
TEST_F(VarSegmentsTest, CallsDifferingInAnyOneByteKeepTheirOwnNames) {
  ExternalList& externals = registry.GetExternals();
  struct Call {
    std::string name;
    std::string member;
  };
  std::vector<Call> calls;
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string base(length, 'K');
    calls.push_back({base, "M"});
    calls.push_back({"N", base});
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = base;
      changed[at] = 'Q';
      calls.push_back({changed, "M"});
      calls.push_back({"N", changed});
    }
  }
  const auto lower = [](std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
  };
  for (int round = 0; round < 2; ++round) {
    for (const Call& call : calls) {
      const ExternalEntry& names = externals.LowerCaseCall(call.name, call.member, true);
      ASSERT_EQ(names.name, lower(call.name)) << call.name << "/" << call.member;
      ASSERT_EQ(names.member, lower(call.member)) << call.name << "/" << call.member;
    }
    EXPECT_EQ(externals.GetCount(), calls.size());
  }
  EXPECT_TRUE(internal.empty());
}

// A call the full list cannot take raises -2 each time it comes, as AddExternal does, and
// still has its names.
TEST_F(VarSegmentsTest, ACallTheFullListRefusesRaisesEachTime) {
  ExternalList& externals = registry.GetExternals();
  ASSERT_EQ(externals.Create(2), 1);
  externals.LowerCaseCall("A", "", true);
  externals.LowerCaseCall("B", "", true);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(externals.LowerCaseCall("C", "X", true).name, "c");
  EXPECT_EQ(externals.Find("__c_x"), nullptr);
  EXPECT_EQ(internal, (std::vector<int>{65534, 65534}));
}

}  // namespace
