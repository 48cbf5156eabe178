/*
 * Starts a program as a child process and finds the port in the first line it prints. The
 * constructor does both and blocks until that line is complete, the output ends or 256 characters
 * are in. After a failed start the reason takes the line's place, and HasEnded and Kill do
 * nothing.
 */
#include "commons/os/LinkControllerChild.h"

#include <charconv>
#include <chrono>
#include <cstring>

#include "platform/Process.h"

namespace {

constexpr std::size_t kLongestLine = 256;
constexpr const char* kEndWithParent = "--end-with-parent";

void Drop(const char*, std::size_t) {}

// The port after the last ':' of an endpoint line ("udp: 127.0.0.1:PORT"); 0 for
// any other line.
uint16_t EndpointPort(const std::string& line) {
  const std::size_t colon = line.rfind(':');
  if (line.find(": ") == std::string::npos || colon == std::string::npos) return 0;
  uint16_t port = 0;
  const char* end = line.data() + line.size();
  const auto [stop, error] = std::from_chars(line.data() + colon + 1, end, port);
  return error == std::errc() && stop == end ? port : 0;
}

}  // namespace

LinkControllerChild::LinkControllerChild(const std::string& program, const std::vector<std::string>& arguments) {
  child_.OpenPipe();
  platform::SpawnOptions options;
  options.argv = {program};
  options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
  options.argv.emplace_back(kEndWithParent);
  options.argv.push_back(std::to_string(platform::ProcessId()));
  options.captureOutput = true;
  const int error = child_.Start(options);
  started_ = error == 0;
  if (!started_) {
    firstLine_ = program + ": " + std::strerror(error);
    return;
  }
  // Read byte by byte so that nothing after the line end is taken from the pipe here.
  char c = 0;
  while (firstLine_.size() < kLongestLine && child_.Read(&c, 1) == 1 && c != '\n') firstLine_ += c;
  port_ = EndpointPort(firstLine_);
}

bool LinkControllerChild::HasEnded() {
  return started_ &&
         child_.WaitDraining(std::chrono::milliseconds(0), Drop) == platform::ChildProcess::WaitResult::Exited;
}

void LinkControllerChild::Kill() {
  if (started_ && !child_.HasEnded()) child_.Kill(Drop);
}
