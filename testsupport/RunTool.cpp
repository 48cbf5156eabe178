/*
 * Starts the child with captured output and drains it while waiting, for which it allows 60
 * seconds.
 */
#include "testsupport/RunTool.h"

#include <chrono>

#include "platform/ChildProcess.h"

namespace qztest {

std::string RunTool(const std::vector<std::string>& argv, int& exitCode, const std::string& workingFolder) {
  platform::ChildProcess child;
  // Set before anything can fail, so both early returns report a tool that did not run.
  exitCode = -1;
  if (child.OpenPipe() != 0) return {};
  platform::SpawnOptions options;
  options.argv = argv;
  options.workingFolder = workingFolder;
  options.captureOutput = true;
  if (child.Start(options) != 0) return {};
  std::string output;
  child.WaitDraining(std::chrono::seconds(60), [&](const char* data, std::size_t size) { output.append(data, size); });
  exitCode = child.GetExitCode();
  return output;
}

}  // namespace qztest
