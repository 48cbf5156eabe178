// What the registers tracked by the Thumb-2 printer hold: the address of a named
// symbol or nothing known, so that a second load of the same address can be left out.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

struct RegisterContent {
  enum State : uint8_t { kUnknown = 0, kSymbolAddress = 4 };
  static constexpr std::size_t kMaxNameLength = 11;
  static constexpr std::size_t kMaxSymbolLength = 63;

  uint8_t number = 0;  // 1 to 16 for r0 to r15
  std::string name;    // empty when longer than kMaxNameLength
  uint8_t state = kUnknown;
  std::string symbol;

  bool operator==(const RegisterContent&) const = default;
};

class RegisterContentTable {
 public:
  // Empties the table.
  void Destroy() {
    registers_.clear();
    hits_ = 0;
    mayHold_ = false;
  }
  // Stores a copy of `record` under `number`; the stored copy.
  RegisterContent* AddRegister(uint8_t number, const RegisterContent& record);
  // The first record of that register, or null. The record may be changed through it.
  RegisterContent* Find(uint8_t number);
  // The register holds the address of `symbol`. False when the register is not in
  // the table, or when the name is too long to be remembered (the register then
  // counts as unknown, so no other symbol can match a shortened name).
  bool SetSymbol(uint8_t number, const char* symbol);
  bool HoldsSymbol(uint8_t number, const char* symbol) const;
  // Every register's content unknown (nothing to do when none was changed since).
  void InvalidateAll();
  // Hits of HoldsSymbol since the table was last emptied.
  uint32_t GetHitCount() const { return hits_; }

  bool operator==(const RegisterContentTable& other) const { return registers_ == other.registers_; }

 private:
  std::deque<RegisterContent> registers_;  // stable addresses for the stored copies
  mutable uint32_t hits_ = 0;
  bool mayHold_ = false;  // a record was stored or handed out since the last InvalidateAll
};
