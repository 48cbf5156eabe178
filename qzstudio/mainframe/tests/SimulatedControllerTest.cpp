#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/Format.h"
#include "plclink/plclink.h"
#include "qzstudio/mainframe/SimulatedController.h"
#include "qzstudio/plclink/SessionController.h"
#include "testsupport/ProcessGone.h"

namespace {

// The port link of a fresh configuration: COM1 by its number, no controller of the
// user's own.
CommSection FreshComm() {
  CommSection comm;
  comm.portType = plclink::kPortSerial;
  comm.serialPort = 1;
  return comm;
}

// NoteEnd asked until it tells of the end, as the frame's tick does; its line, empty
// when nothing was told within 10 s.
std::string NoteEndWithin(SimulatedController& simulator, const CommSection& comm) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string told;
  while ((told = simulator.NoteEnd(comm)).empty() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return told;
}

// The link program killed from outside while the session reaches it: its end is told
// once and the child reaped at once (no zombie left). The next connection starts a
// new one at a new address for a configuration that names no controller of the
// user's own; one the user chose in the Port settings (the session's link then taken
// off, as the settings do) is never replaced.
TEST(SimulatedControllerTest, AnEndedLinkProgramIsReapedAndReplacedUnlessTheUserChoseAController) {
  const struct {
    const char* chosen;
    uint8_t portType;
    uint8_t serialPort;
    const char* serialDevice;
    bool replaced;
  } cases[] = {
      {"none", plclink::kPortSerial, 1, "", true},
      {"LAN", plclink::kPortUdp, 1, "", false},
      {"COM2", plclink::kPortSerial, 2, "", false},
      {"device path", plclink::kPortSerial, 1, "/dev/ttyUSB0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    SimulatedController simulator;
    CommSection comm = FreshComm();
    const std::string started = simulator.Start(PLCSIM_LINK, comm);
    const int first = simulator.Id();
    ASSERT_GT(first, 0) << started;
    ASSERT_TRUE(GetSessionController().has_value());
    EXPECT_EQ(simulator.NoteEnd(comm), "");  // it runs
    comm.portType = c.portType;
    comm.serialPort = c.serialPort;
    comm.serialDevice = c.serialDevice;
    if (!c.replaced) SetSessionController(std::nullopt);

    ASSERT_EQ(kill(first, SIGKILL), 0);
    const std::string ended =
        platform::Format("The simulated controller (plcsim_link, process %d) has ended (exit code %d)%s", first,
                         128 + SIGKILL, c.replaced ? "; the next connection starts a new one." : ".");
    EXPECT_EQ(NoteEndWithin(simulator, comm), ended);
    const std::optional<SessionController> gone = GetSessionController();
    EXPECT_EQ(gone.has_value(), c.replaced);
    if (gone) {
      EXPECT_TRUE(gone->ended) << "the status bar names no controller that has ended";
    }
    EXPECT_TRUE(qztest::ProcessReaped(first));
    EXPECT_EQ(simulator.Id(), -1);
    EXPECT_EQ(simulator.NoteEnd(comm), "");  // told once

    const std::string replaced = simulator.ReplaceEnded(comm);
    EXPECT_EQ(simulator.ReplaceEnded(comm), "");  // one replacement
    if (!c.replaced) {
      EXPECT_EQ(replaced, "");
      EXPECT_EQ(simulator.Id(), -1);
      EXPECT_FALSE(GetSessionController().has_value());
      continue;
    }
    const int second = simulator.Id();
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    const std::optional<SessionController> now = GetSessionController();
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->address, 0x7F000001u);
    EXPECT_FALSE(now->ended);
    EXPECT_EQ(replaced, platform::Format("The simulated controller (plcsim_link, process %d) answers at "
                                         "127.0.0.1:%d; a real controller is chosen in Project > Port...",
                                         second, now->port));
    simulator.Stop();
    EXPECT_TRUE(qztest::ProcessReaped(second));
    EXPECT_FALSE(GetSessionController().has_value());
  }
}

// The frame goes while the link program it told ended waits for the next connection:
// the session's link no longer names that program's address.
TEST(SimulatedControllerTest, StoppedAfterItsEndTheSessionNamesNoController) {
  const CommSection comm = FreshComm();
  {
    SimulatedController simulator;
    simulator.Start(PLCSIM_LINK, comm);
    const int id = simulator.Id();
    ASSERT_GT(id, 0);
    ASSERT_EQ(kill(id, SIGKILL), 0);
    ASSERT_NE(NoteEndWithin(simulator, comm), "");
    EXPECT_TRUE(GetSessionController().has_value()) << "named until it is replaced";
  }
  EXPECT_FALSE(GetSessionController().has_value());
}

}  // namespace
