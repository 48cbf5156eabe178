/*
 * Starts the child with its output captured and blocks in the constructor until the first line
 * yields the port.
 */
#include "testsupport/LinkControllerChild.h"

#include <cstdlib>
#include <cstring>

namespace qztest {

LinkControllerChild::LinkControllerChild(const std::string& program, const std::vector<std::string>& arguments) {
  child_.OpenPipe();
  platform::SpawnOptions options;
  options.argv = {program};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.captureOutput = true;
  started_ = child_.Start(options) == 0;
  char line[128] = {};
  std::size_t n = 0;
  // Reading single bytes leaves later output in the pipe. The zeroed buffer keeps its last byte as
  // terminator.
  while (started_ && n < sizeof line - 1 && (n == 0 || line[n - 1] != '\n')) {
    if (child_.Read(line + n, 1) != 1) break;
    ++n;
  }
  const char* colon = std::strrchr(line, ':');
  port_ = colon ? static_cast<uint16_t>(std::atoi(colon + 1)) : 0;
}

void LinkControllerChild::Kill() {
  if (started_ && !child_.HasEnded()) child_.Kill([](const char*, std::size_t) {});
}

}  // namespace qztest
