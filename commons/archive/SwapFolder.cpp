/*
 * Builds the paths of swap files and clears away those whose process has ended. Asking for a file
 * name goes through the folder lookup, which makes and sweeps the folder once and then remembers
 * it. The sweep recovers the process id from each name, so its checks and the format in
 * NewFileName must change together.
 */
#include "commons/archive/SwapFolder.h"

#include <charconv>
#include <mutex>
#include <string_view>
#include <vector>

#include "commons/streams/UserFolders.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/Process.h"

namespace {

constexpr std::string_view kSuffix = ".swp";
constexpr std::size_t kNumberDigits = 8;

// The process id of a swap file's name, or 0 when the name is not one of ours.
uint32_t OwnerOf(std::string_view name) {
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || name.size() != dash + 1 + kNumberDigits + kSuffix.size()) return 0;
  if (name.substr(name.size() - kSuffix.size()) != kSuffix) return 0;
  const std::string_view number = name.substr(dash + 1, kNumberDigits);
  if (number.find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
  uint32_t id = 0;
  // The digits must reach right up to the dash: "12x-0000000a.swp" has a fitting length but parses
  // only as far as the x and gives 0.
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, id);
  return error == std::errc() && end == name.data() + dash ? id : 0;
}

}  // namespace

std::string SwapFolder::Path() {
  static std::mutex mutex;
  static std::string prepared;
  std::string folder = UserFolders::Runtime() + "swap/";
  std::lock_guard lock(mutex);
  // A folder that could not be made is not remembered, so the next call tries again.
  if (folder != prepared && platform::MakePrivateFolders(folder)) {
    RemoveStale(folder);
    prepared = folder;
  }
  return folder;
}

std::string SwapFolder::NewFileName(uint32_t number) {
  return platform::Format("%s%lu-%08lx.swp", Path(), platform::ProcessId(), number);
}

int SwapFolder::RemoveStale(const std::string& folder) {
  std::vector<std::string> names;
  if (!platform::ListFolder(folder, names)) return 0;
  int removed = 0;
  for (const std::string& name : names) {
    const uint32_t owner = OwnerOf(name);
    if (owner != 0 && !platform::ProcessExists(owner) && platform::RemoveFile(folder + name)) ++removed;
  }
  return removed;
}
