/*
 * Keeps a list of distinct paths, newest first and at most kCapacity long. Load and Add pass each
 * path through Clean, so that duplicates can be found by plain comparison.
 */
#include "qzstudio/mainframe/RecentFileList.h"

#include <algorithm>
#include <filesystem>

std::string RecentFileList::Clean(const std::string& path, const std::string& folder) {
  if (path.empty()) return {};
  std::filesystem::path full(path);
  if (full.is_relative()) full = std::filesystem::path(folder) / full;
  // Works on the text alone, without touching the disk: "/a/../b/" becomes "/b/", and the loop
  // below makes it "/b".
  std::string clean = full.lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

std::string RecentFileList::MenuText(std::size_t index, const std::string& path) {
  std::string text = "&" + std::to_string(index + 1) + " ";
  for (const char c : path) {
    text += c;
    // Doubled so that a menu shows it literally: "R&D" at index 0 gives "&1 R&&D".
    if (c == '&') text += '&';
  }
  return text;
}

void RecentFileList::Load(const std::vector<std::string>& stored, const std::string& folder) {
  files_.clear();
  for (const std::string& entry : stored) {
    const std::string path = Clean(entry, folder);
    if (path.empty() || std::find(files_.begin(), files_.end(), path) != files_.end()) continue;
    files_.push_back(path);
    if (files_.size() == kCapacity) return;
  }
}

void RecentFileList::Add(const std::string& path, const std::string& folder) {
  const std::string clean = Clean(path, folder);
  if (clean.empty()) return;
  // Removing first moves a known path to the front instead of listing it twice.
  Remove(clean);
  files_.insert(files_.begin(), clean);
  if (files_.size() > kCapacity) files_.resize(kCapacity);
}

bool RecentFileList::Remove(const std::string& path) {
  // Compares exactly, so the path must be in cleaned form.
  const auto found = std::find(files_.begin(), files_.end(), path);
  if (found == files_.end()) return false;
  files_.erase(found);
  return true;
}
