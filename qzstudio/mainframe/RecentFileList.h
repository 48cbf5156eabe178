// The files the user opened or saved last, for the File menu: most recent first, each
// once, at most four. Paths are kept absolute and clean and compared exactly (the file
// system tells letter cases apart). The list neither reads nor writes a store: its
// owner loads it from the settings and keeps it there after every change.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RecentFileList {
 public:
  static constexpr std::size_t kCapacity = 4;

  // The path made absolute against `folder` when it is relative, without "." and ".."
  // steps, doubled or trailing separators; its letters as they are. Empty for an empty path.
  static std::string Clean(const std::string& path, const std::string& folder);
  // The menu item's text of entry `index` (from 0): "&1 <path>", an '&' of the path
  // doubled so that the menu shows it rather than underlining the next letter.
  static std::string MenuText(std::size_t index, const std::string& path);

  // The stored entries in their order (the most recent first), each cleaned; empty
  // ones and repeats are left out, and those after the fourth.
  void Load(const std::vector<std::string>& stored, const std::string& folder);
  // The path becomes the first entry: moved there when the list holds it, else put
  // there with the fifth entry falling off. An empty path changes nothing.
  void Add(const std::string& path, const std::string& folder);
  // Takes the entry of that (clean) path off the list; false when the list has none.
  bool Remove(const std::string& path);

  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::vector<std::string> files_;
};
