// SymbolNameIndex: the position of the first symbol of each name in a symbol list,
// by exact name, so that a look-up by name costs one hash instead of a scan.
//
// The list tells the index of its changes (an append keeps it current, any other
// change makes it stale); a rename anywhere shows up in SymbolV200::NameChanges. A
// stale index is rebuilt at the next look-up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class SymbolV200;
template <class T>
class kQT_ClassPtrList;

class SymbolNameIndex {
 public:
  using Symbols = kQT_ClassPtrList<SymbolV200>;

  // The position of the first symbol of `symbols` named `name` (an absent name is
  // the empty one), or -1.
  int Find(const Symbols& symbols, std::string_view name);
  bool IsCurrent(const Symbols& symbols) const;
  // After one symbol was appended to `symbols`: an index that was current stays so.
  void Appended(const Symbols& symbols, bool wasCurrent);
  void Invalidate() { current_ = false; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  void Rebuild(const Symbols& symbols);
  void Add(const SymbolV200* symbol, int position);
  void MarkCurrent(const Symbols& symbols);

  std::unordered_map<std::string, int, Hash, std::equal_to<>> first_;
  bool current_ = false;
  uint64_t nameChanges_ = 0;
  int count_ = 0;
};
