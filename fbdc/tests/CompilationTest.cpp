// The compilation object: a compilation that follows another keeps the caller's
// settings and the room of the tables and records, and starts everything else anew.
#include <gtest/gtest.h>

#include "fbdc/Compilation.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/codegen/TempStack.h"
#include "fbdc/codegen/VarSegments.h"
#include "fbdc/driver/CompilerTables.h"
#include "fbdc/netlist/NetworkEditing.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// What a static of the program made before main finds: a compilation already made,
// whose tables the record accessors reach.
const bool kMadeBeforeOtherStatics =
    CurrentCompilation().pcode != nullptr && CurrentCompilation().varSegments != nullptr &&
    &GetNetwork() == &CurrentCompilation().network && &GetPcodeBuffer() == CurrentCompilation().pcode.get();

TEST(CompilationTest, TheCompilationIsMadeBeforeTheOtherStaticsOfTheProgram) { EXPECT_TRUE(kMadeBeforeOtherStatics); }

TEST(CompilationTest, TheNextCompilationKeepsTheSettingsAndTheRoomAndStartsTheRestAnew) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  CompilerState& state = GetCompilerState();
  state.boundLibrary = &library;
  state.datastructTargetLanguage = 254;
  state.sheetNumber = 7;
  state.listingDir = "Lst/";
  ASSERT_EQ(InitCompilerTables(), 0);
  // What one compilation leaves behind.
  const NetComponent* components = GetNetwork().components.data();
  PcodeBuffer* pcode = &GetPcodeBuffer();
  GetNetwork().componentCount = 3;
  GetCodeGenReport().AddTreeBegin();
  NewNetBreakNumber();
  NewStateTreeGroup();
  CurrentCompilation().walkDepth = 5;
  CurrentCompilation().refusedNets = 2;
  CurrentCompilation().family.members.push_back(1);
  CurrentCompilation().sessionNotes.visited.push_back(1);
  CurrentCompilation().temps.offset = 8;
  const uint32_t generation = GetNetworkSnapshot().generation;

  ASSERT_EQ(InitCompilerTables(), 0);
  EXPECT_EQ(&GetCompilerState(), &state);
  EXPECT_EQ(state.boundLibrary, &library);
  EXPECT_EQ(state.datastructTargetLanguage, 254);
  EXPECT_EQ(state.sheetNumber, 7);
  EXPECT_EQ(state.listingDir, "Lst/");
  EXPECT_EQ(GetNetwork().components.data(), components);
  EXPECT_EQ(GetNetwork().componentCount, 0);
  EXPECT_EQ(&GetPcodeBuffer(), pcode);
  EXPECT_GT(GetNetworkSnapshot().generation, generation);
  EXPECT_EQ(GetCodeGenReport().GetCount(), 0u);
  EXPECT_EQ(GetNetBreakHighWater(), 0);
  EXPECT_EQ(NewStateTreeGroup(), 0);
  const Compilation& c = CurrentCompilation();
  EXPECT_EQ(c.walkDepth, 0);
  EXPECT_EQ(c.refusedNets, 0);
  EXPECT_TRUE(c.family.members.empty());
  EXPECT_TRUE(c.sessionNotes.visited.empty());
  EXPECT_EQ(GetTempStackOffset(), 0);
  EXPECT_TRUE(GetVarSegments().GetInstances().empty());
  ReleaseCompilerTables();
  state.boundLibrary = nullptr;
}

TEST(CompilationTest, TheNextSetUpFindsNoInstanceOfTheCompilationBefore) {
  ASSERT_EQ(InitCompilerTables(), 0);
  ASSERT_NE(GetVarSegments().NewInstanceWithValues(1, "earlier", nullptr, 0), 0u);
  const uint32_t last = GetVarSegments().NewInstanceWithValues(1, "later", nullptr, 0);
  ASSERT_EQ(last, 2u);
  ReleaseCompilerTables();  // leaves the registry as it is

  ASSERT_EQ(InitCompilerTables(), 0);
  const VarSegments& segments = GetVarSegments();
  EXPECT_TRUE(segments.GetInstances().empty());
  EXPECT_EQ(segments.FindInstance(last), nullptr);
  // The numbers start again at 1, the first of them the new instance's.
  EXPECT_EQ(GetVarSegments().NewInstanceWithValues(1, "again", nullptr, 0), 1u);
  ASSERT_EQ(segments.GetInstances().size(), 1u);
  EXPECT_EQ(segments.FindInstance(1)->name, "again");
  ReleaseCompilerTables();
}

}  // namespace
