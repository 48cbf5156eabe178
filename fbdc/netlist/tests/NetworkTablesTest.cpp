// The network tables between compilations and the free-node search: a set-up after
// a larger sheet leaves nothing of it, and free nodes come lowest first however they
// were freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fbdc/LabelNames.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetDump.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/netlist/NetworkSnapshot.h"
#include "fbdc/netlist/NetworkTables.h"
#include "fbdc/tests/LadderNetlists.h"
#include "fbdc/tests/SheetCompileFixture.h"

namespace {

using NetworkTablesTest = SheetCompileTest;

uint16_t FreeNode() {
  uint16_t node = 0;
  EXPECT_EQ(NetFindFreeNode(&node, false), 0);
  return node;
}

// Every file a compilation writes, by name.
std::vector<std::pair<std::string, std::string>> Written(const std::string& sheet, const std::string& listing) {
  std::vector<std::pair<std::string, std::string>> files{{"sheet.asm", qztest::ReadWholeFile(sheet)}};
  for (const auto& entry : std::filesystem::directory_iterator(listing)) {
    files.emplace_back(entry.path().filename().string(), qztest::ReadWholeFile(entry.path().string()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// A sheet compiled after a larger one (whose tables stay allocated) writes what it
// writes as the first compilation.
TEST_F(NetworkTablesTest, ACompilationAfterALargerOneWritesTheSame) {
  const std::string small = LadderNetlists()[3].blocks;
  ASSERT_EQ(Compile(small), 0);
  const auto first = Written(Asm(), Listing());
  ASSERT_EQ(Compile(LadderRungs(120)), 0);
  for (const auto& entry : std::filesystem::directory_iterator(Listing())) std::filesystem::remove(entry.path());
  ASSERT_EQ(Compile(small), 0);
  EXPECT_EQ(Written(Asm(), Listing()), first);
  EXPECT_TRUE(Codes().empty());
  // Released tables read as new.
  const NetworkTables& t = GetNetwork();
  EXPECT_EQ(t.componentCount + t.plugCount + t.constantCount, 0);
  EXPECT_EQ(CompGetRecord(0).symbolName, "");
  EXPECT_EQ(NodeGetRecord(1).linkCount, 0);
  EXPECT_EQ(CompIndexOfInstance(1), kNoInstance);
}

// A sheet loaded again after a release whose records were written all over reads as
// it did the first time: the plugs and components it takes are as made, then its own.
TEST_F(NetworkTablesTest, RecordsTakenAfterAReleaseAreNew) {
  const std::string netlist = NetlistHeader() + LadderNetlists()[2].blocks + "END\n";
  ASSERT_EQ(LoadNetlistText(netlist), 0);
  const std::string first = NetDumpText();
  NetworkTables& t = GetNetwork();
  std::vector<char> areas;
  for (uint16_t c = 0; c < t.componentCount; ++c) areas.push_back(t.components[c].address.area);
  const std::string stale(40, 's');  // beyond a short text's room
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    NetComponent& record = t.components[c];
    record.physical = record.directAddress = record.callName = stale;
    record.visitCount = record.crossings = record.stateRoot = 7;
    record.level = 3;
    record.address.area = 'Q';
  }
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    NetPlug& record = t.plugs[p];
    record.explored = record.spare = 1;
    record.workDirection = 'X';
    record.savedNode = record.savedSlot = 9;
  }
  const uint16_t components = t.componentCount;
  const uint16_t plugs = t.plugCount;
  ReleaseNetwork();
  ASSERT_EQ(AllocateNetwork(), 0);
  ASSERT_EQ(LoadNetlistText(netlist), 0);
  EXPECT_EQ(NetDumpText(), first);
  ASSERT_EQ(t.componentCount, components);
  ASSERT_EQ(t.plugCount, plugs);
  const NetComponent madeComponent;
  for (uint16_t c = 0; c < t.componentCount; ++c) {
    const NetComponent& record = t.components[c];
    EXPECT_EQ(record.callName, "") << c;
    EXPECT_EQ(record.physical, "") << c;
    EXPECT_EQ(record.visitCount + record.crossings + record.stateRoot, 0) << c;
    EXPECT_EQ(record.level, madeComponent.level) << c;
    EXPECT_EQ(record.address.area, areas[c]) << c;
  }
  for (uint16_t p = 0; p < t.plugCount; ++p) {
    const NetPlug& record = t.plugs[p];
    EXPECT_EQ(record.explored + record.spare + record.savedNode + record.savedSlot, 0) << p;
    EXPECT_EQ(record.workDirection, record.direction) << p;
  }
}

// A component made anew in place is as made, field by field, and each of its texts is
// emptied in the room it held.
TEST_F(NetworkTablesTest, ARenewedComponentIsAsMadeInItsTextsRoom) {
  std::string NetComponent::*const texts[] = {&NetComponent::symbolName, &NetComponent::reference,
                                              &NetComponent::physical, &NetComponent::directAddress,
                                              &NetComponent::callName};
  const std::string stale(40, 's');
  NetComponent record;
  for (auto text : texts) record.*text = stale;
  record.symbolIndex = 0x3FFF;
  record.symbolNamePrintsAsIs = true;
  record.address.type = 76;
  record.level = 3;
  record.x = -5;
  record.stateGroup = 9;
  RenewRecord(record);
  const NetComponent made;
  for (auto text : texts) {
    EXPECT_EQ(record.*text, "");
    EXPECT_GE((record.*text).capacity(), stale.size());
  }
  EXPECT_EQ(record.symbolIndex, made.symbolIndex);
  EXPECT_EQ(record.symbolNamePrintsAsIs, made.symbolNamePrintsAsIs);
  EXPECT_EQ(record.address.type, made.address.type);
  EXPECT_EQ(record.level, made.level);
  EXPECT_EQ(record.x, made.x);
  EXPECT_EQ(record.stateGroup, made.stateGroup);
}

// The lowest node without links, whether never used, emptied by a move or emptied
// by restoring the network; none when every node has links.
TEST_F(NetworkTablesTest, FreeNodesComeLowestFirst) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);  // nodes 1 to 3
  SaveNetwork();
  EXPECT_EQ(FreeNode(), 0);
  EXPECT_EQ(FreeNode(), 0);  // until it is linked
  const uint16_t coil = static_cast<uint16_t>(GetNetwork().componentCount - 1);
  ASSERT_EQ(NetMovePlug(CompGetPlugIndex(coil, 0), 0), 0);
  EXPECT_EQ(FreeNode(), 4);
  ASSERT_EQ(NetMovePlug(CompGetPlugIndex(coil, 0), 4), 0);
  EXPECT_EQ(FreeNode(), 0);
  ASSERT_EQ(NetMovePlug(CompGetPlugIndex(2, 0), 0), 0);  // the second contact leaves node 2
  ASSERT_EQ(NetMovePlug(CompGetPlugIndex(1, 1), 0), 0);  // and so does the first
  EXPECT_EQ(FreeNode(), 2);
  RestoreNetwork();
  EXPECT_EQ(FreeNode(), 0);
  EXPECT_EQ(NodeGetRecord(2).linkCount, 2);
  for (NetNode& node : GetNetwork().nodes) node.linkCount = 1;
  uint16_t none = 0;
  EXPECT_EQ(NetFindFreeNode(&none, false), 1);
  GetNetwork().nodesUsed = kNodeCapacity;
}

// A component's reference as the traces print it: as it is, or with every '%' made a
// '_' and cut to a label's length, ending at a NUL; none for a slot out of range. Its
// text comes with its length, and in slot 0 as a held text, whole from its first block.
TEST_F(NetworkTablesTest, PrintableReferences) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  const std::string longName(kLabelBufferSize + 6, 'r');
  const std::string cut = longName.substr(0, kLabelBufferSize - 1);
  const std::string block(platform::HeldText::kRoom - 1, 'r');
  const std::string blockPrinted = block + "_";
  struct Case {
    std::string reference;
    int slot;
    const char* printed;  // null: none
  };
  const Case cases[] = {
      {"U3", 0, "U3"},
      {"A%B%", 3, "A_B_"},
      {longName, 1, cut.c_str()},
      {"U3", 4, nullptr},
      {"U3", -1, nullptr},
      {std::string("U\0X", 3), 2, "U"},
      {"U%", 0, "U_"},
      {block + "%", 0, blockPrinted.c_str()},
  };
  for (const Case& c : cases) {
    CompSetReference(CompGetRecord(0), c.reference);
    const platform::HeldText held = CompGetPrintableReferenceText(0);
    const platform::PlainText first = CompGetPrintableReferenceText(0, 0);
    EXPECT_EQ(std::string_view(held.c_str(), held.size()), std::string_view(first.c_str(), first.size()));
    std::array<char, platform::HeldText::kRoom> read;
    std::memcpy(read.data(), held.c_str(), read.size());
    EXPECT_EQ(std::string_view(read.data(), std::min(held.size(), read.size())),
              std::string_view(first.c_str(), std::min(first.size(), read.size())));
    const char* printed = CompGetPrintableReference(0, c.slot);
    const platform::PlainText text = CompGetPrintableReferenceText(0, c.slot);
    EXPECT_EQ(text.c_str(), printed);
    EXPECT_EQ(text.size(), c.printed ? std::strlen(c.printed) : 0) << c.reference;
    if (c.printed == nullptr)
      EXPECT_EQ(printed, nullptr) << c.slot;
    else
      EXPECT_STREQ(printed, c.printed) << c.reference;
  }
}

// A component the editing adds prints its own reference, '%' or not, in every slot.
TEST_F(NetworkTablesTest, PrintableReferencesOfAddedComponents) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  const struct {
    const char* reference;
    const char* printed;
  } cases[] = {{"N%2%", "N_2_"}, {"N2", "N2"}};
  for (const auto& c : cases) {
    uint16_t added = 0;
    ASSERT_EQ(NetAddComponent("ADD", c.reference, CompGetRecord(0), true, &added, 0, 0), 0);
    for (int slot = 0; slot <= 3; ++slot) EXPECT_STREQ(CompGetPrintableReference(added, slot), c.printed) << slot;
  }
}

// The names of components and plugs the editing adds are marked by whether they
// print as they are (no '%'), in records taken afresh or again.
TEST_F(NetworkTablesTest, AddedNamesAreMarkedByWhetherTheyPrintAsTheyAre) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  const struct {
    const char* name;
    bool printsAsIs;
  } cases[] = {{"ADD", true}, {"AD%", false}, {"", true}, {"%", false}};
  SaveNetwork();
  for (const auto& c : cases) {
    uint16_t added = 0;
    ASSERT_EQ(NetAddComponent(c.name, "R1", CompGetRecord(0), true, &added, 0, 0), 0);
    uint16_t plug = 0;
    ASSERT_EQ(NetAddPlug({0, 1, c.name, added, kIecBool, 'I', 0, 0}, nullptr, &plug), 0);
    EXPECT_EQ(CompGetRecord(added).symbolNamePrintsAsIs, c.printsAsIs) << c.name;
    EXPECT_EQ(PlugGetRecord(plug).namePrintsAsIs, c.printsAsIs) << c.name;
    RestoreNetwork();  // the next case takes the same records again
  }
}

// A block added in a session and taken away by the restore leaves nothing in the
// records the next session's blocks take at the same places.
TEST_F(NetworkTablesTest, RecordsTakenAgainAfterARestoreAreNew) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  SaveNetwork();
  uint16_t first = 0;
  uint16_t firstPlug = 0;
  for (int session = 0; session < 2; ++session) {
    uint16_t added = 0;
    ASSERT_EQ(NetAddComponent("ADD", "A1", CompGetRecord(0), true, &added, 0, 0), 0);
    uint16_t plug = 0;
    ASSERT_EQ(NetAddPlug({0, 1, "IN", added, kIecBool, 'I', 0, 0}, nullptr, &plug), 0);
    if (session == 0) {
      first = added;
      firstPlug = plug;
      NetComponent& block = CompGetRecord(added);
      block.callName = "stale";
      block.directAddress = "%IX9.9";
      block.visitCount = 7;
      PlugGetRecord(plug).explored = 1;
      ASSERT_EQ(NetAddConstant("K", added, kIecString, TypedValue(), "stale", 3, 2), 0);
      RestoreNetwork();
      continue;
    }
    EXPECT_EQ(added, first);
    EXPECT_EQ(plug, firstPlug);
    const NetComponent& block = CompGetRecord(added);
    EXPECT_EQ(block.callName, "");
    EXPECT_EQ(block.directAddress, "");
    EXPECT_EQ(block.visitCount, 0);
    EXPECT_EQ(block.constantCount, 0);
    EXPECT_EQ(PlugGetRecord(plug).explored, 0);
  }
}

// A link made before the save belongs to the saved network, though not noted as an
// edit; one made after the save, at the same node, goes at the restore.
TEST_F(NetworkTablesTest, LinksBeforeTheSaveStayAndThoseAfterItGo) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  constexpr uint16_t kFar = 50;  // past the nodes the netlist uses
  uint16_t added = 0;
  ASSERT_EQ(NetAddComponent("ADD", "A1", CompGetRecord(0), true, &added, 0, 0), 0);
  ASSERT_EQ(NetAddPlug({0, kFar, "IN", added, kIecBool, 'I', 0, 0}), 0);
  EXPECT_TRUE(GetNetworkSnapshot().editedNodes.empty());
  SaveNetwork();
  for (const uint16_t node : {uint16_t{1}, kFar}) {
    const uint8_t links = NodeGetRecord(node).linkCount;
    ASSERT_EQ(NetAddPlug({0, node, "IN", added, kIecBool, 'I', 0, 0}), 0);
    ASSERT_FALSE(GetNetworkSnapshot().editedNodes.empty());
    EXPECT_EQ(GetNetworkSnapshot().editedNodes.back(), node);
    RestoreNetwork();
    EXPECT_EQ(NodeGetRecord(node).linkCount, links) << node;
  }
  EXPECT_EQ(NodeGetRecord(kFar).linkCount, 1);
}

// Each table is made only as far as records are taken, with room for all of them:
// records taken up to the capacity never move, and one more is refused.
TEST_F(NetworkTablesTest, RecordsTakenUpToTheCapacityStayInPlace) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + LadderNetlists()[2].blocks + "END\n"), 0);
  NetworkTables& t = GetNetwork();
  ASSERT_EQ(NetAddConstant("K", 0, kIecInt, TypedValue(), nullptr, 0, 0), 0);
  const NetComponent* component = &CompGetRecord(0);
  const NetPlug* plug = &PlugGetRecord(0);
  const NetConstant* constant = &CompGetConstant(0, 0);
  // At most 16 links a node and 255 plugs or constants a component.
  const auto owner = [](uint16_t count) { return static_cast<uint16_t>(count / 200); };
  while (t.componentCount < kComponentCapacity)
    ASSERT_EQ(NetAddComponent("ADD", "A1", CompGetRecord(0), true, nullptr, 0, 0), 0);
  while (t.plugCount < kPlugCapacity) {
    const NewPlug added{0, static_cast<uint16_t>(100 + t.plugCount / 16), "IN", owner(t.plugCount), kIecInt, 'I', 0, 0};
    ASSERT_EQ(NetAddPlug(added), 0);
  }
  while (t.constantCount < kConstantCapacity)
    ASSERT_EQ(NetAddConstant("K", owner(t.constantCount), kIecInt, TypedValue(), nullptr, 0, 0), 0);
  EXPECT_EQ(Codes(), std::vector<uint16_t>{});
  EXPECT_NE(NetAddComponent("ADD", "A1", CompGetRecord(0), true, nullptr, 0, 0), 0);
  EXPECT_NE(NetAddPlug({0, 7000, "IN", 0, kIecInt, 'I', 0, 0}), 0);
  EXPECT_NE(NetAddConstant("K", 0, kIecInt, TypedValue(), nullptr, 0, 0), 0);
  EXPECT_EQ(Codes().size(), 3u);
  EXPECT_EQ(&CompGetRecord(0), component);
  EXPECT_EQ(&PlugGetRecord(0), plug);
  EXPECT_EQ(&CompGetConstant(0, 0), constant);
  EXPECT_EQ(CompGetRecord(kComponentCapacity - 1).symbolName, "ADD");
  EXPECT_EQ(PlugGetRecord(kPlugCapacity - 1).node, 100 + (kPlugCapacity - 1) / 16);
  EXPECT_EQ(t.constants[kConstantCapacity - 1].name, "K");
}

// Generated names take four digits or more, up to the last seed, and each takes the next;
// each replaces the whole of what the string held, longer or shorter.
TEST_F(NetworkTablesTest, GeneratedNamesCountUpFromTheSeed) {
  const struct {
    uint16_t seed;
    const char* first;
    const char* second;
  } cases[] = {{0, "COMP_0000", "COMP_0001"},      {9, "COMP_0009", "COMP_0010"},    {99, "COMP_0099", "COMP_0100"},
               {999, "COMP_0999", "COMP_1000"},    {3059, "COMP_3059", "COMP_3060"}, {9999, "COMP_9999", "COMP_10000"},
               {65534, "COMP_65534", "COMP_65535"}};
  for (const auto& c : cases) {
    SetComponentNameSeed(c.seed);
    std::string name(40, 'x');
    NewComponentName(name);
    EXPECT_EQ(name, c.first);
    NewComponentName(name);
    EXPECT_EQ(name, c.second);
  }
}

}  // namespace
