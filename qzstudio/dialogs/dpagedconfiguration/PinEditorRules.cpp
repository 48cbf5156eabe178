/*
 * Decides from a pin's function list whether it can be changed, compares the editor with the
 * loaded copy, and carries an applied pin over into its variable. The variable is edited in place
 * in the caller's list, while polarity goes back to the caller separately.
 */
#include "qzstudio/dialogs/dpagedconfiguration/PinEditorRules.h"

#include "commons/streams/RaiseError.h"

namespace {

constexpr uint32_t kClassBits = 0xF000;
constexpr uint32_t kDirectionBits = 0xF0000;
constexpr uint32_t kPolarityBits = 0xF00000;
constexpr uint32_t kNegatedBits = 0x100000;

bool IsFixedKind(uint8_t kind) {
  // The first comparison relies on the numeric order of the codes: any code up to PINKIND_GND
  // counts as fixed.
  return kind <= PINKIND_GND || kind == PINKIND_PROG || kind == PINKIND_RESET || kind == PINKIND_JTAG;
}

}  // namespace

const PinFunctionItem* CurrentPinFunction(const PinPropertiesItem& pin) {
  for (int i = 0; i < pin.functionCount && i < PinPropertiesItem::kMaxFunctions; ++i) {
    if (pin.functions[i].fxcode == pin.kind) return &pin.functions[i];
  }
  return nullptr;
}

bool IsFixedPin(const PinPropertiesItem& pin) {
  if (pin.functionCount > 1) return false;
  // The count is tested first, so functions[0] is not read for a pin without functions.
  if (pin.functionCount == 0 || IsFixedKind(pin.functions[0].fxcode)) return true;
  const PinFunctionItem* current = CurrentPinFunction(pin);
  return current != nullptr && (static_cast<uint32_t>(current->caps) & 0x80000000u) != 0;
}

bool LeavingPinNeedsQuestion(const PinEditorValues& editor, bool copyLoaded, const PinPropertiesItem& copy) {
  if (editor.kind != PINKIND_IO || !copyLoaded) return false;
  return !(editor.reference == copy.tagName) || editor.kind != copy.kind || editor.direction != copy.direction ||
         editor.polarity != copy.polarity;
}

AliasVariable* RewritePinVariable(AliasVariableList& variables, const PinPropertiesItem& pin, uint32_t* extraBits) {
  *extraBits = 0;
  AliasVariable* variable = nullptr;
  for (int i = 0; i < variables.GetCount() && variable == nullptr; ++i) {
    AliasVariable* v = variables.Get(i);
    // The search stops at the first match, so a second variable with the same pin id would stay
    // unchanged.
    if (v != nullptr && v->pinId == pin.id) variable = v;
  }
  if (variable == nullptr) return nullptr;
  variable->tagName = pin.tagName;
  // Old bits are cleared before new ones are set, or both directions would mix. An output's
  // 0x2D000 becomes 0x1E000 when the pin turns into an input.
  variable->flags &= ~(kClassBits | kDirectionBits);
  if (pin.direction == PINDIR_INPUT) {
    variable->flags |= 0xE000 | 0x10000;
    variable->address = variable->inputAddress;
  } else if (pin.direction == PINDIR_OUTPUT) {
    variable->flags |= 0xD000 | 0x20000;
    variable->address = variable->outputAddress;
  } else {
    RaiseError(kInconsistent, 1, 1, kPinPageSource, __LINE__, nullptr);
  }
  // Polarity is removed from the variable even for a negated pin; only extraBits carries it.
  variable->flags &= ~kPolarityBits;
  if (pin.polarity == PINPOL_NEGATED) {
    *extraBits = kNegatedBits;
  } else if (pin.polarity != PINPOL_NORMAL) {
    RaiseError(kInconsistent, 1, 1, kPinPageSource, __LINE__, nullptr);
  }
  return variable;
}
