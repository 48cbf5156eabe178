// The simulated controller's link program as a child process on a free port of the
// loopback address, the IDE's link to it, and sample sheets made into programs the
// way the IDE's build makes them and downloaded over the link: what the timing tests
// and their benchmarks run the controller's programs on.
//
//   LinkedController controller(PLCSIM_LINK, QZ_STDLIB_SLX);
//   ASSERT_TRUE(controller.Start()) << controller.Why();
//   ASSERT_TRUE(controller.Download(*SampleSheets::Find("blinker"))) << controller.Why();
//   controller.Client().Send(PlcCommand::kRun);
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "commons/os/LinkControllerChild.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "tests/IdeLinkClient.h"

struct SampleSheet;
class SheetProgram;

class LinkedController {
 public:
  // The link program at `linkProgram`; the sheets drawn from the library at `library`.
  LinkedController(const std::string& linkProgram, std::string library);
  ~LinkedController();
  LinkedController(const LinkedController&) = delete;
  LinkedController& operator=(const LinkedController&) = delete;

  // Loads the library and connects to the link program; false with Why() when
  // either fails.
  bool Start();
  // The sheet compiled, built and downloaded; false with Why() when a step fails.
  bool Download(const SampleSheet& sample);

  IdeLinkClient& Client() { return *client_; }
  // Holds the link program's process for `length`, as a busy host may hold it, and
  // lets it go; false when it could not be held or let go. The hold began after
  // `stopping` and before `stopped`.
  bool Hold(std::chrono::milliseconds length, std::chrono::steady_clock::time_point& stopping,
            std::chrono::steady_clock::time_point& stopped);
  const std::string& Why() const { return why_; }

 private:
  bool Fail(const std::string& why);

  std::string libraryPath_;
  LibraryV200 library_;
  LinkControllerChild child_;
  std::unique_ptr<IdeLinkClient> client_;
  std::unique_ptr<SheetProgram> program_;
  std::string why_;
};
