// One sheet compilation through the entry point, with a recording compile driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "fbdc/CompilerState.h"
#include "fbdc/driver/CompilerEntry.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

// Checks what the entry point does around the compile driver: the state each compilation starts
// with, the listing folder, the trace files, results and messages. SetUp installs Record as the
// driver, which notes the paths and the state it is called with, and the tests read them from
// Calls. Calls outlives the single test, so SetUp clears it. Tests that need a failing or an
// absent driver set it over Record, and TearDown puts the earlier one back.
struct Seen {
  std::string netlist;
  std::string output;
  CompilerState state;
};

std::vector<Seen>& Calls() {
  static std::vector<Seen> calls;
  return calls;
}

uint16_t Record(CompileOptions& options, const char* netlist, const char* output) {
  EXPECT_EQ(options.word5, 'N');
  // Paths and state are copied at the moment of the call, because the next compilation changes the
  // state.
  Calls().push_back({netlist, output, GetCompilerState()});
  return 0;
}

class CompilerEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Calls().clear();
    CompilerMessageClear();
    previous_ = SetCompileNetwork(Record);
    // The folder has to be there beforehand, as the entry point does not create a missing one.
    std::filesystem::create_directory(sheet.folder() + "Lst");
    // The handler holds `this`, so TearDown must take it out before the fixture is gone.
    SetRaiseErrorHandler([this](const RaiseErrorReport& r) { codes.push_back(r.code); });
  }
  void TearDown() override {
    SetCompileNetwork(previous_);
    SetRaiseErrorHandler({});
  }
  qztest::TempFile sheet{"Sheet.net"};
  std::vector<int> codes;

 private:
  CompileNetworkFunction previous_ = nullptr;
};

TEST_F(CompilerEntryTest, EachCompilationStartsAfresh) {
  const std::string first =
      "\"" + sheet.path() + "\" -o\"" + sheet.folder() + "Sheet.asm\" -S\"One\" -D4 -m1 -e0\"x\" -t0";
  ASSERT_EQ(CompilerEntryPoint(first.c_str()), 0);
  // This line names the netlist alone, so an option kept from the first compilation would show in
  // the second state.
  ASSERT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\"").c_str()), 0);
  ASSERT_EQ(Calls().size(), 2u);
  const CompilerState& one = Calls()[0].state;
  EXPECT_EQ(one.sheetName, "One");
  EXPECT_EQ(one.mainLabel, "__one_0004_soc__");
  EXPECT_EQ(one.multisheetFlag, 1u);
  EXPECT_EQ(one.headerStampFlag, 0u);
  EXPECT_EQ(one.listingDir, sheet.folder() + "Lst/");
  const CompilerState& two = Calls()[1].state;
  EXPECT_EQ(two.sheetName, "Sheet");  // the output file's base name
  EXPECT_EQ(Calls()[1].output, sheet.folder() + "Sheet.c");
  EXPECT_EQ(two.mainLabel, "__qzmain");
  EXPECT_EQ(two.initLabel, "__qzinit");
  EXPECT_EQ(two.multisheetFlag, 0u);
  EXPECT_EQ(two.headerStampFlag, 1u);
  EXPECT_EQ(two.sheetNumber, 4);  // only the sheet number stays
  EXPECT_TRUE(std::filesystem::exists(sheet.folder() + "Sheet.dia"));
  EXPECT_TRUE(std::filesystem::exists(sheet.folder() + "Lst/il.txt"));
  tagCOMPILINGPROGRESSION progress{};
  DLL_Exchange_GetCompilingProgression(&progress);
  EXPECT_STREQ(progress.statusText, "Compiling complete ... ");
  EXPECT_TRUE(codes.empty());
}

TEST_F(CompilerEntryTest, ARefusedCommandLineCompilesNothing) {
  EXPECT_EQ(CompilerEntryPoint("-o x.asm -q"), 2);
  EXPECT_EQ(CompilerEntryPoint("-S only"), 10);
  EXPECT_EQ(CompilerEntryPoint(""), 10);
  EXPECT_EQ(CompilerEntryPoint("\"\" -o x.asm"), 10);
  EXPECT_TRUE(Calls().empty());
  // A refused command line queues no message; the returned number is the only sign of it.
  EXPECT_EQ(CompilerMessageCheck(), 0);
}

TEST_F(CompilerEntryTest, AMissingListingFolderGives2005) {
  const std::string text = "\"" + sheet.path() + "\" -d\"" + sheet.folder() + "NoSuchLst\"";
  EXPECT_EQ(CompilerEntryPoint(text.c_str()), 2005);
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(std::filesystem::exists(sheet.folder() + "NoSuchLst"));
  // The failure is told twice: as 6200 to the error handler and as 2005, the returned number, in
  // the message queue.
  EXPECT_EQ(codes, std::vector<int>{6200});
  ASSERT_EQ(CompilerMessageCheck(), 1);
  EXPECT_EQ(CompilerMessageGetFirst()->code, 2005);
}

// A driver that fails without writing to a trace; its 797 must come back from the entry point
// unchanged.
uint16_t FailToRead(CompileOptions&, const char*, const char*) { return 797; }

// A trace file that cannot be created leaves the older file of its name, and so does
// one that a failed compilation left empty; where there was none, none is left.
TEST_F(CompilerEntryTest, AFailedCompilationLeavesNoEmptyTraceInPlaceOfAnOlderOne) {
  const std::string dia = sheet.folder() + "Sheet.dia";
  const std::string listings[] = {sheet.folder() + "Lst/il.txt", sheet.folder() + "Lst/pcode.txt"};
  for (const std::string& path : {dia, listings[0], listings[1]}) qztest::WriteWholeFile(path, "older\n");
  const std::string missing = sheet.folder() + "NoSuchLst";
  EXPECT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\" -d\"" + missing + "\"").c_str()), 2005);
  // Only the listing folder is missing. The .dia file's own folder exists, and still its older
  // text must outlast the failed start.
  EXPECT_EQ(qztest::ReadWholeFile(dia), "older\n");
  ASSERT_EQ(CompilerMessageCheck(), 1);
  EXPECT_EQ(std::string(CompilerMessageGetFirst()->text.GetSafeString()),
            "ERROR: Sheet (2005) Can't create the trace file " + missing + "/il.txt");
  CompilerMessageClear();

  SetCompileNetwork(FailToRead);
  EXPECT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\"").c_str()), 797);
  for (const std::string& path : listings) EXPECT_EQ(qztest::ReadWholeFile(path), "older\n") << path;
  // Unlike the listings, this file had received text before the driver failed, so the new one
  // takes the older one's place.
  EXPECT_NE(qztest::ReadWholeFile(dia).find("P-CODE Symbol meaning"), std::string::npos);
  std::filesystem::remove(listings[1]);
  EXPECT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\"").c_str()), 797);
  EXPECT_FALSE(std::filesystem::exists(listings[1])) << "no empty listing is left where there was none";

  SetCompileNetwork(Record);
  EXPECT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\"").c_str()), 0);
  // Record succeeds without writing a line. After a success even an empty listing replaces the
  // older one, where the failure above kept it.
  EXPECT_EQ(qztest::ReadWholeFile(listings[0]), "") << "a compilation overwrites its traces";
}

TEST_F(CompilerEntryTest, WithoutADriverTheCompilationFails) {
  // The command line is valid, so 2006 and its one message come from the missing driver.
  SetCompileNetwork(nullptr);
  EXPECT_EQ(CompilerEntryPoint(("\"" + sheet.path() + "\"").c_str()), 2006);
  EXPECT_EQ(CompilerMessageCheck(), 1);
}

}  // namespace
