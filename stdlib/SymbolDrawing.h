// The drawing of a standard symbol, laid out from its description and its pins in the
// library's own drawing records, readable at a glance at zoom 1:
//   block    a box between short pin lines, each pin's name beside its pin (a rising
//            or falling input marked with a wedge at the box, a negated pin with a
//            circle on its line) and the symbol's name under the pins, in the box
//            where it fits, else under it;
//   contact  the two plates of the ladder on the pins' line, crossed for a normally
//            closed one or with its letter between them;
//   coil     the two arcs of the ladder, with its letter between them;
//   value    a box round the reference text, which is the value, resting on the pin's
//            line;
//   power, ground   the rail and the earth sign on the pin's line.
// Nothing but a value's box is drawn above kTop: the reference label hangs from 8 units
// above a symbol down to that line. A watched data item gets a field where its value
// shows, under the block.
#pragma once

#include "stdlib/SymbolBuilder.h"
#include "symengine/TextRecords.h"

class SymbolDrawing {
 public:
  // The line below which a symbol is drawn, clear of its reference label.
  static constexpr int16_t kTop = 4;
  // The height of the texts.
  static constexpr int32_t kTextHeight = 7;
  // Where a block's watched item shows its value: centred this far below the block.
  static constexpr int16_t kValueBelow = 16;
  // The width of a variable's box: its address or name is its reference.
  static constexpr int16_t kVariableWidth = 56;

  // The symbol's pins are built already.
  static void Draw(const SymbolDescription& description, const SymbolLayout& layout, const TextWidth& width,
                   SymbolV200& symbol);
  // The font of the drawings' texts.
  static tagFONTDESCRIPTOR TextFont();

 private:
  static void Block(const SymbolDescription& description, const SymbolLayout& layout, const TextWidth& width,
                    SymbolV200& symbol);
  static void BlockPin(const PinDescription& pin, int16_t x, int16_t y, const SymbolLayout& layout, SymbolV200& symbol);
  static void Contact(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void Coil(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void Value(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void Power(const SymbolLayout& layout, SymbolV200& symbol);
  static void Ground(SymbolV200& symbol);
  static void WatchedFields(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
};
