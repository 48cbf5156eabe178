/*
 * Builds the pin table by formula and searches it by address. The table is made once, on the first
 * call of GetBoardPinTable, and closes with a row of code 255, where the search in FindBoardPin
 * stops. AssignPinNumbers runs that search for the variables of kind 'v'.
 */
#include "qzstudio/plctables/BoardPinTable.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kPinCount = 27;
constexpr uint16_t kEndCode = 255;

std::array<BoardPinRow, kPinCount + 1> MakeTable() {
  std::array<BoardPinRow, kPinCount + 1> rows{};
  for (int n = 1; n <= kPinCount; ++n) {
    BoardPinRow& row = rows[n - 1];
    // Sixteen pins share a word: pin 17 falls on word 1, bit 0, and so gets code 18, %IX1.0 and
    // %QX81.0.
    const int word = (n - 1) / 16;
    const int bit = (n - 1) % 16;
    row.code = static_cast<uint16_t>(n + 1);
    std::snprintf(row.name, sizeof row.name, "IO%d", n);
    std::snprintf(row.inputAddress, sizeof row.inputAddress, "%%IX%d.%d", word, bit);
    std::snprintf(row.outputAddress, sizeof row.outputAddress, "%%QX%d.%d", 80 + word, bit);
  }
  rows[kPinCount].code = kEndCode;
  return rows;
}

}  // namespace

const BoardPinRow* GetBoardPinTable() {
  static const std::array<BoardPinRow, kPinCount + 1> table = MakeTable();
  return table.data();
}

int FindBoardPin(uint8_t& kind, uint16_t& code, const char* address) {
  kind = 0;
  code = 0;
  if (address == nullptr) return 0;
  for (const BoardPinRow* row = GetBoardPinTable(); row->code != kEndCode; ++row) {
    if (std::strcmp(address, row->inputAddress) == 0 || std::strcmp(address, row->outputAddress) == 0) {
      kind = std::strcmp(address, row->inputAddress) == 0 ? 1 : 2;
      code = row->code;
      return 1;
    }
  }
  return 0;
}

void AssignPinNumbers(AliasVariableList& variables) {
  for (int i = 0; i < variables.GetCount(); ++i) {
    AliasVariable* v = variables.Get(i);
    uint8_t kind = 0;
    uint16_t code = 0;
    // A variable whose address names no pin keeps the pin number it had.
    if (v->kind == 'v' && FindBoardPin(kind, code, v->address.GetSafeString()) == 1) v->pinId = code;
  }
}
