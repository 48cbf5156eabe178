// Nets the compiler cannot compile as drawn. Each is reported as an error of the sheet
// that names the components whose outputs drive it, and counted: a compilation that
// refused a net makes no program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The components of the output plugs `drivers` as a message names them: "INPUT %IX0.0
// at coord 40,20, ... and INPUT %IX0.2 at coord 40,60".
std::string NetDriversText(const std::vector<uint16_t>& drivers);
// Counts a net refused, once its message is reported.
void CountRefusedNet();
// The nets the compilation refused.
uint16_t GetRefusedNetCount();
