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
