#include "qzstudio/build/ObjectCache.h"

#include <cstdint>
#include <cstdio>

#include "platform/File.h"
#include "platform/SaveFile.h"

namespace {

constexpr std::string_view kSignature = "QZRUN1\n";

uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

void AppendBlock(std::string& entry, std::string_view bytes) {
  entry += std::to_string(bytes.size());
  entry += '\n';
  entry += bytes;
}

// Takes one "<decimal length>\n<bytes>" block off the front of `rest` (the length
// without leading zeros, as Compose writes it).
bool TakeBlock(std::string_view& rest, std::string_view& block) {
  const std::size_t end = rest.find('\n');
  if (end == std::string_view::npos || end == 0 || end > 19 || (rest[0] == '0' && end > 1)) return false;
  uint64_t size = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    size = size * 10 + static_cast<uint64_t>(rest[i] - '0');
  }
  rest.remove_prefix(end + 1);
  if (size > rest.size()) return false;
  block = rest.substr(0, size);
  rest.remove_prefix(size);
  return true;
}

bool SaveBytes(const std::string& path, std::string_view bytes) {
  platform::SaveFile save(path, platform::SaveSync::kNone);
  return save.Begin() && platform::OverwriteFile(save.TempPath(), bytes) && save.Commit();
}

}  // namespace

std::string ObjectCache::EntryPath(std::string_view slot) const {
  char name[24];
  std::snprintf(name, sizeof name, "%016llx.run", static_cast<unsigned long long>(Fnv1a(slot)));
  return folder_ + name;
}

std::string ObjectCache::Compose(std::string_view key, const std::vector<std::string>& outputs) {
  std::string entry(kSignature);
  AppendBlock(entry, key);
  for (const std::string& output : outputs) AppendBlock(entry, output);
  return entry;
}

bool ObjectCache::Parse(std::string_view entry, std::string_view key, std::size_t count,
                        std::vector<std::string>& out) {
  if (entry.substr(0, kSignature.size()) != kSignature) return false;
  std::string_view rest = entry.substr(kSignature.size());
  std::string_view block;
  if (!TakeBlock(rest, block) || block != key) return false;
  out.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (!TakeBlock(rest, block)) return false;
    out.emplace_back(block);
  }
  return rest.empty();
}

bool ObjectCache::Restore(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const {
  if (!IsEnabled()) return false;
  std::string entry;
  std::vector<std::string> kept;
  if (!platform::ReadWholeFile(EntryPath(slot), entry) || !Parse(entry, key, outputs.size(), kept)) return false;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!SaveBytes(outputs[i], kept[i])) return false;
  }
  return true;
}

bool ObjectCache::Keep(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const {
  if (!IsEnabled()) return false;
  std::vector<std::string> bytes(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!platform::ReadWholeFile(outputs[i], bytes[i])) return false;
  }
  return SaveBytes(EntryPath(slot), Compose(key, bytes));
}
