// The diagnostic log's lines and marks, the message box of RaiseError, the channel
// logs, the counters and the debugger request producers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/ByteBuffer.h"
#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "msgcenter/msgcenter.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/DebuggerRequests.h"
#include "qzstudio/diagnostics/Diag.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// What Unstamp leaves of a stamp, with the separator after it.
const std::string kStamp = "[T] - ";
// Has to match the build text that DiagLogLine writes; a new build number, letter or date there
// must be repeated here.
const std::string kBuild = "(431.N 'Gen. 31, 2018') ";

// The log text with each line's time stamp ("[Sun Dec 13 14:28:06 2026]") shown as
// "[T]"; a stamp of another shape stays as it is.
std::string Unstamp(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The newline stays with its line, so the pieces join up to the original text. A last line
    // without one runs to the end.
    end = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(start, end - start);
    // The 24-character stamp fills positions 1 to 24, which puts the closing bracket at 25. In the
    // sample above, blanks stand at 4, 8, 11 and 20 and colons at 14 and 17. The length is tested
    // first so that these positions exist.
    const bool stamped = line.size() > 26 && line[0] == '[' && line[25] == ']' && line[4] == ' ' && line[8] == ' ' &&
                         line[11] == ' ' && line[14] == ':' && line[17] == ':' && line[20] == ' ';
    out += stamped ? "[T]" + line.substr(26) : line;
    start = end;
  }
  return out;
}

// Gives each test an empty log folder and catches the message boxes in a vector, so that nothing
// waits for a user.
class DiagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zero pauses keep the tests fast; the defaults would add 200 ms for each error line and 100
    // ms for each other line.
    SetDiagSettings({folder.path(), 0, 0});
    InstallDiagnostics();
    previousBox = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          boxes.push_back(text);
          return 1;
        });
    // The compiler messages live outside the fixture, so those of an earlier test would otherwise
    // be counted.
    CompilerMessageClear();
  }
  void TearDown() override {
    // The installed handler holds this fixture's address and must be gone before the fixture is
    // destroyed.
    platform::SetMessageHandler(previousBox);
    SetRaiseErrorHandler({});
    SetLogMessageHandler({});
    SetDiagCounterHandler({});
  }
  std::string CoreLog() const {
    const std::string path = folder.path() + "corelog.txt";
    // With no line logged there is no file, which counts as an empty log.
    return platform::PathExists(path) ? qztest::ReadWholeFile(path) : "";
  }

  qztest::TempFolder folder;
  std::vector<std::string> boxes;
  platform::MessageHandler previousBox;
};

TEST_F(DiagTest, RaiseErrorLogsWithoutShowingAndMarksStartAndClose) {
  // The code is logged as 16 bits: 65536 - 5 = 65531.
  RaiseError(-5, 0, 1, "mapping.cpp", 42, nullptr);
  RaiseError(10, 0, 1, nullptr, 0, nullptr);
  RaiseError(13, 0, 1, nullptr, 0, nullptr);
  // Asks for neither box nor log, so the expected text has no line with code 7.
  RaiseError(7, 0, 0, nullptr, 0, nullptr);
  // The start mark stands before the line of code 10 and the close mark after that of code 13.
  // Marks carry no build text, and a null source leaves out the Source and Line parts.
  const std::string expected = kStamp + kBuild + "RaiseError : Code=65531 Source=<mapping.cpp> Line=<42>\n" + kStamp +
                               "##### PROGRAM START #####\n" + kStamp + kBuild + "RaiseError : Code=10\n" + kStamp +
                               kBuild + "RaiseError : Code=13\n" + kStamp + "@@@@@ PROGRAM CLOSED @@@@@\n";
  EXPECT_EQ(Unstamp(CoreLog()), expected);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(CompilerMessageCheck(), 0);
}

// The box tells the user the text; the source file and line go to the log, also
// when the caller did not ask for it.
TEST_F(DiagTest, RaiseErrorShownGoesToTheBoxTheMessagesAndTheLog) {
  // The third argument is 0, so no log was asked for, yet the line is expected below because the
  // report is shown.
  EXPECT_EQ(RaiseError(3500, 1, 0, "build.cpp", 7, "disk full"), 3500);
  // The caller gets -5 back unchanged; only the reported code becomes 65531.
  EXPECT_EQ(RaiseError(-5, 1, 1, "frame.cpp", 12, nullptr), -5);
  // With a text, the box shows it first and then the code after a blank line; without one, the
  // code stands alone.
  EXPECT_EQ(boxes, (std::vector<std::string>{"disk full\n\nInternal error 3500", "Internal error 65531"}));
  ASSERT_EQ(CompilerMessageCheck(), 2);
  const CompilerMessageItem* item = CompilerMessageGetFirst();
  EXPECT_EQ(item->kind, 'M');
  EXPECT_STREQ(item->text.GetSafeString(), "RaiseError : Code=3500 Source=<build.cpp> Line=<7>\n");
  EXPECT_EQ(Unstamp(CoreLog()), kStamp + kBuild + "RaiseError : Code=3500 Source=<build.cpp> Line=<7>\n" + kStamp +
                                    kBuild + "RaiseError : Code=65531 Source=<frame.cpp> Line=<12>\n");
}

TEST_F(DiagTest, LogAndChannelLines) {
  // The source and line come before the values to format, so 3 fills the %d and 12 is the line
  // number.
  LogPrintf("Memory mapping: %d", "arm.cpp", 12, 3);
  ChannelLogPrintf(2, "frame %s", "x.cpp", 1, "F7");
  // Channel 4 is the first one past the valid range of 0 to 3.
  ChannelLogPrintf(4, "ignored", "x.cpp", 1);
  EXPECT_EQ(Unstamp(CoreLog()), kStamp + kBuild + "LOG: Msg=<Memory mapping: 3> Source=<arm.cpp> Line=<12>\n");
  EXPECT_EQ(Unstamp(qztest::ReadWholeFile(folder.path() + "alog2.txt")), kStamp + kBuild + "frame F7\n");
  EXPECT_FALSE(platform::PathExists(folder.path() + "alog4.txt"));
}

TEST_F(DiagTest, MissingLogFolderDropsTheLineButShowsTheBox) {
  // The log creates files but no folders, so this path can't be opened and the line is lost. The
  // box must still appear.
  SetDiagSettings({folder.path() + "none/", 0, 0});
  RaiseError(1, 1, 1, nullptr, 0, nullptr);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(platform::PathExists(folder.path() + "none"));

  // Before the configuration names a log folder: nothing in the current folder.
  SetDiagSettings({"", 0, 0});
  kQC_String& configured = GetIDEConfiguration().ideOptions.folder_log;
  // The configuration is global, so its folder is saved here and put back at the end for the tests
  // that follow.
  const kQC_String kept = configured;
  configured = "";
  EXPECT_EQ(DiagLogPath("corelog.txt"), "");
  const std::string current = platform::CurrentFolder();
  // The current folder may already hold such a file, so the test compares its presence before and
  // after the call and doesn't demand that it be absent.
  const bool stray = platform::PathExists(current + "/corelog.txt");
  RaiseError(1, 1, 1, nullptr, 0, nullptr);
  EXPECT_EQ(platform::PathExists(current + "/corelog.txt"), stray);
  EXPECT_EQ(boxes.size(), 2u);
  configured = kept;
}

TEST_F(DiagTest, CountersCountAndKeepTheLastValue) {
  // The counters are global and InstallDiagnostics doesn't reset them, so counts from earlier
  // tests have to be cleared.
  DiagCountersClear();
  DiagCounterIncrement(5, 70);
  DiagCounterIncrement(5, 71);
  // Index 256 is one past the last counter; the call must leave the others alone, and counter 255
  // is read below.
  DiagCounterIncrement(256, 9);
  EXPECT_EQ(DiagCounterGetCount(5), 2u);
  // A new value replaces the old one and isn't added to it: 71, not 141.
  EXPECT_EQ(DiagCounterGetValue(5), 71);
  EXPECT_EQ(DiagCounterGetCount(255), 0u);
  DiagCountersClear();
  EXPECT_EQ(DiagCounterGetValue(5), 0);
}

TEST(DebuggerRequestsTest, RecordsReachTheLiveControlQueue) {
  Dispatcher& dispatcher = GetDispatcher();
  ASSERT_EQ(dispatcher.Subscribe(kLiveControlSubscriber, nullptr, 100), 1);
  // Leaves the subscriber known but inactive, so the request sent next must vanish. The queue seen
  // after subscribing again has to be empty.
  dispatcher.Unsubscribe(kLiveControlSubscriber);
  Debugger_Run();
  ASSERT_EQ(dispatcher.Subscribe(kLiveControlSubscriber, nullptr, 100), 1);
  DispatcherQueue* queue = dispatcher.GetQueue(kLiveControlSubscriber);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->GetPendingCount(), 0) << "no request while the thread was not subscribed";

  struct Case {
    // A plain function pointer is enough, since a lambda without captures converts to one; that is
    // how the call with arguments fits into the table.
    int (*send)();
    uint32_t key;
    uint8_t command;
    uint32_t first, second;
  };
  const Case cases[] = {
      {Debugger_Run, kDebuggerRunKey, 11, 0, 0},
      {Debugger_Break, 0, 8, 0, 0},
      {Debugger_ReadStatus, kDebuggerOtherKey, 13, 0, 0},
      {Debugger_Command68, kDebuggerOtherKey, 68, 0, 0},
      {[] { return Debugger_ReadProcessSP(0x11223344, 0xAABB0028); }, kDebuggerOtherKey, 7, 0x11223344, 0x28},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.send(), 0);
    uint16_t code = 0, sender = 0, length = 0;
    // Larger than the payload, so the length check below can tell a payload of the wrong size.
    uint8_t payload[64] = {};
    ASSERT_EQ(queue->Pop(&code, &sender, payload, &length, sizeof payload), 1);
    EXPECT_EQ(code, kDebuggerRequestCode);
    EXPECT_EQ(sender, kMainFrameSubscriber);
    ASSERT_EQ(length, kDebuggerPayloadSize);
    ByteBuffer* buffer = DebuggerPayloadBuffer(payload);
    ASSERT_NE(buffer, nullptr);
    // Starts at zero so that the comparison also covers the bytes no field uses.
    std::vector<uint8_t> expected(kDebuggerRecordSize, 0);
    for (int i = 0; i < 4; ++i) {
      // Lowest byte first: the run key 0x52554E21 is expected as 21 4E 55 52.
      expected[i] = static_cast<uint8_t>(c.key >> (8 * i));
      expected[10 + i] = static_cast<uint8_t>(c.first >> (8 * i));
      expected[14 + i] = static_cast<uint8_t>(c.second >> (8 * i));
    }
    expected[8] = c.command;
    EXPECT_EQ(std::vector<uint8_t>(buffer->GetData(), buffer->GetData() + kDebuggerRecordSize), expected);
    // Having popped the request, the test is the receiver and owns the buffer.
    ByteBuffer::Delete(&buffer);
  }
  // The dispatcher is shared, so the subscription must not outlast the test.
  dispatcher.Unsubscribe(kLiveControlSubscriber);
}

}  // namespace
