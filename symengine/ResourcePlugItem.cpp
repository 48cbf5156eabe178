/*
 * Reads and writes parameter values inside a component's raw data block, and moves parameter
 * records to and from a library file. The integer accessors first resolve a cell: the parameter's
 * own offset and width or, for a bit field, those of a container found by name in the list. A cell
 * of zero bits ends the access without touching the data. Multi-byte values are little-endian
 * whatever the host. Serialize runs one field order for both directions, and the version constants
 * decide which fields an older file holds.
 */
#include "symengine/ResourcePlugItem.h"

#include <algorithm>
#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "platform/Format.h"
#include "symengine/ListSerialization.h"

namespace {

// Library versions that introduced the fields of a parameter record.
constexpr uint16_t kVersionResourceBrowse = 209;
constexpr uint16_t kVersionSpareWord3 = 216;
constexpr uint16_t kVersionWideParameterType = 218;
constexpr uint16_t kVersionIdentifierAndTexts = 219;
constexpr uint16_t kVersionSubscripts = 220;
constexpr uint16_t kVersionNetlistFlag = 226;
constexpr uint16_t kVersionDialogFlag = 230;
constexpr uint16_t kVersionSpareFlag = 233;
constexpr uint16_t kVersionBitFields = 234;
constexpr uint16_t kVersionSpareWord2 = 235;
constexpr uint16_t kVersionBitCount = 241;

// A longer run of digits is not consumed to its end, so the check for ']' fails and the text is
// refused.
constexpr int kMaxSubscriptDigits = 30;

// The bits of a bit-field container of the given type; 0 when it cannot hold bit fields
// (an LREAL cannot).
int ContainerBits(uint16_t type) {
  const int bits = IecTypeBits(type);
  return bits == 64 ? 0 : bits;
}

// The bits of a parameter's own value: its type's storage of 1, 2 or 4 bytes, else 0.
int OwnBits(uint16_t type) {
  const int bytes = Typ1131::GetTypeSize(type, 0, 0);
  return (bytes == 1 || bytes == 2 || bytes == 4) ? bytes * 8 : 0;
}

// The mask of a field of n bits, n the low byte of the count; 0 bits behave like 1
// and more than 8 like 8.
uint32_t FieldMask(uint16_t bitCount) {
  // Bounding n keeps the shift valid. A count of 3 gives (1 << 3) - 1 = 7; 0x0102 counts as 2 and
  // gives 3.
  const int n = std::clamp<int>(static_cast<uint8_t>(bitCount), 1, ResourcePlugItem::kMaxBitCount);
  return (1u << n) - 1u;
}

// Values are zero-extended: a stored byte 0xFF reads as 255 even if the parameter's type is
// signed.
uint32_t ReadValue(const unsigned char* at, int bits) {
  switch (bits) {
    case 8: return at[0];
    case 16: return DecodeLittleEndian<uint16_t>(at);
    case 32: return DecodeLittleEndian<uint32_t>(at);
    default: return 0;
  }
}

// Keeps the low bits that fit the width, so 0x1234 written with 8 bits stores 0x34.
void WriteValue(unsigned char* at, int bits, uint32_t value) {
  switch (bits) {
    case 8: at[0] = static_cast<uint8_t>(value); break;
    case 16: EncodeLittleEndian(static_cast<uint16_t>(value), at); break;
    case 32: EncodeLittleEndian(value, at); break;
    default: break;
  }
}

// Where the value of a parameter lies and how wide it is: the container of a bit
// field, else the parameter itself. Bits 0 when there is no such value.
struct ValueCell {
  int offset = 0;
  int bits = 0;
};

// A bit field uses its container's offset and type, not its own. With a null list, or a container
// name the list does not hold, the result is the empty cell.
ValueCell CellOf(const ResourcePlugItem& item, const ResourcePlugItemList* list) {
  if (!item.IsBitField()) return {item.offset, OwnBits(item.dataType)};
  const ResourcePlugItem* container = list ? list->SearchResourceItemByName(item.containerName.GetBuffer()) : nullptr;
  if (!container) return {};
  // A field that starts past the last bit of its container has no bits in it.
  const int bits = ContainerBits(container->dataType);
  // firstBit is unsigned, so a container width of 0 also ends here.
  if (item.firstBit >= bits) return {};
  return {container->offset, bits};
}

}  // namespace

ResourcePlugItem& ResourcePlugItem::operator=(const ResourcePlugItem& other) {
  if (this == &other) return *this;
  ResourcePlugFields::operator=(other);
  // Must follow the base copy, which brings over the source's own identifier. A source with
  // identifier 300 and identifierByte 5 yields a copy that pSearchItemByID finds under 5.
  identifier = other.identifierByte;
  return *this;
}

// The count is cleared first and set last, so a refused text leaves it at 0 although some
// subscripts may already be overwritten. "[3][10]" stores 3 and 10 with count 2; null or empty
// text is accepted with count 0.
int ResourcePlugItem::SubscriptsFromString(const char* text) {
  subscriptCount = 0;
  int found = 0;
  const char* at = text ? text : "";
  while (*at != '\0') {
    if (*at++ != '[' || found == kMaxSubscripts) return 0;
    uint16_t value = 0;
    for (int digits = 0; digits < kMaxSubscriptDigits && *at >= '0' && *at <= '9'; ++digits) {
      // The value wraps at 16 bits: "[65537]" becomes 1.
      value = static_cast<uint16_t>(value * 10 + (*at++ - '0'));
    }
    if (*at++ != ']') return 0;
    subscripts[found++] = value;
  }
  subscriptCount = static_cast<uint8_t>(found);
  return 1;
}

char* ResourcePlugItem::StringFromSubscripts(char* buffer) const {
  // A dimension takes at most 7 characters, so four of them and the zero need 29 bytes.
  constexpr std::size_t kRoom = kMaxSubscripts * 7 + 1;
  std::size_t length = 0;
  buffer[0] = '\0';
  // subscriptCount is a public field, so it is bounded here before it indexes the array.
  const int count = std::min<int>(subscriptCount, kMaxSubscripts);
  for (int i = 0; i < count; ++i) {
    length += platform::FormatTo(buffer + length, kRoom - length, "[%d]", subscripts[i]);
  }
  return buffer;
}

uint32_t ResourcePlugItem::GetResourceBitFieldValue(const ResourcePlugItemList* list, const unsigned char* data) const {
  const ValueCell cell = CellOf(*this, list);
  // The block's length is not known here; the caller must pass data that reaches to the end of the
  // cell.
  if (cell.bits == 0 || cell.offset < 0 || !data) return 0;
  const uint32_t value = ReadValue(data + cell.offset, cell.bits);
  if (!IsBitField()) return value;
  // With firstBit 4 and bitCount 3, a container byte 0xB5 gives 0xB5 >> 4 = 0xB, and 0xB & 7 = 3.
  return (value >> firstBit) & FieldMask(bitCount);
}

int ResourcePlugItem::SetResourceBitFieldValue(const ResourcePlugItemList* list, unsigned char* data,
                                               unsigned value) const {
  const ValueCell cell = CellOf(*this, list);
  if (cell.bits == 0 || cell.offset < 0 || !data) return 0;
  if (!IsBitField()) {
    WriteValue(data + cell.offset, cell.bits, value);
    return 0;
  }
  const uint32_t fieldMask = FieldMask(bitCount) << firstBit;
  // The old value is read back so that neighbouring fields keep their bits. With firstBit 4 and
  // bitCount 3 the mask is 0x70; storing 2 into 0xB5 gives 0x85 | 0x20 = 0xA5.
  const uint32_t old = ReadValue(data + cell.offset, cell.bits);
  WriteValue(data + cell.offset, cell.bits, (old & ~fieldMask) | (value << firstBit));
  return 0;
}

// The list and the bit-field flag play no part: the four bytes are taken at the item's own offset,
// and a negative offset or null data gives 0.
float ResourcePlugItem::GetResourceBitFieldValueReal32(const ResourcePlugItemList*, const unsigned char* data) const {
  if (offset < 0 || !data) return 0.0f;
  return DecodeLittleEndian<float>(data + offset);
}

int ResourcePlugItem::SetResourceBitFieldValueReal32(const ResourcePlugItemList*, unsigned char* data,
                                                     float value) const {
  if (offset >= 0 && data) EncodeLittleEndian(value, data + offset);
  return 0;
}

// The order of these calls is the file layout, so moving one makes existing files unreadable. The
// identifier itself is not stored; identifierByte is, and it becomes the identifier when the item
// is copied.
int ResourcePlugItem::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  io.Since(kVersionBitFields, flags, 0u);
  io.Since(kVersionIdentifierAndTexts, identifierByte, uint8_t{0});
  io.Text(name);
  // Files before version 218 hold a single byte here; reading two would shift every field after
  // it.
  io.WidenedSince(kVersionWideParameterType, dataType);
  io.Block(defaultValue);
  io.Value(offset);
  io.Since(kVersionSpareWord2, spareWord2, int16_t{0});
  io.Since(kVersionBitFields, firstBit, uint8_t{0});
  io.Since(kVersionBitCount, bitCount, uint16_t{0});
  io.Since(kVersionResourceBrowse, resourceBrowse, uint8_t{0});
  io.Since(kVersionSpareWord3, spareWord3, uint16_t{0});
  SerializeSubscripts(io);
  io.TextSince(kVersionIdentifierAndTexts, auxText3);
  io.TextSince(kVersionIdentifierAndTexts, auxText4);
  io.Since(kVersionNetlistFlag, inNetlist, uint8_t{0});
  // An older file gives 1 here, although a newly constructed item starts with 0.
  io.Since(kVersionDialogFlag, inDialog, uint8_t{1});
  io.Since(kVersionSpareFlag, spareFlag, uint8_t{1});
  io.TextSince(kVersionBitFields, containerName);
  return 1;
}

// The count and as many dimensions; a stored count above four keeps four and still
// consumes the other stored words.
void ResourcePlugItem::SerializeSubscripts(LibraryFieldTransfer& io) {
  // Clears dimensions left from an earlier use, so entries past the loaded count are 0.
  if (!io.IsStoring()) std::fill(std::begin(subscripts), std::end(subscripts), uint16_t{0});
  uint8_t stored = std::min<uint8_t>(subscriptCount, kMaxSubscripts);
  io.Since(kVersionSubscripts, stored, uint8_t{0});
  for (int i = 0; i < stored; ++i) {
    uint16_t dimension = i < kMaxSubscripts ? subscripts[i] : 0;
    io.Value(dimension);
    if (i < kMaxSubscripts) subscripts[i] = dimension;
  }
  subscriptCount = std::min<uint8_t>(stored, kMaxSubscripts);
}

ResourcePlugItemList::~ResourcePlugItemList() = default;

ResourcePlugItemList& ResourcePlugItemList::operator=(const ResourcePlugItemList& other) {
  kQT_ClassPtrList<ResourcePlugItem>::operator=(other);
  return *this;
}

// Searches in list order, so of several items with the same identifier the first is returned.
ResourcePlugItem* ResourcePlugItemList::pSearchItemByID(unsigned short id) const {
  for (int i = 0; i < GetCount(); ++i) {
    ResourcePlugItem* item = Get(i);
    if (item && item->identifier == id) return item;
  }
  return nullptr;
}

// The first match in list order wins; bit fields find their container through this search.
ResourcePlugItem* ResourcePlugItemList::SearchResourceItemByName(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < GetCount(); ++i) {
    ResourcePlugItem* item = Get(i);
    if (item && item->name == name) return item;
  }
  return nullptr;
}

// nextIdentifier_ is neither stored nor derived from the records read.
int ResourcePlugItemList::Serialize(LibraryV200Stream& stream) {
  SerializeElementList<ResourcePlugItem>(stream, *this);
  return 1;
}
