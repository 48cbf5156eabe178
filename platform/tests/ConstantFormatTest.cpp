#include <gtest/gtest.h>

#include <climits>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/ConstantFormat.h"
#include "platform/Format.h"

using platform::ConstantFormat;
using platform::FormatArg;

namespace {

// Which arguments a format takes: as many as its conversions, each of the kind its
// conversion shows; a format of any other conversion takes none.
static_assert(ConstantFormat<"%d|%u|%s">::Takes<int, uint16_t, std::string>(std::make_index_sequence<3>()));
static_assert(ConstantFormat<"%d">::Takes<bool>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%d">::Takes<const char*>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%s">::Takes<int>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%d">::Takes<double>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%d %d">::Takes<int>(std::make_index_sequence<1>()));
static_assert(ConstantFormat<"%5d|%12u">::Takes<int, int>(std::make_index_sequence<2>()));
static_assert(!ConstantFormat<"%05d">::Takes<int>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%-5d">::Takes<int>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%5s">::Takes<const char*>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%ld">::Takes<int>(std::make_index_sequence<1>()));
static_assert(!ConstantFormat<"%d%%">::Takes<int>(std::make_index_sequence<2>()));

// Writes through `Format` out of the compiler's sight of the texts, whose sizes would
// have GCC warn of copies of lengths they never take (clang has no such warning, nor
// GCC's attribute that keeps the call unseen).
#if defined(__clang__)
#define QZ_UNSEEN_CALL [[gnu::noinline]]
#else
#define QZ_UNSEEN_CALL [[gnu::noipa]]
#endif
template <class Format, class... V>
QZ_UNSEEN_CALL char* WriteUnseen(char* at, const char* limit, const char* percentText, V... args) {
  return Format::Write(at, limit, percentText, args...);
}

// Writes `args` by format `F` into every room from none to some beyond what it takes,
// and checks it writes what the format expands to at run time when it writes at all,
// writes whenever the room is ample, and never writes past its room.
template <platform::FormatLiteral F, class... A>
void ExpectWritesItsExpansion(const A&... args) {
  using Format = ConstantFormat<F>;
  const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
  std::string expected;
  platform::AppendFormatArgs(expected, F.view(), std::span(list, sizeof...(A)), "!P!");
  constexpr std::size_t kAmple = 200;
  for (std::size_t size = 0; size <= expected.size() + kAmple; ++size) {
    std::vector<char> room(size + 64, '#');
    char* const limit = room.data() + size;
    char* const end = [&]<std::size_t... I>(std::index_sequence<I...>) {
      return WriteUnseen<Format>(room.data(), limit, "!P!", Format::template Pass<I>(args)...);
    }
    (std::make_index_sequence<sizeof...(A)>());
    if (end != nullptr) {
      EXPECT_EQ(std::string(room.data(), end), expected) << F.view() << " in " << size;
    } else {
      EXPECT_LT(size, expected.size() + kAmple) << F.view();
    }
    EXPECT_EQ(std::string(limit, room.data() + room.size()), std::string(64, '#')) << F.view() << " in " << size;
  }
}

TEST(ConstantFormat, WritesItsExpansionInItsRoom) {
  ExpectWritesItsExpansion<"">();
  ExpectWritesItsExpansion<"plain\n">();
  ExpectWritesItsExpansion<"<%s|%d|%i|%u>">("ab%", INT_MIN, -7, 4294967295u);
  ExpectWritesItsExpansion<"%d%u%s%s">(int64_t{-4294967296}, true, std::string("str"), "");
  ExpectWritesItsExpansion<
      "a run longer than a move takes, well beyond thirty-two, %s and %d; "
      "and a second one of the same kind behind the last conversion\n">(std::string(70, 't'), 12345678);
  ExpectWritesItsExpansion<"%s%d%d%s%u%d%s%s%d\n">("more", 1, 2, "pieces", 3u, 4, "than", "pack", 5);
  for (const int value : {0, 7, -5, 123, -123, 99999, INT_MIN})
    ExpectWritesItsExpansion<"<%4d|%2u|%12d|%1i>">(value, static_cast<uint32_t>(value), value, value);
}

// Numbers of every length and sign, zeros inside them and at their ends included.
TEST(ConstantFormat, WritesNumbersOfEveryLength) {
  for (const int64_t value :
       {int64_t{0}, int64_t{7}, int64_t{10}, int64_t{99}, int64_t{100}, int64_t{909}, int64_t{999}, int64_t{1000},
        int64_t{999999}, int64_t{1000000}, int64_t{1000007}, int64_t{20030400}, int64_t{-1}, int64_t{-5}, int64_t{-999},
        int64_t{-1000}, int64_t{INT_MAX}, int64_t{INT_MIN}, int64_t{4294967295}})
    ExpectWritesItsExpansion<"<%d|%u>">(static_cast<int32_t>(value), static_cast<uint32_t>(value));
}

// A short number is taken as it is, as every number conversion shows it, at each
// number of digits up to its largest, padded to a width or not.
TEST(ConstantFormat, WritesShortNumbersOfEveryLength) {
  static_assert(std::same_as<ConstantFormat<"%d">::Arg<0, uint8_t>, uint8_t>);
  static_assert(std::same_as<ConstantFormat<"%u">::Arg<0, const uint16_t&>, uint16_t>);
  static_assert(std::same_as<ConstantFormat<"%d">::Arg<0, int16_t>, int32_t>);
  static_assert(std::same_as<ConstantFormat<"%u">::Arg<0, char>, uint32_t>);
  for (const uint8_t value : {0, 9, 10, 99, 100, 255})
    ExpectWritesItsExpansion<"<%d|%u|%i|%4d|%2u>">(value, value, value, value, value);
  for (const uint16_t value : {0, 9, 10, 999, 1000, 1001, 9999, 10000, 65535})
    ExpectWritesItsExpansion<"<%d|%u|%i|%6d|%3u>">(value, value, value, value, value);
}

// A text known to hold no '%' is shown as it is, with the length it comes with.
TEST(ConstantFormat, WritesTextsKnownToHoldNoPercent) {
  static_assert(std::same_as<ConstantFormat<"%s %d">::Arg<0, platform::PlainText>, platform::PlainText>);
  static_assert(std::same_as<ConstantFormat<"%s %d">::Arg<0, std::string>, platform::SizedText>);
  static_assert(std::same_as<ConstantFormat<"%s %d">::Arg<0, const char*>, const char*>);
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string text(length, 'p');
    ExpectWritesItsExpansion<"<%s|%s>">(platform::PlainText(text.c_str(), text.size()), "x");
  }
  ExpectWritesItsExpansion<"%s">(platform::PlainText("measured"));
  static constexpr platform::PlainText kLiteral = "literal";
  static_assert(kLiteral.size() == 7);
  ExpectWritesItsExpansion<"<%s>">(kLiteral);
}

// A null text known to hold no '%' is written as the run-time expansion shows it,
// among texts of every length a copy takes apart, within its room.
TEST(ConstantFormat, WritesNullTextsKnownToHoldNoPercent) {
  const platform::PlainText none(nullptr);
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string text(length, 'p');
    const platform::PlainText plain(text.c_str(), text.size());
    ExpectWritesItsExpansion<"<%s|%s>">(none, plain);
    ExpectWritesItsExpansion<"<%s|%s|%s>%d">(plain, none, platform::PlainText(nullptr, 0), 7);
  }
}

// A held text is copied a block at a time, whatever its length and whatever its block
// holds past it: only its own characters show, and the room it takes is measured with
// the block.
TEST(ConstantFormat, WritesHeldTextsABlockAtATime) {
  static_assert(std::same_as<ConstantFormat<"%s %d">::Arg<0, platform::HeldText>, platform::HeldText>);
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string text(length, ' ');
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>('a' + k % 26);
    const platform::HeldText held(text);
    ExpectWritesItsExpansion<"<%s|%s>">(held, held);
    ExpectWritesItsExpansion<"%s%d%s">(held, 7, held);
  }
  static constexpr char kBlock[platform::HeldText::kRoom] = "four\0 past it";
  ExpectWritesItsExpansion<"<%s>">(platform::HeldText(kBlock, 4));
}

// A string's own room, before it grows, takes a whole block with its NUL: what lets a
// held text of a string be read a block at a time.
TEST(ConstantFormat, AStringsOwnRoomHoldsABlock) {
  EXPECT_GE(std::string().capacity() + 1, platform::HeldText::kRoom);
  EXPECT_GE(std::string("short").capacity() + 1, platform::HeldText::kRoom);
}

// An expansion that needs more than the room assured to lie before the limit is
// measured against the room there is: written when it fits, left otherwise, and never
// written past the limit.
TEST(ConstantFormat, MeasuresAnExpansionPastTheAssuredRoom) {
  using Format = ConstantFormat<"<%s>">;
  constexpr std::size_t kAssured = 8;
  for (const std::size_t size : {kAssured, std::size_t{64}}) {
    for (const std::size_t length : {0, 5, 6, 7, 30, 62, 63}) {
      const std::string text(length, 't');
      std::vector<char> room(size + 64, '#');
      char* const limit = room.data() + size;
      char* const end = Format::Write<kAssured>(room.data(), limit, "!P!", platform::SizedText(text));
      const bool fits = length + 2 <= size;
      ASSERT_EQ(end != nullptr, fits) << length << " in " << size;
      if (fits) {
        EXPECT_EQ(std::string(room.data(), end), "<" + text + ">");
      }
      EXPECT_EQ(std::string(limit, room.data() + room.size()), std::string(64, '#')) << length << " in " << size;
    }
  }
}

// A std::string's text holding a '%' or a NUL anywhere, whatever its length, is left
// to the run-time expansion (which shows the percent text, or the text up to its
// NUL); the same text without it is written.
TEST(ConstantFormat, LeavesAStringHoldingAPercentOrANulToTheExpansion) {
  using Format = ConstantFormat<"<%s>">;
  std::vector<char> room(256);
  for (const char stop : {'%', '\0'}) {
    for (std::size_t length = 1; length <= 70; ++length) {
      for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
        std::string text(length, 't');
        text[at] = stop;
        EXPECT_EQ(WriteUnseen<Format>(room.data(), room.data() + room.size(), "!P!", platform::SizedText(text)),
                  nullptr)
            << length << " " << at;
        text[at] = static_cast<char>(0x80 | stop);  // a byte sharing bits with it
        ExpectWritesItsExpansion<"<%s>">(text);
      }
    }
  }
}

// Texts of every length a copy takes apart; a null text writes nothing.
TEST(ConstantFormat, CopiesTextsOfEveryLength) {
  for (std::size_t length = 0; length <= 70; ++length) ExpectWritesItsExpansion<"<%s>">(std::string(length, 't'));
  // Every character in its place, in texts of several blocks and known to hold no '%'.
  for (std::size_t length = 0; length <= 100; ++length) {
    std::string text(length, ' ');
    for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<char>('A' + k % 53);
    ExpectWritesItsExpansion<"<%s|%s>">(text, platform::PlainText(text.c_str(), text.size()));
  }
  using Format = ConstantFormat<"<%s>">;
  std::vector<char> room(64);
  EXPECT_EQ(WriteUnseen<Format>(room.data(), room.data() + room.size(), "!P!", static_cast<const char*>(nullptr)),
            nullptr);
}

}  // namespace
