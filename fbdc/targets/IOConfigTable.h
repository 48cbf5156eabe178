// The I/O configuration table __io_config_table: the pins the firmware sets up as
// digital input or output, counter, analogue input or output or PWM output, written
// as an assembler source of its own from the board's pin list.
//
// Layout (little-endian, no alignment inside): 0x02, 0x00, the entry count (u16);
// per entry 16 bytes: the pin's address field (u32), its value (u16: the number of
// the pin's first function of its own kind for A/D, D/A and PWM, else its id), its
// kind, its flag byte (bit 0 output, bit 2 negated), eight zeros; then sixteen 0xFF.
// Pins of other kinds are left out. Each entry is preceded by a comment
// "## ID=<value>,N=<name>,FX=<function>,PROPS=<INP|OUT>,<NRM|NEG>" with the value in
// full.
#pragma once

#include <cstdint>
#include <string>

class PinPropertiesList;

// The file's text; every line but the label's is preceded by `indentation` tabs
// (0 to 63). A null list gives an empty table.
std::string IOConfigTableText(const char* fileName, int indentation, const PinPropertiesList* pins);
// Writes the text into `fileName` through a temporary file that then replaces it:
// 1, or 0 (an older file of the name left as it was) when it cannot be written.
uint8_t CreateIOConfigTable(const char* fileName, int indentation, const PinPropertiesList* pins);
