// The standard symbol library as its text description states it: per symbol its
// names, flags, call names, pins, properties-record and data-record fields. The
// generator turns it into the library file; the checker and the data tools read it
// too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a block marks a pin beside its name.
enum class PinMark : uint8_t {
  kNone,
  kRising,   // acts on the rising edge of the input
  kFalling,  // acts on the falling edge of the input
  kNegated,  // the pin's value inverted
};

struct PinDescription {
  char direction = 'I';  // 'I' or 'O'
  std::string name;
  uint16_t type = 0;  // IEC type code
  PinMark mark = PinMark::kNone;
};

// What a symbol looks like: a function block (its name and its pins' names in a box),
// or one of the ladder and rail forms, or a box round the reference text of a value.
enum class SymbolForm : uint8_t { kBlock, kContact, kCoil, kValue, kPower, kGround };

struct FieldDescription {
  std::string name;  // the C field's name
  uint16_t type = 0;
  bool address = false;    // a resource operand, kept as a STRING with the address flag
  bool padding = false;    // alignment bytes: in the record, not in the dialog
  bool watched = false;    // the runtime has __<symbol>_<field>
  bool watchOnly = false;  // an item that only a watch reads (no record bytes)
  // Bytes the field takes in its record.
  uint16_t Width() const;
};

struct SymbolDescription {
  std::string name;
  std::string text;  // description shown by the IDE
  uint8_t group = 0;
  std::string prefix = "U?";
  bool autoReference = true;
  uint16_t typeFlags = 0;
  uint32_t extended = 0;
  uint16_t valueType = 0;          // the global data type
  std::string body;                // the action function; empty when the body is __<name>
  bool init = false;               // __<name>_init exists
  std::vector<std::string> calls;  // further runtime routines the code of the symbol reaches
  std::string propstr;             // C type of the properties record; empty without one
  std::string datastr;             // C type of the data record; empty without one
  std::vector<PinDescription> pins;
  std::vector<FieldDescription> parms;  // properties-record fields in order
  std::vector<FieldDescription> data;   // data-record fields in order, then watch-only items
  SymbolForm form = SymbolForm::kBlock;
  char formLetter = 0;  // inside a contact or a coil: '/' (crossed), 'S', 'R', 'P', 'N'; 0 none
  int line = 0;         // where the symbol starts in the description

  bool HasPropstr() const { return !propstr.empty(); }
  bool IsLadderElement() const;
  bool HasWatchedItems() const;
  bool HasDatastr() const { return !datastr.empty(); }
  // The lower-case name the runtime's routines carry.
  std::string RuntimeName() const;
  uint16_t RecordSize(const std::vector<FieldDescription>& fields) const;
};

struct GroupDescription {
  uint8_t code = 0;
  std::string name;
};

struct LibraryDescription {
  std::string name;
  std::vector<std::string> includes;  // runtime headers the record checks include
  std::vector<GroupDescription> groups;
  std::vector<SymbolDescription> symbols;
};

// Symbol-header bits of the contract between the library, the compiler and the runtime.
inline constexpr uint16_t kSymbolTerminator = 0x0001;
inline constexpr uint16_t kSymbolState = 0x0002;
inline constexpr uint16_t kSymbolSource = 0x0004;
inline constexpr uint16_t kSymbolGround = 0x0008;
inline constexpr uint16_t kSymbolInput = 0x0040;
inline constexpr uint16_t kSymbolOutput = 0x0080;
inline constexpr uint16_t kSymbolPropstr = 0x0100;
inline constexpr uint16_t kSymbolDatastr = 0x0200;
inline constexpr uint16_t kSymbolMemory = 0x8000;
inline constexpr uint32_t kSymbolExIdent = 0x0004;
inline constexpr uint32_t kSymbolExValue = 0x0008;  // assignment and variable read
inline constexpr uint32_t kSymbolExOwnName = 0x0100;
inline constexpr uint32_t kSymbolExInline = 0x0400;
// A block the controller's runtime gives no meaning: it stays in the library, so that a
// sheet holding it opens, and the compiler refuses it.
inline constexpr uint32_t kSymbolExUnimplemented = 0x2000;
// What a debug diagram reads: an animated symbol, shown by a lamp only, the lamp lit
// while the bit is clear; a lamp's bit is the one kSymbolExValue's address names.
inline constexpr uint32_t kSymbolExAnimated = 0x0020;
inline constexpr uint32_t kSymbolExLampOnly = 0x0040;
inline constexpr uint32_t kSymbolExInvertedLamp = 0x1000;
inline constexpr uint16_t kSectionInit = 0x0002;
