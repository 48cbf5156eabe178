// The pin page's rules without a window: which pins the user cannot change, when
// leaving an edited pin needs a question, and how applying a pin rewrites the
// variable that stands for it.
#pragma once

#include <cstdint>

#include "commons/vars/AliasVariable.h"
#include "commons/xml/pinproperties.h"

// The pin's function whose code is the pin's current one, or null.
const PinFunctionItem* CurrentPinFunction(const PinPropertiesItem& pin);

// Whether the pin is fixed: one choice of function (a pin without functions has the
// single choice "NOT ASSIGNED") that is a supply, reserved, programming, reset or
// JTAG function, or whose current function is marked fixed (bit 31).
bool IsFixedPin(const PinPropertiesItem& pin);

// What the pin editor holds: tag name, function, direction and polarity.
struct PinEditorValues {
  kQC_String reference;
  uint8_t kind = 0;
  uint8_t direction = 0;
  uint8_t polarity = 0;
};

// Whether leaving the pin must ask first: an I/O pin whose editor values differ
// from the loaded edit copy.
bool LeavingPinNeedsQuestion(const PinEditorValues& editor, bool copyLoaded, const PinPropertiesItem& copy);

// The variable whose pin id is the pin's takes the pin's tag name, its class and
// direction bits (input 0xE/1 with the input address, output 0xD/2 with the output
// address) and no polarity bits. Answers the variable (null when there is none)
// and in `extraBits` the polarity bits the grid row shows (0x100000 for negated).
// A direction or polarity outside 1 and 2 is reported (internal error -2) and
// leaves those bits cleared.
AliasVariable* RewritePinVariable(AliasVariableList& variables, const PinPropertiesItem& pin, uint32_t* extraBits);

// Where the pin page reports its internal errors.
inline constexpr const char* kPinPageSource = "dialogs/dpagedconfiguration/dpagedconfiguration_graphicconfigurator";
