/*
 * Builds a 256-entry CRC table, runs bytes through it and writes it out as source text. Add needs
 * a running value from Start or the constructor and continues from it, while Block restarts at
 * 0xFFFF on each call. Add steps in the least-significant-bit-first form, so it needs a table
 * built with kLsbFirst.
 */
#include "plclink/Crc16Table.h"

#include <fstream>

#include "platform/Format.h"
#include "platform/SaveFile.h"

namespace plclink {
namespace {

// Eight shifts to the right, XORing the constant after each that drops a 1 bit.
uint16_t ShiftRight8(uint16_t v, uint16_t constant) {
  // For the value 1 and constant 0xA001 the result is 0xC0C1, which is table entry 1.
  for (int bit = 0; bit < 8; ++bit)
    v = (v & 1) ? static_cast<uint16_t>((v >> 1) ^ constant) : static_cast<uint16_t>(v >> 1);
  return v;
}

uint16_t MsbEntry(uint16_t i, uint16_t constant) {
  // The index starts in the top byte: 1 becomes 0x0100, reaches 0x8000 after seven shifts, and the
  // eighth leaves just the constant.
  uint16_t v = static_cast<uint16_t>(i << 8);
  for (int bit = 0; bit < 8; ++bit) {
    v = (v & 0x8000) ? static_cast<uint16_t>((v << 1) ^ constant) : static_cast<uint16_t>(v << 1);
  }
  return v;
}

// Writes `text` to `path` through an atomic save.
bool Save(const std::string& path, const std::string& text) {
  platform::SaveFile save(path);
  if (!save.Begin()) return false;
  {
    // The inner scope closes the stream before Commit; a failed flush returns without committing.
    std::ofstream out(save.TempPath(), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  return save.Commit();
}

}  // namespace

void Crc16Table::Build(uint16_t constant, int form) {
  if (form != kLsbFirst && form != kMsbFirst) return;
  for (uint16_t i = 0; i < 256; ++i) {
    const uint16_t v = form == kLsbFirst ? ShiftRight8(i, constant) : MsbEntry(i, constant);
    lowTable_[i] = static_cast<uint8_t>(v);
    highTable_[i] = static_cast<uint8_t>(v >> 8);
  }
}

void Crc16Table::Start(uint16_t value) {
  high_ = static_cast<uint8_t>(value >> 8);
  low_ = static_cast<uint8_t>(value);
}

void Crc16Table::Add(uint8_t b) {
  const uint8_t index = static_cast<uint8_t>(low_ ^ b);
  // The low byte must be set first, as it needs the old high byte. From 0xFFFF, byte 01 gives
  // index FE, entry 0x8081 and the value 0x807E.
  low_ = static_cast<uint8_t>(high_ ^ lowTable_[index]);
  high_ = highTable_[index];
}

uint16_t Crc16Table::Block(const uint8_t* bytes, std::size_t n) {
  Start(0xFFFF);
  for (std::size_t i = 0; i < n; ++i) Add(bytes[i]);
  return Value();
}

bool Crc16Table::WriteAsm(const std::string& path) const {
  std::string text = "__crc_table:\n";
  for (std::size_t line = 0; line < 32; ++line) {
    text += "\tdw ";
    for (std::size_t k = 0; k < 8; ++k) {
      if (k > 0) text += ',';
      // Five digits guarantee a leading 0, since assemblers read C0C1H as a name.
      text += platform::Format("%05XH", Entry(line * 8 + k));
    }
    text += '\n';
  }
  return Save(path, text);
}

bool Crc16Table::WriteC(const std::string& path) const {
  std::string text = "WORD Table[]={\n";
  for (std::size_t line = 0; line < 32; ++line) {
    text += '\t';
    for (std::size_t k = 0; k < 8; ++k) {
      const std::size_t i = line * 8 + k;
      text += platform::Format("0x%05X", Entry(i));
      if (i != 255) text += ',';
    }
    text += '\n';
  }
  text += "};\n";
  return Save(path, text);
}

uint16_t Crc16Bitwise(const uint8_t* bytes, std::size_t n, uint16_t constant) {
  uint16_t crc = 0xFFFF;
  for (std::size_t i = 0; i < n; ++i) crc = ShiftRight8(static_cast<uint16_t>(crc ^ bytes[i]), constant);
  return crc;
}

}  // namespace plclink
