/*
 * Answers questions about a symbol from its description without changing it; a record's size is
 * the plain sum of its fields' widths, so alignment bytes count only where the description lists
 * them as fields.
 */
#include "stdlib/SymbolDescription.h"

#include <algorithm>

#include "commons/text/typ1131.h"

uint16_t FieldDescription::Width() const {
  // Tested first, so a watch-only item adds nothing to RecordSize even when it is also an address.
  if (watchOnly) return 0;
  if (address) return 4;
  return static_cast<uint16_t>(Typ1131::GetTypeSize(type, 0, 0));
}

std::string SymbolDescription::RuntimeName() const {
  std::string lower = name;
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

uint16_t SymbolDescription::RecordSize(const std::vector<FieldDescription>& fields) const {
  uint16_t size = 0;
  for (const FieldDescription& field : fields) size = static_cast<uint16_t>(size + field.Width());
  return size;
}

bool SymbolDescription::HasWatchedItems() const {
  return std::any_of(data.begin(), data.end(), [](const FieldDescription& f) { return f.watched; });
}

bool SymbolDescription::IsLadderElement() const { return (typeFlags & (kSymbolInput | kSymbolOutput)) != 0; }
