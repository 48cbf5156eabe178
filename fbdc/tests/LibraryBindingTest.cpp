// The compiler's queries about the lent symbol library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/text/typ1131.h"
#include "fbdc/CompilerState.h"
#include "fbdc/LibraryBinding.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

// Fills the plug record field by field and appends it to the symbol. Pins are numbered from 0 in
// the order of these calls, and the tests below rely on that order when they ask for pins by
// number.
void AddPin(SymbolV200& symbol, const char* name, uint8_t direction, uint8_t type) {
  kQC_Plugs pin;
  pin.record.size = tagPLUGSV200::kSize;
  pin.record.direction = direction;
  pin.record.kind = kNetPlugKind;
  pin.record.dataType = type;
  pin.SetName(name);
  symbol.AppendPlug(&pin);
}

// Each test gets its own library of three symbols, lent to the compiler through its global state.
// Error codes raised during a test collect in codes, so a test can check both that a query stayed
// silent and which errors it raised.
class LibraryBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SymbolV200* ton = library.AppendNewSymbol();  // 0: a state block with its action function
    ton->SetName("TON");
    ton->GetHeader().typeFlags = kSymbolStateComponent;
    ton->SetActionFx("ton");
    // The output stands between the two inputs so that the two ways of counting differ: PT is pin
    // 2 of the symbol but input 1.
    AddPin(*ton, "IN", 'I', kIecBool);
    AddPin(*ton, "Q", 'O', kIecBool);
    AddPin(*ton, "PT", 'I', kIecInt);
    SymbolV200* own = library.AppendNewSymbol();  // 1: called by its own name, bidirectional
    own->SetName("CTU");
    own->GetHeader().typeFlags = kSymbolStateComponent | kSymbolBidirectional;
    own->SetExtendedTypeMask(kSymbolCallsOwnName | kSymbolInlineOperand);
    own->SetSectionEnable(2);
    SymbolV200* plain = library.AppendNewSymbol();  // 2: no call name
    plain->SetName("AND");
    plain->SetGlobalDataType(kIecWord);
    // The state holds only the address of this fixture's member, and the handler below captures
    // this. TearDown has to undo both before the fixture is destroyed, or later code would reach a
    // dead object.
    GetCompilerState().boundLibrary = &library;
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
  }
  void TearDown() override {
    SetRaiseErrorHandler({});
    GetCompilerState().boundLibrary = nullptr;
  }
  LibraryV200 library;
  std::vector<int> codes;
};

TEST_F(LibraryBindingTest, SymbolsByNameAndIndex) {
  EXPECT_EQ(LibGetSymbolIndexByName("CTU"), 1);
  EXPECT_EQ(LibGetSymbolIndexByName("NOPE"), kNoSymbol);  // never symbol 0
  EXPECT_EQ(LibGetSymbolType(0), kSymbolStateComponent);
  EXPECT_TRUE(LibIsBidirectional(1));
  EXPECT_FALSE(LibIsBidirectional(kRailSymbol));
  EXPECT_TRUE(LibGetTypeExBit10(1));
  EXPECT_FALSE(LibGetTypeExBit10(kRailSymbol));
  EXPECT_TRUE(LibTestSymbolTypeEx(1, kSymbolCallsOwnName));
  EXPECT_EQ(LibGetSectionEnable(1), 2);
  EXPECT_EQ(LibGetGlobalDataType(2), kIecWord);
  // This check has to come before the two queries below, which raise errors on purpose: the rail
  // and index 7, past the last symbol, each answer 0 and report 6200.
  EXPECT_TRUE(codes.empty());
  EXPECT_EQ(LibGetSymbolType(kRailSymbol), 0);
  EXPECT_EQ(LibGetSymbolTypeEx(7), 0u);
  EXPECT_EQ(codes, (std::vector<int>{6200, 6200}));
}

TEST_F(LibraryBindingTest, CallNames) {
  // The old text shows that a failing query empties the name instead of leaving it. Symbol 0
  // answers with its action function, symbol 1 has none and falls back on its own name because of
  // its extended type, and symbol 2 has neither.
  std::string name = "old";
  EXPECT_TRUE(LibGetActionFxName(name, 0));
  EXPECT_EQ(name, "ton");
  EXPECT_TRUE(LibGetActionFxName(name, 1));
  EXPECT_EQ(name, "CTU");
  EXPECT_FALSE(LibGetActionFxName(name, 2));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(LibGetActionFxName(name, kRailSymbol));
  EXPECT_TRUE(codes.empty());
}

TEST_F(LibraryBindingTest, PinsAndPlugs) {
  const PlugInfo pt = LibGetPlugInfo(0, 0, "PT");
  // Only inputs are counted here, from 0: IN is 0, Q is passed over and PT is 1.
  EXPECT_EQ(pt.inputOrdinal, 1);
  EXPECT_EQ(pt.type, kIecInt);
  EXPECT_EQ(pt.direction, 'I');
  // For the rail the plug number picks the answer and the name plays no part; an unknown number
  // such as 7 gives type 0 without an error.
  const PlugInfo ground = LibGetPlugInfo(kRailSymbol, kRailGround, "anything");
  EXPECT_EQ(ground.type, kIecBool);
  EXPECT_EQ(ground.direction, 'I');
  EXPECT_EQ(LibGetPlugInfo(kRailSymbol, kRailPower, "").direction, 'O');
  EXPECT_EQ(LibGetPlugInfo(kRailSymbol, 7, "").type, 0);
  EXPECT_EQ(LibGetPlugInfo(0, 0, "NONE").direction, 0);
  EXPECT_EQ(LibGetPinOrdinal(0, "PT"), 2);
  // An unknown name gives 0, which is also the number of a first pin, so the result alone does not
  // prove that the pin exists.
  EXPECT_EQ(LibGetPinOrdinal(0, "NONE"), 0);
  std::string_view name;
  uint8_t type = 0;
  char direction = 0;
  EXPECT_TRUE(LibGetPin(0, 1, name, type, direction));
  EXPECT_EQ(name, "Q");
  EXPECT_EQ(direction, 'O');
  // The three pins are numbered 0 to 2, so 3 is the first number past the end; the query fails and
  // clears the name left by the call before.
  EXPECT_FALSE(LibGetPin(0, 3, name, type, direction));
  EXPECT_EQ(name, "");
  EXPECT_EQ(LibGetInputPlugCount("TON"), 2);
  EXPECT_TRUE(LibIsSymbolInputPin("TON", "PT"));
  EXPECT_FALSE(LibIsSymbolInputPin("TON", "Q"));
  EXPECT_TRUE(codes.empty());
}

}  // namespace
