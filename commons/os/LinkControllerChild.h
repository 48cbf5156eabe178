// The simulated controller's link program (plcsim_link) as a child process: started
// with its arguments and told to end with this process (so a killed parent leaves
// none behind), its first line read for the endpoint it names ("udp: 127.0.0.1:PORT")
// or for why it refused to start, ended by its process id when the owner says or goes;
// an end of its own is noticed (and the child reaped) when the owner asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

class LinkControllerChild {
 public:
  LinkControllerChild(const std::string& program, const std::vector<std::string>& arguments);
  ~LinkControllerChild() { Kill(); }
  LinkControllerChild(const LinkControllerChild&) = delete;
  LinkControllerChild& operator=(const LinkControllerChild&) = delete;

  // The port of the endpoint its first line names; 0 when it did not start.
  uint16_t Port() const { return port_; }
  // Its first line without the line end: the endpoint ("udp: 127.0.0.1:PORT"), or
  // why it did not start.
  const std::string& FirstLine() const { return firstLine_; }
  // Its process id; -1 when it could not be started.
  int Id() const { return child_.Id(); }
  // Whether it ran and has ended, reaped then; what it wrote since its first line is
  // read and dropped, so that it never waits on a full pipe.
  bool HasEnded();
  // Its exit code once it has ended (128 + the signal's number when a signal ended it).
  int ExitCode() const { return child_.GetExitCode(); }
  // Ends it (nothing when it has ended).
  void Kill();

 private:
  platform::ChildProcess child_;
  bool started_ = false;
  uint16_t port_ = 0;
  std::string firstLine_;
};
