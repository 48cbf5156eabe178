// Builds the symbols of a library description into a library through the library
// engine: header, flags and call names, pins laid out on the 8-unit grid, the
// instance parameters of the properties record, the compiler's data structure, the
// drawing and the property dialog.
#pragma once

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

class SymbolBuilder {
 public:
  static constexpr int16_t kGrid = 8;

  // Names the library, adds its groups and one symbol per description entry.
  static void BuildLibrary(const LibraryDescription& description, LibraryV200& library);
  static void BuildSymbol(const SymbolDescription& description, SymbolV200& symbol);
  // The body size of a symbol: contacts and coils a grid square wide, blocks wide
  // enough for their pin names, one grid row per pin of the longer edge.
  static SymbolLayout Layout(const SymbolDescription& description);

 private:
  static void AddPins(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol);
  static void AddParameters(const SymbolDescription& description, SymbolV200& symbol);
  static void AddDataStructure(const SymbolDescription& description, SymbolV200& symbol);
};
