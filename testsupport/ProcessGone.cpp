#include "testsupport/ProcessGone.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace qztest {
namespace {

// A process that has not ended: /proc/<id>/stat exists and its state (the field
// after the name in parentheses) is not 'Z'.
bool Running(int id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const std::size_t name = text.rfind(')');
  return name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
}

}  // namespace

bool WaitProcessGone(int id, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (Running(id)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool ProcessReaped(int id) { return !std::filesystem::exists("/proc/" + std::to_string(id)); }

}  // namespace qztest
