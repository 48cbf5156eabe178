/*
 * Saves the output bytes of tool runs in one file per slot and writes them back when the same key
 * is asked for again. Keep reads the outputs and lets Compose lay them out; Restore reads the
 * file, lets Parse check it and compares the keys before it writes an output. Parse and Compose
 * must agree on the layout byte for byte, so a change to one needs the matching change in the
 * other.
 */
#include "qzstudio/build/ObjectCache.h"

#include <cstdio>

#include "platform/File.h"
#include "platform/SaveFile.h"

namespace {

// The layout: this line, the key as a block, then each output as a line of the 16
// lower-case hexadecimal digits of its check value and a block. A block is its length
// in decimal without leading zeros, a line end and its bytes.
constexpr std::string_view kSignature = "QZRUN2\n";
constexpr std::size_t kCheckDigits = 16;

uint64_t Fnv1a(std::string_view text) {
  uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : text) {
    // Without the cast a byte above 0x7F could be sign-extended and disturb the upper bits of the
    // hash too.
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

// Takes one block off the front of `rest`.
bool TakeBlock(std::string_view& rest, std::string_view& block) {
  const std::size_t end = rest.find('\n');
  // Nineteen digits at most keep the size computed below within 64 bits. "0" passes, while "05"
  // and an empty length do not, so each size has one spelling.
  if (end == std::string_view::npos || end == 0 || end > 19 || (rest[0] == '0' && end > 1)) return false;
  uint64_t size = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
    size = size * 10 + static_cast<uint64_t>(rest[i] - '0');
  }
  rest.remove_prefix(end + 1);
  // Without this test substr would quietly return a shorter block from a cut-off entry.
  if (size > rest.size()) return false;
  block = rest.substr(0, size);
  rest.remove_prefix(size);
  return true;
}

// Takes one check line off the front of `rest`.
bool TakeCheck(std::string_view& rest, uint64_t& check) {
  // At least 17 bytes are needed: sixteen digits and the line end.
  if (rest.size() <= kCheckDigits || rest[kCheckDigits] != '\n') return false;
  check = 0;
  for (std::size_t i = 0; i < kCheckDigits; ++i) {
    const char c = rest[i];
    const bool digit = c >= '0' && c <= '9', letter = c >= 'a' && c <= 'f';
    if (!digit && !letter) return false;
    check = check << 4 | static_cast<uint64_t>(digit ? c - '0' : c - 'a' + 10);
  }
  rest.remove_prefix(kCheckDigits + 1);
  return true;
}

bool SaveBytes(const std::string& path, std::string_view bytes) {
  platform::SaveFile save(path, platform::SaveSync::kNone);
  return save.Begin() && platform::OverwriteFile(save.TempPath(), bytes) && save.Commit();
}

}  // namespace

uint64_t ObjectCache::CheckValue(std::string_view bytes) { return Fnv1a(bytes); }

std::string ObjectCache::EntryPath(std::string_view slot) const {
  char name[24];
  std::snprintf(name, sizeof name, "%016llx.run", static_cast<unsigned long long>(Fnv1a(slot)));
  return folder_ + name;
}

std::string ObjectCache::Compose(std::string_view key, const std::vector<std::string>& outputs) {
  std::string entry(kSignature);
  AppendBlock(entry, key);
  for (const std::string& output : outputs) {
    char check[kCheckDigits + 2];
    std::snprintf(check, sizeof check, "%016llx\n", static_cast<unsigned long long>(CheckValue(output)));
    entry += check;
    AppendBlock(entry, output);
  }
  return entry;
}

bool ObjectCache::Parse(std::string_view entry, std::size_t count, std::string_view& key,
                        std::vector<std::string_view>& outputs) {
  if (entry.substr(0, kSignature.size()) != kSignature) return false;
  std::string_view rest = entry.substr(kSignature.size());
  if (!TakeBlock(rest, key)) return false;
  outputs.clear();
  for (std::size_t i = 0; i < count; ++i) {
    uint64_t check = 0;
    std::string_view output;
    if (!TakeCheck(rest, check) || !TakeBlock(rest, output) || CheckValue(output) != check) return false;
    outputs.push_back(output);
  }
  // Bytes left over mean more outputs than were asked for, or damage.
  return rest.empty();
}

bool ObjectCache::Restore(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const {
  if (!IsEnabled()) return false;
  const std::string path = EntryPath(slot);
  // The parsed views point into this string, so it has to outlive the writes below.
  std::string entry;
  if (!platform::ReadWholeFile(path, entry)) return false;
  std::string_view keptKey;
  std::vector<std::string_view> kept;
  if (!Parse(entry, outputs.size(), keptKey, kept)) {
    platform::RemoveFile(path);
    return false;
  }
  // Another key is no damage, so the entry stays until Keep replaces it. Since the key starts with
  // the slot's text, this also catches two slots whose hashes are equal.
  if (keptKey != key) return false;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    // Outputs before this one may already be replaced, so false here does not mean that nothing
    // was written.
    if (!SaveBytes(outputs[i], kept[i])) return false;
  }
  return true;
}

bool ObjectCache::Keep(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const {
  if (!IsEnabled()) return false;
  // Reads every output before writing, so an unreadable one leaves the old entry in place.
  std::vector<std::string> bytes(outputs.size());
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!platform::ReadWholeFile(outputs[i], bytes[i])) return false;
  }
  return SaveBytes(EntryPath(slot), Compose(key, bytes));
}
