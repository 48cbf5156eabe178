// The rows of the "Resource browse" list: one per project variable, with the
// columns the list shows, and the reference a choice gives back.
#pragma once

#include <array>
#include <string>
#include <vector>

class AliasVariableList;

struct ResourceColumn {
  const char* title;
  int width;  // pixels
};

inline constexpr int kResourceColumnCount = 12;
inline constexpr std::array<ResourceColumn, kResourceColumnCount> kResourceColumns{{
    {"Reference", 120},
    {"Address", 90},
    {"Type", 50},
    {"Comment", 240},
    {"I/O Name", 80},
    {"Def.Ref.", 120},
    {"Module", 80},
    {"Slot", 40},
    {"Dir", 50},
    {"Polarity", 50},
    {"Enable", 50},
    {"Value", 80},
}};

using ResourceRow = std::array<std::string, kResourceColumnCount>;

// The variables in order: tag name, address, IEC type name, comment, I/O name,
// slot "1", the other cells empty.
std::vector<ResourceRow> MakeResourceRows(const AliasVariableList& variables);

// Longest reference a choice gives back (its buffer holds 32 bytes).
inline constexpr std::size_t kMaxResourceReference = 31;
// The chosen tag name cut to kMaxResourceReference characters.
std::string ChosenReference(const std::string& tagName);
