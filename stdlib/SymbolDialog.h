// The property dialog of a standard symbol: one row per instance parameter that the
// dialog shows (its name and the field of its type bound to it), then OK and Cancel.
#pragma once

#include "stdlib/SymbolDescription.h"

class kQC_PropertyDialog;

class SymbolDialog {
 public:
  static constexpr uint16_t kCommandOk = 9999;
  static constexpr uint16_t kCommandCancel = 9998;

  static void Build(const SymbolDescription& description, kQC_PropertyDialog& dialog);

 private:
  // The row of a parameter at y; answers the y of the next row.
  static int16_t Row(kQC_PropertyDialog& dialog, int16_t y, const char* name, uint16_t type);
  static void Button(kQC_PropertyDialog& dialog, int16_t x, int16_t y, uint16_t command, const char* text);
};
