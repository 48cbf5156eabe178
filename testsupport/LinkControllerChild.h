// The simulated controller's link program (plcsim_link) as a child process of a test:
// started with its arguments, its first line read for the endpoint it names
// ("udp: 127.0.0.1:PORT"), ended by its process when the test says or goes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ChildProcess.h"

namespace qztest {

class LinkControllerChild {
 public:
  LinkControllerChild(const std::string& program, const std::vector<std::string>& arguments);
  ~LinkControllerChild() { Kill(); }
  LinkControllerChild(const LinkControllerChild&) = delete;
  LinkControllerChild& operator=(const LinkControllerChild&) = delete;

  // The port of the endpoint its first line names; 0 when it did not start.
  uint16_t Port() const { return port_; }
  // Ends it (nothing when it has ended).
  void Kill();

 private:
  platform::ChildProcess child_;
  bool started_ = false;
  uint16_t port_ = 0;
};

}  // namespace qztest
