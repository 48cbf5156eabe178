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
};

// The width a text of the drawings takes at zoom 1 (SymbolDrawing::TextFont), as the
// block of the drawn text measures: the symbols are laid out round their texts.
using TextWidth = std::function<int32_t(const std::string& text)>;

class SymbolBuilder {
 public:
  static constexpr int16_t kGrid = 8;

  // Names the library, adds its groups and one symbol per description entry.
  static void BuildLibrary(const LibraryDescription& description, LibraryV200& library, const TextWidth& width);
  static void BuildSymbol(const SymbolDescription& description, SymbolV200& symbol, const TextWidth& width);
  // The body size of a symbol: contacts and coils a grid square wide, the others as
  // wide as sheets have wired them (an output pin stays where stored sheets meet it),
  // one grid row per pin of the longer edge and, for a block, one for its name.
  static SymbolLayout Layout(const SymbolDescription& description);

 private:
  static void AddPins(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void AddParameters(const SymbolDescription& description, SymbolV200& symbol);
  static void AddDataStructure(const SymbolDescription& description, SymbolV200& symbol);
  // A contact or a coil shows its address's bit as a lamp on a debug diagram; a symbol
  // with watched items shows their values there.
  static void MarkAnimated(const SymbolDescription& description, SymbolV200& symbol);
};
