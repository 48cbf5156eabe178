/*
 * Checks kQC_Stream over a file and over clipboard text, mainly by writing values through one
 * stream and reading them back through another. The fixture installs an in-memory clipboard for
 * each test and restores the earlier one afterwards; its transfer_ object carries the bytes
 * between a clipboard stream and the clipboard. WriteSample and ReadAndCheckSample must keep the
 * same order of calls, because the stored bytes carry no type marks. Failure shows either as a 0
 * result or as a thrown kQC_FileError, whose code ErrorCode turns into a plain number.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commons/streams/clipboard.h"
#include "commons/streams/kQC_Stream.h"
#include "platform/Clipboard.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Gives the code of the kQC_FileError that f throws, or 0 when f returns normally. An exception of
// another type passes through and fails the test.
template <class F>
unsigned short ErrorCode(F f) {
  try {
    f();
  } catch (const kQC_FileError& e) {
    return e.GetCode();
  }
  return 0;
}

class kQC_StreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // clipboard_ dies with the fixture, so the earlier pointer is kept for TearDown; otherwise the
    // system clipboard would be left pointing at a destroyed object.
    previous_ = platform::SetSystemClipboard(&clipboard_);
    transfer_.SetObjectType({768, 100});
  }
  void TearDown() override { platform::SetSystemClipboard(previous_); }

  // Writes with `write` on the clipboard medium and hands the text to the clipboard.
  template <class F>
  std::string CopyToClipboard(F write) {
    kQC_Stream s;
    s.SetClipboardTransfer(&transfer_);
    // The ASSERT_ macros return void, so a function with a std::string result has to use EXPECT_
    // and carry on.
    EXPECT_EQ(s.Open("", kQC_Stream::kWrite, kQC_Stream::kClipboard), 1);
    write(s);
    s.Close();
    // The stream only fills transfer_; it is transfer_ that puts the text on the clipboard, after
    // the stream has been closed.
    EXPECT_EQ(transfer_.CopyToClipboard(), 1);
    EXPECT_TRUE(clipboard_.Open());
    const std::string text = clipboard_.GetText().value_or("");
    clipboard_.Close();
    return text;
  }
  // Opens a stream that reads back what the clipboard holds.
  int OpenClipboardForReading(kQC_Stream& s) {
    s.SetClipboardTransfer(&transfer_);
    return s.Open("", kQC_Stream::kRead, kQC_Stream::kClipboard);
  }

  platform::MemoryClipboard clipboard_;
  platform::Clipboard* previous_ = nullptr;
  ClipboardTransfer transfer_;
  qztest::TempFile file_;
};

// Everything the stream writes, in one fixed order.
void WriteSample(kQC_Stream& s, const std::vector<kQC_String>& texts) {
  s.WriteByte(0xA5);
  s.WriteWord(0x1234);
  // The casts choose between the signed and unsigned overloads of Put32.
  s.Put32(static_cast<int32_t>(-2));
  s.Put32(static_cast<uint32_t>(0xCAFEBABE));
  s.Put32(1.5f);
  s.WriteDword(0x01020304);
  s.WritePoint(-100, 200);
  s << static_cast<int16_t>(-7) << 2.25;
  const unsigned char block[5] = {9, 8, 7, 6, 5};
  s.WriteBlock(block, 5);
  for (const kQC_String& t : texts) s.PutString(t);
}

void ReadAndCheckSample(kQC_Stream& s, const std::vector<kQC_String>& texts) {
  uint8_t b = 0;
  uint16_t w = 0;
  int32_t i = 0;
  uint32_t u = 0, d = 0;
  float f = 0;
  int16_t x = 0, y = 0, v = 0;
  double r = 0;
  unsigned char block[5] = {};
  s.ReadByte(b);
  s.ReadWord(w);
  s.Get32(i);
  s.Get32(u);
  s.Get32(f);
  s.ReadDword(d);
  s.ReadPoint(x, y);
  s >> v >> r;
  s.ReadBlock(block, 5);
  EXPECT_EQ(b, 0xA5);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(i, -2);
  EXPECT_EQ(u, 0xCAFEBABE);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, 0x01020304u);
  EXPECT_EQ(x, -100);
  EXPECT_EQ(y, 200);
  EXPECT_EQ(v, -7);
  EXPECT_EQ(r, 2.25);
  EXPECT_EQ(block[4], 5);
  for (const kQC_String& t : texts) {
    // Starting from an old text catches a read that leaves the string alone.
    kQC_String back("previous");
    s.GetString(back);
    EXPECT_STREQ(back.GetSafeString(), t.GetSafeString());
    // GetSafeString shows an absent string as empty, so the buffers are compared as well to tell
    // the two apart.
    EXPECT_EQ(back.GetBuffer() == nullptr, t.GetBuffer() == nullptr);
  }
}

std::vector<kQC_String> SampleTexts() {
  // texts[0] stays absent. In the others n is the length plus one, which is why the step from one
  // count byte to the escape lies between 253 and 254 characters.
  std::vector<kQC_String> texts(5);
  texts[1] = "x";
  texts[2] = std::string(253, 'a').c_str();  // n = 254: one count byte
  texts[3] = std::string(254, 'b').c_str();  // n = 255: the escape and 16 bits
  texts[4] = std::string(3000, 'c').c_str();
  return texts;
}

TEST_F(kQC_StreamTest, FileModeRoundTripsByteExactly) {
  const auto texts = SampleTexts();
  {
    // The inner block destroys the writer before the file's bytes are read.
    kQC_Stream s;
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kWrite), 1);
    EXPECT_EQ(s.IsStoring(), 1);
    WriteSample(s, texts);
  }
  const Bytes bytes = qztest::ReadFileBytes(file_.path());
  // Values are stored low byte first: 0x1234 as 34 12, -2 as FE FF FF FF and 0xCAFEBABE as BE BA
  // FE CA. With the single byte A5 in front that makes 1 + 2 + 4 + 4 = 11 bytes.
  const Bytes head{0xA5, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xBE, 0xBA, 0xFE, 0xCA};
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 11), head);
  kQC_Stream r;
  ASSERT_EQ(r.Open(file_.c_str(), kQC_Stream::kRead), 1);
  EXPECT_EQ(r.IsStoring(), 0);
  EXPECT_EQ(r.GetSize(), bytes.size());
  ReadAndCheckSample(r, texts);
  uint8_t extra = 0;
  // One byte more than the sample throws code 2, so the reads used up exactly what was written.
  EXPECT_EQ(ErrorCode([&] { r.ReadByte(extra); }), 2);
}

TEST_F(kQC_StreamTest, ClipboardModeRoundTripsTheSameBytes) {
  const auto texts = SampleTexts();
  const std::string text = CopyToClipboard([&](kQC_Stream& s) { WriteSample(s, texts); });
  {
    // The same sample written to a file is the reference for the bytes inside the clipboard text.
    kQC_Stream s;
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kWrite), 1);
    WriteSample(s, texts);
  }
  const Bytes onFile = qztest::ReadFileBytes(file_.path());
  EXPECT_EQ(transfer_.GetByteCount(), onFile.size());

  // The text: the header line, full data lines, and the trailer with count and sum.
  ASSERT_EQ(text.substr(0, 66), ClipboardTransfer::FormatHeader({768, 100}));
  // The value printed after CRC= is the plain sum of the byte values: bytes 01 and FF would give
  // 00000100.
  uint32_t sum = 0;
  std::string digits;
  for (unsigned char b : onFile) {
    sum += b;
    // Each byte becomes two upper-case hex digits, high half first, so 0xA5 gives "A5".
    digits += "0123456789ABCDEF"[b >> 4];
    digits += "0123456789ABCDEF"[b & 15];
  }
  std::string data;
  // The break goes in front of each line but the first, so 130 digits give lines of 64, 64 and 2
  // with no break after the last.
  for (std::size_t i = 0; i < digits.size(); i += 64) data += (i ? "\r\n" : "") + digits.substr(i, 64);
  const std::string trailer = platform::Format("[BYTES=%08lXH(%08ldd),CRC=%08lXH]\r\n", transfer_.GetByteCount(),
                                               transfer_.GetByteCount(), sum);
  // A break comes before the trailer only when the last data line is short. With 128 digits the
  // trailer would follow the second line directly.
  EXPECT_EQ(text, text.substr(0, 66) + data + (digits.size() % 64 ? "\r\n" : "") + trailer);

  kQC_Stream r;
  ASSERT_EQ(OpenClipboardForReading(r), 1);
  ReadAndCheckSample(r, texts);
  uint8_t extra = 0;
  EXPECT_EQ(ErrorCode([&] { r.ReadByte(extra); }), 2);
  r.Close();
}

TEST_F(kQC_StreamTest, DamagedClipboardTextIsRefusedAtOpen) {
  // After the 66-character header the data is 78563412. The first text loses the end of its
  // trailer and the second has a Z among its hex digits. The third has valid digits, 00 in place
  // of 78, but its sum falls from 114 to 9C hex and no longer matches the trailer.
  const std::string good = CopyToClipboard([](kQC_Stream& s) { s.Put32(static_cast<uint32_t>(0x12345678)); });
  for (const std::string& text : {good.substr(0, good.size() - 5), good.substr(0, 70) + "Z" + good.substr(71),
                                  good.substr(0, 66) + "00" + good.substr(68)}) {
    ASSERT_TRUE(clipboard_.Open());
    clipboard_.SetText(text);
    clipboard_.Close();
    kQC_Stream r;
    EXPECT_EQ(OpenClipboardForReading(r), 0) << text;
  }
}

TEST_F(kQC_StreamTest, ShortReadsThrowCode2) {
  qztest::WriteFileBytes(file_.path(), {1, 2, 3});
  kQC_Stream r;
  ASSERT_EQ(r.Open(file_.c_str(), kQC_Stream::kRead), 1);
  uint32_t v = 77;
  EXPECT_EQ(ErrorCode([&] { r.Get32(v); }), 2);  // one byte short
  // Back to the first byte, so that each call meets the same three bytes.
  r.Rewind();
  EXPECT_EQ(ErrorCode([&] { r.ReadDword(v); }), 2);
  EXPECT_EQ(v, 0u);  // zeroed first
  r.Rewind();
  unsigned char sig[66];
  EXPECT_EQ(ErrorCode([&] { r.ReadSignature(sig); }), 2);

  // A string whose stored length passes the end of the file.
  qztest::WriteFileBytes(file_.path(), {0xFF, 0x10, 0x00, 'a', 'b'});
  kQC_Stream r2;
  ASSERT_EQ(r2.Open(file_.c_str(), kQC_Stream::kRead), 1);
  kQC_String s("old");
  // FF announces a 16-bit count and 10 00 makes it 16, but only two bytes follow.
  EXPECT_EQ(ErrorCode([&] { r2.GetString(s); }), 2);
}

TEST_F(kQC_StreamTest, WritesToAFullDeviceThrowCode1) {
  kQC_Stream s;
  // On Linux this device can be opened but refuses data as if the disk were full.
  ASSERT_EQ(s.Open("/dev/full", kQC_Stream::kAppend), 1);
  EXPECT_EQ(ErrorCode([&] { s.WriteByte(1); }), 1);
  EXPECT_EQ(ErrorCode([&] { s.PutString(kQC_String("abc")); }), 1);
  EXPECT_EQ(ErrorCode([&] { s.WriteDword(5); }), 1);
  // Outside text mode PutText writes nothing, so there would be no failure to see.
  s.SetTextMode(1);
  EXPECT_EQ(ErrorCode([&] { s.PutText("text"); }), 1);
  // Write and WriteBytes report the failure as a 0 result instead of throwing.
  EXPECT_EQ(s.Write("x", 1), 0);
  EXPECT_EQ(s.WriteBytes("x", 1), 0);
}

TEST_F(kQC_StreamTest, OpenFlags) {
  qztest::WriteFileBytes(file_.path(), {1, 2, 3});
  {
    kQC_Stream s;
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kAppend), 1);
    s.WriteByte(4);
  }
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), (Bytes{1, 2, 3, 4}));
  {
    kQC_Stream s;
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kReadWrite), 1);
    // kReadWrite keeps the contents and starts at the first byte. Reading and writing share one
    // position, so the read after this write gets the second byte, 2.
    s.WriteByte(9);
    uint8_t b = 0;
    s.ReadByte(b);
    EXPECT_EQ(b, 2);
  }
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), (Bytes{9, 2, 3, 4}));
  {
    kQC_Stream s;
    // Opening with kWrite is enough to empty the file, even if nothing is written.
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kWrite), 1);
  }
  EXPECT_TRUE(qztest::ReadFileBytes(file_.path()).empty());

  kQC_Stream s;
  EXPECT_EQ(s.Open((file_.path() + ".missing").c_str(), kQC_Stream::kRead), 0);
  // kAppend needs a file that already exists; it doesn't create one.
  EXPECT_EQ(s.Open((file_.path() + ".missing").c_str(), kQC_Stream::kAppend), 0);
  EXPECT_EQ(s.Open(file_.c_str(), 0x10), 0);
  EXPECT_EQ(s.Open(file_.c_str(), 0), 0);
}

TEST_F(kQC_StreamTest, TextMode) {
  {
    kQC_Stream s;
    ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kWrite), 1);
    s.PutText("ignored").PutTabs(2).PutLineEnd();  // not in text mode: nothing
    s.SetTextMode(1);
    // In text mode PutString writes just the characters, with no count or terminator, and an
    // absent string adds nothing.
    s.PutString(kQC_String("__wit_const__")).PutString(kQC_String());
    s.PutTabs(3).PutText(":").PutTabs(100).PutLineBreak();
  }
  // 13 characters, 3 tabs, the colon, 63 tabs and the two bytes of the line break make 82. The
  // request for 100 tabs is cut to 63.
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()).size(), 13u + 3 + 1 + 63 + 2);
  const Bytes bytes = qztest::ReadFileBytes(file_.path());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 13), "__wit_const__");
  EXPECT_EQ(std::string(bytes.end() - 2, bytes.end()), "\r\n");
}

TEST_F(kQC_StreamTest, CopiesShareTheFileAndNeverCloseIt) {
  kQC_Stream s;
  ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kWrite), 1);
  s.SetVersion(400);
  {
    kQC_Stream copy(s);
    EXPECT_EQ(copy.GetVersion(), 400u);
    EXPECT_EQ(copy.GetHandle(), s.GetHandle());
    copy.WriteWord(0x0201);
  }
  // The copy is gone but the file is still open, and this byte lands after the copy's 01 02
  // because both use the same position.
  s.WriteByte(3);
  s.Close();
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), (Bytes{1, 2, 3}));

  // Closing the original ends the copies' use of the file too.
  kQC_Stream t;
  ASSERT_EQ(t.Open(file_.c_str(), kQC_Stream::kRead), 1);
  kQC_Stream copy(t);
  t.Close();
  uint8_t b = 0;
  EXPECT_EQ(ErrorCode([&] { copy.ReadByte(b); }), 2);
}

TEST_F(kQC_StreamTest, SeekAndRewind) {
  qztest::WriteFileBytes(file_.path(), {10, 11, 12, 13});
  kQC_Stream s;
  ASSERT_EQ(s.Open(file_.c_str(), kQC_Stream::kRead), 1);
  uint8_t b = 0;
  // The result repeats the offset that was passed in; it isn't the new position, which would be 3
  // here.
  EXPECT_EQ(s.Seek(-1, kQC_Stream::kFromEnd), -1);
  s.ReadByte(b);
  EXPECT_EQ(b, 13);
  EXPECT_EQ(s.Seek(1, kQC_Stream::kFromStart), 1);
  // From position 1 this moves to 2, where the 12 lies.
  s.Seek(1, kQC_Stream::kFromCurrent);
  s.ReadByte(b);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(s.Rewind(), 1);
  s.ReadByte(b);
  EXPECT_EQ(b, 10);
}

TEST_F(kQC_StreamTest, TempFilesAreNewFilesInTheirFolder) {
  const std::string folder = file_.path() + ".d/";
  ASSERT_TRUE(platform::MakeDirectory(folder.substr(0, folder.size() - 1)));
  std::vector<std::string> names;
  for (int i = 0; i < 3; ++i) {
    kQC_Stream s;
    // The folder is set through the returned reference and has to be in place before OpenTempFile.
    s.GetTempFolder() = folder.c_str();
    ASSERT_EQ(s.OpenTempFile(), 1);
    names.push_back(s.GetFileName().GetSafeString());
    EXPECT_EQ(names.back().rfind(folder + "temp", 0), 0u);
    // The twelve characters are "temp", four more and ".tmp".
    EXPECT_EQ(names.back().size(), folder.size() + 12);
    s.WriteByte(static_cast<uint8_t>(i));
  }
  EXPECT_NE(names[0], names[1]);
  for (const auto& n : names) {
    EXPECT_EQ(qztest::ReadFileBytes(n).size(), 1u);
    // rmdir removes only an empty folder, so the files have to go first.
    std::remove(n.c_str());
  }
  ::rmdir(folder.c_str());
  kQC_Stream nowhere;
  nowhere.GetTempFolder() = (folder + "missing/").c_str();
  EXPECT_EQ(nowhere.OpenTempFile(), 0);
}

// Files left behind by earlier runs hold every name of the counter's range: the
// stream still gets a new file of its own and leaves theirs alone.
TEST_F(kQC_StreamTest, TempFilesNeverRunOutOfNames) {
  qztest::TempFolder folder;
  constexpr int kCounterNames = 4096;
  // Takes each name from temp0000.tmp to temp0FFF.tmp.
  for (int n = 0; n < kCounterNames; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "temp%04X.tmp", n);
    qztest::WriteWholeFile(folder.path() + name, "old");
  }
  kQC_Stream s;
  s.GetTempFolder() = folder.path().c_str();
  ASSERT_EQ(s.OpenTempFile(), 1);
  const std::string name = s.GetFileName().GetSafeString();
  EXPECT_EQ(name.rfind(folder.path() + "temp", 0), 0u);
  // Only the start and end of the name are checked, so the part between them may take a form
  // outside the counter's range.
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  s.WriteByte(7);
  s.Close();
  EXPECT_EQ(qztest::ReadFileBytes(name), Bytes{7});
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFolder(folder.path(), names));
  EXPECT_EQ(names.size(), kCounterNames + 1u);
  for (const std::string& entry : names) {
    // Leaves out the stream's own file; each other one must still hold "old", which shows that
    // none was overwritten.
    if (folder.path() + entry == name) continue;
    EXPECT_EQ(qztest::ReadWholeFile(folder.path() + entry), "old") << entry;
  }
}

}  // namespace
