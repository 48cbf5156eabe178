/*
 * Stores a pin list as a magic word, a version word, a count and one record per pin, and reads the
 * fields back in the same order. Both entry points share one reader.
 */
#include "qzstudio/serialize/PinConfigChunk.h"

namespace {

constexpr uint16_t kMagic = 0x5043;  // "CP"
constexpr uint16_t kVersion = 1;
// Four bytes of id and three single bytes make 7, which leaves one byte for the shortest tag name.
constexpr uint32_t kMinPinBytes = 8;

int Read(kQC_Stream& s, PinPropertiesList& list) {
  // The list is emptied before the magic is checked, so a refused body leaves it empty, not as it
  // was.
  list.RemoveAllItems();
  uint16_t magic = 0, version = 0;
  s.ReadWord(magic);
  if (magic != kMagic) return 0;
  s.ReadWord(version);
  if (version != kVersion) return 0;
  const uint32_t count = s.ReadCount(kMinPinBytes);
  for (uint32_t i = 0; i < count; ++i) {
    PinPropertiesItem pin;
    s.GetString(pin.tagName);
    s.Get32(pin.id);
    s.ReadByte(pin.kind);
    s.ReadByte(pin.direction);
    s.ReadByte(pin.polarity);
    list.AddItem(&pin, 1);
  }
  return 1;
}

}  // namespace

int PinConfigChunk_Serialize(kQC_Stream& stream, PinPropertiesList& list) {
  if (!stream.IsStoring()) return Read(stream, list);
  stream.WriteWord(kMagic);
  stream.WriteWord(kVersion);
  stream.Put32(static_cast<uint32_t>(list.GetCount()));
  for (int i = 0; i < list.GetCount(); ++i) {
    const PinPropertiesItem& pin = *list.Get(i);
    stream.PutString(pin.tagName);
    stream.Put32(pin.id);
    stream.WriteByte(pin.kind);
    stream.WriteByte(pin.direction);
    stream.WriteByte(pin.polarity);
  }
  return 1;
}

int PinConfigChunk_ReadLegacy(kQC_Stream& stream, PinPropertiesList& list) {
  return stream.IsStoring() ? 1 : Read(stream, list);
}
