// The drawing of a standard symbol, laid out from its description: a function block
// is its outline (the engine adds the pin names and the symbol name); a contact is
// the two plates of the ladder with the wires to its pins, a normally-closed one
// crossed; a coil is the wire to its pin and a circle, marked with the coil's letter.
#pragma once

#include "stdlib/SymbolBuilder.h"

class SymbolDrawing {
 public:
  static void Draw(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);

 private:
  // A line or an ellipse (in the rectangle of the two points).
  static void Shape(SymbolV200& symbol, uint8_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  static void Line(SymbolV200& symbol, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
  static void Text(SymbolV200& symbol, int16_t x, int16_t y, const char* text);
  static void Contact(const SymbolDescription& description, SymbolV200& symbol);
  static void Coil(const SymbolDescription& description, SymbolV200& symbol);
};
