// ObjectCache: the outputs of tool runs kept in the project's object folder, so that
// a build whose inputs did not change takes them back instead of running the tools.
//
// An entry is found by its slot (the text of the runs: programs, command lines and
// working folder) and holds the whole key (the slot's text followed by the bytes of
// every input) and the bytes of each output with a check value of them. It is taken
// back only when its key equals the asked one byte for byte, so a changed input or
// command line never matches. One slot keeps one entry: a newer run of the same
// command lines replaces the older.
//
// The check value of an output is the 64-bit FNV-1a hash of its bytes (the hash that
// also names the entries). A changed value of one byte is always seen; any other change
// goes unseen by chance only, about once in 2^57 changes at worst (a change of the top
// bits of bytes alone leaves the lowest bits of the hash as they were). An entry that
// is not whole, holds an output whose bytes fail their check, or has the older layout
// without check values is damaged: a miss, and removed from the folder, so that the run
// that follows keeps a sound one.
//
// Entries are written beside their final name and renamed into place, and outputs are
// put back the same way, so two builds of one project at once never see half an entry
// or half an object.
#pragma once

#include <cstdint>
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
  // entry holds exactly `key`; false on a miss (nothing written) or a failed write. A
  // damaged entry is removed.
  bool Restore(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const;
  // Keeps the bytes of `outputs` under the key; false when one cannot be read or the
  // entry cannot be written (the cache is then as it was).
  bool Keep(std::string_view slot, std::string_view key, const std::vector<std::string>& outputs) const;

  // The key and the outputs that an entry's bytes hold (views into `entry`), or false
  // when the bytes are not a whole entry of `count` outputs, each passing its check.
  static bool Parse(std::string_view entry, std::size_t count, std::string_view& key,
                    std::vector<std::string_view>& outputs);
  static std::string Compose(std::string_view key, const std::vector<std::string>& outputs);
  // The check value of an output's bytes.
  static uint64_t CheckValue(std::string_view bytes);

 private:
  std::string folder_;
};
