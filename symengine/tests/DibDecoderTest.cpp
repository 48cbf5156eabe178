// Stored symbol pictures: decoding device-independent bitmaps of every depth, refusing
// malformed ones, and the device bitmaps a library makes and releases.
#include <gtest/gtest.h>

#include <random>

#include "commons/records/LittleEndian.h"
#include "platform/RecordingDC.h"
#include "symengine/libraryv200/DibDecoder.h"
#include "symengine/libraryv200/DibEncoder.h"
#include "symengine/libraryv200/LibraryBitmaps.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/ByteFixture.h"

using qztest::ByteFixture;
using qztest::Bytes;

namespace {

using DibDecoder::Result;

// A picture: header, colour table (blue, green, red, 0 per entry) and raw rows.
Bytes Dib(int32_t width, int32_t height, uint16_t bits, const Bytes& palette, const Bytes& rows) {
  // The header is 40 bytes: its size at offset 0, width at 4, height at 8, planes at 12, depth at
  // 14, compression at 16 and the row byte count at 20, then 16 zero bytes. The tests for
  // malformed pictures patch these offsets. A negative height keeps its two's complement bits
  // through the cast.
  ByteFixture f;
  f.U32(40).U32(static_cast<uint32_t>(width)).U32(static_cast<uint32_t>(height)).U16(1).U16(bits).U32(0);
  f.U32(static_cast<uint32_t>(rows.size())).Zeros(16);
  f.Raw(palette).Raw(rows);
  return f.Get();
}

Bytes Palette(std::initializer_list<platform::Color> colours, std::size_t entries) {
  Bytes p;
  // A Color has red in its low byte, but a table entry starts with blue, so the bytes are taken
  // from the top down: kRed, 0x0000FF, becomes 0, 0, 255, 0.
  for (platform::Color c : colours) p.insert(p.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0});
  // The unused entries become black. The table must have its full length, 16 or 256 entries for 4
  // or 8 bits, because the rows are looked for behind it.
  p.resize(entries * 4, 0);
  return p;
}

constexpr platform::Color kRed = 0x0000FF;
constexpr platform::Color kGreen = 0x00FF00;
constexpr platform::Color kBlue = 0xFF0000;
constexpr platform::Color kWhite = 0xFFFFFF;

std::vector<platform::Color> Decoded(const Bytes& dib) {
  platform::Bitmap bitmap;
  // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value; after a
  // failure the caller still gets the pixels to compare.
  EXPECT_EQ(Result::kDecoded, DibDecoder::Decode(dib.data(), dib.size(), bitmap));
  EXPECT_TRUE(bitmap.IsValid());
  return bitmap.pixels;
}

TEST(DibDecoder, EveryDepthDecodesTopRowFirst) {
  using V = std::vector<platform::Color>;
  // 2 x 2 pictures stored bottom-up: bottom row (red, green) first.
  EXPECT_EQ((V{kGreen, kRed, kRed, kGreen}),
            Decoded(Dib(2, 2, 1, Palette({kRed, kGreen}, 2), {0x40, 0, 0, 0, 0x80, 0, 0, 0})));
  // The high half of a byte is the left pixel: 0x01 gives entries 0 and 1, red and green, for the
  // bottom row, and 0x32 gives 3 and 2, white and blue, for the top row.
  EXPECT_EQ((V{kWhite, kBlue, kRed, kGreen}),
            Decoded(Dib(2, 2, 4, Palette({kRed, kGreen, kBlue, kWhite}, 16), {0x01, 0, 0, 0, 0x32, 0, 0, 0})));
  EXPECT_EQ((V{kBlue, kWhite, kRed, kGreen}),
            Decoded(Dib(2, 2, 8, Palette({kRed, kGreen, kBlue, kWhite}, 256), {0, 1, 0, 0, 2, 3, 0, 0})));
  // Two pixels take 6 bytes, so each row ends with 2 padding bytes to reach a multiple of four.
  // Reading on without skipping them would shift the top row.
  EXPECT_EQ((V{kBlue, kWhite, kRed, kGreen}),
            Decoded(Dib(2, 2, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})));
  EXPECT_EQ((V{kBlue, kWhite, kRed, kGreen}),
            Decoded(Dib(2, 2, 32, {}, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0})));
  // Each pixel is a little-endian word with five bits per colour: 0x7C00 is red, 0x03E0 green,
  // 0x001F blue. A full 31 must widen to 255; a plain shift by three would give 248 and miss kRed.
  EXPECT_EQ((V{kBlue, kWhite, kRed, kGreen}),
            Decoded(Dib(2, 2, 16, {}, {0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F})));
  // A negative height stores the rows top-down.
  EXPECT_EQ((V{kRed, kGreen, kBlue, kWhite}),
            Decoded(Dib(2, -2, 8, Palette({kRed, kGreen, kBlue, kWhite}, 256), {0, 1, 0, 0, 2, 3, 0, 0})));
}

TEST(DibEncoder, APictureReadsBackAsItWasStoredWithPaddedRows) {
  // Three pixels a row: 9 bytes padded to 12; two rows stored bottom-up.
  platform::Bitmap bitmap{3, 2, {kRed, kGreen, kBlue, kWhite, 0x123456, kRed}};
  const Bytes dib = DibEncoder::Encode(bitmap);
  ASSERT_EQ(dib.size(), 40u + 2 * 12);
  EXPECT_EQ(DecodeLittleEndian<uint16_t>(dib.data() + 14), 24);
  // The first stored row is the bottom one. 0x123456 has blue 0x12 on top, so it is written as
  // 0x12, 0x34, 0x56; three zeros pad the row to 12 bytes.
  EXPECT_EQ((Bytes(dib.begin() + 40, dib.begin() + 52)), (Bytes{255, 255, 255, 0x12, 0x34, 0x56, 0, 0, 255, 0, 0, 0}));
  EXPECT_EQ(Decoded(dib), bitmap.pixels);
  EXPECT_TRUE(DibEncoder::Encode(platform::Bitmap{2, 2, {kRed}}).empty()) << "fewer pixels than the size";
}

TEST(DibDecoder, MalformedPicturesAreRefused) {
  const Bytes palette = Palette({kRed, kGreen}, 2);
  // This valid picture has 40 header bytes, 8 of colour table and 8 of rows, 56 in all. The
  // patched cases change one field of it, so the expected result has one cause.
  const Bytes good = Dib(2, 2, 1, palette, {0x40, 0, 0, 0, 0, 0, 0, 0});
  auto with = [&](std::size_t at, uint32_t value, int bytes) {
    Bytes b = good;
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return b;
  };
  // Some cases turn on arithmetic. Depth 8 needs a table of 256 * 4 = 1024 bytes where 16 follow
  // the header. Height 0x80000000 is the lowest 32-bit integer, whose negation does not fit in 32
  // bits. Width 0x40000000 at 32 bits makes a row of 2^32 bytes, which would wrap to 0 in 32-bit
  // arithmetic and seem to fit.
  const struct {
    Bytes bytes;
    Result expected;
  } cases[] = {
      {Bytes(good.begin(), good.begin() + 39), Result::kTooShort},
      {with(0, 12, 4), Result::kBadHeader},
      {with(4, 0, 4), Result::kBadHeader},
      {with(4, 0x80000000u, 4), Result::kBadHeader},
      {with(8, 0, 4), Result::kBadHeader},
      {with(12, 2, 2), Result::kBadHeader},
      {with(14, 3, 2), Result::kUnsupportedDepth},
      {with(16, 1, 4), Result::kCompressed},
      {with(14, 8, 2), Result::kPaletteOutside},
      {Bytes(good.begin(), good.end() - 1), Result::kRowsOutside},
      {with(8, 0x80000000u, 4), Result::kRowsOutside},
      {with(4, 0x7FFFFFFF, 4), Result::kRowsOutside},
      {Dib(0x40000000, 1, 32, {}, Bytes(64, 0)), Result::kRowsOutside},
  };
  for (const auto& c : cases) {
    platform::Bitmap bitmap;
    // The preset width shows that a refusal also clears the caller's bitmap, so no stale size is
    // left beside empty pixels.
    bitmap.width = 9;
    EXPECT_EQ(c.expected, DibDecoder::Decode(c.bytes.data(), c.bytes.size(), bitmap));
    EXPECT_EQ(0, bitmap.width);
    EXPECT_TRUE(bitmap.pixels.empty());
  }
  platform::Bitmap bitmap;
  EXPECT_EQ(Result::kTooShort, DibDecoder::Decode(nullptr, 100, bitmap));
}

TEST(DibDecoder, MutatedPicturesNeverReadOutsideTheBlock) {
  const Bytes seeds[] = {
      Dib(3, 3, 1, Palette({kRed, kGreen}, 2), Bytes(12, 0x5A)),
      Dib(3, -2, 4, Palette({kRed}, 16), Bytes(8, 0x12)),
      Dib(2, 2, 8, Palette({kRed}, 256), Bytes(8, 1)),
      Dib(3, 2, 16, {}, Bytes(16, 0x7F)),
      Dib(3, 2, 24, {}, Bytes(24, 0x80)),
  };
  // A constant seed gives the same mutations on each run, so a failing round can be repeated.
  std::mt19937 random(4711);
  for (int round = 0; round < 20000; ++round) {
    Bytes bytes = seeds[round % 5];
    for (int e = 1 + static_cast<int>(random() % 4); e > 0; --e) {
      // The position is taken from the current size, as an earlier edit may have shortened the
      // block. Cutting to at + 1 leaves at least one byte, so the modulo never divides by zero.
      const std::size_t at = random() % bytes.size();
      if (random() % 5 == 0) {
        bytes.resize(at + 1);
      } else if (at < 20) {
        // Offsets below 20 hold the fields that decide the layout. Two times in three just one bit
        // is flipped there, which keeps more pictures close to valid and lets them get past the
        // header checks.
        bytes[at] = static_cast<uint8_t>(random() % 3 == 0 ? random() : bytes[at] ^ (1u << (random() % 8)));
      } else {
        bytes[at] = static_cast<uint8_t>(random());
      }
    }
    // An exact-size copy, so that the sanitizer sees any read past the block.
    std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    platform::Bitmap bitmap;
    if (DibDecoder::Decode(exact.data(), exact.size(), bitmap) == Result::kDecoded) {
      ASSERT_TRUE(bitmap.IsValid());
    }
  }
}

TEST(LibraryBitmaps, DeviceBitmapsAreMadeForGoodPicturesAndReleasedWithTheirHandles) {
  LibraryV200 library;
  EXPECT_EQ(0, LibraryBitmaps::Create(library));
  const Bytes good = Dib(2, 2, 8, Palette({kRed, kGreen, kBlue, kWhite}, 256), {0, 1, 0, 0, 2, 3, 0, 0});
  SymbolV200* pictured = library.AppendNewSymbol();
  pictured->GetBitmap()->SetBitmapData(good.data(), static_cast<int>(good.size()));
  SymbolV200* plain = library.AppendNewSymbol();
  SymbolV200* broken = library.AppendNewSymbol();
  // 50 bytes end inside the colour table, so this symbol has data that cannot be decoded. Create
  // passes over it and counts one bitmap for three symbols.
  broken->GetBitmap()->SetBitmapData(good.data(), 50);
  EXPECT_EQ(1, LibraryBitmaps::Create(library));
  void* handle = library.GetBitmapHandle(0);
  ASSERT_NE(nullptr, handle);
  const platform::Bitmap* bitmap = SymEngine_GetDeviceBitmap(handle);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(2, bitmap->width);
  EXPECT_EQ(kBlue, bitmap->pixels[0]);
  EXPECT_EQ(nullptr, plain->GetBitmap()->GetHandle());
  EXPECT_EQ(nullptr, broken->GetBitmap()->GetHandle());

  // A copied symbol draws with the same bitmap but cannot release it.
  SymbolV200 copy;
  copy = *pictured;
  LibraryBitmaps::Release(*copy.GetBitmap());
  EXPECT_EQ(nullptr, copy.GetBitmap()->GetHandle());
  // The handle is shared by the assignment, but ownership stays with the original symbol: Release
  // on the copy clears the copy's handle and leaves the device bitmap alive.
  EXPECT_NE(nullptr, SymEngine_GetDeviceBitmap(handle));

  EXPECT_EQ(1, LibraryBitmaps::Create(library));  // made again: the first one is released
  // The new bitmap already exists here, so its handle must differ from the old value, or the old
  // one would find the new bitmap.
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(handle));
  handle = library.GetBitmapHandle(0);
  EXPECT_EQ(0, LibraryBitmaps::Remove(library));
  EXPECT_EQ(nullptr, library.GetBitmapHandle(0));
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(handle));
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(nullptr));
}

TEST(LibraryBitmaps, TheLibraryBarMakesAndRemovesThemThroughTheLibrary) {
  LibraryV200 library;
  platform::RecordingDC bar;
  EXPECT_EQ(0, library.CreateBitmaps(bar));
  const Bytes good = Dib(2, 1, 24, {}, {0, 0, 255, 255, 0, 0, 0, 0});
  library.AppendNewSymbol();
  library.AppendNewSymbol()->GetBitmap()->SetBitmapData(good.data(), static_cast<int>(good.size()));
  EXPECT_EQ(1, library.CreateBitmaps(bar));
  // Handles are looked up by symbol index, not by bitmap count: the plain symbol at 0 has none,
  // and the picture is at 1.
  EXPECT_EQ(nullptr, library.GetBitmapHandle(0));
  void* handle = library.GetBitmapHandle(1);
  const platform::Bitmap* bitmap = SymEngine_GetDeviceBitmap(handle);
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ((std::vector<platform::Color>{kRed, kBlue}), bitmap->pixels);
  // The device context is passed in, but making the bitmaps records no call on it.
  EXPECT_TRUE(bar.Calls().empty());

  EXPECT_EQ(0, library.RemoveBitmaps());
  EXPECT_EQ(nullptr, library.GetBitmapHandle(1));
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(handle));
  EXPECT_EQ(0, library.RemoveBitmaps());

  // Emptying or destroying a library does not leave its bitmaps behind.
  EXPECT_EQ(1, library.CreateBitmaps(bar));
  handle = library.GetBitmapHandle(1);
  EXPECT_EQ(1, library.RemoveAll());
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(handle));
  {
    LibraryV200 closing;
    closing.AppendNewSymbol()->GetBitmap()->SetBitmapData(good.data(), static_cast<int>(good.size()));
    EXPECT_EQ(1, closing.CreateBitmaps(bar));
    handle = closing.GetBitmapHandle(0);
    // This has to hold before the library closes, or the null result after the block would prove
    // nothing. The handle is looked up there, not dereferenced.
    ASSERT_NE(nullptr, SymEngine_GetDeviceBitmap(handle));
  }
  EXPECT_EQ(nullptr, SymEngine_GetDeviceBitmap(handle));
}

}  // namespace
