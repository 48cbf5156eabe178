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

// The "Attributes" text: the retention text when the word has one, else the class
// text, else the area text (long form), else empty.
std::string VariableAttributesText(uint32_t attributes);
// The direction nibble (bits 16-19): "I", "O", "R/W"; empty for other values.
std::string VariableDirectionText(uint32_t attributes);
// The polarity nibble (bits 20-23): "NRML", "NEG"; empty for other values.
std::string VariablePolarityText(uint32_t attributes);
// The class field of a comma-separated variables line: with no retention (0 or 1)
// the class ("Global", "Input", "Output", "Output Pin", "Input Pin"), else, or for
// another class, "Retain" or "Delayed"; empty otherwise.
std::string VariableExportClassText(uint32_t attributes);

// The type name of a code ("*", "BOOL" ... "ANY", "UNKNOW_1131_TYPE") and, for every
// code but BOOL, its width as " (%d Bits)".
std::string DataTypeLabel(uint16_t type);
