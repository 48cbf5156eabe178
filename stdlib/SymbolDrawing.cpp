#include "stdlib/SymbolDrawing.h"

#include <vector>

#include "symengine/DrawingRecord.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr int16_t kG = SymbolBuilder::kGrid;
constexpr uint8_t kAnchorCentre = 5;
constexpr int32_t kLetterHeight = 8;

void Append(SymbolV200& symbol, const std::vector<unsigned char>& record) {
  symbol.AppendDrawingData(0, record.data(), static_cast<short>(record.size()));
}

// The letter of a coil: set, reset, inverted; none for a plain coil.
const char* CoilLetter(const std::string& name) {
  if (name.ends_with("_S")) return "S";
  if (name.ends_with("_R")) return "R";
  if (name.ends_with("_I")) return "/";
  return nullptr;
}

}  // namespace

void SymbolDrawing::Draw(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  if (description.typeFlags & kSymbolInput) return Contact(description, symbol);
  if (description.typeFlags & kSymbolOutput) return Coil(description, symbol);
  const int16_t w = layout.width;
  const int16_t h = layout.height;
  Line(symbol, 0, 0, w, 0);
  Line(symbol, w, 0, w, h);
  Line(symbol, w, h, 0, h);
  Line(symbol, 0, h, 0, 0);
}

void SymbolDrawing::Contact(const SymbolDescription& description, SymbolV200& symbol) {
  Line(symbol, 0, kG, 6, kG);
  Line(symbol, 6, 2, 6, 14);
  Line(symbol, 10, 2, 10, 14);
  Line(symbol, 10, kG, 2 * kG, kG);
  if (description.name.find("NC") != std::string::npos) Line(symbol, 4, 14, 12, 2);
}

void SymbolDrawing::Coil(const SymbolDescription& description, SymbolV200& symbol) {
  Line(symbol, 0, kG, 4, kG);
  Shape(symbol, DrawingRecord::kEllipse, 4, 2, 16, 14);
  if (const char* letter = CoilLetter(description.name)) Text(symbol, 10, kG, letter);
}

void SymbolDrawing::Shape(SymbolV200& symbol, uint8_t kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  DrawingShape shape;
  shape.kind = kind;
  shape.points[0] = {x1, y1};
  shape.points[1] = {x2, y2};
  Append(symbol, shape.Store());
}

void SymbolDrawing::Line(SymbolV200& symbol, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  Shape(symbol, DrawingRecord::kLine, x1, y1, x2, y2);
}

void SymbolDrawing::Text(SymbolV200& symbol, int16_t x, int16_t y, const char* text) {
  DrawingText record;
  FONTDESCRIPTOR_Default(&record.font);
  record.font.height = kLetterHeight;
  TEXTATTRIBUTES_Default(&record.attributes);
  record.attributes.anchor = kAnchorCentre;
  record.anchor = {x, y};
  record.text = text;
  Append(symbol, record.Store());
}
