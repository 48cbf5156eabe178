/*
 * Pairs a key index with a parallel array of user values: the index finds the key, and the slot of
 * its entry gives the array position of the values. Create must succeed before Insert can add
 * anything, and calling it again drops all earlier entries.
 */
#include "symengine/TextKeyIndexTable.h"

namespace {

constexpr unsigned kOverflowPercent = 25;

}  // namespace

int TextKeyIndexTable::Create(unsigned short n) {
  Destroy();
  // The division rounds down: 10 buckets get 2 overflow positions, 3 get none.
  const unsigned overflow = n * kOverflowPercent / 100;
  if (table_.Create(n, overflow) != 1) return 1;
  entries_.assign(n + overflow, Entry{});
  return 0;
}

TextKeyIndexTable::Entry* TextKeyIndexTable::Insert(const char* text, unsigned short* position) {
  if (position) *position = 0;
  const uint16_t at = table_.Insert(kKeyKindText, text ? text : "", 0);
  if (at == kKeyIndexNone || at >= entries_.size()) return nullptr;
  // The slot of the index entry remembers its position, where the user's values lie.
  table_.GetEntry(at)->SetSlot(at);
  entries_[at] = Entry{};
  if (position) *position = at;
  return &entries_[at];
}

const TextKeyIndexTable::Entry* TextKeyIndexTable::FindName(const char* text) const {
  const KeyIndexEntry* found = table_.FindName(text);
  if (!found || found->GetSlot() >= entries_.size()) return nullptr;
  return &entries_[found->GetSlot()];
}

TextKeyIndexTable::Entry* TextKeyIndexTable::FindName(const char* text) {
  return const_cast<Entry*>(static_cast<const TextKeyIndexTable*>(this)->FindName(text));
}

int TextKeyIndexTable::Destroy() {
  table_.Destroy();
  entries_.clear();
  return 0;
}
