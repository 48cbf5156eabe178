// Character classes for the scanners: rows of 256 bytes indexed by the unsigned
// character value; a member's byte is the character itself, any other byte 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CharClassTable {
 public:
  CharClassTable() = default;
  ~CharClassTable();
  CharClassTable(const CharClassTable&) = delete;
  CharClassTable& operator=(const CharClassTable&) = delete;

  // `rows` empty rows (a table made before is destroyed first); 1, or 0 when memory runs out.
  int Create(int32_t rows);

  // Makes every character of the zero-terminated `members` a member of `row`; 1,
  // or 0 when the row does not exist.
  int AddMembers(int32_t row, const char* members);

  // The row's byte for `c`: `c` itself for a member, 0 otherwise (also for a row
  // that does not exist).
  unsigned char Get(int32_t row, unsigned char c) const;

  // Frees every row.
  void Destroy();

  int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }

 private:
  using Row = std::array<unsigned char, 256>;
  std::vector<std::unique_ptr<Row>> rows_;
};
