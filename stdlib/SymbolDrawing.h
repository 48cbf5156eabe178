// The drawing of a standard symbol, laid out from its description and its pins in the
// library's own drawing records, readable at zoom 1 (every text as high as the sheet's
// reference labels, inside the symbol's frame):
//   block    a box between short pin lines, each pin's name beside its pin (a rising
//            or falling input marked with a wedge at the box, a negated pin with a
//            circle on its line) and the symbol's name in the box under the pins;
//   contact  the two plates of the ladder across the pins' line, crossed for a
//            normally closed one or with its letter between them;
//   coil     the two arcs of the ladder, with its letter between them;
//   value    a box round the reference text, which is the value, resting on the pin's
//            line;
//   power, ground   the rail and the earth sign on the pin's line.
// Nothing but a value's box is drawn above kTop: the reference label hangs from 8 units
// above a symbol down to that line. A watched data item gets a field where its value
// shows, under the symbol.
#pragma once

#include "stdlib/SymbolBuilder.h"
#include "symengine/TextRecords.h"

class SymbolDrawing {
 public:
  // The line below which a symbol is drawn, clear of its reference label.
  static constexpr int16_t kTop = 8;
  // The height of the texts, the sheet's reference labels' height.
  static constexpr int32_t kTextHeight = 14;
  // Where a symbol's watched item shows its value: centred this far below the symbol,
  // so that a value of two lines in its frame clears it.
  static constexpr int16_t kValueBelow = 24;

  // The symbol's pins are built already.
  static void Draw(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  // The font of the drawings' texts.
  static tagFONTDESCRIPTOR TextFont();
  // The narrowest a block's box with its pin lines is round its name and the names of
  // its pins, those of one row side by side.
  static int32_t BlockWidth(const SymbolDescription& description, const TextWidth& width);
  // The narrowest a value's box is round its reference: a direct address for a
  // variable, a duration for a literal.
  static int32_t ValueWidth(const SymbolDescription& description, const TextWidth& width);

 private:
  static void Block(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void BlockPin(const PinDescription& pin, int16_t x, int16_t y, const SymbolLayout& layout, SymbolV200& symbol);
  static void Contact(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void Coil(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void Value(const SymbolLayout& layout, SymbolV200& symbol);
  static void Power(const SymbolLayout& layout, SymbolV200& symbol);
  static void Ground(const SymbolLayout& layout, SymbolV200& symbol);
  static void WatchedFields(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
};
