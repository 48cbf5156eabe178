// Texts of a variable's attribute word and type as the variable pages and the map
// file show them: area, class and retention, and the storage width of a type.
#pragma once

#include <cstdint>
#include <string>

// Parts of the attribute word.
inline constexpr uint32_t kAttributeArea = 0xF0000000;
inline constexpr uint32_t kAttributeClass = 0xF000;
inline constexpr uint32_t kAttributeRetention = 0xF00;

// The text of the part `mask` selects: area ("MEM" short or "Memory", "I/O Pin",
// "I/O", "A/D"), class ("Global", "Input", "Output") or retention ("Retain",
// "Delayed"); empty otherwise.
std::string VariableClassName(uint32_t attributes, uint32_t mask, bool shortForm);

// Storage bits of a type: 8 BOOL and BYTE, 16 INT and WORD, 32 DINT, DWORD, REAL and
// DURATION32, 64 LREAL, 0 for the others.
uint8_t DataTypeBits(uint16_t type);
