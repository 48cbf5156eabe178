/*
 * Tests loading, placing and serializing Windows metafiles. Small helpers build the files byte by
 * byte, with or without the placeable header in front, and write them to a temporary file that the
 * picture then loads. Playing goes to a recording context and gives back the target rectangle,
 * which is what the placement tests compare. Damaged input must either give a consistent picture
 * or leave it empty.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "commons/streams/ByteChannel.h"
#include "platform/File.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/CMetaFile.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, the byte order of the metafile format. Put32 builds on this and writes the low
// word first.
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

// A metafile of the type with one end record; its header counts `words` words.
Bytes Metafile(uint16_t type, uint32_t words = 12) {
  Bytes b;
  Put16(b, type);
  Put16(b, 9);
  Put16(b, 0x300);
  Put32(b, words);
  Put16(b, 0);
  Put32(b, 3);
  Put16(b, 0);
  Put32(b, 3);  // end record: 3 words, function 0
  Put16(b, 0);
  return b;
}

Bytes Placeable(int16_t right, int16_t bottom, uint16_t unitsPerInch, const Bytes& metafile) {
  Bytes b;
  Put32(b, CMetaFile::kPlaceableKey);
  Put16(b, 0);
  for (int16_t v : {int16_t(0), int16_t(0), right, bottom}) Put16(b, static_cast<uint16_t>(v));
  Put16(b, unitsPerInch);
  Put32(b, 0);
  // The checksum field stays 0 whatever the other fields hold; the loader accepts the picture all
  // the same.
  Put16(b, 0);
  b.insert(b.end(), metafile.begin(), metafile.end());
  return b;
}

bool LoadBytes(CMetaFile& picture, const Bytes& bytes) {
  qztest::TempFile file("picture.wmf");
  qztest::WriteFileBytes(file.path(), bytes);
  return picture.LoadFile(file.c_str());
}

platform::Rect Played(const CMetaFile& picture, const platform::Rect& rect, int placement) {
  platform::RecordingDC dc;
  platform::Rect target;
  EXPECT_EQ(picture.Play(dc, rect, placement, &target), 1);
  // The sole record is the end record, so playing succeeds without a single drawing call and the
  // target rectangle is the only thing to compare.
  EXPECT_TRUE(dc.Calls().empty());
  return target;
}

TEST(CMetaFile, PlacementsOfAPlaceablePicture) {
  CMetaFile picture;
  // 1440 units at 1440 per inch make one inch, and 720 half an inch. The targets below are 254 x
  // 127, so they count in tenths of a millimetre.
  ASSERT_TRUE(LoadBytes(picture, Placeable(1440, 720, 1440, Metafile(1))));
  EXPECT_EQ(picture.GetBits().size(), 24u);
  // Placements 1 to 9 form a three by three grid, left to right and top to bottom. The middle
  // column starts at (1000 - 254) / 2 = 373, the right one at 1000 - 254 = 746. 10 and 0 fill the
  // rectangle; 11 keeps the 2:1 shape, giving 1000 x 500 from 250 down.
  const platform::Rect square{0, 0, 1000, 1000};
  const struct {
    int placement;
    platform::Rect target;
  } cases[] = {
      {1, {0, 0, 254, 127}},       {2, {373, 0, 627, 127}},    {3, {746, 0, 1000, 127}},  {4, {0, 436, 254, 563}},
      {5, {373, 436, 627, 563}},   {6, {746, 436, 1000, 563}}, {7, {0, 873, 254, 1000}},  {8, {373, 873, 627, 1000}},
      {9, {746, 873, 1000, 1000}}, {10, {0, 0, 1000, 1000}},   {11, {0, 250, 1000, 750}}, {0, {0, 0, 1000, 1000}},
  };
  for (const auto& c : cases) EXPECT_EQ(Played(picture, square, c.placement), c.target) << c.placement;
  // Here the height limits the size: 200 high means 400 wide, centred from (1000 - 400) / 2 = 300.
  EXPECT_EQ(Played(picture, {0, 0, 1000, 200}, 11), (platform::Rect{300, 0, 700, 200}));
  EXPECT_EQ(Played(picture, {0, 0, 100, 50}, 9), (platform::Rect{0, 0, 100, 50}));  // clipped to rect
}

TEST(CMetaFile, PlainPictureFillsTheRectangle) {
  CMetaFile picture;
  ASSERT_TRUE(LoadBytes(picture, Metafile(2)));
  // Without the placeable header the file carries no size of its own, so placement makes no
  // difference.
  for (int placement : {1, 5, 9, 11}) {
    EXPECT_EQ(Played(picture, {10, 20, 300, 400}, placement), (platform::Rect{10, 20, 300, 400}));
  }
  platform::RecordingDC dc;
  // A picture with nothing loaded answers 0 instead of 1.
  EXPECT_EQ(CMetaFile().Play(dc, {0, 0, 1, 1}, 5), 0);
}

TEST(CMetaFile, RefusedFiles) {
  const Bytes placeableOnly = Placeable(10, 10, 1440, {});
  // Types other than 1 and 2, a key cut off after three bytes, a placeable header cut to 20 of its
  // 22 bytes, and a complete one with no metafile behind it.
  const Bytes refused[] = {Metafile(3), Placeable(10, 10, 1440, Metafile(0)), Bytes{0xD7, 0xCD, 0xC6},
                           Bytes(placeableOnly.begin(), placeableOnly.begin() + 20), placeableOnly};
  for (const Bytes& bytes : refused) {
    CMetaFile picture;
    EXPECT_FALSE(LoadBytes(picture, bytes));
    EXPECT_TRUE(picture.IsEmpty());
  }
  CMetaFile picture;
  EXPECT_FALSE(picture.LoadFile("/nonexistent/picture.wmf"));
  qztest::TempFile file("type.wmf");
  qztest::WriteFileBytes(file.path(), Metafile(3));
  platform::File open;
  ASSERT_TRUE(open.Open(file.path(), platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  EXPECT_FALSE(CMetaFile::IsMetaFile(open));
  qztest::WriteFileBytes(file.path(), Placeable(1, 1, 1, Metafile(1)));
  platform::File good;
  ASSERT_TRUE(good.Open(file.path(), platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  EXPECT_TRUE(CMetaFile::IsMetaFile(good));
}

TEST(CMetaFile, LengthIsCappedByTheFile) {
  CMetaFile picture;
  // The header claims 0x7FFFFFFF words, but only the 24 bytes present are kept.
  ASSERT_TRUE(LoadBytes(picture, Metafile(1, 0x7FFFFFFF)));
  EXPECT_EQ(picture.GetBits().size(), 24u);
}

TEST(CMetaFile, SerializationKeepsTheBytes) {
  MemoryByteChannel empty;
  ASSERT_TRUE(CMetaFile().Store(empty));
  // A 24 byte header and a 4 byte length, all zero, with no picture bytes after them.
  EXPECT_EQ(empty.Bytes(), Bytes(28, 0));
  CMetaFile picture;
  ASSERT_TRUE(LoadBytes(picture, Placeable(1440, 720, 1440, Metafile(1))));
  MemoryByteChannel stored;
  ASSERT_TRUE(picture.Store(stored));
  EXPECT_EQ(stored.Bytes().size(), 24u + 4u + 24u);
  // Storing leaves the channel at its end, so it has to go back to the start before reading.
  stored.Rewind();
  CMetaFile restored;
  ASSERT_TRUE(restored.Restore(stored));
  EXPECT_EQ(restored.GetHeader(), picture.GetHeader());
  EXPECT_EQ(restored.GetBits(), picture.GetBits());
  MemoryByteChannel again;
  restored.Store(again);
  EXPECT_EQ(again.Bytes(), stored.Bytes());
  MemoryByteChannel shortened(Bytes(stored.Bytes().begin(), stored.Bytes().end() - 1));
  // One byte short is refused, and the picture restored earlier is dropped rather than kept or
  // half replaced.
  EXPECT_FALSE(restored.Restore(shortened));
  EXPECT_TRUE(restored.IsEmpty());
}

TEST(CMetaFile, MutatedInputsLoadCleanlyOrNotAtAll) {
  // A fixed seed gives the same 500 mutations on each run, so a failure can be repeated.
  std::mt19937 rng(2402);
  CMetaFile source;
  ASSERT_TRUE(LoadBytes(source, Placeable(1440, 720, 1440, Metafile(1))));
  MemoryByteChannel stored;
  source.Store(stored);
  const Bytes file = Placeable(1440, 720, 1440, Metafile(1));
  qztest::TempFile scratch("mutated.wmf");
  for (int i = 0; i < 500; ++i) {
    const Bytes mutated = qztest::Mutated(stored.Bytes(), rng);
    MemoryByteChannel in(mutated);
    CMetaFile restored;
    if (restored.Restore(in)) {
      MemoryByteChannel out;
      ASSERT_TRUE(restored.Store(out));
      // Compares just the bytes that Restore consumed; a mutation may leave extra ones behind
      // them.
      EXPECT_EQ(out.Bytes(), Bytes(mutated.begin(), mutated.begin() + static_cast<std::ptrdiff_t>(in.Position())));
    } else {
      EXPECT_TRUE(restored.IsEmpty());
    }
    const Bytes mutatedFile = qztest::Mutated(file, rng);
    qztest::WriteFileBytes(scratch.path(), mutatedFile);
    CMetaFile loaded;
    if (loaded.LoadFile(scratch.c_str())) {
      EXPECT_LE(loaded.GetBits().size(), mutatedFile.size());
      platform::RecordingDC dc;
      // Takes placements 0 to 12, one beyond the highest in the table above. The result is
      // ignored: the point is that playing a mutated picture returns.
      loaded.Play(dc, {0, 0, 100, 100}, static_cast<int>(rng() % 13));
    } else {
      EXPECT_TRUE(loaded.IsEmpty());
    }
  }
}

}  // namespace
