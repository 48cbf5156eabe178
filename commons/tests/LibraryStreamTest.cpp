/*
 * Checks the exact bytes a stream writes and what it reads back, through a temporary file and
 * through the clipboard. The write helpers run a lambda on a fresh stream, close it and return the
 * stored bytes; the reading helpers open the same storage again. On the clipboard path the stream
 * needs its transfer object before it is opened, and that object is published after the stream is
 * closed. Failures arrive as exceptions, with code 1 for a write and code 2 for a read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/LibraryV200Stream.h"
#include "commons/streams/clipboard.h"
#include "platform/Clipboard.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes with `write` into a file and into the clipboard and answers both byte images.
class LibraryStreamTest : public testing::Test {
 protected:
  // The former clipboard is kept and put back in TearDown, because the setting is process-wide and
  // clipboard_ dies with the fixture.
  void SetUp() override { previous_ = platform::SetSystemClipboard(&clipboard_); }
  void TearDown() override { platform::SetSystemClipboard(previous_); }

  template <class F>
  Bytes WriteFile(F write) {
    LibraryV200Stream s;
    EXPECT_EQ(s.Open(file_.c_str(), LibraryV200Stream::kWrite), 1);
    write(s);
    s.Close();
    return qztest::ReadFileBytes(file_.path());
  }
  template <class F>
  Bytes WriteClipboard(F write) {
    LibraryV200Stream s;
    s.SetTransfer(&transfer_);
    EXPECT_EQ(s.Open("", LibraryV200Stream::kWrite | LibraryV200Stream::kClipboard), 1);
    write(s);
    s.Close();
    // CopyToClipboard comes after Close, so it publishes the finished image. BytesLeft is asked
    // only once the reading stream is open, and then gives the size of the whole image.
    EXPECT_EQ(transfer_.CopyToClipboard(), 1);
    LibraryV200Stream r;
    r.SetTransfer(&transfer_);
    r.Open("", LibraryV200Stream::kRead | LibraryV200Stream::kClipboard);
    Bytes bytes(transfer_.BytesLeft());
    if (!bytes.empty()) r.ReadBytes(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
  }
  // ASSERT_EQ needs a void function and leaves only this helper, so the calling test goes on after
  // a failure here.
  void OpenFileForReading(LibraryV200Stream& s) { ASSERT_EQ(s.Open(file_.c_str(), LibraryV200Stream::kRead), 1); }
  void OpenClipboardForReading(LibraryV200Stream& s) {
    s.SetTransfer(&transfer_);
    ASSERT_EQ(s.Open("", LibraryV200Stream::kRead | LibraryV200Stream::kClipboard), 1);
  }

  platform::MemoryClipboard clipboard_;
  platform::Clipboard* previous_ = nullptr;
  ClipboardTransfer transfer_;
  qztest::TempFile file_;
};

TEST_F(LibraryStreamTest, ValuesAreLittleEndianInBothModes) {
  auto write = [](LibraryV200Stream& s) {
    s << static_cast<uint16_t>(0x0065) << static_cast<int8_t>(-2) << static_cast<uint32_t>(0x11223344)
      << static_cast<int16_t>(-1);
  };
  // The lowest byte comes first and nothing pads the values: 0x0065 gives 65 00, -2 gives FE and
  // the 16-bit -1 gives FF FF.
  const Bytes expected{0x65, 0x00, 0xFE, 0x44, 0x33, 0x22, 0x11, 0xFF, 0xFF};
  EXPECT_EQ(WriteFile(write), expected);
  EXPECT_EQ(WriteClipboard(write), expected);
}

TEST_F(LibraryStreamTest, StringForms) {
  kQC_String abc("abc"), absent, empty;
  empty.Allocate(0);
  auto write = [&](LibraryV200Stream& s) { s.PutString(abc).PutString(absent); };
  // The count includes the terminator, so "abc" is announced as 4. A text without a buffer is a
  // single 0 byte.
  EXPECT_EQ(WriteFile(write), (Bytes{0x04, 'a', 'b', 'c', 0x00, 0x00}));
  EXPECT_EQ(WriteClipboard(write), (Bytes{0x04, 'a', 'b', 'c', 0x00, 0x00}));

  // The forms differ for long texts: LASCIIZ escapes, the clipboard byte does not.
  const std::string t254(254, 'x');
  kQC_String long254(t254.c_str());
  const Bytes onFile = WriteFile([&](LibraryV200Stream& s) { s.PutString(long254); });
  // With its terminator the text takes 255 bytes, which is 0xFF. In a file that byte is the
  // escape, so the count follows as a 16-bit value: FF, then FF 00. On the clipboard FF is the
  // count itself, giving 1 + 255 = 256 bytes.
  EXPECT_EQ(Bytes(onFile.begin(), onFile.begin() + 3), (Bytes{0xFF, 0xFF, 0x00}));
  const Bytes onClipboard = WriteClipboard([&](LibraryV200Stream& s) { s.PutString(long254); });
  ASSERT_EQ(onClipboard.size(), 256u);
  EXPECT_EQ(onClipboard[0], 0xFF);

  // Both read back.
  for (bool clipboard : {false, true}) {
    SCOPED_TRACE(clipboard);
    auto w = [&](LibraryV200Stream& s) { s.PutString(abc).PutString(long254).PutString(absent); };
    LibraryV200Stream r;
    if (clipboard) {
      WriteClipboard(w);
      OpenClipboardForReading(r);
    } else {
      WriteFile(w);
      OpenFileForReading(r);
    }
    // The third string starts filled, because the two forms treat an absent text differently: the
    // file form drops the old buffer.
    kQC_String a, b, c("keep");
    r.GetString(a).GetString(b).GetString(c);
    EXPECT_STREQ(a.GetSafeString(), "abc");
    EXPECT_EQ(std::string(b.GetSafeString()), t254);
    if (clipboard) {
      EXPECT_STREQ(c.GetSafeString(), "keep");  // a count of 0 leaves the text as it was
    } else {
      EXPECT_EQ(c.GetBuffer(), nullptr);
    }
  }
}

TEST_F(LibraryStreamTest, AnEmptyTextIsItsTerminatorInBothForms) {
  kQC_String empty;
  // Allocate(0) gives the string a buffer holding just a terminator, so it is written as count 1
  // and a 0 byte, not as an absent text.
  empty.Allocate(0);
  auto write = [&](LibraryV200Stream& s) { s.PutString(empty); };
  EXPECT_EQ(WriteFile(write), (Bytes{0x01, 0x00}));
  EXPECT_EQ(WriteClipboard(write), (Bytes{0x01, 0x00}));
  LibraryV200Stream r;
  OpenClipboardForReading(r);
  kQC_String read("keep");
  r.GetString(read);
  ASSERT_NE(read.GetBuffer(), nullptr);
  EXPECT_STREQ(read.GetSafeString(), "");
}

TEST_F(LibraryStreamTest, ClipboardRefusesTextsLongerThanItsCountByte) {
  // 255 characters and the terminator make 256, one more than a count byte can hold.
  const std::string t255(255, 'y');
  kQC_String text(t255.c_str());
  LibraryV200Stream s;
  s.SetTransfer(&transfer_);
  s.Open("", LibraryV200Stream::kWrite | LibraryV200Stream::kClipboard);
  try {
    s.PutString(text);
    FAIL() << "no exception";
  } catch (const BinaryStreamBaseFileError& e) {
    EXPECT_EQ(e.GetCode(), 1);
  }
}

TEST_F(LibraryStreamTest, BlocksRoundTripInBothModes) {
  ByteBlock three, none;
  const unsigned char b[3] = {1, 2, 3};
  three.Set(b, 3);
  auto write = [&](LibraryV200Stream& s) { s.PutBlock(three).PutBlock(none); };
  // A block is a 16-bit size, low byte first, followed by its data; an empty block is the size
  // alone.
  const Bytes expected{0x03, 0x00, 0x01, 0x02, 0x03, 0x00, 0x00};
  EXPECT_EQ(WriteFile(write), expected);
  EXPECT_EQ(WriteClipboard(write), expected);

  for (bool clipboard : {false, true}) {
    LibraryV200Stream r;
    if (clipboard) {
      WriteClipboard(write);
      OpenClipboardForReading(r);
    } else {
      WriteFile(write);
      OpenFileForReading(r);
    }
    ByteBlock x, y;
    // Filled beforehand, so that reading a size of 0 has to empty it.
    y.Set(b, 2);
    r.GetBlock(x).GetBlock(y);
    ASSERT_EQ(x.GetSize(), 3);
    EXPECT_EQ(x.GetData()[2], 3);
    EXPECT_EQ(y.GetSize(), 0);
  }
}

TEST_F(LibraryStreamTest, ShortReadsThrowCode2) {
  qztest::WriteFileBytes(file_.path(), {0x01, 0x02, 0x03});
  LibraryV200Stream r;
  OpenFileForReading(r);
  uint32_t v = 0xDEADBEEF;
  try {
    r >> v;
    FAIL() << "no exception";
  } catch (const BinaryStreamBaseFileError& e) {
    EXPECT_EQ(e.GetCode(), 2);
  }

  // A block whose size passes the end of the file is refused before it is read.
  qztest::WriteFileBytes(file_.path(), {0xFF, 0xFF, 0x01});
  LibraryV200Stream r2;
  OpenFileForReading(r2);
  ByteBlock block;
  EXPECT_THROW(r2.GetBlock(block), BinaryStreamBaseFileError);
  // The size field says 65535 while one byte is left, and the refused block stays empty.
  EXPECT_EQ(block.GetSize(), 0);

  // A file that could not be opened fails at its first transfer.
  LibraryV200Stream missing;
  EXPECT_EQ(missing.Open((file_.path() + ".missing").c_str(), LibraryV200Stream::kRead), 1);
  EXPECT_THROW(missing >> v, BinaryStreamBaseFileError);
}

TEST_F(LibraryStreamTest, AWriteToAFullDeviceThrowsCode1) {
  LibraryV200Stream full;
  // Linux fails writes to this device for lack of space. The exception is expected from the write
  // itself, not from a later Close.
  full.Open("/dev/full", LibraryV200Stream::kWrite);
  try {
    full << static_cast<uint32_t>(1);
    FAIL() << "no exception";
  } catch (const BinaryStreamBaseFileError& e) {
    EXPECT_EQ(e.GetCode(), 1);
  }
  EXPECT_THROW(full.PutString(kQC_String("abc")), BinaryStreamBaseFileError);
  // Even an empty block has its size field to write, so it fails too.
  ByteBlock block;
  EXPECT_THROW(full.PutBlock(block), BinaryStreamBaseFileError);
}

TEST_F(LibraryStreamTest, HeaderProbeToleratesTheEndOfAShortOldFile) {
  qztest::WriteFileBytes(file_.path(), Bytes(100, 0xAB));
  LibraryV200Stream r;
  OpenFileForReading(r);
  unsigned char header[344] = {};
  // ReadUpTo answers the number of bytes it got instead of throwing: 100 of 344, then 0 at the
  // end. The rest of the buffer is left alone.
  EXPECT_EQ(r.ReadUpTo(header, sizeof header), 100);
  EXPECT_EQ(header[99], 0xAB);
  EXPECT_EQ(header[100], 0);
  EXPECT_EQ(r.ReadUpTo(header, sizeof header), 0);
}

TEST_F(LibraryStreamTest, SeekOriginsAndCopies) {
  qztest::WriteFileBytes(file_.path(), {10, 11, 12, 13, 14, 15});
  LibraryV200Stream r;
  OpenFileForReading(r);
  EXPECT_EQ(r.Seek(2, LibraryV200Stream::kFromCurrent), 2);
  EXPECT_EQ(r.Seek(-1, LibraryV200Stream::kFromEnd), 5);
  EXPECT_EQ(r.Seek(0, 1), 0);  // origin 1 counts from the beginning
  {
    // The copy shares the file position: it reads bytes 10 and 11 as 0x0B0A, and the original then
    // stands at 2. Destroying the copy must not close the original's file.
    LibraryV200Stream copy(r);
    uint16_t v = 0;
    copy >> v;
    EXPECT_EQ(v, 0x0B0A);
  }
  EXPECT_NE(r.GetHandle(), nullptr);
  EXPECT_EQ(r.Tell(), 2);
  uint8_t next = 0;
  r >> next;
  EXPECT_EQ(next, 12);
}

TEST_F(LibraryStreamTest, StoringFollowsTheModeBits) {
  // Bits 2 and 4 make a stream storing, bits 1 and 8 do not; 2 | 8 stores because of its bit 2.
  struct {
    unsigned char mode;
    int storing;
  } cases[] = {{1, 0}, {2, 1}, {4, 1}, {8, 0}, {2 | 8, 1}};
  qztest::WriteFileBytes(file_.path(), {1});
  for (const auto& c : cases) {
    LibraryV200Stream s;
    s.SetTransfer(&transfer_);
    s.Open(file_.c_str(), c.mode);
    EXPECT_EQ(s.IsStoring(), c.storing) << int(c.mode);
  }
}

}  // namespace
