/*
 * Moves the tools' settings between memory and one archive section per tool. Loading and saving
 * take the tools one by one, so a refusal in one section does not stop the others. A load first
 * resets a tool and then fills it in a fixed order, so a tool cut short holds the values read so
 * far over its defaults. Timeouts read from the archive and typed ones go through the same clamp.
 */
#include "qzstudio/dialogs/UserTools.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "commons/archive/ArchivePlus.h"
#include "commons/text/TrimText.h"
#include "platform/Format.h"

namespace {

constexpr const char* kSection = "USERTOOLS";

// The four texts of a tool with their keys and buffer sizes.
struct TextKey {
  const char* key;
  std::string UserTool::*field;
  unsigned size;
};
// LoadTool reads in this order and stops at the first refusal, so reordering the entries changes
// which fields survive a partial read.
constexpr TextKey kTextKeys[] = {
    {"WRK", &UserTool::workingFolder, UserTools::kTextBuffer},
    {"CMD", &UserTool::command, UserTools::kTextBuffer},
    {"ARG", &UserTool::arguments, UserTools::kTextBuffer},
    {"ENV", &UserTool::environment, UserTools::kWideBuffer},
};

// Reads one value; false when the archive refuses.
bool Read(ArchivePlus& archive, const std::string& path, const char* key, unsigned size, std::string& out) {
  std::vector<char> buffer(size, '\0');
  if (!archive.GetSectionString(path.c_str(), key, buffer.data(), size, nullptr)) return false;
  // Copies up to the first NUL, so the buffer's zero padding stays out of the string.
  out = buffer.data();
  return true;
}

}  // namespace

std::string UserTools::ToolPath(int index) { return platform::Format("\\%s\\TOOL%d", kSection, index + 1); }

int UserTools::ClampTimeout(long seconds) {
  // Clamps while the value is still a long; narrowing first could wrap a huge number into the
  // range.
  return static_cast<int>(std::clamp<long>(seconds, kMinTimeout, kMaxTimeout));
}

int UserTools::TimeoutFromText(const std::string& text) {
  const std::string trimmed(TrimText(text, kWhiteSpace));
  return ClampTimeout(std::strtol(trimmed.c_str(), nullptr, 10));
}

void UserTools::Load(ArchivePlus& archive) {
  for (int i = 0; i < kCount; ++i) LoadTool(archive, i);
}

void UserTools::LoadTool(ArchivePlus& archive, int index) {
  UserTool& tool = (*this)[index];
  tool = UserTool{};
  const std::string path = ToolPath(index);
  for (const TextKey& key : kTextKeys) {
    if (!Read(archive, path, key.key, key.size, tool.*key.field)) return;
  }
  std::string value;
  for (const auto& [key, flag] : {std::pair{"CON", &UserTool::redirect}, std::pair{"RUN", &UserTool::wait}}) {
    if (!Read(archive, path, key, kWideBuffer, value)) return;
    // Just the exact text "1" sets the flag; an empty value or "01" gives 0.
    tool.*flag = value == "1" ? 1 : 0;
  }
  if (!Read(archive, path, "TOUT", kWideBuffer, value)) return;
  tool.timeout = ClampTimeout(std::strtol(value.c_str(), nullptr, 10));
}

int UserTools::Save(ArchivePlus& archive) const {
  int ok = 1;
  // The &= calls SaveTool even after a failure, where && would skip the remaining tools.
  for (int i = 0; i < kCount; ++i) ok &= SaveTool(archive, i);
  return ok;
}

int UserTools::SaveTool(ArchivePlus& archive, int index) const {
  const UserTool& tool = (*this)[index];
  const std::string path = ToolPath(index);
  // A named local, because the table below keeps a pointer into this string until the last write.
  const std::string timeout = std::to_string(tool.timeout);
  const std::pair<const char*, const char*> values[] = {
      {"WRK", tool.workingFolder.c_str()}, {"CMD", tool.command.c_str()},      {"ARG", tool.arguments.c_str()},
      {"ENV", tool.environment.c_str()},   {"CON", tool.redirect ? "1" : "0"}, {"RUN", tool.wait ? "1" : "0"},
      {"TOUT", timeout.c_str()},
  };
  for (const auto& [key, text] : values) {
    if (!archive.UpdateSectionString(path.c_str(), key, text)) return 0;
  }
  return 1;
}
