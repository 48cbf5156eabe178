// ObjectCache: the outputs of tool runs kept in the project's object folder, so that
// a build whose inputs did not change takes them back instead of running the tools.
//
// An entry is found by its slot (the text of the runs: programs, command lines and
// working folder) and holds the whole key (the slot's text followed by the bytes of
// every input) and the bytes of each output. It is taken back only when its key equals
// the asked one byte for byte, so a changed input or command line never matches. One
// slot keeps one entry: a newer run of the same command lines replaces the older.
//
// Entries are written beside their final name and renamed into place, and outputs are
// put back the same way, so two builds of one project at once never see half an entry
// or half an object. A damaged or foreign entry is a miss.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ObjectCache {
 public:
  // `folder` with a trailing separator; empty: nothing is kept or taken back.
  explicit ObjectCache(std::string folder) : folder_(std::move(folder)) {}

  bool IsEnabled() const { return !folder_.empty(); }
  // The entry file of a slot: the folder, 16 hexadecimal digits of the slot's hash, ".run".
  std::string EntryPath(std::string_view slot) const;
  // Writes the kept outputs over `outputs` (same count, same order) when the slot's
  // entry holds exactly `key`; false on a miss (nothing written) or a failed write.
  bool Restore(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const;
  // Keeps the bytes of `outputs` under the key; false when one cannot be read or the
  // entry cannot be written (the cache is then as it was).
  bool Keep(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const;

  // The outputs an entry's bytes hold for `key`, or false when the bytes are not an
  // entry of `count` outputs for that key.
  static bool Parse(std::string_view entry, std::string_view key, std::size_t count, std::vector<std::string>& out);
  static std::string Compose(std::string_view key, const std::vector<std::string>& outputs);

 private:
  std::string folder_;
};
