// Lines written piece by piece straight into a text, for the long listings built
// whole (the network dumps, the code-generation report): the room for a line is made
// once, counted from its fixed text and its pieces, so that a piece costs a copy and
// a compare. A piece that finds too little room makes more, so a count that falls
// short costs time, never a write past the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fbdc/NumberText.h"

class TextCursor {
 public:
  // The most characters a 32-bit number takes, its sign included.
  static constexpr std::size_t kNumberRoom = 11;

  // Room for `room` characters made at the end of `text`; the text is cut to what was
  // written when the cursor goes.
  TextCursor(std::string& text, std::size_t room) : text_(text) {
    const std::size_t from = text.size();
    text.resize(from + room);
    at_ = text.data() + from;
    end_ = at_ + room;
  }
  ~TextCursor() { text_.resize(static_cast<std::size_t>(at_ - text_.data())); }
  TextCursor(const TextCursor&) = delete;
  TextCursor& operator=(const TextCursor&) = delete;

  template <std::size_t N>
  TextCursor& operator<<(const char (&text)[N]) {
    return Put(text, N - 1);
  }
  TextCursor& operator<<(std::string_view text) { return Put(text.data(), text.size()); }
  // A stored text up to its first zero, as a C string shows it.
  TextCursor& operator<<(const std::string& text) { return *this << std::string_view(text.c_str()); }
  TextCursor& operator<<(int32_t value) { return Number<10>(value, 0, ' '); }

  // A decimal number right-aligned in `width` columns of spaces, as a piece of a line.
  struct Column {
    int32_t value;
    std::size_t width;
  };

  // A line of pieces appended to `text` with room made once for them all: a text takes
  // its length, a number kNumberRoom or its width; the text is cut to what was written.
  template <class... Pieces>
  [[gnu::always_inline]] static void AppendLine(std::string& text, const Pieces&... pieces) {
    const std::size_t from = text.size();
    text.resize(from + (Bound(pieces) + ...));
    char* at = text.data() + from;
    ((at = Place(at, pieces)), ...);
    text.resize(static_cast<std::size_t>(at - text.data()));
  }

  // `value` in `Base` right-aligned in `width` columns of `fill`, as AppendNumber
  // writes it; it takes kNumberRoom characters, or the width when wider.
  template <int Base, class Integer>
  TextCursor& Number(Integer value, std::size_t width, char fill) {
    if constexpr (Base == 10) {
      Room(width > kNumberRoom ? width : kNumberRoom);
      at_ = WriteDecimal(at_, value, width, fill);
      return *this;
    }
    NumberBuffer text;
    return Aligned(LayOutNumber<Base>(text, value, 0, fill), width, fill);
  }
  // `text` right-aligned in `width` columns of `fill`; a longer text is kept whole.
  TextCursor& Aligned(std::string_view text, std::size_t width, char fill = ' ') {
    Room(width);
    for (std::size_t n = text.size(); n < width; ++n) *at_++ = fill;
    return *this << text;
  }

 private:
  [[gnu::always_inline]] TextCursor& Put(const char* text, std::size_t n) {
    if (n == 0) return *this;  // an empty view may have no characters at all
    Room(n);
    std::memcpy(at_, text, n);
    at_ += n;
    return *this;
  }

  // The most characters a piece of a line takes, and the piece written from `at`.
  template <std::size_t N>
  static constexpr std::size_t Bound(const char (&)[N]) {
    return N - 1;
  }
  static std::size_t Bound(std::string_view text) { return text.size(); }
  static std::size_t Bound(const std::string& text) { return text.size(); }
  static constexpr std::size_t Bound(int32_t) { return kNumberRoom; }
  static constexpr std::size_t Bound(Column column) { return column.width > kNumberRoom ? column.width : kNumberRoom; }
  template <std::size_t N>
  static char* Place(char* at, const char (&text)[N]) {
    std::memcpy(at, text, N - 1);
    return at + N - 1;
  }
  static char* Place(char* at, std::string_view text) {
    if (text.empty()) return at;  // an empty view may have no characters at all
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  // A stored text up to its first zero, as a C string shows it.
  static char* Place(char* at, const std::string& text) { return Place(at, std::string_view(text.c_str())); }
  [[gnu::always_inline]] static char* Place(char* at, int32_t value) { return WriteDecimal(at, value, 0, ' '); }
  [[gnu::always_inline]] static char* Place(char* at, Column column) {
    return WriteDecimal(at, column.value, column.width, ' ');
  }

  // At least `n` characters of room from the cursor on.
  [[gnu::always_inline]] void Room(std::size_t n) {
    if (n > static_cast<std::size_t>(end_ - at_)) [[unlikely]]
      Grow(n);
  }
  [[gnu::noinline, gnu::cold]] void Grow(std::size_t n) {
    const auto written = static_cast<std::size_t>(at_ - text_.data());
    text_.resize(written + n);
    at_ = text_.data() + written;
    end_ = at_ + n;
  }

  std::string& text_;
  char* at_ = nullptr;
  char* end_ = nullptr;
};
