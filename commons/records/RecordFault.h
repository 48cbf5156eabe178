// RecordFault: why a stored record could not be read or written, and where: the
// offset in the bytes being read, the record's name and what was expected there.
#pragma once

#include <cstddef>
#include <string>

struct RecordFault {
  std::size_t offset = 0;
  std::string record;    // e.g. "symbol 12 'TON', drawing record 3"
  std::string expected;  // e.g. "length 9 past the block end"

  // "symbol 12 'TON', drawing record 3 at offset 0x1A4: length 9 past the block end";
  // empty when nothing failed.
  std::string Message() const;
  bool Failed() const { return !expected.empty(); }
};
