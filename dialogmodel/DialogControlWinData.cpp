/*
 * Converts the window data to and from its stored block through one table of fields and offsets,
 * which Store and Load share so that the two directions cannot drift apart. Each field's own type
 * sets how many bytes it takes.
 */
#include "dialogmodel/DialogControlWinData.h"

#include <type_traits>

#include "commons/records/LittleEndian.h"

namespace {

// Visits every field with its offset in the stored block.
template <class Data, class F>
void ForEachField(Data& d, F&& f) {
  f(d.parentWindow, 0);
  f(d.controlType, 4);
  f(d.x, 6);
  f(d.y, 8);
  f(d.width, 10);
  f(d.height, 12);
  f(d.userId, 14);
  f(d.engineId, 16);
  f(d.commandValue, 18);
  f(d.style, 20);
  f(d.reserved1, 24);
  f(d.reserved2, 28);
}

}  // namespace

// Fills all 32 bytes, since the fields leave no gap: style 0x50000000 becomes 00 00 00 50 at
// offsets 20 to 23.
void DialogControlWinData::Store(unsigned char out[kSize]) const {
  ForEachField(*this, [out](const auto& field, std::size_t offset) { EncodeLittleEndian(field, out + offset); });
}

void DialogControlWinData::Load(const unsigned char in[kSize]) {
  ForEachField(*this, [in](auto& field, std::size_t offset) {
    field = DecodeLittleEndian<std::remove_reference_t<decltype(field)>>(in + offset);
  });
}
