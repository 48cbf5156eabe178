// The operations the IDE performs on the project's variable lists: numbering,
// look-ups by name, pin and ordinal, swapping two variables, the address a variable
// is known by, applying the board's pin properties and filtering by direct address.
#pragma once

#include <cstdint>

#include "commons/text/kQC_String.h"
#include "commons/text/typ1131.h"
#include "commons/vars/AliasVariable.h"
#include "commons/xml/pinproperties.h"

// Class nibble and direction field of AliasVariable::flags as the pin pages set them.
enum : uint32_t {
  VARFLAGS_CLASS_MASK = 0xF000,
  VARFLAGS_DIRECTION_MASK = 0xF0000,
  VARFLAGS_CLASS_INPUTPIN = 0xE000,
  VARFLAGS_CLASS_OUTPUTPIN = 0xD000,
  VARFLAGS_DIRECTION_INPUT = 0x10000,
  VARFLAGS_DIRECTION_OUTPUT = 0x20000,
};

// Criteria bits of VariablesManager::BuildVariableList.
enum : int32_t {
  VARFILTER_AREA = 1,     // same area letter as the filter
  VARFILTER_TYPE = 2,     // same IEC type code
  VARFILTER_NUMBERS = 4,  // same first number, second number and bit number
};

class VariablesManager {
 public:
  // Sets ordinal 1, 2, 3 ... on every variable not locked against numbering
  // (LOCKMASK_NOORDINAL); the others keep theirs. 1.
  static int RenumberOrdinals(AliasVariableList& list);
  // First variable with exactly that tag name; null for a null name or none.
  static AliasVariable* FindByName(const AliasVariableList& list, const char* name);
  // First variable with that pin id (null for id 0); index receives its place, 0 when none.
  static AliasVariable* FindByPinId(const AliasVariableList& list, int32_t id, int* index);
  static AliasVariable* FindByOrdinal(const AliasVariableList& list, int32_t ordinal, int* index);
  // Exchanges the contents of the variables with ordinals a and b, ordinals
  // included, so that the two change places in the list: 1, or 0 when either is missing.
  static int SwapByOrdinal(AliasVariableList& list, int32_t a, int32_t b);
  // The highest ordinal (compared unsigned) plus 1; 1 for an empty list.
  static int32_t GetNextOrdinal(const AliasVariableList& list);
  // The address the variable is known by: its assigned output address while the
  // second address is in force (allocState bit 4), else its assigned address, else
  // its own address. 1 with out set, or 0 (out unchanged) when there is none.
  static int GetAddressByName(const AliasVariableList& list, kQC_String* out, const char* name);

  // flags = set | (flags & ~clear & ~clear2); answers the new value.
  static uint32_t ModifyFlags(AliasVariable& variable, uint32_t clear, uint32_t set, uint32_t clear2);

  // Gives the variable of each pin (by pin id) the pin's tag name, class and
  // direction, and the matching input or output address. A pin of no known
  // direction is an internal fault (-2). 1.
  static int ApplyPinProperties(AliasVariableList* variables, const PinPropertiesList* pins);

  // Copies into out the variables of in whose direct address meets every criterion
  // asked (bits VARFILTER_...; none asked: every variable with an address). An
  // address that does not parse is an internal fault (-5) and the variable is left
  // out. 0.
  static int BuildVariableList(AliasVariableList* out, const AliasVariableList* in, const DirectAddress* filter,
                               int32_t criteria);
};
