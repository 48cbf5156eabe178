// The netlist reader over hand-written netlists in the writer's format, the network
// tables it fills, the editing operations, and mutated netlists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/IecTypes.h"
#include "fbdc/LibraryBinding.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/netlist/NetDump.h"
#include "fbdc/netlist/NetlistReader.h"
#include "fbdc/netlist/NetlistText.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "fbdc/targets/Thumb2Intrinsics.h"
#include "fbdc/tests/CompilerFixture.h"
#include "msgcenter/msgcenter.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

class NetlistReaderTest : public CompilerTablesTest {};

TEST_F(NetlistReaderTest, AWrittenNetlistLoads) {
  const std::string text =
      NetlistHeader() + NetlistBlock("PWR", "PWR1", "", 100, 10, 20, {"(\"VCC\",BOOL,1)"}) + "\n" +
      NetlistBlock("GND", "GND2", "", 101, 300, 20, {"(\"OUT\",BOOL,2)"}) +
      NetlistBlock("IX", "%IX0.3", "", 1, 40, 20, {"(\"OUT\",BOOL,1)"}) + "END\n" +
      NetlistBlock("TON", "T1", "", 2, 120, 64,
                   {"(\"IN\",BOOL,1)", "(\"PT\",INT,3)", "(\"Q\",BOOL,2)", "(\"ET\",INT,4)"},
                   {"(\"PRESET\",DWORD,4294967295)", "(\"NAME\",STRING,\"" + std::string(300, 'n') + "\")"}) +
      NetlistBlock("COPY", "C1", "", 3, 200, 64, {"(\"IN\",*,3)", "(\"OUT\",*,4)"},
                   {"(\"DATATYPE\",BYTE,4)", "(\"X\",DWORD,5,3)", "(\"S\",STRING,\"\")"}) +
      "END\n";
  ASSERT_EQ(Load(text), 0) << ::testing::PrintToString(Codes());
  ASSERT_EQ(ApplyDataTypeConstants(), 0);
  const NetworkTables& t = GetNetwork();
  ASSERT_EQ(t.componentCount, 5);
  EXPECT_EQ(t.plugCount, 9);
  // Identifiers: rails by kind, library blocks by symbol index.
  EXPECT_EQ(CompGetRecord(0).identifier, 0x10008080u);  // PWR at 0
  EXPECT_EQ(CompGetRecord(1).identifier, 0x10018040u);  // GND at 1
  EXPECT_EQ(CompGetRecord(3).identifier, 0x10030000u | library.GetSymbolIndex("TON") << 6);
  EXPECT_EQ(CompGetRecord(4).identifier, 0x10040000u | library.GetSymbolIndex("COPY") << 6);
  // The input block's direct address and its generated name.
  EXPECT_EQ(CompGetRecord(2).directAddress, "%IX0.3");
  const DirectAddress& address = CompGetRecord(2).address;
  EXPECT_EQ(std::make_tuple(address.area, address.second, address.bit, address.tag), std::make_tuple('I', 0, 3, 8));
  EXPECT_EQ(CompGetRecord(2).reference, "COMP_0000");
  EXPECT_EQ(CompGetRecord(2).flags & (kFlagInputOutput | kFlagMemoryAccess), kFlagInputOutput | kFlagMemoryAccess);
  // Plugs, their types and argument slots; nodes.
  EXPECT_EQ(CompGetRecord(3).callName, "ton");
  EXPECT_EQ(CompGetPlugNumber(3, "PT"), 2);
  EXPECT_EQ(CompGetPlugNumber(3, "ton"), 62);
  EXPECT_EQ(CompGetPlugNumber(0, "ANY"), 1);
  // Names: a library block by its own name in full, a rail only as "GND" and only a ground.
  const struct {
    uint16_t component;
    std::string_view name;
    bool named;
  } names[] = {{1, "GND", true}, {0, "GND", false}, {1, "GN", false},   {1, "GNDX", false},
               {3, "TON", true}, {3, "TO", false},  {3, "TONX", false}, {3, "ton", false}};
  for (const auto& n : names) EXPECT_EQ(CompIsSymbol(n.component, n.name), n.named) << n.component << n.name;
  EXPECT_EQ(PlugGetRecord(CompGetPlugIndex(3, 1)).argumentSlot, 3);  // PT after the data record: r2
  EXPECT_EQ(NodeGetRecord(1).linkCount, 3);
  EXPECT_EQ(NodeInputType(3), kIecInt);
  // Constants: the whole DWORD range, a long STRING, index numbers.
  EXPECT_EQ(ConstValueToInt64(CompFindConstant(3, "PRESET")->value), 4294967295LL);
  EXPECT_EQ(CompFindConstant(3, "NAME")->text, std::string(300, 'n'));
  const NetConstant* x = CompFindConstant(4, "X");
  EXPECT_EQ(ConstValueToInt64(x->value), 5);
  EXPECT_EQ(x->number, 3u);
  EXPECT_EQ(x->flags, 2u);
  EXPECT_EQ(CompFindConstant(4, "S")->type, kIecString);
  EXPECT_EQ(CompFindConstant(4, "S")->text, "");
  // DATATYPE 4 (INT) resolves the "*" plugs.
  EXPECT_EQ(CompGetRecord(4).stateWord, kIecInt);
  EXPECT_EQ(PlugGetRecord(CompGetPlugIndex(4, 0)).type, kIecInt);
  EXPECT_EQ(CompIndexOfInstance(3), 4);
  EXPECT_EQ(CompByNetlistNumber(99), kNoInstance);
  // The state block with a data record has an instance record.
  EXPECT_EQ(CompGetRecord(3).variableHandle, 1u);
  EXPECT_EQ(GetVarSegments().FindInstance(1)->name, "CINST_0001");
  EXPECT_EQ(GetVarSegments().FindInstance(1)->componentIndex, 3);
  EXPECT_EQ(CompGetRecord(4).variableHandle, 0u);
  EXPECT_TRUE(internal.empty());
  // The network dump of the load.
  qztest::TempFile dump("Dump1.txt");
  WriteNetDump(dump.folder(), "Dump1.txt");
  trace::FinishListings();
  const char* data = std::getenv("QZ_TEST_DATA");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(qztest::ReadWholeFile(dump.path()), qztest::ReadWholeFile(std::string(data) + "/Dump1.golden"));
}

// Lines ended by a return and a feed, led by more tabs, or followed by blank lines of
// a tab and a return load the network that the plain text loads.
TEST_F(NetlistReaderTest, ReturnsAndLeadingTabsChangeNothing) {
  const std::string plain =
      NetlistHeader() + NetlistBlock("PWR", "PWR1", "", 1, 10, 20, {"(\"OUT\",BOOL,1)"}) +
      NetlistBlock("TON", "T1", "", 2, 120, 64, {"(\"IN\",BOOL,1)", "(\"Q\",BOOL,2)"}, {"(\"PRESET\",DWORD,7)"}) +
      "END\n";
  ASSERT_EQ(Load(plain), 0) << ::testing::PrintToString(Codes());
  const std::string dump = NetDumpText();
  std::string returns;
  std::string tabs = "\t\t";
  for (const char ch : plain) {
    returns += ch == '\n' ? std::string("\r\n\t\r\n") : std::string(1, ch);
    tabs += ch == '\n' ? std::string("\n\t\t") : std::string(1, ch);
  }
  for (const std::string& text : {returns, tabs}) {
    ASSERT_EQ(InitCompilerTables(), 0);
    EXPECT_EQ(Load(text), 0) << ::testing::PrintToString(Codes());
    EXPECT_EQ(NetDumpText(), dump);
  }
}

// The dump lists the nodes with links up to the last one, and a compilation that
// follows on the same tables lists none of those the earlier one linked.
TEST_F(NetlistReaderTest, TheDumpListsTheLinkedNodesOfItsOwnCompilation) {
  const auto sheet = [](int node) {
    return NetlistHeader() + NetlistSource("IX", "BOOL", "I1", 1, 10, 20, node) +
           NetlistOutput("QX", "BOOL", "Q1", 2, 80, 20, node) + "END\n";
  };
  ASSERT_EQ(Load(sheet(kNodeCapacity - 1)), 0) << ::testing::PrintToString(Codes());
  const std::string far = NetDumpText();
  EXPECT_NE(far.find(" *** Net consists of 1 nodes ***"), std::string::npos) << far;
  EXPECT_NE(far.find("Node 7999 has 2 links"), std::string::npos) << far;
  ASSERT_EQ(InitCompilerTables(), 0);
  ASSERT_EQ(Load(sheet(3)), 0) << ::testing::PrintToString(Codes());
  const std::string near = NetDumpText();
  EXPECT_NE(near.find(" *** Net consists of 1 nodes ***"), std::string::npos) << near;
  EXPECT_NE(near.find("Node 3 has 2 links"), std::string::npos) << near;
  EXPECT_EQ(near.find("Node 7999"), std::string::npos) << near;
}

TEST_F(NetlistReaderTest, ResultsOfFaultyNetlists) {
  const std::string ton = "COMPONENT(\"TON\",\"T1\",\"\",1,0,0)\n";
  struct Case {
    std::string text;
    uint16_t result;
  };
  const Case cases[] = {
      {"", codes::kFbdNetUnexpectedEnd},
      {"COMPONENT(\"TON\",\"T1\",\"\",1,0,0)\n", kNetStructure},
      {NetlistHeader() + "  " + ton, kNetStructure},  // blanks do not indent a keyword
      {NetlistHeader() + ton + "\tPLUGS\n\t\t(\"IN\",BOOL,1)\n", codes::kFbdNetUnexpectedEnd},
      {NetlistHeader() + ton + "\tPLUGS\n\t\t(\"IN\",BOOL,\"\")\n", codes::kFbdNetSyntax},
      {NetlistHeader() + ton + "\tPLUGS\n\t\t(\"IN\",BOOL,x)\n", codes::kFbdNetSyntax},
      {NetlistHeader() + ton + "\tPLUGS\n\t\t(\"" + std::string(33, 'P') + "\",BOOL,1)\n", codes::kFbdNetSyntax},
      {NetlistHeader() + ton + "\tCONSTANTS\n\t\t(\"S\",STRING,\"" + std::string(2048, 's') + "\")\n",
       codes::kFbdNetSyntax},
      {NetlistHeader() + ton + "\tVARIABLES\n\t\tx\n", kNetStructure},
      {"GLOBALS\n\"G\" 5\n", codes::kFbdNetSyntax},
      {NetlistHeader() + "COMPONENT(\"TON\",\"T1,1,0,0)\n\tPLUGS\n", kNetStructure},  // a bad head is skipped
      {NetlistHeader() + "END\r\n", 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(InitCompilerTables(), 0);
    EXPECT_EQ(LoadNetlistText(c.text), c.result) << c.text.substr(0, 120);
  }
  EXPECT_EQ(LoadNetlist("/nonexistent/sheet.net"), kNetStructure);
  EXPECT_EQ(Codes().back(), codes::kFbdNetCannotRead);
}

// A fault of the text names the file and the line, whatever else the reader reports.
TEST_F(NetlistReaderTest, FaultsOfTheTextNameTheFileAndTheLine) {
  const std::string ton = "COMPONENT(\"TON\",\"T1\",\"\",1,0,0)\n";
  const std::string header = NetlistHeader();  // seven lines
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {std::string("\x1A\x02\0binary", 9) + "\nGLOBALS\n", "NET file s.net line 1: GLOBALS expected"},
      {header + "  " + ton, "NET file s.net line 8: COMPONENT or END expected"},
      {header + ton + "\tPLUGS\n\t\t(\"IN\",BOOL,1)\n\tENDPLUGS\n\tSTRAY\n",
       "NET file s.net line 12: PLUGS, CONSTANTS, VARIABLES, WATCHES or ENDCOMPONENT expected"},
      {header + ton + "\tVARIABLES\n\t\tx\n", "NET file s.net line 10: ENDVARIABLES expected"},
      {header + ton + "\tPLUGS\n\n\t\t(\"IN\",BOOL,x)\n", "NET file s.net line 11: unreadable plug line"},
      {header + ton + "\tCONSTANTS\n\t\t(\"K\",DWORD,)\n", "NET file s.net line 10: unreadable constant line"},
      {"GLOBALS\n\"G\" 5\n", "NET file s.net line 2: unreadable global line"},
      {header + ton + "\tPLUGS\n\t\t(\"IN\",BOOL,1)\n", "NET file s.net ends inside PLUGS"},
      // Past a component's empty sections, as the writer puts them, and past the same
      // cut short.
      {header + NetlistBlock("TON", "T1", "", 1, 0, 0, {"(\"IN\",BOOL,1)"}) + "STRAY\n",
       "NET file s.net line 20: COMPONENT or END expected"},
      {header + ton +
           "\tPLUGS\n\tENDPLUGS\n\tCONSTANTS\n\tENDCONSTANTS\n\tVARIABLES\n\tENDVARIABLES\n\tWATCHES\n\tENDWATCHES\n",
       "NET file s.net ends inside COMPONENT"},
      {"", "NET file s.net ends before GLOBALS"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(InitCompilerTables(), 0);
    EXPECT_NE(LoadNetlistText(c.text, "s.net"), 0);
    const QueuedMessages queued = TakeMessages();
    ASSERT_FALSE(queued.texts.empty()) << c.message;
    EXPECT_NE(queued.texts[0].find(c.message), std::string::npos) << queued.texts[0];
  }
  EXPECT_EQ(LoadNetlist("/nonexistent/sheet.net"), kNetStructure);
  EXPECT_EQ(TakeMessages().texts.front(),
            "ERROR:  (NET0793) NET file /nonexistent/sheet.net can't be read: No such file or directory");
}

TEST_F(NetlistReaderTest, ReferenceFaultsEndWith799) {
  struct Case {
    std::string block;
    uint16_t code;
  };
  const Case cases[] = {
      {NetlistBlock("IDENT", "12#", "", 1, 0, 0, {}), 750},
      {NetlistBlock("IX", "%IW0.99.99.9", "", 1, 0, 0, {}), 751},
      {NetlistBlock("ASSIGN", "%QW3", "", 1, 0, 0, {}), 752},
      {NetlistBlock("IDENT", "", "", 1, 0, 0, {}), 754},
      {NetlistBlock("ASSIGN", "12", "", 1, 0, 0, {}), 758},
      {NetlistBlock("NOSUCH", "N1", "", 1, 0, 0, {}), 20},
      // An address that names no bit or word of the word table, or not one of the size
      // the block takes: a contact's or coil's own or mapped address, a variable's, an
      // address parameter's.
      {NetlistBlock("IX", "%IX3.16", "", 1, 0, 0, {}), 809},
      {NetlistBlock("QX", "%QW82", "", 1, 0, 0, {}), 809},
      {NetlistBlock("QX", "Lamp", "%QX82.17", 1, 0, 0, {}), 809},
      {NetlistBlock("IX", "Start", "Start", 1, 0, 0, {}), 751},
      {NetlistBlock("ASSIGN", "%MD300", "%MD300", 1, 0, 0, {}), 809},
      {NetlistBlock("ASSIGN", "Level", "%MW65535", 1, 0, 0, {}) +  // the table's last word, taken
           NetlistBlock("ASSIGN", "Level", "%MX302.3", 2, 0, 0, {}),
       809},
      {NetlistBlock("TON", "T1", "", 1, 0, 0, {}, {"(\"A\",STRING,\"%MX3.16\",64)"}), 809},
      {NetlistBlock("TON", "T1", "", 1, 0, 0, {}, {"(\"A\",STRING,\"MW150\",0)"}), 751},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(InitCompilerTables(), 0);
    Codes();
    EXPECT_EQ(LoadNetlistText(NetlistHeader() + c.block + "END\n"), codes::kFbdNetHasErrors) << c.block;
    EXPECT_EQ(Codes(), std::vector<uint16_t>{c.code}) << c.block;
  }
}

// Every input or output block holds the address its own text reads as, however often
// the text comes back and however many texts the sheet names (more than the reader
// keeps), long or short; a refused address is reported at each block naming it: a text
// that is no address, a bit past a word's 16 and a word where the block takes a bit.
TEST_F(NetlistReaderTest, EachDirectAddressReadsAsItsOwnText) {
  std::vector<std::string> texts;
  for (int bit = 0; bit < 80; ++bit) texts.push_back(platform::Format("%%IX%d.%d", bit / 16, bit % 16));
  texts.insert(texts.end(), {"%QX100.10", "%IW0.99.99.9", "%QX2.31", "%MW7"});
  std::string sheet = NetlistHeader();
  int instance = 0;
  for (int round = 0; round < 2; ++round) {
    for (const std::string& text : texts) sheet += NetlistBlock("IX", text.c_str(), "", ++instance, 0, 0, {});
  }
  ASSERT_EQ(InitCompilerTables(), 0);
  Codes();
  EXPECT_EQ(LoadNetlistText(sheet + "END\n"), codes::kFbdNetHasErrors);
  const std::vector<uint16_t> refusals = {codes::kFbdWrongPhysicalResource, codes::kFbdAddressNotTaken,
                                          codes::kFbdAddressNotTaken};
  std::vector<uint16_t> twice = refusals;
  twice.insert(twice.end(), refusals.begin(), refusals.end());
  EXPECT_EQ(Codes(), twice);
  const auto fields = [](const DirectAddress& a) {
    return std::make_tuple(a.tag, a.bits, a.bytes, a.levels, a.area, a.first, a.second, a.bit, a.byteOffset,
                           a.bitInByte, a.areaCode, a.type);
  };
  for (uint16_t c = 0; c < GetNetwork().componentCount; ++c) {
    const NetComponent& component = CompGetRecord(c);
    EXPECT_EQ(component.directAddress, texts[c % texts.size()]);
    DirectAddress expected;
    Typ1131Parser().ParseDirectAddress(component.directAddress.c_str(), &expected, 8);
    EXPECT_EQ(fields(component.address), fields(expected)) << component.directAddress;
  }
}

// A number that an earlier component holds is refused, naming both components as the
// sheet shows them; the first keeps the number and its instance record.
TEST_F(NetlistReaderTest, ARepeatedComponentNumberIsRefused) {
  struct Case {
    std::string blocks;
    std::vector<std::string> texts;
  };
  const std::string ton1 = NetlistBlock("TON", "T1", "", 2, 10, 20, {"(\"IN\",BOOL,1)"});
  const std::string ton2 = NetlistBlock("TON", "T2", "", 2, 50, 20, {"(\"IN\",BOOL,1)"});
  const Case cases[] = {
      {ton1 + ton2,
       {"ERROR:  (NET0711) Components TON ref T1 at coord 10,20 and TON ref T2 at coord 50,20 have the same number 2"}},
      {NetlistBlock("IX", "%IX0.1", "", 5, 0, 8, {}) + NetlistBlock("QX", "%QX80.1", "", 5, 40, 8, {}),
       {"ERROR:  (NET0711) Components IX ref %IX0.1 at coord 0,8 and QX ref %QX80.1 at coord 40,8 have the same number "
        "5"}},
      {ton1 + ton2 + NetlistBlock("TON", "T3", "", 2, 90, 20, {}),
       {"ERROR:  (NET0711) Components TON ref T1 at coord 10,20 and TON ref T2 at coord 50,20 have the same number 2",
        "ERROR:  (NET0711) Components TON ref T1 at coord 10,20 and TON ref T3 at coord 90,20 have the same number 2"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(InitCompilerTables(), 0);
    EXPECT_EQ(LoadNetlistText(NetlistHeader() + c.blocks + "END\n"), codes::kFbdNetHasErrors) << c.blocks;
    const QueuedMessages queued = TakeMessages();
    EXPECT_EQ(queued.texts, c.texts);
    EXPECT_EQ(queued.codes, std::vector<uint16_t>(c.texts.size(), codes::kFbdRepeatedNumber));
    EXPECT_EQ(CompByNetlistNumber(CompGetRecord(0).instanceNumber), 0);
  }
  EXPECT_EQ(GetVarSegments().GetInstances().size(), 1) << "one instance record for number 2";
}

// Only an input or output block's direct address makes way for a generated name, which
// prints as it is; the sheet still shows the address.
TEST_F(NetlistReaderTest, OnlyADirectAddressMakesWayForAGeneratedName) {
  struct Case {
    uint16_t c;
    std::string reference;
    std::string directAddress;
  };
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("IX", "IN1", "", 1, 0, 0, {}) +
                            NetlistBlock("QX", "%QX0.1", "", 2, 0, 8, {}) +
                            NetlistBlock("IDENT", "16#FF", "", 3, 0, 16, {}) + "END\n"),
            0)
      << ::testing::PrintToString(Codes());
  const Case cases[] = {{0, "IN1", ""}, {1, "COMP_0000", "%QX0.1"}, {2, "16#FF", ""}};
  for (const Case& c : cases) {
    const NetComponent& component = CompGetRecord(c.c);
    EXPECT_EQ(component.reference, c.reference);
    EXPECT_EQ(component.directAddress, c.directAddress);
    EXPECT_EQ(CompGetSheetReference(component), c.directAddress.empty() ? c.reference : c.directAddress);
    EXPECT_EQ(std::string(CompGetPrintableReference(c.c, 0)), c.reference);
  }
}

// The marks of whether a name prints as it is, and a pin name's length, known once per
// class, pin and generated name, match the names each record holds: classes and pins
// with and without a '%', read again after one another, a NUL before or after a '%', a
// generated name, and the same netlist read twice so that a mark of the first reading
// cannot stay.
TEST_F(NetlistReaderTest, ReadNamesAreMarkedByWhetherTheyPrintAsTheyAre) {
  const std::string nul("\0", 1);
  const std::string blocks[] = {
      NetlistBlock("ADD", "A1", "", 1, 10, 10, {NetlistPlug("IN1", "INT", 1), NetlistPlug("I%N", "INT", 2)}),
      NetlistBlock("AD%D", "A%2", "", 2, 20, 10, {NetlistPlug("IN1", "INT", 1), NetlistPlug("I%N", "INT", 2)}),
      NetlistBlock("ADD", "A3", "", 3, 30, 10, {NetlistPlug("I%N", "INT", 3), NetlistPlug("IN1", "INT", 2)}),
      NetlistBlock("AD%D", "A4", "", 4, 40, 10, {NetlistPlug("IN1", "INT", 3)}),
      NetlistBlock("IX", "%IX0.3", "", 5, 50, 10, {NetlistPlug("OUT", "BOOL", 4)}),
      NetlistBlock("ADX%", "AX%", "", 6, 60, 10, {NetlistPlug("IX%", "INT", 4)}),
      NetlistBlock("A%XD", "A%X", "", 7, 70, 10, {NetlistPlug("I%X", "INT", 4)}),
  };
  std::string withoutNul = NetlistHeader();
  for (int b = 0; b < 5; ++b) withoutNul += blocks[b];
  std::string withNul = blocks[5] + blocks[6];
  std::replace(withNul.begin(), withNul.end(), 'X', '\0');
  withNul.insert(0, withoutNul);
  for (const std::string& text : {withNul + "END\n", withoutNul + "END\n", withNul + "END\n"}) {
    ASSERT_EQ(InitCompilerTables(), 0);
    LoadNetlistText(text);
    const NetworkTables& t = GetNetwork();
    ASSERT_EQ(t.componentCount, text.find(nul) == std::string::npos ? 5 : 7);
    for (uint16_t c = 0; c < t.componentCount; ++c) {
      const NetComponent& component = CompGetRecord(c);
      EXPECT_EQ(component.symbolNamePrintsAsIs, PrintsAsIs(component.symbolName)) << c;
      EXPECT_EQ(component.referencePrintsAsIs, PrintsAsIs(component.reference)) << c;
    }
    for (uint16_t p = 0; p < t.plugCount; ++p) {
      const std::string& name = PlugGetRecord(p).name;
      EXPECT_EQ(PlugGetRecord(p).namePrintsAsIs, PrintsAsIs(name)) << p;
      EXPECT_EQ(name.find('\0'), std::string::npos) << p;  // cut where its C string ends
      EXPECT_NE(name, "") << p;
    }
    EXPECT_EQ(CompGetRecord(4).reference, "COMP_0000");
  }
}

// A reference of any length is marked as PrintsAsIs tells, wherever a '%' in it lies
// and with one in the line behind it, within the netlist and in a netlist that ends
// right after its line (read from a copy of its own length: a look past its end is a
// fault under the address sanitizer).
TEST_F(NetlistReaderTest, AReferenceIsMarkedWhereverItsPercentLies) {
  std::vector<std::string> references;
  for (std::size_t length = 0; length <= 20; ++length) {
    references.emplace_back(length, 'R');
    for (std::size_t at = 0; at < length; ++at) {
      references.emplace_back(length, 'R');
      references.back()[at] = '%';
    }
  }
  std::string text = NetlistHeader();
  for (std::size_t r = 0; r < references.size(); ++r) {
    const int number = static_cast<int>(r) + 1;
    text += NetlistBlock("ADD", references[r].c_str(), "%MW4", number, number, 10, {NetlistPlug("IN1", "INT", 1)});
  }
  ASSERT_EQ(InitCompilerTables(), 0);
  LoadNetlistText(text + "END\n");
  ASSERT_EQ(GetNetwork().componentCount, references.size());
  for (uint16_t c = 0; c < GetNetwork().componentCount; ++c) {
    EXPECT_EQ(CompGetRecord(c).reference, references[c]);
    EXPECT_EQ(CompGetRecord(c).referencePrintsAsIs, PrintsAsIs(references[c])) << references[c];
  }
  for (const std::string& reference : references) {
    const std::string line = "COMPONENT(\"ADD\",\"" + reference + "\",\"\",1,2,3)";
    const std::string cut = NetlistHeader() + line;
    const auto copy = std::make_unique<char[]>(cut.size());
    std::copy(cut.begin(), cut.end(), copy.get());
    ASSERT_EQ(InitCompilerTables(), 0);
    LoadNetlistText({copy.get(), cut.size()});
    EXPECT_EQ(CompGetRecord(0).referencePrintsAsIs, PrintsAsIs(reference)) << reference;
  }
}

// Lines of every length, comments among them, are each read to their own line feed, and
// the last line to the text's end with or without one, however many characters are
// left after the last feed; the text is read from a copy of its own length (a look past
// its end is a fault under the address sanitizer).
TEST_F(NetlistReaderTest, EachLineIsReadToItsOwnFeed) {
  std::string text = NetlistHeader();
  std::vector<std::string> references;
  for (std::size_t n = 0; n <= 40; ++n) {
    references.emplace_back(n + 1, 'R');
    text += ";" + std::string(n, 'c') + "\n";
    const int number = static_cast<int>(n) + 1;
    text += NetlistBlock("ADD", references.back().c_str(), "", number, number, 10, {NetlistPlug("IN1", "INT", 1)});
  }
  std::vector<std::string> ends = {"END", "END\n", "END\r\n"};
  for (std::size_t k = 0; k <= 16; ++k) ends.push_back("END\n;" + std::string(k, 'c'));
  for (const std::string& end : ends) {
    const std::string whole = text + end;
    const auto copy = std::make_unique<char[]>(whole.size());
    std::copy(whole.begin(), whole.end(), copy.get());
    ASSERT_EQ(InitCompilerTables(), 0);
    LoadNetlistText({copy.get(), whole.size()});
    ASSERT_EQ(GetNetwork().componentCount, references.size()) << end;
    for (uint16_t c = 0; c < GetNetwork().componentCount; ++c) EXPECT_EQ(CompGetRecord(c).reference, references[c]);
  }
}

// A component with a repeated number and an unknown class gets both reports, in that order.
TEST_F(NetlistReaderTest, ARepeatedNumberIsReportedBeforeAnUnknownClass) {
  ASSERT_EQ(InitCompilerTables(), 0);
  Codes();
  EXPECT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("TON", "T1", "", 2, 10, 20, {}) +
                            NetlistBlock("NOSUCH", "N1", "", 2, 50, 20, {}) + "END\n"),
            codes::kFbdNetHasErrors);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{codes::kFbdRepeatedNumber, 20}));
}

// A member named by a plug's own text numbers as the same name in another text does, and
// as the plug itself does: 1 + the input pins before its pin, whatever the order of the
// plug lines.
TEST_F(NetlistReaderTest, APlugsOwnNameNumbersAsItsPin) {
  ASSERT_EQ(Load(NetlistHeader() +
                 NetlistBlock("TON", "T1", "", 1, 10, 20,
                              {"(\"ET\",INT,1)", "(\"Q\",BOOL,2)", "(\"PT\",INT,3)", "(\"IN\",BOOL,4)"}) +
                 "END\n"),
            0);
  const struct {
    uint8_t plug;
    uint8_t number;
  } cases[] = {{0, 3}, {1, 3}, {2, 2}, {3, 1}};
  for (const auto& c : cases) {
    const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(0, c.plug));
    const std::string& name = plug.name;
    EXPECT_EQ(CompGetPlugNumber(0, name.c_str()), c.number) << name;
    EXPECT_EQ(CompGetPlugNumber(0, std::string(name).c_str()), c.number) << name;
    EXPECT_EQ(CompGetPlugNumber(0, plug), c.number) << name;
  }
  EXPECT_EQ(CompGetPlugNumber(0, CompGetRecord(0).callName.c_str()), 62);
}

// Each plug takes the pin its own name names, among pins learnt from earlier plugs of
// the class: names that one is the start of another ("P1", "P10"), a name read where
// fewer than eight characters of its line are left, and long names alike in their
// first eight characters.
TEST_F(NetlistReaderTest, EachPlugTakesThePinItsNameNames) {
  const struct {
    const char* line;
    std::string_view name;
    uint8_t inputOrdinal;
  } plugs[] = {
      {"(\"P1\",INT,1)", "P1", 1},
      {"(\"P10\",INT,2)", "P10", 10},
      {"(\"P1\",I,3", "P1", 1},
      {"(\"P16\",BOOL,4)", "P16", 16},
      {"(\"P6\",I,5", "P6", 6},
      {"(\"LONGNAME1\",INT,6)", "LONGNAME1", 0},
      {"(\"LONGNAME2\",INT,7)", "LONGNAME2", 0},
      {"(\"P16\",I,8", "P16", 16},
  };
  std::vector<std::string> lines;
  for (const auto& plug : plugs) lines.emplace_back(plug.line);
  // The second component finds every pin as the first one learnt it, the first
  // component its second "P1" and "P16" too.
  Load(NetlistHeader() + NetlistBlock("BIG17", "U1", "", 1, 10, 20, lines) +
       NetlistBlock("BIG17", "U2", "", 2, 50, 20, lines) + "END\n");
  ASSERT_EQ(GetNetwork().componentCount, 2);
  for (uint16_t c = 0; c < 2; ++c) {
    ASSERT_EQ(CompGetPlugCount(c), std::size(plugs));
    for (uint8_t p = 0; p < std::size(plugs); ++p) {
      const NetPlug& plug = PlugGetRecord(CompGetPlugIndex(c, p));
      EXPECT_EQ(plug.name, plugs[p].name) << c << ' ' << plugs[p].line;
      if (plugs[p].inputOrdinal != 0) {
        EXPECT_EQ(plug.inputOrdinal, plugs[p].inputOrdinal) << plugs[p].line;
      }
    }
  }
  // A name near the very end of the file is read within it.
  ASSERT_EQ(InitCompilerTables(), 0);
  EXPECT_EQ(Load(NetlistHeader() + "COMPONENT(\"BIG17\",\"U1\",\"\",1,10,20)\n\tPLUGS\n\t\t(\"P1\",I,3"),
            codes::kFbdNetUnexpectedEnd);
  ASSERT_EQ(CompGetPlugCount(0), 1);
  EXPECT_EQ(PlugGetRecord(CompGetPlugIndex(0, 0)).name, "P1");
}

// Each component takes the class its own name names, among the classes met before it:
// names one of which starts another, a name of eight characters, and classes met after
// more short names than the load keeps by their packed texts.
TEST_F(NetlistReaderTest, EachComponentTakesTheClassItsNameNames) {
  const char* const known[] = {"QW", "QWD", "QD", "ADD", "FIDENT32", "QW", "QWD", "FIDENT32", "QD"};
  for (const int unknown : {0, 70}) {
    ASSERT_EQ(InitCompilerTables(), 0);
    std::string text = NetlistHeader();
    uint16_t count = 0;
    for (int k = 0; k < unknown; ++k)
      text += NetlistBlock(("X" + std::to_string(k)).c_str(), "", "", ++count, 0, 0, {});
    for (const char* name : known) text += NetlistBlock(name, "2.5", "", ++count, 0, 0, {});
    LoadNetlistText(text + "END\n");
    ASSERT_EQ(GetNetwork().componentCount, count);
    for (std::size_t k = 0; k < std::size(known); ++k) {
      const NetComponent& component = CompGetRecord(static_cast<uint16_t>(unknown + k));
      EXPECT_EQ(component.symbolName, known[k]);
      EXPECT_EQ(component.symbolIndex, LibGetSymbolIndexByName(known[k])) << known[k] << ' ' << unknown;
      EXPECT_NE(component.symbolIndex, kNoSymbol) << known[k];
    }
  }
}

// Each component takes the flags its class gives it, the second of a class as the
// first: input and output blocks, a memory block, value classes, a library block,
// rails, a dashed name and a class the library does not hold.
TEST_F(NetlistReaderTest, EachComponentTakesTheFlagsOfItsClass) {
  const struct {
    const char* name;
    uint32_t flags;
  } classes[] = {
      {"IX", kFlagMemoryAccess | kFlagInputOutput},
      {"QW", kFlagMemoryAccess | kFlagInputOutput},
      {"MEMREAD", kFlagMemoryAccess},
      {"FIDENT32", kFlagValue | kFlagProducesPower},
      {"IDENT", kFlagValue | kFlagProducesPower},
      {"CONST", kFlagValue | kFlagProducesPower},
      {"ADD", kIntrinsicInline},
      {"PWR", 0},
      {"GND", 0},
      {"AN-IN", kFlagDashedName},
      {"NOPE", 0},
  };
  std::string text = NetlistHeader();
  uint16_t count = 0;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : classes) text += NetlistBlock(c.name, "%IX0.1", "", ++count, 0, 0, {});
  }
  LoadNetlistText(text + "END\n");
  ASSERT_EQ(GetNetwork().componentCount, count);
  for (uint16_t n = 0; n < count; ++n) {
    EXPECT_EQ(CompGetRecord(n).flags, classes[n % std::size(classes)].flags) << n << ' ' << CompGetRecord(n).symbolName;
  }
}

TEST_F(NetlistReaderTest, ValueComponentsGetTheirConstant) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("IDENT", "16#FF", "", 1, 0, 0, {}) +
                            NetlistBlock("FIDENT32", "2.5", "", 2, 0, 0, {}) +
                            NetlistBlock("AN-IN", "A", "", 3, 0, 0, {}) + "END\n"),
            0);
  EXPECT_EQ(ConstValueToInt64(CompFindConstant(0, "VALUE")->value), 255);
  EXPECT_EQ(ConstValueToInt64(CompFindConstant(1, "VALUE")->value), 2);
  EXPECT_EQ(CompGetRecord(0).flags & kFlagProducesPower, kFlagProducesPower);
  EXPECT_EQ(CompGetRecord(2).flags & kFlagDashedName, kFlagDashedName);
  EXPECT_EQ(CompGetRecord(2).callName, "an_2D_in");
}

// Components whose sections open and close as the writer puts them fill the tables
// as the same netlist does with its lines ended by CR LF, with comments or blank lines
// among them or without the blank line after a component, or with a section that is
// not empty.
TEST_F(NetlistReaderTest, EmptySectionsReadAtOnceFillTheTablesAsLinesReadOneByOne) {
  const std::string plain = NetlistHeader() +
                            NetlistBlock("TON", "T1", "", 1, 0, 0, {"(\"IN\",BOOL,1)", "(\"Q\",BOOL,2)"}) +
                            NetlistBlock("ADD", "A1", "", 2, 40, 0, {"(\"IN1\",INT,3)"}) +
                            NetlistBlock("ADD", "A2", "", 3, 80, 0, {}) + "END\n";
  ASSERT_EQ(LoadNetlistText(plain), 0);
  ASSERT_EQ(GetNetwork().componentCount, 3);
  const std::string expected = NetDumpText();
  std::string crlf;
  for (const char ch : plain) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  std::string commented = plain;
  commented.insert(commented.find("\tVARIABLES"), "; a note\n");
  std::string watched = plain;
  watched.insert(watched.find("\tENDWATCHES"), "\t\t(3,12,1)\n");
  std::string unspaced = plain;  // no blank line after the first component, none before its plugs
  unspaced.erase(unspaced.find("ENDCOMPONENT\n\n") + 13, 1);
  unspaced.insert(unspaced.find("\tPLUGS"), "\n");
  for (const std::string& text : {crlf, commented, watched, unspaced}) {
    ASSERT_EQ(InitCompilerTables(), 0);
    ASSERT_EQ(LoadNetlistText(text), 0) << text;
    EXPECT_EQ(GetNetwork().componentCount, 3) << text;
    EXPECT_EQ(NetDumpText(), expected) << text;
  }
}

// A link line names its plug's type and working direction as the tables hold them,
// while they change from link to link: a type met again in one direction after
// another, the same type in each direction, directions the dump does not know (one of
// them the first link's, of type 0, another with the low bits of a known one's).
TEST_F(NetlistReaderTest, TheDumpNamesEachLinksTypeAndDirection) {
  struct Case {
    uint16_t type;
    char direction;
    const char* shown;
  };
  const Case cases[] = {
      {0, '\0', "*> with direction <?"},
      {kIecInt, 'I', "INT> with direction <Input"},
      {kIecInt, 'E', "INT> with direction <?"},
      {kIecInt, 'I', "INT> with direction <Input"},
      {kIecBool, 'I', "BOOL> with direction <Input"},
      {kIecInt, 'I', "INT> with direction <Input"},
      {kIecBool, 'O', "BOOL> with direction <Output"},
      {kIecBool, 'I', "BOOL> with direction <Input"},
      {kIecInt, 'B', "INT> with direction <Bidirectional"},
      {kIecInt, 'x', "INT> with direction <?"},
      {kIecBool, '\0', "BOOL> with direction <?"},
      {kIecInt, 'O', "INT> with direction <Output"},
  };
  std::vector<std::string> plugs;
  for (int node = 1; node <= static_cast<int>(std::size(cases)); ++node)
    plugs.push_back(NetlistPlug(platform::Format("IN%d", node).c_str(), "BOOL", node));
  ASSERT_EQ(Load(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, plugs) + "END\n"), 0);
  for (uint16_t p = 0; p < std::size(cases); ++p) {
    PlugGetRecord(p).type = cases[p].type;
    PlugGetRecord(p).workDirection = cases[p].direction;
  }
  const std::string dump = NetDumpText();
  std::size_t at = 0;
  for (const Case& c : cases) {
    at = dump.find(" of type <", at);
    ASSERT_NE(at, std::string::npos) << dump;
    at += 10;
    EXPECT_EQ(dump.substr(at, dump.find("> related to component [", at) - at), c.shown);
  }
}

// A node line shows its session as "ALWAYS" or as its number, of one digit or more,
// negative or not, from one node to the next.
TEST_F(NetlistReaderTest, TheDumpShowsEachNodesSession) {
  const int16_t sessions[] = {-1, 0, 7, -1, 1234, -5, 32767, -32768, 12};
  std::vector<std::string> plugs;
  for (int node = 1; node <= static_cast<int>(std::size(sessions)); ++node)
    plugs.push_back(NetlistPlug(platform::Format("IN%d", node).c_str(), "BOOL", node));
  ASSERT_EQ(Load(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, plugs) + "END\n"), 0);
  for (uint16_t n = 0; n < std::size(sessions); ++n) NodeGetRecord(static_cast<uint16_t>(n + 1)).session = sessions[n];
  const std::string dump = NetDumpText();
  std::size_t at = 0;
  for (std::size_t n = 0; n < std::size(sessions); ++n) {
    const std::string shown = sessions[n] == -1 ? "ALWAYS" : std::to_string(sessions[n]);
    const std::string line =
        platform::Format("Node %d has 1 links - Session=%s\n", static_cast<int>(n + 1), shown.c_str());
    at = dump.find(line, at);
    ASSERT_NE(at, std::string::npos) << line << dump;
  }
}

// A class name that a damaged file carries on past a NUL character is found in the
// library by the part before it, and kept so: banners and listings show that part only.
TEST_F(NetlistReaderTest, AClassNameEndsAtANulCharacter) {
  std::string text = NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {}) + "END\n";
  const std::size_t at = text.find("\"ADD\"");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 4, std::string("\0xyz", 4));
  ASSERT_EQ(LoadNetlistText(text), 0);
  EXPECT_EQ(CompGetRecord(0).symbolName, "ADD");
}

// A NUL character anywhere in a netlist leaves the names before and after it whole:
// one in a comment, at the very end of the text, and in the names of a later
// component, which alone are cut at it.
TEST_F(NetlistReaderTest, ANulCharacterCutsOnlyTheNameThatHoldsIt) {
  const std::string nul("\0", 1);
  const std::string first = NetlistBlock("ADD", "A1", "", 1, 10, 10, {});
  const std::string second = NetlistBlock("ADD", "A2", "", 2, 20, 10, {});
  struct Case {
    std::string text;
    const char* secondClass;
    const char* secondReference;
  };
  const Case cases[] = {
      {NetlistHeader() + "; a" + nul + "note\n" + first + second + "END\n", "ADD", "A2"},
      {NetlistHeader() + first + second + "END\n" + nul, "ADD", "A2"},
      {NetlistHeader() + first + "COMPONENT(\"AD" + nul + "D\",\"A" + nul + "2\",\"\",2,20,10)\n" +
           second.substr(second.find('\n') + 1) + "END\n",
       "AD", "A"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(InitCompilerTables(), 0);
    LoadNetlistText(c.text);
    ASSERT_EQ(GetNetwork().componentCount, 2);
    EXPECT_EQ(CompGetRecord(0).symbolName, "ADD");
    EXPECT_EQ(CompGetRecord(0).reference, "A1");
    EXPECT_EQ(CompGetRecord(1).symbolName, c.secondClass);
    EXPECT_EQ(CompGetRecord(1).reference, c.secondReference);
  }
}

// The dump shows a class name, a pin name and a reference that a damaged file carries
// on past a NUL character up to that character, as the tables and the library found
// them.
TEST_F(NetlistReaderTest, TheDumpShowsNamesUpToANulCharacter) {
  std::string text =
      NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {NetlistPlug("IN1", "INT", 3)}) + "END\n";
  for (const std::string_view name : {"\"ADD\"", "\"A1\"", "\"IN1\""}) {
    const std::size_t at = text.find(name);
    ASSERT_NE(at, std::string::npos) << name;
    text.insert(at + name.size() - 1, std::string("\0xyz", 4));
  }
  ASSERT_EQ(LoadNetlistText(text), 0);
  EXPECT_EQ(CompGetRecord(0).reference, "A1");
  const std::string dump = NetDumpText();
  EXPECT_NE(dump.find("refers to plug IN1 (Index=0) of type <INT> with direction <Input> related to component "
                      "[ADD] (REF=<A1>) (COORD 10,10)\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("Index=   0 [ADD] (REF=A1) PLUG [IN1] linked to node/sub-link [3/0]\n"), std::string::npos)
      << dump;
  EXPECT_EQ(dump.find('\0'), std::string::npos);
}

TEST_F(NetlistReaderTest, EditingNodes) {
  ASSERT_EQ(LoadNetlistText(NetlistHeader() + NetlistBlock("ADD", "A1", "", 1, 10, 10, {}) + "END\n"), 0);
  GetNetwork().componentCount = 0;  // plugs join the component being read
  for (int i = 0; i < 16; ++i) ASSERT_EQ(NetAddPlug({0, 7, "IN1", 0, kIecInt, 'I', 0, 0}), 0);
  EXPECT_EQ(NetAddPlug({0, 7, "IN1", 0, kIecInt, 'I', 0, 0}), codes::kFbdTooManyPlugs);
  EXPECT_EQ(NodeGetRecord(7).linkCount, 16);
  EXPECT_EQ(NetAddPlug({0, 8000, "IN1", 0, kIecInt, 'I', 0, 0}), codes::kFbdNodeTooBig);
  uint16_t plugs[3];
  for (uint16_t& p : plugs) ASSERT_EQ(NetAddPlug({0, 9, "OUT", 0, kIecInt, 'O', 0, 0}, nullptr, &p), 0);
  NodeGetRecord(9).links[0].flags = 0x0100;
  uint16_t free = 0;
  ASSERT_EQ(NetFindFreeNode(&free, true), 0);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(NodeGetRecord(0).session, -1);
  ASSERT_EQ(NetMovePlug(plugs[0], 10), 0);
  EXPECT_EQ(NodeGetRecord(9).links[0].plug, plugs[2]);
  EXPECT_EQ(PlugGetRecord(plugs[2]).slot, 0);
  EXPECT_EQ(NodeGetRecord(9).linkCount, 2);
  EXPECT_EQ(NodeGetRecord(10).links[0].flags, kLinkPowered);
  EXPECT_TRUE(LinkIsPowered(10, 0));
  EXPECT_FALSE(LinkLeadsInverse(10, 0));
  EXPECT_EQ(NodeLinkComponent(10, 0), 0);
  EXPECT_EQ(PlugGetRecord(plugs[0]).node, 10);
  EXPECT_EQ(Codes(), (std::vector<uint16_t>{codes::kFbdTooManyPlugs, codes::kFbdNodeTooBig}));
  // The widest input type of a node: BOOL in, INT in, DINT out give INT.
  ASSERT_EQ(NetAddPlug({0, 11, "a", 0, kIecBool, 'I', 0, 0}), 0);
  ASSERT_EQ(NetAddPlug({0, 11, "b", 0, kIecInt, 'I', 0, 0}), 0);
  ASSERT_EQ(NetAddPlug({0, 11, "c", 0, kIecDint, 'O', 0, 0}), 0);
  EXPECT_EQ(NodeInputType(11), kIecInt);
}

// Mutated netlists: every load ends with a result, without overrun or endless loop.
TEST_F(NetlistReaderTest, MutatedNetlistsAlwaysEnd) {
  const std::string seed = NetlistHeader() + NetlistBlock("IX", "%IX0.3", "", 1, 40, 20, {"(\"OUT\",BOOL,1)"}) +
                           NetlistBlock("TON", "T1", "", 2, 120, 64, {"(\"IN\",BOOL,1)", "(\"PT\",INT,3)"},
                                        {"(\"PRESET\",DWORD,500,2)", "(\"NAME\",STRING,\"x\")"}) +
                           NetlistBlock("IDENT", "16#10", "", 3, 0, 0, {"(\"OUT\",INT,3)"}) + "END\n";
  std::string large = NetlistHeader();
  for (int i = 0; i < 200; ++i) {
    large += NetlistBlock("TON", ("T" + std::to_string(i)).c_str(), "", i + 1, i, i,
                          {"(\"IN\",BOOL," + std::to_string(i) + ")", "(\"Q\",BOOL," + std::to_string(i + 1) + ")"},
                          {"(\"PRESET\",DWORD,500,2)"});
  }
  ASSERT_LT(large.size(), 65536u);
  std::mt19937 rng(19);
  for (int run = 0; run < 400; ++run) {
    ASSERT_EQ(InitCompilerTables(), 0);
    const std::string text = qztest::Mutated(run % 8 == 7 ? large : seed, rng, 12);
    const uint16_t result = LoadNetlistText(text);
    EXPECT_TRUE(result == 0 || result == 1 || (result >= 796 && result <= 799) || result == 707) << result;
    Codes();
  }
}

// Numbers of the netlist are read as the C library reads them, without copying the
// text: blanks, signs, the 64-bit limits, no digits, a stop at any other character.
TEST(DecimalPrefix, ReadsAsTheCLibraryDoes) {
  const std::string cases[] = {"0",
                               "42",
                               "-17,3",
                               "+8",
                               " \t\n\v\f\r12",
                               "12 34",
                               "-",
                               "+-5",
                               "--5",
                               "",
                               "x9",
                               "007",
                               "3.75",
                               "123456789012345678",
                               "123456789012345678x",
                               "1234567890123456789",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775808",
                               "-9223372036854775809",
                               "123456789012345678901234567890",
                               "-123456789012345678901234567890",
                               std::string("5\0"
                                           "9",
                                           3),
                               "4294967295",
                               "-2147483649"};
  for (const std::string& text : cases) {
    EXPECT_EQ(DecimalPrefix(text), std::strtoll(text.c_str(), nullptr, 10)) << '"' << text << '"';
  }
}

// A component line cut anywhere before its last comma is refused, short of a quote or
// a comma; cut after it, it is read with its texts whole, empty ones among them.
TEST(ParseComponentLine, ALineCutShortOfAQuoteOrACommaIsRefused) {
  for (const std::string full : {"\"CLS\",\"REF\",\"%MW4\",12,34,56)", "\"\",\"\",\"\",1,2,3)"}) {
    const std::size_t lastComma = full.rfind(',');
    for (std::size_t length = 0; length <= full.size(); ++length) {
      const std::string line = full.substr(0, length);
      ComponentLine parsed;
      ASSERT_EQ(ParseComponentLine(line, parsed), length > lastComma) << line;
      if (length <= lastComma) continue;
      ComponentLine whole;
      ASSERT_TRUE(ParseComponentLine(full, whole));
      EXPECT_EQ(parsed.className, whole.className) << line;
      EXPECT_EQ(parsed.reference, whole.reference) << line;
      EXPECT_EQ(parsed.physical, whole.physical) << line;
      EXPECT_EQ(parsed.instance, whole.instance) << line;
      EXPECT_EQ(parsed.x, whole.x) << line;
    }
  }
}

// A class name and a reference of any length are read whole, and a line cut anywhere
// short of its last comma is refused. Each cut line is read from a copy of its own
// length: a look past its end is a fault under the address sanitizer.
TEST(ParseComponentLine, TextsOfAnyLengthAreReadWithinTheLine) {
  for (std::size_t n = 0; n <= 40; ++n) {
    for (const std::size_t m : {0, 1, 7, 14, 15, 16, 17, 30, 31, 32, 33, 40}) {
      const std::string className(n, 'C');
      const std::string reference(m, 'R');
      const std::string line = "\"" + className + "\",\"" + reference + "\",\"\",1,2,3)";
      const std::size_t lastComma = line.rfind(',');
      for (std::size_t length = 0; length <= line.size(); ++length) {
        const auto copy = std::make_unique<char[]>(length);
        std::copy_n(line.data(), length, copy.get());
        ComponentLine parsed;
        ASSERT_EQ(ParseComponentLine({copy.get(), length}, parsed), length > lastComma)
            << n << ' ' << m << ' ' << length;
        if (length <= lastComma) continue;
        EXPECT_EQ(parsed.className, className);
        EXPECT_EQ(parsed.reference, reference);
        EXPECT_EQ(parsed.physical, "");
      }
    }
  }
}

// The three numbers of a component line are each read from the comma before them as
// DecimalPrefix reads a text of 16 characters; a line short of a comma is refused.
TEST(ParseComponentLine, ReadsEachNumberFromItsComma) {
  struct Case {
    std::string_view numbers;
    bool read;
    uint16_t instance;
    int32_t x;
    int32_t y;
  };
  const Case cases[] = {
      {"1,2,3)", true, 1, 2, 3},
      {" 7,-3 ,+4)", true, 7, -3, 4},
      {"5x,6,7)", true, 5, 6, 7},
      {"x,9,8)", true, 0, 9, 8},
      {"12345678901234567890,5,6)", true,
       static_cast<uint16_t>(static_cast<int32_t>(DecimalPrefix("1234567890123456"))), 5, 6},
      {"1,2)", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string line = "(\"CLS\",\"REF\",\"%MW4\"," + std::string(c.numbers);
    ComponentLine parsed;
    ASSERT_EQ(ParseComponentLine(line, parsed), c.read) << line;
    if (!c.read) continue;
    EXPECT_EQ(parsed.className, "CLS");
    EXPECT_EQ(parsed.reference, "REF");
    EXPECT_EQ(parsed.physical, "%MW4");
    EXPECT_EQ(parsed.instance, c.instance) << line;
    EXPECT_EQ(parsed.x, c.x) << line;
    EXPECT_EQ(parsed.y, c.y) << line;
  }
}

// A value ends after its run of signs, points and digits; any other byte, a NUL too,
// ends it, and only a comma right after it brings an index number.
TEST(ParseNetTuple, AValueEndsAfterItsNumberCharacters) {
  NetTuple tuple;
  ASSERT_EQ(ParseNetTuple("(\"X\",DWORD,5,3)", tuple, true, true), 0);
  EXPECT_EQ(ConstValueToInt64(tuple.value), 5);
  EXPECT_EQ(tuple.index, 3u);
  EXPECT_EQ(tuple.report, 1);
  NetTuple cut;
  ASSERT_EQ(ParseNetTuple(std::string("(\"X\",DWORD,5\0,3)", 16), cut, true, true), 0);
  EXPECT_EQ(ConstValueToInt64(cut.value), 5);
  EXPECT_EQ(cut.index, 0u);
  EXPECT_EQ(cut.report, 0);
  // Digits followed by other number characters: the whole run is the value.
  for (const char* run : {"12.5", "12-5", "12+"}) {
    NetTuple tuple;
    ASSERT_EQ(ParseNetTuple(std::string("(\"X\",DWORD,") + run + ",3)", tuple, true, false), 0) << run;
    EXPECT_EQ(ConstValueToInt64(tuple.value), 12) << run;
    EXPECT_EQ(tuple.index, 3u) << run;
  }
  NetTuple real;
  ASSERT_EQ(ParseNetTuple("(\"X\",REAL,12.5)", real, true, false), 0);
  TypedValue expected;
  StoreRealValue(expected, kIecReal, 12.5f);
  EXPECT_EQ(std::memcmp(real.value.bytes, expected.bytes, sizeof expected.bytes), 0);
}

// A value's run of signs, points and digits holds a digit and at most 30 characters;
// an integer takes the run's leading sign and digits, as DecimalPrefix reads them.
TEST(ParseNetTuple, AValueIsTheDecimalPrefixOfItsRun) {
  struct Case {
    std::string value;
    bool read;
    int64_t number;
  };
  const std::string thirty(30, '7');
  // A run of plain digits is read at once up to 17 of them; longer ones as any other.
  const auto prefix = [](const std::string& digits) {
    return static_cast<int32_t>(static_cast<uint32_t>(DecimalPrefix(digits)));
  };
  const std::string d17 = "12345678901234567";
  const std::string d18 = d17 + "8";
  const std::string d19 = d18 + "9";
  const Case cases[] = {
      {"5", true, 5},           {"+5", true, 5},
      {"-3", true, -3},         {"1.5", true, 1},
      {".5", true, 0},          {"1-2+", true, 1},
      {"+-4", true, 0},         {"4294967295", true, -1},
      {"4294967296", true, 0},  {thirty, true, prefix(thirty)},
      {d17, true, prefix(d17)}, {d18, true, prefix(d18)},
      {d19, true, prefix(d19)}, {"12.", true, 12},
      {"12+", true, 12},        {thirty + "7", false, 0},
      {"-" + thirty, false, 0}, {"+", false, 0},
      {"-.", false, 0},         {" 5", false, 0},
      {"", false, 0},           {"x5", false, 0},
  };
  // Closed, or ended by the line.
  for (const char* close : {")", ""}) {
    for (const Case& c : cases) {
      const std::string line = "(\"X\",DINT," + c.value + close;
      NetTuple tuple;
      ASSERT_EQ(ParseNetTuple(line, tuple, true, false) == 0, c.read) << line;
      if (!c.read) continue;
      EXPECT_EQ(ConstValueToInt64(tuple.value), c.number) << line;
    }
  }
}

}  // namespace
