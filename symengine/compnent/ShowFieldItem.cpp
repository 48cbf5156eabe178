#include "symengine/compnent/ShowFieldItem.h"

#include "commons/LittleEndian.h"

template class kQT_ClassPtrList<ShowFieldItem>;

namespace {

// The field record (kind 8) of a symbol drawing.
constexpr std::size_t kKindAt = 2;
constexpr uint8_t kFieldRecord = 8;
constexpr std::size_t kShownKindAt = 9;
constexpr std::size_t kFontAt = 10;
constexpr std::size_t kAttributesAt = 54;
constexpr std::size_t kDataTypeAt = 82;
constexpr std::size_t kFlagAt = 84;
constexpr std::size_t kPositionAt = 89;
constexpr std::size_t kNameAt = 93;

// Reads a text in the byte-array form; the bytes after it, or null when it does not
// end within `end`.
const unsigned char* ReadText(kQC_String& text, const unsigned char* at, const unsigned char* end) {
  if (at >= end) return nullptr;
  const unsigned char* next = text.ReadLASCIIZArrayRetPtr(at, static_cast<std::size_t>(end - at));
  return next == at ? nullptr : next;
}

}  // namespace

void ShowFieldItem::Clear() { *this = ShowFieldItem(); }

bool ShowFieldItem::FromFieldRecord(const unsigned char* record, std::size_t length) {
  Clear();
  if (!record || length <= kNameAt || record[kKindAt] != kFieldRecord) return false;
  const unsigned char* end = record + length;
  const unsigned char* second = ReadText(name, record + kNameAt, end);
  if (!second || !ReadText(secondText, second, end)) {
    Clear();
    return false;
  }
  kind = record[kShownKindAt];
  font.Load(record + kFontAt);
  attributes.Load(record + kAttributesAt);
  dataType = DecodeLittleEndian<uint16_t>(record + kDataTypeAt);
  flag = record[kFlagAt];
  x = DecodeLittleEndian<int16_t>(record + kPositionAt);
  y = DecodeLittleEndian<int16_t>(record + kPositionAt + 2);
  return true;
}
