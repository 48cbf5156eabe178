/*
 * Keeps pins on the outline of their symbol and stores them. A move clamps the pin's point to the
 * outline and snaps it to an 8-unit slot on the edge it touches. Serialization runs one sequence
 * for both directions, with the record passing through a byte buffer filled by Store or read by
 * Load.
 */
#include "symengine/kQC_Plugs.h"

#include <new>

#include "commons/records/LittleEndian.h"
#include "symengine/ListSerialization.h"

namespace {

// The width of a pin slot along an edge.
constexpr int kSlotWidth = 8;

}  // namespace

// Writes each field at a fixed offset, low byte first, so the stored bytes do not depend on the
// host's byte order. Load must use the same offsets.
void tagPLUGSV200::Store(unsigned char out[kSize]) const {
  EncodeLittleEndian(size, out + 0);
  out[2] = direction;
  out[3] = kind;
  out[4] = dataType;
  EncodeLittleEndian(legacyValue, out + 5);
  out[7] = legacyByte;
  out[8] = reserved8;
  EncodeLittleEndian(reserved9, out + 9);
  out[13] = edge;
  EncodeLittleEndian(edgeIndex, out + 14);
  EncodeLittleEndian(x, out + 16);
  EncodeLittleEndian(y, out + 18);
}

void tagPLUGSV200::Load(const unsigned char in[kSize]) {
  size = DecodeLittleEndian<uint16_t>(in + 0);
  direction = in[2];
  kind = in[3];
  dataType = in[4];
  legacyValue = DecodeLittleEndian<uint16_t>(in + 5);
  legacyByte = in[7];
  reserved8 = in[8];
  reserved9 = DecodeLittleEndian<uint32_t>(in + 9);
  edge = in[13];
  edgeIndex = DecodeLittleEndian<uint16_t>(in + 14);
  x = DecodeLittleEndian<int16_t>(in + 16);
  y = DecodeLittleEndian<int16_t>(in + 18);
}

kQC_Plugs::kQC_Plugs() { Default(); }

int kQC_Plugs::MoveCoord(char axis, short delta, const tagSHORTRECT* outline) {
  int x = record.x;
  int y = record.y;
  if (axis == 'T' || axis == 'B') y += delta;
  if (axis == 'L' || axis == 'R') x += delta;
  const tagSHORTRECT& r = *outline;
  // Clamping comes first so that the equality tests below catch a pin pushed past an edge: with
  // bottom 64, y 60 moved by 10 becomes 64.
  y = y < r.top ? r.top : (y > r.bottom ? r.bottom : y);
  x = x < r.left ? r.left : (x > r.right ? r.right : x);

  // Each test stands on its own; a later one that holds overrides an earlier one.
  auto place = [this](uint8_t edge, int index, int px, int py) {
    record.edge = edge;
    record.edgeIndex = static_cast<uint16_t>(index);
    record.x = static_cast<int16_t>(px);
    record.y = static_cast<int16_t>(py);
  };
  // Leaves the corners to the top and bottom edges, since 'L' and 'R' need y strictly between
  // them.
  const bool inside = r.top < y && y < r.bottom;
  // The division drops the remainder: with left 0, x 29 gives slot 3 and position 24.
  if (y == r.top) place('T', x / kSlotWidth, r.left + x / kSlotWidth * kSlotWidth, r.top);
  if (y == r.bottom) place('B', x / kSlotWidth, r.left + x / kSlotWidth * kSlotWidth, r.bottom);
  if (inside && x == r.left) place('L', y / kSlotWidth, r.left, r.top + y / kSlotWidth * kSlotWidth);
  if (inside && x == r.right) place('R', y / kSlotWidth, r.right, r.top + y / kSlotWidth * kSlotWidth);
  return 0;
}

int kQC_Plugs::Serialize(LibraryV200Stream& stream) {
  LibraryFieldTransfer io(stream);
  unsigned char bytes[tagPLUGSV200::kSize] = {};
  // Storing must fill the buffer before Raw; loading can unpack it only afterwards.
  if (io.IsStoring()) record.Store(bytes);
  io.Raw(bytes, sizeof bytes);
  if (!io.IsStoring()) record.Load(bytes);
  io.Text(name);
  io.Text(helpText);
  io.Block(initialValue);
  return 1;
}

PlugList::~PlugList() = default;

int PlugList::Serialize(LibraryV200Stream& stream) {
  SerializeElementList<kQC_Plugs>(stream, *this);
  return 1;
}

kQC_Plugs* Library_Context_kQC_Plugs_New() { return new (std::nothrow) kQC_Plugs; }
