#include "stdlib/SymbolDrawing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "symengine/DrawingRecord.h"
#include "symengine/kQC_Plugs.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

constexpr int16_t kG = SymbolBuilder::kGrid;
// A block's pins reach its box over this length; a negated pin's circle fills it.
constexpr int16_t kStub = 4;
// From a box line or a pin's mark to a text.
constexpr int16_t kTextGap = 2;
// Between the names of a row's input and output.
constexpr int16_t kNameGap = 8;
// The wedge of a rising or falling input, on its pin line at the box.
constexpr int16_t kWedge = 3;
// The reference text a value's box holds lies from 8 units above the symbol; the box
// keeps this margin round it.
constexpr int16_t kLabelAbove = 8;
constexpr int16_t kValueMargin = 2;
// The references a value's box is made for.
constexpr const char* kVariableRoom = "%QX80.0";
constexpr const char* kLiteralRoom = "T#10S";
// The ladder forms round the middle of their square: plates and arcs this far above
// and below the pins' line, the plates this far either side of the middle.
constexpr int16_t kHalf = 8;
constexpr int16_t kPlate = 10;
// The ladder coil: two arcs round the middle, their chords this far from it, their
// ends kHalf above and below the pins' line; the library draws them on the circle of
// the whole units of their radius, sqrt(8 * 8 + 8 * 8).
constexpr int16_t kCoilChord = 8;
constexpr int16_t kCoilRadius = 11;
// The slash of a normally closed contact or an inverted coil, from its middle.
constexpr int16_t kSlashX = 6;
constexpr int16_t kSlashY = 6;

// Anchor codes of a text: left, centre and right of its middle line.
constexpr uint8_t kAnchorLeft = 4;
constexpr uint8_t kAnchorCentre = 5;
constexpr uint8_t kAnchorRight = 6;
constexpr const char* kFace = "Verdana";

void Append(SymbolV200& symbol, const std::vector<unsigned char>& record) {
  symbol.AppendDrawingData(0, record.data(), static_cast<short>(record.size()));
}

void Shape(SymbolV200& symbol, uint8_t kind, std::initializer_list<tagSHORTPOINT> points) {
  DrawingShape shape;
  shape.kind = kind;
  std::copy(points.begin(), points.end(), shape.points.begin());
  Append(symbol, shape.Store());
}

void Line(SymbolV200& symbol, int x1, int y1, int x2, int y2) {
  Shape(symbol, DrawingRecord::kLine,
        {{static_cast<int16_t>(x1), static_cast<int16_t>(y1)}, {static_cast<int16_t>(x2), static_cast<int16_t>(y2)}});
}

void Box(SymbolV200& symbol, int left, int top, int right, int bottom) {
  Line(symbol, left, top, right, top);
  Line(symbol, right, top, right, bottom);
  Line(symbol, right, bottom, left, bottom);
  Line(symbol, left, bottom, left, top);
}

// The circle of a negated pin on the pin's line from x to x + kStub.
void Circle(SymbolV200& symbol, int x, int y) {
  Shape(symbol, DrawingRecord::kEllipse,
        {{static_cast<int16_t>(x), static_cast<int16_t>(y - kStub / 2)},
         {static_cast<int16_t>(x + kStub), static_cast<int16_t>(y + kStub / 2)}});
}

// An arc round the centre, counter-clockwise from start to end.
void Arc(SymbolV200& symbol, tagSHORTPOINT centre, tagSHORTPOINT start, tagSHORTPOINT end) {
  Shape(symbol, DrawingRecord::kArc, {centre, start, end});
}

void Text(SymbolV200& symbol, int x, int y, uint8_t anchor, const std::string& text) {
  DrawingText record;
  record.font = SymbolDrawing::TextFont();
  TEXTATTRIBUTES_Default(&record.attributes);
  record.attributes.anchor = anchor;
  record.anchor = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  record.text = text;
  Append(symbol, record.Store());
}

bool Lettered(char letter) { return letter != 0 && letter != '/'; }

}  // namespace

tagFONTDESCRIPTOR SymbolDrawing::TextFont() {
  tagFONTDESCRIPTOR font;
  FONTDESCRIPTOR_Default(&font);
  std::copy_n(kFace, std::char_traits<char>::length(kFace) + 1, font.face);
  font.height = kTextHeight;
  return font;
}

int32_t SymbolDrawing::BlockWidth(const SymbolDescription& description, const TextWidth& width) {
  int32_t inputs = 0;
  int32_t outputs = 0;
  for (const PinDescription& pin : description.pins) {
    int32_t& longest = pin.direction == 'I' ? inputs : outputs;
    longest = std::max(longest, width(pin.name));
  }
  const int32_t names = inputs + outputs + (inputs > 0 && outputs > 0 ? kNameGap : 0);
  return std::max(names, width(description.name)) + 2 * (kStub + kTextGap);
}

int32_t SymbolDrawing::ValueWidth(const SymbolDescription& description, const TextWidth& width) {
  const bool variable = (description.extended & kSymbolExValue) != 0;
  return width(variable ? kVariableRoom : kLiteralRoom) + 2 * kValueMargin;
}

void SymbolDrawing::Draw(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  switch (description.form) {
    case SymbolForm::kContact: Contact(description, layout, symbol); break;
    case SymbolForm::kCoil: Coil(description, layout, symbol); break;
    case SymbolForm::kValue: Value(layout, symbol); break;
    case SymbolForm::kPower: Power(layout, symbol); break;
    case SymbolForm::kGround: Ground(layout, symbol); break;
    case SymbolForm::kBlock: Block(description, layout, symbol); break;
  }
  WatchedFields(description, layout, symbol);
}

void SymbolDrawing::Block(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  // The name's row under the pins, half a pin pitch above the box's bottom.
  Box(symbol, kStub, kTop, layout.width - kStub, layout.height);
  const PlugList& plugs = *symbol.GetPlugList();
  for (int p = 0; p < plugs.GetCount() && p < static_cast<int>(description.pins.size()); ++p) {
    const tagPLUGSV200& pin = plugs.Get(p)->record;
    BlockPin(description.pins[static_cast<std::size_t>(p)], pin.x, pin.y, layout, symbol);
  }
  Text(symbol, layout.width / 2, layout.height - kG, kAnchorCentre, description.name);
}

void SymbolDrawing::BlockPin(const PinDescription& pin, int16_t x, int16_t y, const SymbolLayout& layout,
                             SymbolV200& symbol) {
  const bool input = pin.direction == 'I';
  const int box = input ? kStub : layout.width - kStub;
  if (pin.mark == PinMark::kNegated)
    Circle(symbol, std::min<int>(x, box), y);
  else
    Line(symbol, x, y, box, y);
  if (!input) {
    Text(symbol, box - kTextGap, y, kAnchorRight, pin.name);
    return;
  }
  if (pin.mark == PinMark::kRising || pin.mark == PinMark::kFalling) {
    const bool rising = pin.mark == PinMark::kRising;
    const int tip = rising ? box : box - kWedge;
    const int base = rising ? box - kWedge : box;
    Line(symbol, base, y - kWedge, tip, y);
    Line(symbol, tip, y, base, y + kWedge);
  }
  Text(symbol, box + kTextGap, y, kAnchorLeft, pin.name);
}

void SymbolDrawing::Contact(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  const char letter = description.formLetter;
  const int centre = layout.width / 2;
  const int y = layout.firstPin;
  Line(symbol, 0, y, centre - kPlate, y);
  Line(symbol, centre + kPlate, y, layout.width, y);
  for (const int plate : {centre - kPlate, centre + kPlate}) Line(symbol, plate, y - kHalf, plate, y + kHalf);
  if (letter == '/') Line(symbol, centre - kSlashX, y + kSlashY, centre + kSlashX, y - kSlashY);
  if (Lettered(letter)) Text(symbol, centre, y, kAnchorCentre, std::string(1, letter));
}

void SymbolDrawing::Coil(const SymbolDescription& description, const SymbolLayout& layout, SymbolV200& symbol) {
  const char letter = description.formLetter;
  const bool through = std::any_of(description.pins.begin(), description.pins.end(),
                                   [](const PinDescription& p) { return p.direction == 'O'; });
  // A coil with an output passes its wire on to it; a plain one ends the rung.
  const int16_t centre = static_cast<int16_t>(layout.width / 2);
  const int16_t y = layout.firstPin;
  const int16_t left = static_cast<int16_t>(centre - kCoilChord);
  const int16_t right = static_cast<int16_t>(centre + kCoilChord);
  const int16_t top = static_cast<int16_t>(y - kHalf);
  const int16_t bottom = static_cast<int16_t>(y + kHalf);
  Line(symbol, 0, y, centre - kCoilRadius, y);
  if (through) Line(symbol, centre + kCoilRadius, y, layout.width, y);
  Arc(symbol, {centre, y}, {left, top}, {left, bottom});
  Arc(symbol, {centre, y}, {right, bottom}, {right, top});
  if (letter == '/') Line(symbol, centre - kSlashX / 2, y + kSlashY, centre + kSlashX / 2, y - kSlashY);
  if (Lettered(letter)) Text(symbol, centre, y, kAnchorCentre, std::string(1, letter));
}

void SymbolDrawing::Value(const SymbolLayout& layout, SymbolV200& symbol) {
  // The box rests on the pin's line, its output at its corner.
  Box(symbol, -kValueMargin, -kLabelAbove - kValueMargin, layout.width, layout.firstPin);
}

void SymbolDrawing::Power(const SymbolLayout& layout, SymbolV200& symbol) {
  const int y = layout.firstPin;
  for (const int x : {int{kStub}, kStub + 2}) Line(symbol, x, y - kHalf, x, y + kHalf);
  Line(symbol, kStub + 2, y, layout.width, y);
}

void SymbolDrawing::Ground(const SymbolLayout& layout, SymbolV200& symbol) {
  constexpr int kEarth = 2 * kStub;
  const int y = layout.firstPin;
  Line(symbol, 0, y, kEarth, y);
  for (int step = 0; step < 3; ++step)
    Line(symbol, kEarth + 3 * step, y - kHalf + 2 * step, kEarth + 3 * step, y + kHalf - 2 * step);
}

void SymbolDrawing::WatchedFields(const SymbolDescription& description, const SymbolLayout& layout,
                                  SymbolV200& symbol) {
  int16_t below = static_cast<int16_t>(layout.height + kValueBelow);
  for (const FieldDescription& item : description.data) {
    if (!item.watched) continue;
    DrawingField field;
    field.font = TextFont();
    TEXTATTRIBUTES_Default(&field.attributes);
    field.attributes.anchor = kAnchorCentre;
    field.dataType = item.type;
    field.position = {static_cast<int16_t>(layout.width / 2), below};
    field.name = item.name.c_str();
    Append(symbol, field.Store());
    below = static_cast<int16_t>(below + 2 * kValueBelow);
  }
}
