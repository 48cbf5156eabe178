// Lines written piece by piece straight into a text, for the long listings built
// whole (the network dumps, the code-generation report): the room for a line is
// counted from its pieces themselves and made once (by a cursor, for many lines at a
// time), so that a piece costs a copy and no compare, and no count can fall short of
// what is written.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fbdc/NumberText.h"
#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

class TextCursor {
 public:
  // The most characters a 32-bit number takes, its sign included.
  static constexpr std::size_t kNumberRoom = 11;

  // A decimal number right-aligned in `width` columns of spaces, as a piece of a line.
  struct Column {
    int32_t value;
    std::size_t width;
  };
  // An upper-case hexadecimal number right-aligned in `width` columns of zeros.
  struct HexColumn {
    uint32_t value;
    std::size_t width;
  };
  // A count right-aligned in `width` columns of spaces, as Column writes its number
  // (DecimalCount::kFieldRoom columns at most).
  struct CountColumn {
    const DecimalCount& count;
    std::size_t width;
  };
  // A text right-aligned in `width` columns of spaces; a longer text is kept whole.
  struct TextColumn {
    std::string_view text;
    std::size_t width;
  };
  // A stored text written whole, as long as it is (a name the tables hold, set from a C
  // string). A short one is copied as a fixed block of a held text's room, no call: the
  // bytes past its end are written over by what follows it or cut with the cursor's room.
  using Held = platform::HeldText;

  // A line of pieces appended to `text` with room made once for them all: a text takes
  // its length, a number platform::kDecimalRoom, a column its width when wider (and
  // kNumberRoom); the text is cut to what was written.
  template <class... Pieces>
  [[gnu::always_inline]] static void AppendLine(std::string& text, const Pieces&... pieces) {
    const std::size_t from = text.size();
    text.resize(from + (Bound(pieces) + ...));
    char* at = text.data() + from;
    ((at = Place(at, pieces)), ...);
    text.resize(static_cast<std::size_t>(at - text.data()));
  }

  // A cursor for many lines appended to `text`: room is made a step of kStep
  // characters at a time, within what the text has reserved, and a line compares its
  // bound with what is left; the text is cut to what was written when the cursor goes.
  // The text is the cursor's alone while it lives.
  explicit TextCursor(std::string& text) : text_(text) { Reach(text.size()); }
  // A cursor writing over `text` from its start, for a text kept to lay out one block of
  // lines after another: the text keeps its length when the cursor goes (it grows when a
  // block needs more), so that its room is cleared once and not for every block; the
  // block is its first Size() characters, and what stands behind them is left over.
  struct Overwrite {};
  TextCursor(std::string& text, Overwrite) : text_(text), keepsLength_(true) { Reach(0); }
  ~TextCursor() {
    if (!keepsLength_) text_.resize(Written());
  }
  TextCursor(const TextCursor&) = delete;
  TextCursor& operator=(const TextCursor&) = delete;

  // Room for `count` characters, which the caller writes whole; the cursor moves past
  // them.
  char* Take(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) Grow(count);
    char* const at = at_;
    at_ += count;
    return at;
  }

  // The characters of the text up to the cursor.
  std::size_t Size() const { return Written(); }

  // A line of pieces as AppendLine writes it.
  template <class... Pieces>
  [[gnu::always_inline]] void Line(const Pieces&... pieces) {
    const std::size_t bound = (Bound(pieces) + ...);
    if (static_cast<std::size_t>(end_ - at_) < bound) Grow(bound);
    char* at = at_;
    ((at = Place(at, pieces)), ...);
    at_ = at;
  }

 private:
  std::size_t Written() const { return static_cast<std::size_t>(at_ - text_.data()); }
  void Reach(std::size_t written) {
    at_ = text_.data() + written;
    end_ = text_.data() + text_.size();
  }
  // Room for `bound` more characters, kStep at least: many lines' room made at once.
  void Grow(std::size_t bound) {
    const std::size_t written = Written();
    text_.resize(written + (bound > kStep ? bound : kStep));
    Reach(written);
  }
  // The most the C library's memset clears by vector stores; past it the fill is one
  // repeated string store.
  static constexpr std::size_t kStep = 2048;

  static constexpr std::size_t Wider(std::size_t width, std::size_t room) { return width > room ? width : room; }

  // The most characters a piece takes, and the piece written from `at`.
  template <std::size_t N>
  static constexpr std::size_t Bound(const char (&)[N]) {
    return N - 1;
  }
  static std::size_t Bound(std::string_view text) { return text.size(); }
  static std::size_t Bound(const std::string& text) { return text.size(); }
  static constexpr std::size_t Bound(int32_t) { return platform::kDecimalRoom; }
  static constexpr std::size_t Bound(Column column) { return Wider(column.width, kNumberRoom); }
  static constexpr std::size_t Bound(HexColumn column) { return Wider(column.width, 2 * sizeof(uint32_t)); }
  static std::size_t Bound(TextColumn column) { return Wider(column.width, column.text.size()); }
  static constexpr std::size_t Bound(const CountColumn&) { return DecimalCount::kFieldRoom; }
  // Its length and a block more: an add, where the larger of the two takes a compare.
  static std::size_t Bound(Held held) { return held.size() + Held::kRoom; }

  template <std::size_t N>
  static char* Place(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
  }
  // A text of a few words is copied in line, without a call (and none of an empty view,
  // which may have no characters at all).
  static char* Place(char* at, std::string_view text) {
    platform::CopyShort(at, text.data(), text.size());
    return at + text.size();
  }
  // A stored text up to its first zero, as a C string shows it.
  static char* Place(char* at, const std::string& text) { return Place(at, std::string_view(text.c_str())); }
  // A number's digits put forward by groups from a table, which write up to three
  // characters past them (within its room): written over by what follows, or cut.
  [[gnu::always_inline]] static char* Place(char* at, int32_t value) {
    return platform::PutDecimal<true>(at, static_cast<uint32_t>(value));
  }
  [[gnu::always_inline]] static char* Place(char* at, Column column) {
    return WriteDecimal(at, column.value, column.width, ' ');
  }
  // The digits counted first, a nibble each, and written in place behind their zeros.
  static char* Place(char* at, HexColumn column) {
    const std::size_t count = column.value == 0 ? 1 : (static_cast<std::size_t>(std::bit_width(column.value)) + 3) / 4;
    for (std::size_t n = count; n < column.width; ++n) *at++ = '0';
    char* const end = at + count;
    WriteHexDigitsBackwards(end, column.value);
    return end;
  }
  static char* Place(char* at, TextColumn column) { return Aligned(at, column.text, column.width, ' '); }
  // The whole room copied at once (a fixed copy, no call); the cursor moves past the
  // count's columns only.
  static char* Place(char* at, const CountColumn& column) {
    const std::size_t columns = column.count.Columns(column.width);
    std::memcpy(at, column.count.From(columns), DecimalCount::kFieldRoom);
    return at + columns;
  }
  [[gnu::always_inline]] static char* Place(char* at, Held held) {
    if (held.size() >= Held::kRoom) return Place(at, std::string_view(held.c_str(), held.size()));
    std::memcpy(at, held.c_str(), Held::kRoom);
    return at + held.size();
  }
  // A column of 8 to 16 is filled by two word stores, which overlap when it is
  // narrower than 16, and the text is written over its right end.
  static char* Aligned(char* at, std::string_view text, std::size_t width, char fill) {
    if (text.size() < width && width >= sizeof(uint64_t) && width <= 2 * sizeof(uint64_t)) {
      const uint64_t fills = 0x0101010101010101u * static_cast<unsigned char>(fill);
      std::memcpy(at, &fills, sizeof fills);
      std::memcpy(at + width - sizeof fills, &fills, sizeof fills);
      return Place(at + (width - text.size()), text);
    }
    for (std::size_t n = text.size(); n < width; ++n) *at++ = fill;
    return Place(at, text);
  }

  std::string& text_;
  char* at_ = nullptr;
  char* end_ = nullptr;
  bool keepsLength_ = false;
};
