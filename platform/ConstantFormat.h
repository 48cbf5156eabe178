// A format known while the program is compiled, given as a template argument: its
// literal runs and conversions are found then, so that writing it reads no format. Its
// runs are copied with lengths known in advance, its numbers written by the digit
// writer and its texts measured and copied; the room of all but the texts is known in
// advance too. Only formats of the conversions "%s", "%d", "%i" and "%u" are written
// so, a number with a width or not (no flag, no length); any other is expanded at
// run time.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/Format.h"
#include "platform/PackedFormatWriter.h"

namespace platform {

// A literal format as a template argument: `Write<"%s = %d\n">(...)`.
template <std::size_t N>
struct FormatLiteral {
  consteval FormatLiteral(const char (&text)[N]) { std::copy_n(text, N, chars); }
  consteval FormatLiteral(const std::array<char, N>& text) { std::copy_n(text.begin(), N, chars); }
  constexpr std::string_view view() const { return {chars, N - 1}; }

  char chars[N];
};

// An argument that a "%s" conversion shows as it is, and one that "%d", "%i" and "%u"
// show: the kinds FormatArg captures as a text and as an integer.
template <class A>
concept TextArgument = std::same_as < std::decay_t<A>,
const char* > || std::same_as<std::decay_t<A>, char*> || std::same_as<std::decay_t<A>, const unsigned char*> ||
    HasCStr<A>;
template <class A>
concept NumberArgument = std::is_integral_v<A> || std::is_enum_v<A>;
// A number that is never negative and has fewer digits than a 32-bit one: written
// without a sign's test, by the digit writer of its range.
template <class A>
concept ShortNumber = std::same_as<std::decay_t<A>, uint8_t> || std::same_as<std::decay_t<A>, uint16_t>;

// A std::string's text taken with its length: looked at for a '%' (and a NUL, where
// its C string would end) as it is copied.
class SizedText {
 public:
  SizedText(const std::string& text) : text_(text.c_str()), size_(text.size()) {}

  const char* c_str() const { return text_; }
  std::size_t size() const { return size_; }

 private:
  const char* text_;
  std::size_t size_;
};

// Blanks that indent a line written behind another in one format, as the text of a
// "%s" conversion: up to a block of them are written as the whole block, the room of
// which a line holds for them; more are left to the run-time expansion, which shows
// them as a C string.
class Indentation {
 public:
  static constexpr std::size_t kBlock = 16;
  static constexpr std::size_t kMost = 512;

  // `blanks`: kMost at most.
  constexpr explicit Indentation(std::size_t blanks) : blanks_(blanks) {}

  const char* c_str() const { return kBlanks.data() + kMost - blanks_; }
  std::size_t size() const { return blanks_; }

  // kMost blanks ended by a NUL.
  static constexpr auto kBlanks = [] {
    std::array<char, kMost + 1> blanks{};
    std::fill_n(blanks.begin(), kMost, ' ');
    return blanks;
  }();

 private:
  std::size_t blanks_;
};

// An argument as a conversion that takes a `V` takes it: a text known to hold no '%',
// a std::string's or an indentation as it is, another text, or the 32 bits of a number.
template <class V, class A>
[[gnu::always_inline]] inline V PassAs(const A& arg) {
  if constexpr (std::same_as<V, PlainText> || std::same_as<V, SizedText> || std::same_as<V, Indentation>) {
    return arg;
  } else if constexpr (ShortNumber<V>) {
    static_assert(std::same_as<std::decay_t<A>, V>, "a short number of its own kind");
    return arg;
  } else if constexpr (std::same_as<V, const char*>) {
    static_assert(TextArgument<A>, "a text for a text conversion");
    return FormatArg(arg).AsText();
  } else {
    static_assert(NumberArgument<A>, "an integer for a number conversion");
    return static_cast<V>(FormatArg(arg).AsSigned());
  }
}

template <FormatLiteral F>
class ConstantFormat {
  using P = FormatPacking;

  // The conversions of the format, in order: where each '%' lies, how many characters
  // it takes, what it shows and the width a number is padded to with blanks in front.
  // A conversion of anything else (a flag, a length, a text of a width) shows nothing.
  struct Conversion {
    std::size_t at = 0;
    std::size_t length = 0;
    P::Follower shows = P::kNothing;
    std::size_t width = 0;
  };
  static constexpr std::size_t kCount = std::ranges::count(F.view(), '%');
  static constexpr Conversion Read(std::string_view format, std::size_t at) {
    std::size_t end = at + 1;
    std::size_t width = 0;
    // A width: digits, the first of them not a '0' (a flag).
    const auto digit = [&](std::size_t i) { return format[i] >= (i == at + 1 ? '1' : '0') && format[i] <= '9'; };
    while (end < format.size() && digit(end) && width < 100)
      width = width * 10 + static_cast<std::size_t>(format[end++] - '0');
    const P::Follower shows = end < format.size() ? P::FollowerOf(format[end]) : P::kNothing;
    if (shows == P::kText && width != 0) return {at, end + 1 - at, P::kNothing, 0};
    return {at, end + 1 - at, shows, width};
  }
  static constexpr auto kConversions = [] {
    std::array<Conversion, kCount> conversions{};
    std::size_t next = 0;
    for (std::size_t i = 0; i < F.view().size(); ++i) {
      if (F.view()[i] != '%') continue;
      conversions[next] = Read(F.view(), i);
      i += conversions[next++].length - 1;
    }
    return conversions;
  }();

  // Where the literal run before conversion `I` starts (the run behind the last one for
  // `I` == kCount) and where it ends.
  static constexpr std::size_t RunStart(std::size_t i) {
    return i == 0 ? 0 : kConversions[i - 1].at + kConversions[i - 1].length;
  }
  static constexpr std::size_t RunEnd(std::size_t i) { return i == kCount ? F.view().size() : kConversions[i].at; }

  template <std::size_t I>
  [[gnu::always_inline]] static char* PutRun(char* at) {
    constexpr std::size_t length = RunEnd(I) - RunStart(I);
    std::memcpy(at, F.chars + RunStart(I), length);
    return at + length;
  }

  // How the run-time expansion shows a null text.
  static constexpr std::string_view kNullText = "(null)";

  // A null C string is left to the run-time expansion; a null text known to hold no
  // '%' (its size is 0) is shown here as the expansion shows it.
  static bool Missing(const char* text) { return text == nullptr; }
  static bool Missing(const PlainText&) { return false; }
  static bool Missing(SizedText) { return false; }
  static bool Missing(Indentation blanks) { return blanks.size() > Indentation::kBlock; }
  template <std::integral V>
  static bool Missing(V) {
    return false;
  }
  // A text as a line shows it; a text known to hold no '%' and a number stay where
  // they lie, read again where they are written (an argument in memory is then held
  // in no register meanwhile).
  static std::string_view Shown(const char* text, const char* percentText) { return ShownText(text, percentText); }
  static const PlainText& Shown(const PlainText& text, const char*) { return text; }
  // A text not yet looked at for a '%' or a NUL.
  struct UncheckedText {
    std::string_view text;
  };
  static UncheckedText Shown(SizedText text, const char*) { return {{text.c_str(), text.size()}}; }
  static Indentation Shown(Indentation blanks, const char*) { return blanks; }
  template <std::integral V>
  static const V& Shown(const V& v, const char*) {
    return v;
  }
  // The room a text of kind `V` may take beside its length: a text known to hold no
  // '%' may be a null one.
  template <class V>
  static constexpr std::size_t kNullRoom = std::same_as<V, PlainText> ? kNullText.size() : 0;
  static std::size_t Length(std::string_view text) { return text.size(); }
  static std::size_t Length(const PlainText& text) { return text.size(); }
  static std::size_t Length(UncheckedText text) { return text.text.size(); }
  static std::size_t Length(Indentation) { return Indentation::kBlock; }
  template <std::integral V>
  static std::size_t Length(V) {
    return 0;
  }
  // A text copied; `percent` is set when one not looked at before holds a '%' or a NUL.
  [[gnu::always_inline]] static char* Put(char* at, std::string_view text, bool&) {
    CopyShort(at, text.data(), text.size());
    return at + text.size();
  }
  [[gnu::always_inline]] static char* Put(char* at, const PlainText& text, bool&) {
    CopyShort(at, text.c_str(), text.size());
    // Tested behind the copy, where only its path for an empty text tests it again.
    if (text.size() == 0 && text.c_str() == nullptr) [[unlikely]] {
      std::memcpy(at, kNullText.data(), kNullText.size());
      return at + kNullText.size();
    }
    return at + text.size();
  }
  [[gnu::always_inline]] static char* Put(char* at, UncheckedText text, bool& percent) {
    percent |= CopyShort<true>(at, text.text.data(), text.text.size());
    return at + text.text.size();
  }
  [[gnu::always_inline]] static char* Put(char* at, Indentation blanks, bool&) {
    std::memcpy(at, Indentation::kBlanks.data(), Indentation::kBlock);
    return at + blanks.size();
  }
  [[gnu::always_inline]] static char* Put(char* at, int32_t v, bool&) {
    return PutDecimal<true>(at, static_cast<uint32_t>(v));
  }
  [[gnu::always_inline]] static char* Put(char* at, uint32_t v, bool&) { return PutDecimal<false>(at, v); }
  [[gnu::always_inline]] static char* Put(char* at, uint16_t v, bool&) { return PutDigitsBelowMillion(at, v); }
  [[gnu::always_inline]] static char* Put(char* at, uint8_t v, bool&) { return PutDigitsBelowThousand(at, v); }

  // Conversion `I` of `shown`, a number padded to its width.
  template <std::size_t I, class S>
  [[gnu::always_inline]] static char* PutConversion(char* at, S shown, bool& percent) {
    char* const end = Put(at, shown, percent);
    constexpr std::size_t width = kConversions[I].width;
    if constexpr (width > 1) {
      const auto length = static_cast<std::size_t>(end - at);
      if (length >= width) return end;
      // The digits moved behind the blanks in a block of fixed size, with the
      // characters behind them.
      std::array<char, kDecimalRoom> digits;
      std::memcpy(digits.data(), at, digits.size());
      std::memset(at, ' ', width);
      std::memcpy(at + width - length, digits.data(), digits.size());
      return at + width;
    }
    return end;
  }

  static constexpr std::size_t kFixedRoom = [] {
    std::size_t room = RunEnd(kCount) - RunStart(kCount);
    for (std::size_t i = 0; i < kCount; ++i)
      room += RunEnd(i) - RunStart(i) + (kConversions[i].shows == P::kText ? 0 : kConversions[i].width + kDecimalRoom);
    return room;
  }();

 public:
  // Whether the format is written here: its conversions are all plain ones.
  static constexpr bool kWritten =
      std::ranges::none_of(kConversions, [](const Conversion& c) { return c.shows == P::kNothing; });
  static constexpr std::size_t kConversionCount = kCount;

  // What conversion `I` takes of an `A`: a text (known to hold no '%' when `A` is, an
  // indentation as it is), a short number as it is, or the 32 bits of a signed or an
  // unsigned number.
  template <std::size_t I, class A = const char*>
  using Arg = std::conditional_t<
      kConversions[I].shows == P::kText,
      std::conditional_t<
          std::same_as<std::decay_t<A>, PlainText>, PlainText,
          std::conditional_t<std::same_as<std::decay_t<A>, std::string>, SizedText,
                             std::conditional_t<std::same_as<std::decay_t<A>, Indentation>, Indentation, const char*>>>,
      std::conditional_t<ShortNumber<A>, std::decay_t<A>,
                         std::conditional_t<kConversions[I].shows == P::kSigned, int32_t, uint32_t>>>;

  // Whether `A` are the arguments of the conversions, each of the kind it shows.
  template <class... A, std::size_t... I>
  static consteval bool Takes(std::index_sequence<I...>) {
    if constexpr (sizeof...(A) != kCount) {
      return false;
    } else {
      return ((kConversions[I].shows == P::kText ? TextArgument<A> : NumberArgument<A>)&&... && kWritten);
    }
  }

  // An argument of conversion `I` as that conversion takes it.
  template <std::size_t I, class A>
  [[gnu::always_inline]] static Arg<I, A> Pass(const A& arg) {
    return PassAs<Arg<I, A>>(arg);
  }

  // Writes the expansion from `at` on, up to `limit` at most, as AppendFormatArgs
  // expands it: past its last character, or null when the room is short, a C string
  // is null or a std::string's text holds a '%' or a NUL (left to the run-time expansion,
  // which shows its C string); the room may then hold anything. `Assured` bytes at
  // least lie between `at` and `limit`: an expansion that needs no more is written
  // without measuring the room; `limit` is read only then.
  template <std::size_t Assured = 0, class... V>
  [[gnu::always_inline]] static char* Write(char* at, const char* const& limit, const char* percentText,
                                            const V&... args) {
    return WriteShown<Assured>(at, limit, std::make_index_sequence<kCount>(), percentText, args...);
  }

 private:
  template <std::size_t Assured, std::size_t... I, class... V>
  [[gnu::always_inline]] static char* WriteShown(char* at, const char* const& limit, std::index_sequence<I...>,
                                                 [[maybe_unused]] const char* percentText, const V&... args) {
    if ((Missing(args) || ... || false)) return nullptr;
    [[maybe_unused]] const std::tuple<decltype(Shown(args, percentText))...> shown(Shown(args, percentText)...);
    const std::size_t room = kFixedRoom + (kNullRoom<V> + ... + 0) + (Length(std::get<I>(shown)) + ... + 0);
    if (room > Assured && room > static_cast<std::size_t>(limit - at)) return nullptr;
    [[maybe_unused]] bool percent = false;
    ((at = PutRun<I>(at), at = PutConversion<I>(at, std::get<I>(shown), percent)), ...);
    if (percent) return nullptr;
    return PutRun<kCount>(at);
  }
};

}  // namespace platform
