/*
 * Keeps character classes as separately allocated 256-byte rows that AddMembers fills and Get
 * looks up.
 */
#include "commons/text/CharClassTable.h"

#include <new>

CharClassTable::~CharClassTable() { Destroy(); }

int CharClassTable::Create(int32_t rows) {
  Destroy();
  if (rows < 0) return 0;
  try {
    rows_.reserve(static_cast<std::size_t>(rows));
    for (int32_t i = 0; i < rows; ++i) rows_.push_back(std::make_unique<Row>());
  } catch (const std::bad_alloc&) {
    // Rows made before the failure stay, so GetRowCount tells how many exist.
    return 0;
  }
  return 1;
}

int CharClassTable::AddMembers(int32_t row, const char* members) {
  if (row < 0 || row >= GetRowCount() || members == nullptr) return 0;
  for (const char* p = members; *p != '\0'; ++p) {
    // Without the cast, characters above 127 could be negative where char is signed and index
    // outside the row.
    const auto c = static_cast<unsigned char>(*p);
    (*rows_[static_cast<std::size_t>(row)])[c] = c;
  }
  return 1;
}

unsigned char CharClassTable::Get(int32_t row, unsigned char c) const {
  if (row < 0 || row >= GetRowCount()) return 0;
  return (*rows_[static_cast<std::size_t>(row)])[c];
}

void CharClassTable::Destroy() {
  rows_.clear();
  rows_.shrink_to_fit();
}
