/*
 * Moves a project information record between three forms: the struct, the XML document of Save and
 * Load, and the fixed-offset block of Encode and Decode. Neither outside form carries the whole
 * record. The program marker travels only in the block, while the texts, build number and project
 * version travel only in the XML, so a full record needs both sources.
 */
#include "commons/xml/ProjectInfo.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "commons/records/LittleEndian.h"
#include "commons/xml/xmlmanager.h"
#include "platform/Format.h"

uint32_t ReadU32LE(const unsigned char* bytes) { return DecodeLittleEndian<uint32_t>(bytes); }

uint16_t ReadU16LE(const unsigned char* bytes) { return DecodeLittleEndian<uint16_t>(bytes); }

uint32_t ReadU32BE(const unsigned char* bytes) {
  // Each byte is widened before its shift, because a byte of 0x80 or more moved up 24 places does
  // not fit a signed int. The bytes 12 34 56 78 give 0x12345678.
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

uint16_t ReadU16BE(const unsigned char* bytes) { return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]); }

namespace {

constexpr const char* kPiaPath = "//xml_standalone//pia";

void CopyText(char (&field)[ProjectInfoRecord::kTextSize], const char* text) {
  // strncpy writes no terminating zero when the text has 31 characters or more, so the last byte
  // is set by hand.
  std::strncpy(field, text, sizeof field - 1);
  field[sizeof field - 1] = 0;
}

// A text field of the record, at most 31 characters even when a caller left out
// the terminating zero.
std::string Text(const char (&field)[ProjectInfoRecord::kTextSize]) {
  return std::string(field, strnlen(field, sizeof field - 1));
}

}  // namespace

namespace ProjectInfo {

int32_t Save(const char* file, const ProjectInfoRecord& record) {
  XMLManager xml;
  if (xml.NewDocument() == 0) return 0;
  xml.OpenPath(kPiaPath);
  if (xml.ClearSection() == 0) return 0;
  xml.WriteString("crc", "value", platform::Format("%08lX", record.crc).c_str());
  xml.WriteString("projectname", "text", Text(record.projectName).c_str());
  xml.WriteString("author", "text", Text(record.author).c_str());
  xml.WriteString("notes", "text", Text(record.notes).c_str());
  xml.WriteInt("buildnum", "value", record.buildNumber);
  xml.WriteInt("projectver", "value", record.projectVersion);
  xml.WriteInt("compilerver", "value", record.compilerVersion);
  // A time of 0x80000000 or more is handed over as a negative number; the cast back to uint32_t in
  // Load reverses this.
  xml.WriteInt("compiletime", "value", static_cast<int32_t>(record.compileTime));
  xml.WriteInt("codepercent", "value", record.codePercent);
  xml.WriteInt("datapercent", "value", record.dataPercent);
  return xml.Save(file, platform::SaveSync::kNone);
}

int32_t Load(const char* file, ProjectInfoRecord& out) {
  out = ProjectInfoRecord();
  XMLManager xml;
  if (xml.Load(file) == 0) return 0;
  xml.OpenPath(kPiaPath);
  if (xml.GetSection() == nullptr) return 0;
  // The CRC is stored as hexadecimal digits, unlike the other numbers, so it must be parsed in
  // base 16: "00001A2B" gives 0x1A2B.
  out.crc = static_cast<uint32_t>(std::strtoul(xml.ReadString("crc", "value", "0"), nullptr, 16));
  CopyText(out.projectName, xml.ReadString("projectname", "text", ""));
  CopyText(out.author, xml.ReadString("author", "text", ""));
  CopyText(out.notes, xml.ReadString("notes", "text", ""));
  // The casts keep the low 16 bits, so a stored 65537 would come back as 1.
  out.buildNumber = static_cast<uint16_t>(xml.ReadInt("buildnum", "value", 0));
  out.projectVersion = static_cast<uint16_t>(xml.ReadInt("projectver", "value", 0));
  out.compilerVersion = static_cast<uint16_t>(xml.ReadInt("compilerver", "value", 0));
  out.compileTime = static_cast<uint32_t>(xml.ReadInt("compiletime", "value", 0));
  out.codePercent = static_cast<uint16_t>(xml.ReadInt("codepercent", "value", 0));
  out.dataPercent = static_cast<uint16_t>(xml.ReadInt("datapercent", "value", 0));
  return 1;
}

int32_t Decode(ProjectInfoRecord& out, const unsigned char* block, int, char byteOrder) {
  out = ProjectInfoRecord();
  // A null block or unknown byte order also answers 1; the caller can tell it only by the zeroed
  // record.
  if (block == nullptr || (byteOrder != 'L' && byteOrder != 'B')) return 1;
  const bool little = byteOrder == 'L';
  const auto u32 = [&](int offset) { return little ? ReadU32LE(block + offset) : ReadU32BE(block + offset); };
  const auto u16 = [&](int offset) { return little ? ReadU16LE(block + offset) : ReadU16BE(block + offset); };
  out.crc = u32(PIB_CRC);
  // The marker starts at offset 6, which is no multiple of four, so it must not be read through a
  // uint32_t pointer.
  out.programMarker = u32(PIB_PROGRAM_MARKER);
  out.compilerVersion = u16(PIB_COMPILER_VERSION);
  out.compileTime = u32(PIB_COMPILE_TIME);
  out.codePercent = u16(PIB_CODE_PERCENT);
  out.dataPercent = u16(PIB_DATA_PERCENT);
  return 1;
}

void Encode(const ProjectInfoRecord& record, unsigned char* block) {
  // Clearing first gives the gaps between the fields, and the fields not written below, a defined
  // value of zero. The caller must supply the full 256 bytes.
  std::memset(block, 0, kProjectInfoBlockSize);
  EncodeLittleEndian(record.crc, block + PIB_CRC);
  EncodeLittleEndian(record.programMarker, block + PIB_PROGRAM_MARKER);
  EncodeLittleEndian(record.compilerVersion, block + PIB_COMPILER_VERSION);
  EncodeLittleEndian(record.compileTime, block + PIB_COMPILE_TIME);
  EncodeLittleEndian(record.codePercent, block + PIB_CODE_PERCENT);
  EncodeLittleEndian(record.dataPercent, block + PIB_DATA_PERCENT);
}

}  // namespace ProjectInfo
