/*
 * Checks the texts of the status bar and the command tables behind the main menu and the toolbars.
 * The status bar tests change one StatusBarTexts, or one CommSection and PLCStatus, step by step,
 * so an expectation depends on the fields set before it and the order of the lines matters. The
 * command tests walk the menu rows and the toolbar buttons and look their ids up in the prompts,
 * actions and images, so that a command entered in one table and forgotten in another fails here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commons/xml/IDEConfiguration.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/PLCStatus.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/ToolbarTable.h"

namespace {

// A status text gives way to "Ready" after twenty ticks, but not while a process of the
// queue is under way: a download longer than two seconds still says it downloads.
TEST(StatusBarTextsTest, AStatusTextGivesWayToReadyAfterTwentyTicksUnlessAProcessIsUnderWay) {
  StatusBarTexts texts;
  EXPECT_EQ(texts.ActivityText(), "Ready");
  texts.SetStatusText("Downloading...");
  for (int tick = 0; tick < 100; ++tick) texts.TickStatusText(true);
  EXPECT_EQ(texts.ActivityText(), "Downloading...");
  // A new text gets its full twenty ticks, whatever was ticked before it: the 19 ticks below leave
  // it standing and the next one brings "Ready".
  texts.SetStatusText("Saving sheet1.fbd");
  for (int tick = 0; tick < 19; ++tick) texts.TickStatusText(false);
  EXPECT_EQ(texts.ActivityText(), "Saving sheet1.fbd");
  texts.TickStatusText(false);
  EXPECT_EQ(texts.ActivityText(), "Ready");
  texts.SetCursorText(120, -8, "K1");
  EXPECT_EQ(texts.GetCursorText(), "X: 120,Y: -8 (K1)");
}

// The texts are built from the two structures alone, by a static method. Polls and cycle counter
// stay as set here for the whole test: with 13 polls the state letter is expected in the fourth of
// ten places, and 77 is the number in the last parentheses.
TEST(StatusBarTextsTest, ConnectionTextsBySerialAndLanPorts) {
  CommSection comm;
  PLCStatus status;
  status.runState = PLCStatus::kRunning;
  status.polls = 13;
  status.SetCycleCounter(3, 77);
  comm.portType = 1;
  comm.serialPort = 2;
  comm.serialBaudRate = 38400;
  comm.stationAddress = 5;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status), "COM2: 38400 N81 - Adr = 5 (___R______)(77)");
  // A port number of 33 gets no COM name, so the text begins with the colon.
  comm.serialPort = 33;
  status.runState = PLCStatus::kStopped;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status), ": 38400 N81 - Adr = 5 (___S______)(77)");
  comm.portType = 3;
  // The address is held with its first part in the highest byte: C0 is 192, A8 is 168, 01 is 1 and
  // 64 is 100.
  comm.lanAddress = 0xC0A80164;
  comm.tunnelUsesSerialBaudRate = 0;
  comm.tunnelBaudRate = 9600;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status),
            "ETH: IP 192.168.1.100 - TNL 9600 N81 - Adr = 5 (___S______)(77)");
  // With this flag set the tunnel shows the serial rate, 38400, in place of its own 9600.
  comm.tunnelUsesSerialBaudRate = 1;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status),
            "ETH: IP 192.168.1.100 - TNL 38400 N81 - Adr = 5 (___S______)(77)");
  // This port is not written out, and the text stays as it was without one; 40123 below is
  // appended to the address.
  comm.lanPort = 1855;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status),
            "ETH: IP 192.168.1.100 - TNL 38400 N81 - Adr = 5 (___S______)(77)");
  comm.lanAddress = 0x7F000001;
  comm.lanPort = 40123;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status),
            "ETH: IP 127.0.0.1:40123 - TNL 38400 N81 - Adr = 5 (___S______)(77)");
  // The simulated controller there has ended: its address is not named.
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status, true),
            "ETH: IP none (the simulated controller has ended) - TNL 38400 N81 - Adr = 5 (___S______)(77)");
  // A named device takes the place of the COM name, even though serialPort still holds 33.
  comm.portType = 1;
  comm.serialDevice = "/dev/pts/7";
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status), "/dev/pts/7: 38400 N81 - Adr = 5 (___S______)(77)");
  comm.portType = 2;
  EXPECT_EQ(StatusBarTexts::ConnectionText(comm, status), "");
}

TEST(StatusBarTextsTest, ModifiedFlags) {
  EXPECT_EQ(StatusBarTexts::ModifiedFlagsText(0), "");
  EXPECT_EQ(StatusBarTexts::ModifiedFlagsText(kModifiedWorkspace), "*W*");
  EXPECT_EQ(StatusBarTexts::ModifiedFlagsText(kModifiedDocument), "*D*");
  // Both flags together share one pair of asterisks, W before D, and are not two texts in a row.
  EXPECT_EQ(StatusBarTexts::ModifiedFlagsText(kModifiedWorkspace | kModifiedDocument), "*WD*");
}

TEST(FrameCommandsTest, TooltipsAreTheWholeCommandStringOrQuestionMarks) {
  char text[200];
  EXPECT_STREQ(ToolbarTooltipText(kCmdCompile, text), "Compiles the project\nCompile");
  EXPECT_STREQ(ToolbarTooltipText(1, text), "???");
}

// Every toolbar button and menu item has a command string, so none shows "???"; the
// three buttons between the separators of "Standard & Edit" say what the sheets do
// with them.
TEST(FrameCommandsTest, EveryButtonAndMenuItemSaysWhatItDoes) {
  std::vector<uint16_t> ids;
  for (const MenuRow& row : MainMenuRows()) {
    if (row.kind == MenuRowKind::kItem) ids.push_back(row.id);
  }
  for (const ToolbarDefinition& toolbar : ToolbarDefinitions()) {
    for (const uint16_t button : toolbar.buttons) {
      // A 0 in a button list names no command and has no prompt to look up.
      if (button != 0) ids.push_back(button);
    }
  }
  for (const uint16_t id : ids) {
    const char* prompt = GetCommandString(id);
    // This has to end the test and not merely report, as a string_view must not be made from a
    // null pointer.
    ASSERT_NE(prompt, nullptr) << id;
    const std::string_view text(prompt);
    EXPECT_NE(text.find('\n'), std::string_view::npos) << id;  // status text and tooltip
    EXPECT_EQ(text.find("???"), std::string_view::npos) << id;
  }
  struct Case {
    uint16_t id;
    const char* text;
    const char* image;
  };
  const Case cases[] = {{kCmdNoAction, "No Action", "edit-none"},
                        {kCmdNodeNumbers, "Node Numbers", "format-list-ordered"},
                        {kCmdPinHelp, "Pin Help", "help-contextual"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(FindCommandAction(c.id)->text, c.text);
    EXPECT_STREQ(CommandImageName(c.id), c.image);
    EXPECT_NE(std::string_view(GetCommandString(c.id)).find(c.text), std::string_view::npos);
  }
}

// Popups nest and close; every item and toolbar button names a command of the table,
// and every button has its command's image.
TEST(FrameCommandsTest, MenuAndToolbarsUseTheCommandTable) {
  int depth = 0;
  for (const MenuRow& row : MainMenuRows()) {
    depth += row.kind == MenuRowKind::kPopup ? 1 : row.kind == MenuRowKind::kEndPopup ? -1 : 0;
    // Checked at each row, because a popup closed before it was opened could still bring the final
    // depth to 0.
    ASSERT_GE(depth, 0);
    if (row.kind == MenuRowKind::kItem) {
      EXPECT_NE(FindCommandAction(row.id), nullptr) << row.id;
    }
  }
  EXPECT_EQ(depth, 0);
  for (uint16_t look = kFirstLook; look <= kLastLook; ++look) EXPECT_NE(FindCommandAction(look), nullptr);
  for (const ToolbarDefinition& toolbar : ToolbarDefinitions()) {
    for (const uint16_t button : toolbar.buttons) {
      if (button != 0) {
        EXPECT_NE(FindCommandAction(button), nullptr) << button;
        EXPECT_NE(CommandImageName(button), nullptr) << button;
      }
    }
    // Compares addresses, not contents: were two toolbars to share a toggle command, the lookup
    // would give the same one for both and fail for the other.
    EXPECT_EQ(FindToolbarByToggle(toolbar.toggleCommand), &toolbar);
  }
  // The size counts the 0 entries of the list as well as the commands.
  EXPECT_EQ(FindToolbar(89)->buttons.size(), 11u);
  EXPECT_STREQ(FindToolbar(117)->title, "Standard & Edit");
}

}  // namespace
