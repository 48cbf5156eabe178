// The request layer against the simulated controller: connect, download, run and
// stop, and the synchronisation results, over 'G' frames on UDP and 'F' frames on
// a pseudo-terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commons/xml/ProjectInfo.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "plclink/LinkSettings.h"
#include "plclink/tests/ForwardingLinkUi.h"
#include "qzlang/qzlang.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/plclink/PLCControl.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

constexpr uint16_t kStation = PlcsimConnection::kStation;
const std::string kProgram = E2E_PROGRAMS "/cycle.hex";

// Reads a little-endian word whatever the host's byte order: 01 02 03 04 gives 0x04030201. The
// tests use it to take the CRC from byte 8 of an image.
uint32_t U32At(const qztest::Bytes& bytes, std::size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Drops `count` frames of one type, beginning with the `first` one: Lose(kAccepted, 2, 2) loses
// the second and third acceptance.
plcsim::LinkFaults Lose(uint8_t type, int count = 1, int first = 1) { return {0, 0, 0, 0, type, count, first, 0}; }
// Delays a single frame, the `nth` of its type, by `ms` milliseconds.
plcsim::LinkFaults Hold(uint8_t type, int nth, int ms) { return {0, 0, 0, 0, type, 1, nth, ms}; }
// Loses frames of whatever type at random; 0.05 means 5 %.
plcsim::LinkFaults Loss(double chance) { return {chance, 0, 0, 0, 0, 0, 1, 0}; }

// What the controller holds after a download: the new image, or no program at all
// (the download erases the program area before it starts; no part of an image is
// ever kept).
enum class Holds { kNewImage, kNothing };

// A download under one fault between the IDE and the controller: what the user is
// told, and what the controller then holds.
struct DownloadFault {
  const char* name;
  plcsim::LinkFaults toBoard;
  plcsim::LinkFaults fromBoard;
  // Compared with the message text of the result code, not with the code itself.
  const char* told;
  Holds holds;
  plcsim::ProgramBlockForm form = {};  // the block the controller checks at the end
};

// Each test runs once per device letter, with a temporary folder as the open project and a
// simulated controller of its own. The workspace and the device record are global, so SetUp and
// TearDown must put them in a known state.
class PLCControlTest : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override {
    GetWorkspaceState().SetWorkspace((folder.path() + "Conveyor.qzw").c_str());
    CompilerMessageClear();
  }

  void TearDown() override {
    GetWorkspaceState().ClearWorkspace();
    // Otherwise the block kind and other details of this test's controller would reach the next
    // test.
    PLCControl_GetDeviceInfo() = tagDEVICE_INFO{};
  }

  // Puts an image in the project folder, where PLCControl_Download looks for it, and returns the
  // bytes the controller should hold afterwards.
  qztest::Bytes MakeImage(uint16_t compilerVersion) {
    return PrepareDownloadImage(folder.path(), kProgram, compilerVersion);
  }

  // Only the CRC varies; version 300 is the lowest that doesn't count as too old.
  void WriteInfoFile(uint32_t crc) {
    ProjectInfoRecord record;
    record.crc = crc;
    record.compilerVersion = 300;
    ASSERT_EQ(ProjectInfo::Save(InfoPath().c_str(), record), 1);
  }
  std::string InfoPath() const { return folder.path() + "prjinfar.xml"; }

  int Synchronize() { return PLCControl_Synchronize(controller, project, InfoPath().c_str()); }

  // Downloads a new image under each fault in turn.
  void Download(const std::vector<DownloadFault>& faults) {
    ASSERT_EQ(PLCControl_Connect(), 0);
    uint16_t version = 300;
    uint32_t seed = 1;
    for (const DownloadFault& f : faults) {
      SCOPED_TRACE(f.name);
      // The version rises with each fault (301, 302 and so on), so an image left from the case
      // before can't pass for the new one.
      const qztest::Bytes next = MakeImage(++version);
      plcsim::LinkServerOptions options;
      options.toBoard = f.toBoard;
      options.fromBoard = f.fromBoard;
      // Each case has a fixed seed of its own, so its random losses don't depend on the clock.
      options.seed = seed++;
      server.SetOptions(options);
      // Set again for each case, so a form that makes the controller refuse an image doesn't carry
      // over to the next one.
      server.WithDevice([&](plcsim::LinkDevice& d) { return d.SetProgramBlockForm(f.form); });
      const int result = PLCControl_Download();
      // The faults end with the download; the program is then read from the simulated device
      // directly, not over the link.
      server.SetOptions({});
      EXPECT_STREQ(GetMessageByCode(static_cast<unsigned short>(result)), f.told) << result;
      const qztest::Bytes held = server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); });
      EXPECT_EQ(held, f.holds == Holds::kNewImage ? next : qztest::Bytes{});
    }
  }

  qztest::TempFolder folder;
  PlcsimConnection connection{GetParam()};
  // Refers into `connection`, so it must be declared after it.
  plcsim::LinkServer& server = connection.server;
  ProjectInfoRecord controller;
  ProjectInfoRecord project;
};

TEST_P(PLCControlTest, ConnectDownloadRunStop) {
  EXPECT_EQ(PLCControl_GetDeviceLetter(0), GetParam());
  ASSERT_EQ(PLCControl_Connect(), 0);
  char state = 0;
  EXPECT_EQ(PLCControl_ReadStatusChar(state), 0);
  EXPECT_EQ(state, 'S');

  const qztest::Bytes bin = MakeImage(300);
  ASSERT_GT(bin.size(), 264u);
  EXPECT_EQ(PLCControl_Download(), codes::kDownloadComplete);
  EXPECT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }), bin);

  // The 1 only says that the command was accepted, so the state is read back after it.
  EXPECT_EQ(PLCControl_Run(), 1);
  EXPECT_EQ(PLCControl_ReadStatusChar(state), 0);
  EXPECT_EQ(state, 'R');
  EXPECT_EQ(PLCControl_Stop(), 1);
  EXPECT_EQ(PLCControl_ReadStatusChar(state), 0);
  EXPECT_EQ(state, 'S');
  EXPECT_EQ(PLCControl_Disconnect(), 0);
}

// The steps build on each other: each one relies on the program and the information file left by
// those before it.
TEST_P(PLCControlTest, SynchronisationResults) {
  ASSERT_EQ(PLCControl_Connect(), 0);
  // The information file is missing here too, so this also shows that an empty program area is
  // reported ahead of a missing file.
  EXPECT_EQ(Synchronize(), codes::kSyncProgramAreaEmpty) << "nothing stored yet";

  const qztest::Bytes bin = MakeImage(300);
  ASSERT_EQ(PLCControl_Download(), codes::kDownloadComplete);
  EXPECT_EQ(Synchronize(), codes::kSyncNoInfoFile);
  // Flipping the lowest bit gives a CRC that is sure to differ from the stored one.
  WriteInfoFile(U32At(bin, 8) ^ 1);
  EXPECT_EQ(Synchronize(), codes::kSyncMismatch);
  WriteInfoFile(U32At(bin, 8));
  EXPECT_EQ(Synchronize(), codes::kSyncComplete);
  EXPECT_EQ(controller.crc, U32At(bin, 8));
  EXPECT_EQ(project.crc, controller.crc);
  EXPECT_EQ(controller.compilerVersion, 300);
  // The test sets neither value itself: the firmware version and the run state reach these global
  // objects through the calls under test.
  EXPECT_EQ(GetWorkspaceState().GetFirmwareVersion(), 0x0123);
  EXPECT_EQ(GetPLCStatus().GetRunState(), 'S');

  const qztest::Bytes old = MakeImage(299);
  ASSERT_EQ(PLCControl_Download(), codes::kDownloadComplete);
  // The file gets the CRC of the old image, so a differing CRC can't be the cause of the mismatch.
  WriteInfoFile(U32At(old, 8));
  EXPECT_EQ(Synchronize(), codes::kSyncMismatch) << "a compiler older than 300";
  EXPECT_EQ(controller.crc, U32At(old, 8)) << "the records are copied all the same";

  // Sent as a raw request because PLCControl.h offers an erase only as part of the download. The
  // information file stays in place, so only the controller's side changes.
  tagPLCLINK erase{};
  erase.command = 7;
  erase.device = PLCControl_GetDeviceLetter(1);
  erase.station = kStation;
  ASSERT_EQ(__PLC_Control(&erase, nullptr, nullptr), 0);
  EXPECT_EQ(Synchronize(), codes::kSyncProgramAreaEmpty) << "an erased program area, though the file exists";
}

// An image with a program information block of each kind, made as the build makes
// it, downloads to a controller that keeps blocks of that kind, and the
// synchronisation finds the CRC the build wrote.
TEST_P(PLCControlTest, EveryBlockKindDownloadsAndSynchronises) {
  // `kind` and `offset` go to the image builder as text and `form` to the controller as numbers;
  // both must describe the same block or the controller refuses the image.
  struct Case {
    const char* kind;
    const char* offset;
    plcsim::ProgramBlockForm form;
  };
  // The last case repeats kind 2 with the block at 64 instead of 8, which shows that the position
  // isn't taken for granted.
  const Case cases[] = {{"1", "8", {1, 8}}, {"2", "8", {2, 8}}, {"3", "8", {3, 8}}, {"2", "64", {2, 64}}};
  ASSERT_EQ(PLCControl_Connect(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind + " at " + c.offset);
    ASSERT_TRUE(server.WithDevice([&](plcsim::LinkDevice& d) { return d.SetProgramBlockForm(c.form); }));
    uint32_t crc = 0;
    // The CRC comes from the builder, since its place and byte order in the image change with the
    // block kind and offset.
    const qztest::Bytes bin = PrepareDownloadImage(folder.path(), kProgram, 300, c.kind, c.offset, &crc);
    ASSERT_GT(bin.size(), 264u);
    ASSERT_EQ(PLCControl_Download(), codes::kDownloadComplete);
    EXPECT_EQ(server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }), bin);
    WriteInfoFile(crc);
    EXPECT_EQ(Synchronize(), codes::kSyncComplete);
    EXPECT_EQ(controller.crc, crc);
    EXPECT_EQ(controller.compilerVersion, 300);
  }
}

// Frame types for Lose and Hold. The answer to an erase carries the same type as the erase itself,
// so the direction decides which of the two is lost.
constexpr uint8_t kStop = 0xD1, kErase = 0xCD, kStart = 0xCC, kReady = 0xA0, kAccepted = 0xA2, kEnd = 0xA5,
                  kEndAccepted = 0xA6;

// The link can recover from each of these by repeating or waiting, so every case must end with the
// complete new image. The held acceptance comes 2500 ms late, after the link has stopped waiting
// for it, and must not upset the blocks that follow.
TEST_P(PLCControlTest, DownloadsUnderFaultsBeforeTheEnd) {
  Download({
      {"no fault", {}, {}, "Download complete", Holds::kNewImage},
      {"the stop before the erase lost", Lose(kStop), {}, "Download complete", Holds::kNewImage},
      {"the erase's answer lost", {}, Lose(kErase), "Download complete", Holds::kNewImage},
      {"the start lost", Lose(kStart), {}, "Download complete", Holds::kNewImage},
      {"the ready lost", {}, Lose(kReady), "Download complete", Holds::kNewImage},
      {"two acceptances lost", {}, Lose(kAccepted, 2, 2), "Download complete", Holds::kNewImage},
      {"an acceptance later than the block's wait",
       {},
       Hold(kAccepted, 2, 2500),
       "Download complete",
       Holds::kNewImage},
      {"5 % of the datagrams lost both ways", Loss(0.05), Loss(0.05), "Download complete", Holds::kNewImage},
  });
}

// Here the two sides can disagree. When all acknowledgements are lost, the controller has still
// taken the end, and its program information block proves the image arrived, so the download
// counts as done. When all ends are lost, the controller never completes the image and holds
// nothing. In the last case it expects another block form than the image has.
TEST_P(PLCControlTest, DownloadsUnderFaultsAtTheEnd) {
  Download({
      {"the end lost", Lose(kEnd), {}, "Download complete", Holds::kNewImage},
      {"the end's acknowledgement lost", {}, Lose(kEndAccepted), "Download complete", Holds::kNewImage},
      {"every end acknowledgement lost", {}, Lose(kEndAccepted, 5), "Download complete", Holds::kNewImage},
      {"every end lost", Lose(kEnd, 5), {}, "Download error", Holds::kNothing},
      {"an image the controller refuses at its end", {}, {}, "Download error", Holds::kNothing, {2, 8}},
  });
}

// The link's window "Communicating with PLC", whose Abort the user presses as soon as
// it shows the image going, while it lives.
class AbortWhileDownloading : public qztest::ForwardingLinkUi {
 public:
  void ProgressStatus(const char* text, const char* path, int position) override {
    // Forwarded first, so the real window shows the status before the abort is pressed.
    Next().ProgressStatus(text, path, position);
    // Depends on the link's exact status text; if that changed, no abort would be pressed and the
    // download would complete.
    if (std::string(text) == "Downloading ...") plclink::PressProgressAbort();
  }
};

// Abort pressed in the progress window while the image goes: the download answers the
// user's break ("User break"), and the controller holds no program. The break ends with
// the download: the status reads at once, and the next download completes. An Abort
// pressed while no command shows the window breaks nothing.
TEST_P(PLCControlTest, AnAbortOfTheDownloadIsTheUsersBreakAndEndsWithIt) {
  ASSERT_EQ(PLCControl_Connect(), 0);
  const qztest::Bytes bin = MakeImage(300);
  int result = 0;
  {
    // The inner scope ends the aborting window here, so the second download below runs without it.
    const AbortWhileDownloading user;
    result = PLCControl_Download();
  }
  EXPECT_STREQ(GetMessageByCode(static_cast<unsigned short>(result)), "User break") << result;
  // A lambda, because the program is read twice: after the break and after the complete download.
  const auto held = [this] { return server.WithDevice([](plcsim::LinkDevice& d) { return d.Program(); }); };
  EXPECT_EQ(held(), qztest::Bytes{});
  char state = 0;
  EXPECT_EQ(PLCControl_ReadStatusChar(state), 0);
  EXPECT_EQ(state, 'S');
  // No command is showing the window now. If the press were remembered, the status read or the
  // download below would end as a user break.
  plclink::PressProgressAbort();
  EXPECT_EQ(PLCControl_ReadStatusChar(state), 0);
  EXPECT_EQ(PLCControl_Download(), codes::kDownloadComplete);
  EXPECT_EQ(held(), bin);
  EXPECT_EQ(PLCControl_Disconnect(), 0);
}

TEST_P(PLCControlTest, StatisticsAndDebuggerRequests) {
  ASSERT_EQ(PLCControl_Connect(), 0);
  tagPLCSTATUS status;
  // The filler makes a zero found later proof that the call wrote it, not a leftover.
  std::memset(&status, 0xEE, sizeof status);
  EXPECT_EQ(PLCControl_ReadCycleStatistics(status), 1);
  // The function returns 1 even on failure, so this byte is what tells an answered read from a
  // failed one: 1 here, 0 after the disconnect below.
  EXPECT_EQ(status.statistics.byte8, 1);
  EXPECT_EQ(status.statistics.values[1], 0u) << "no cycle rate before the program runs";

  uint8_t record[42] = {11};
  uint8_t reply[256] = {};
  PLCStr debugger{};
  debugger.request = {record, sizeof record, sizeof record};
  debugger.reply = {reply, sizeof reply, 0};
  const int result = PLCControl_SendDebuggerRequest(debugger);
  // The request started zeroed, so the command and the station were filled in by the call.
  EXPECT_EQ(debugger.command, '+');
  EXPECT_EQ(debugger.station, kStation);
  if (GetParam() == 'G') {
    EXPECT_EQ(result, 0);
    // The eight characters are compared by length, so the reply needs no terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(reply + 10), 8), "debugger");
  } else {
    EXPECT_EQ(result, 3050) << "debugger requests travel over UDP frames only";
  }
  // With the link closed, the next statistics read must fail.
  PLCControl_Disconnect();
  std::memset(&status, 0xEE, sizeof status);
  EXPECT_EQ(PLCControl_ReadCycleStatistics(status), 1);
  EXPECT_EQ(status.statistics.byte8, 0) << "a failed read leaves the block zeroed";
}

// The result 0 differs from kDownloadComplete, so a caller can tell that nothing was done.
TEST_P(PLCControlTest, DownloadWithoutProjectSendsNothing) {
  GetWorkspaceState().ClearWorkspace();
  EXPECT_EQ(PLCControl_Download(), 0);
}

TEST_P(PLCControlTest, MapFileOfNoFileIsRefused) {
  PLCMapFileBlock block;
  const std::string missing = folder.path() + "Lst/none.map";
  // The path must fit the 512 bytes of mapPath with its terminating zero.
  std::strcpy(block.mapPath, missing.c_str());
  EXPECT_EQ(PLCControl_ParseMapFile(block), 0);
}

// The device letter becomes the end of the test name, so a failure shows which link it concerns.
INSTANTIATE_TEST_SUITE_P(Devices, PLCControlTest, ::testing::Values('G', 'F'),
                         [](const ::testing::TestParamInfo<char>& info) { return std::string(1, info.param); });

}  // namespace
