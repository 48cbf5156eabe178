// The controller boards the Target page offers: name, description (lines ended by
// CR LF) and the id of the board's picture, in the order the list shows them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TargetBoardRecord {
  const char* name;
  const char* description;
  uint16_t picture;
};

std::span<const TargetBoardRecord> TargetBoardTable();
// The board of exactly that name (case-sensitive), or null.
const TargetBoardRecord* TargetBoardTable_Lookup(const std::string& name);

// The list's search for a board: the first item that begins with `text`
// (case-insensitive), looking from the item after the first and wrapping round to
// it; -1 when none does or the text is empty.
int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text);
