/*
 * Decodes the bit fields of a variable's 32-bit attribute word into display texts, and a type code
 * into a label. The file-local helpers each mask one field and switch on its value; the public
 * functions choose which helper answers and in what order. A value without a text gives an empty
 * string, not an error.
 */
#include "qzstudio/plctables/VariableAttributeText.h"

#include "commons/text/typ1131.h"
#include "platform/Format.h"

namespace {

constexpr uint32_t kAreaMemory = 0x10000000;
constexpr uint32_t kAreaIo = 0x20000000;
constexpr uint32_t kAreaAnalog = 0x40000000;
// Bit 24 lies outside kAttributeArea, so AreaName tests it on the unmasked word: 0x21000000 is
// area 0x20000000 with the pin bit set and reads "I/O Pin".
constexpr uint32_t kBoardPinBit = 0x01000000;

std::string AreaName(uint32_t attributes, bool shortForm) {
  switch (attributes & kAttributeArea) {
    case kAreaMemory: return shortForm ? "MEM" : "Memory";
    case kAreaIo: return (attributes & kBoardPinBit) != 0 ? "I/O Pin" : "I/O";
    case kAreaAnalog: return "A/D";
    default: return "";
  }
}

// Classes 0xE and 0xD share the texts of 0x3 and 0x4 here; VariableExportClassText keeps them
// apart.
std::string ClassName(uint32_t attributes) {
  switch ((attributes & kAttributeClass) >> 12) {
    case 0x2: return "Global";
    case 0x3:
    case 0xE: return "Input";
    case 0x4:
    case 0xD: return "Output";
    default: return "";
  }
}

std::string RetentionName(uint32_t attributes) {
  switch (attributes & kAttributeRetention) {
    case 0x300: return "Retain";
    case 0x600: return "Delayed";
    default: return "";
  }
}

}  // namespace

std::string VariableClassName(uint32_t attributes, uint32_t mask, bool shortForm) {
  if (mask == kAttributeArea) return AreaName(attributes, shortForm);
  if (mask == kAttributeClass) return ClassName(attributes);
  if (mask == kAttributeRetention) return RetentionName(attributes);
  return "";
}

std::string VariableAttributesText(uint32_t attributes) {
  if ((attributes & kAttributeRetention) != 0) return RetentionName(attributes);
  if ((attributes & kAttributeClass) != 0) return ClassName(attributes);
  // kAreaMemory is the lowest non-zero area value, so the comparison holds exactly when some area
  // bit is set; 0x01000000 alone stays below it.
  if (attributes >= kAreaMemory) return AreaName(attributes, false);
  return "";
}

std::string VariableDirectionText(uint32_t attributes) {
  switch ((attributes >> 16) & 0xF) {
    case 0x1: return "I";
    case 0x2: return "O";
    case 0xF: return "R/W";
    default: return "";
  }
}

std::string VariablePolarityText(uint32_t attributes) {
  switch ((attributes >> 20) & 0xF) {
    case 0: return "NRML";
    case 1: return "NEG";
    default: return "";
  }
}

std::string VariableExportClassText(uint32_t attributes) {
  const uint32_t retention = (attributes & kAttributeRetention) >> 8;
  if (retention <= 1) {
    switch ((attributes & kAttributeClass) >> 12) {
      case 0x2: return "Global";
      case 0x3: return "Input";
      case 0x4: return "Output";
      case 0xD: return "Output Pin";
      case 0xE: return "Input Pin";
      default: break;
    }
  }
  // Reached with retention 2 or more, or by a class without a text; 0x2300 skips the class and
  // gives "Retain".
  return RetentionName(attributes);
}

std::string DataTypeLabel(uint16_t type) {
  const char* name = Iec1131TypeName(type);
  if (type == kIecBool) return name;
  return platform::Format("%s (%d Bits)", name, static_cast<int>(IecTypeBits(type)));
}
