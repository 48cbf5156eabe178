// Builds the symbols of a library description into a library through the library
// engine: header, flags and call names, pins laid out on the 8-unit grid, the
// instance parameters of the properties record, the compiler's data structure, the
// drawing and the property dialog.
#pragma once

#include <functional>
#include <string>

#include "stdlib/SymbolDescription.h"

class LibraryV200;
class SymbolV200;

// The data-structure language the compiler is set to.
inline constexpr uint8_t kCompilerDataLanguage = 254;
// Kinds of data-structure items: laid out in the data record, or only watched.
inline constexpr uint8_t kLaidOutItem = 1;
inline constexpr uint8_t kWatchOnlyItem = 2;

struct SymbolLayout {
  int16_t width = 0;
  int16_t height = 0;
  // The line of the first pin of each edge; the others follow a pin pitch apart.
  int16_t firstPin = 0;
};

// The width a text of the drawings takes at zoom 1 (SymbolDrawing::TextFont), as the
// block of the drawn text measures: the symbols are laid out round their texts.
using TextWidth = std::function<int32_t(const std::string& text)>;

class SymbolBuilder {
 public:
  static constexpr int16_t kGrid = 8;
  // The distance of two pins on an edge: a text of the drawings' height between them.
  static constexpr int16_t kPinPitch = 2 * kGrid;
  // Contacts, coils and rails: a square of four grid steps, the pins on its middle
  // line.
  static constexpr int16_t kLadderSize = 4 * kGrid;

  // Names the library, adds its groups and one symbol per description entry.
  static void BuildLibrary(const LibraryDescription& description, LibraryV200& library, const TextWidth& width);
  static void BuildSymbol(const SymbolDescription& description, SymbolV200& symbol, const TextWidth& width);
  // The body size of a symbol, on the grid: a contact, a coil or a rail a square of
  // kLadderSize; a value box as wide as an address or a duration literal; a block as
  // wide as its name and the names of a row's pins side by side, one pin pitch per pin
  // of the longer edge and one for its name.
  static SymbolLayout Layout(const SymbolDescription& description, const TextWidth& width);

 private:
  static void AddPins(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void AddParameters(const SymbolDescription& description, SymbolV200& symbol);
  static void AddDataStructure(const SymbolDescription& description, SymbolV200& symbol);
  // A contact or a coil shows its address's bit as a lamp on a debug diagram; a symbol
  // with watched items shows their values there.
  static void MarkAnimated(const SymbolDescription& description, SymbolV200& symbol);
};
