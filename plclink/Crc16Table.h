// The table-driven CRC-16 of MODBUS RTU: polynomial 0xA001 least-significant bit
// first, start 0xFFFF, no final XOR ("123456789" gives 0x4B37). The running value is
// kept as a high and a low byte; on the wire the low byte goes first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plclink {

class Crc16Table {
 public:
  static constexpr uint16_t kModbusConstant = 0xA001;
  static constexpr int kLsbFirst = 0;
  static constexpr int kMsbFirst = 1;

  Crc16Table() { Build(kModbusConstant, kLsbFirst); }

  // Form 0 the least-significant-bit-first table, form 1 the most-significant-bit-
  // first one; any other form leaves the table as it is.
  void Build(uint16_t constant, int form);
  void Start(uint16_t value);
  void Add(uint8_t b);
  uint16_t Value() const { return static_cast<uint16_t>(high_ << 8 | low_); }
  // The CRC of `n` bytes from the start 0xFFFF.
  uint16_t Block(const uint8_t* bytes, std::size_t n);
  // Table entry i: low byte + 256 x high byte.
  uint16_t Entry(std::size_t i) const { return static_cast<uint16_t>(highTable_[i] << 8 | lowTable_[i]); }

  // The table as assembler text and as C text; false when the file cannot be saved.
  bool WriteAsm(const std::string& path) const;
  bool WriteC(const std::string& path) const;

 private:
  uint8_t lowTable_[256] = {};
  uint8_t highTable_[256] = {};
  uint8_t high_ = 0xFF;
  uint8_t low_ = 0xFF;
};

// The same CRC computed bit by bit (least significant bit first) from the start 0xFFFF.
uint16_t Crc16Bitwise(const uint8_t* bytes, std::size_t n, uint16_t constant);

}  // namespace plclink
