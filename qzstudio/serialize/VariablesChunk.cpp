/*
 * Reads and writes the project's variables as a magic word, a body version, a count and the
 * records. Writing uses the newest layout, while reading goes through one shared head check and
 * one shared loop that is handed the record reader to use. The current body picks its fields by
 * body version, the older one by the version set on the stream.
 */
#include "qzstudio/serialize/VariablesChunk.h"

namespace {

constexpr uint16_t kVariablesMagic = 0x564C;  // "LV"
constexpr uint16_t kBodyVersion = 5;
// The fewest bytes of a record of any body version, and of an older record.
constexpr uint32_t kMinRecordBytes = 22;
// Three strings of at least one byte, the type byte, 3 skipped bytes, a one-byte description and
// the last skipped byte: 3 + 1 + 3 + 1 + 1 = 9.
constexpr uint32_t kMinLegacyRecordBytes = 9;

// The order must match ReadRecord at version 5, since the fields carry no tags. A new field needs
// a higher body version and a test for it in the reader.
void WriteRecord(kQC_Stream& s, const AliasVariable& v) {
  s.Put32(v.allocState);
  s.PutString(v.tagName).PutString(v.resourceName).PutString(v.address).PutString(v.inputAddress);
  s.PutString(v.outputAddress).PutString(v.assignedAddress).PutString(v.assignedOutputAddress);
  s.WriteWord(v.dataType);
  s.WriteWord(v.reservedWord);
  s.Put32(v.flags);
  s.WriteByte(v.areaCode);
  s.PutString(v.description);
  s.Put32(v.pinId);
  s.PutString(v.pin.name);
  s.WriteWord(v.pin.id);
  for (uint8_t b : v.pin.bytes) s.WriteByte(b);
  s.WriteWord(v.pin.word);
  s.WriteByte(v.lockMask);
}

// Fields newer than the body keep the values of a fresh AliasVariable. A version 2 record, for
// example, has the reserved word but no allocation state, assigned addresses or pin id.
void ReadRecord(kQC_Stream& s, AliasVariable& v, uint16_t version) {
  if (version >= 4) s.Get32(v.allocState);
  s.GetString(v.tagName).GetString(v.resourceName).GetString(v.address).GetString(v.inputAddress);
  s.GetString(v.outputAddress);
  if (version >= 3) s.GetString(v.assignedAddress).GetString(v.assignedOutputAddress);
  s.ReadWord(v.dataType);
  if (version >= 2) s.ReadWord(v.reservedWord);
  s.Get32(v.flags);
  s.ReadByte(v.areaCode);
  s.GetString(v.description);
  if (version >= 5) s.Get32(v.pinId);
  s.GetString(v.pin.name);
  s.ReadWord(v.pin.id);
  for (uint8_t& b : v.pin.bytes) s.ReadByte(b);
  s.ReadWord(v.pin.word);
  s.ReadByte(v.lockMask);
}

void Skip(kQC_Stream& s, int n) {
  // The buffer limits n to 8; the largest skip used here is 7.
  uint8_t bytes[8];
  s.ReadExact(bytes, n);
}

void ReadLegacyRecord(kQC_Stream& s, AliasVariable& v, uint32_t fileVersion) {
  s.GetString(v.tagName).GetString(v.resourceName).GetString(v.address);
  if (fileVersion >= 318) s.GetString(v.inputAddress).GetString(v.outputAddress);
  uint8_t type = 0;
  s.ReadByte(type);
  v.dataType = type;
  Skip(s, 3);
  // Only file version 320 has this extra byte, so 319 and 321 both skip 3 bytes after the type and
  // 320 skips 4.
  if (fileVersion == 320) Skip(s, 1);
  s.GetString(v.description);
  if (fileVersion >= 307) {
    s.GetString(v.pin.name);
    Skip(s, 7);
  }
  Skip(s, 1);
}

// Empties the list, checks the magic and body version and reads the count: false
// when the body is not one of ours.
bool ReadBodyHead(kQC_Stream& s, AliasVariableList& list, uint16_t& version, uint32_t& count, uint32_t minRecord) {
  // Clearing comes before the checks, so a body that is refused still costs the caller the old
  // list.
  list.RemoveAllItems();
  uint16_t magic = 0;
  s.ReadWord(magic);
  if (magic != kVariablesMagic) return false;
  s.ReadWord(version);
  if (version > kBodyVersion) return false;
  count = s.ReadCount(minRecord);
  return true;
}

template <class ReadOne>
uint32_t ReadRecords(uint32_t count, AliasVariableList& list, ReadOne readOne) {
  for (uint32_t i = 0; i < count; ++i) {
    AliasVariable v;
    readOne(v);
    // An unnamed record is still read to its end, because the next one starts right after it. The
    // returned count includes it: 3 records with one unnamed give 3, but add 2 variables.
    if (v.tagName.GetStrLength() > 0) list.AddItem(&v, 1);
  }
  return count;
}

}  // namespace

int VariablesChunk_Serialize(kQC_Stream& stream, AliasVariableList& list) {
  if (stream.IsStoring()) {
    stream.WriteWord(kVariablesMagic);
    stream.WriteWord(kBodyVersion);
    stream.Put32(static_cast<uint32_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i) WriteRecord(stream, *list.Get(i));
    return 1;
  }
  uint16_t version = 0;
  uint32_t count = 0;
  if (!ReadBodyHead(stream, list, version, count, kMinRecordBytes)) return 0;
  ReadRecords(count, list, [&](AliasVariable& v) { ReadRecord(stream, v, version); });
  return 1;
}

int VariablesChunk_ReadLegacy(uint32_t& count, kQC_Stream& stream, AliasVariableList& list) {
  count = 0;
  if (stream.IsStoring()) return 1;
  uint16_t version = 0;
  uint32_t records = 0;
  if (!ReadBodyHead(stream, list, version, records, kMinLegacyRecordBytes)) return 0;
  // The caller must have set the file's version on the stream before this call, as the record
  // layout depends on it.
  const uint32_t fileVersion = stream.GetVersion();
  count = ReadRecords(records, list, [&](AliasVariable& v) { ReadLegacyRecord(stream, v, fileVersion); });
  return 1;
}
