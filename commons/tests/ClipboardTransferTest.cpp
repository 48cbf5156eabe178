/*
 * Tests the transfer of binary data over the clipboard as text: a header line with the object
 * type, hex digits in lines of 32 bytes, and a trailer with the byte count and a sum. Copying runs
 * Reset, BeginWrite, any number of Write calls, then CopyToClipboard. Pasting runs BeginRead,
 * which checks the whole text and leaves the clipboard open, then Read, EndRead and Close. The
 * fixture swaps in a memory clipboard, so the tests can also place damaged text on it or hold it
 * open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/streams/clipboard.h"
#include "platform/Clipboard.h"

namespace {

// 66 characters including the line break, with the type's two numbers as eight and four hex
// digits.
const std::string kHeader101 = "[5A4F4C54H:kQ_OBJECT_TYPE=00000101H,0002H,000000000000000000000]\r\n";

// Each test works on a clipboard of its own.
class ClipboardTransferTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::SetSystemClipboard(&clipboard_);
    transfer_.SetObjectType({0x101, 2});
  }
  // The global pointer must go back before clipboard_ is destroyed with the fixture, or it would
  // point at a dead object.
  void TearDown() override { platform::SetSystemClipboard(previous_); }

  // Runs one complete copy and returns the resulting text. Reading it back opens the clipboard
  // again, which also proves that CopyToClipboard has closed it.
  std::string Copy(const std::vector<std::vector<unsigned char>>& writes) {
    transfer_.Reset();
    EXPECT_EQ(transfer_.BeginWrite(), 1);
    for (const auto& w : writes)
      EXPECT_EQ(transfer_.Write(w.data(), static_cast<int>(w.size())), static_cast<int>(w.size()));
    EXPECT_EQ(transfer_.CopyToClipboard(), 1);
    return ClipboardText();
  }
  std::string ClipboardText() {
    EXPECT_TRUE(clipboard_.Open());
    // The substitute text keeps a clipboard without text apart from one that holds an empty
    // string.
    const std::string text = clipboard_.GetText().value_or("<none>");
    clipboard_.Close();
    return text;
  }
  void PutOnClipboard(const std::string& text) {
    ASSERT_TRUE(clipboard_.Open());
    clipboard_.SetText(text);
    clipboard_.Close();
  }
  // Gives back an empty vector when BeginRead refuses, so a caller expecting no bytes cannot tell
  // the two apart. EndRead does not release the clipboard; that takes the separate Close.
  std::vector<unsigned char> Paste(std::size_t n) {
    std::vector<unsigned char> out(n);
    if (!transfer_.BeginRead()) return {};
    EXPECT_EQ(transfer_.Read(out.data(), static_cast<int>(n)), static_cast<int>(n));
    transfer_.EndRead();
    EXPECT_EQ(transfer_.Close(), 1);
    return out;
  }

  platform::MemoryClipboard clipboard_;
  platform::Clipboard* previous_ = nullptr;
  ClipboardTransfer transfer_;
};

TEST_F(ClipboardTransferTest, HeaderLine) {
  const std::string header = ClipboardTransfer::FormatHeader({0x101, 2});
  EXPECT_EQ(header, kHeader101);
  EXPECT_EQ(header.size(), 66u);
  EXPECT_EQ(ClipboardTransfer::FormatHeader({1, 0}),
            "[5A4F4C54H:kQ_OBJECT_TYPE=00000001H,0000H,000000000000000000000]\r\n");
  ClipboardObjectType parsed;
  EXPECT_EQ(ClipboardTransfer::ParseHeader(header, parsed), 1);
  EXPECT_EQ(parsed, (ClipboardObjectType{0x101, 2}));
  // Cut to 65 characters, the header lacks just its final line feed and is already refused.
  EXPECT_EQ(ClipboardTransfer::ParseHeader(header.substr(0, 65), parsed), 0);
}

TEST_F(ClipboardTransferTest, TextLayout) {
  // The CRC field is a plain sum of the bytes: 0x01 + 0xAB + 0xFF = 0x1AB.
  EXPECT_EQ(Copy({{0x01, 0xAB, 0xFF}}), kHeader101 + "01ABFF\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]\r\n");
  EXPECT_EQ(Copy({}), kHeader101 + "\r\n[BYTES=00000000H(00000000d),CRC=00000000H]\r\n");

  // 32 bytes fill a line exactly, and then no line break precedes the trailer, unlike after a
  // short or empty line. The sum is 32 * 0x11 = 0x220.
  const std::vector<unsigned char> full(32, 0x11);
  EXPECT_EQ(Copy({full}), kHeader101 + std::string(64, '1') + "[BYTES=00000020H(00000032d),CRC=00000220H]\r\n");

  // Several writes continue the current line.
  const std::vector<unsigned char> twenty(20, 0xA5);
  std::string data;
  for (int i = 0; i < 40; ++i) data += "A5";
  // The second write puts 12 bytes on the first line and 8 on the next. The sum is 40 * 0xA5 =
  // 0x19C8.
  EXPECT_EQ(Copy({twenty, twenty}), kHeader101 + data.substr(0, 64) + "\r\n" + data.substr(64) +
                                        "\r\n[BYTES=00000028H(00000040d),CRC=000019C8H]\r\n");
}

TEST_F(ClipboardTransferTest, APasteGivesTheBytesBackWhateverTheLineBreaks) {
  // The sizes lie on and beside the 32-byte line length, where the break before the trailer
  // changes.
  for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 1000u}) {
    SCOPED_TRACE(n);
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 5);
    Copy({bytes});
    EXPECT_EQ(transfer_.GetByteCount(), n);
    // Paste would return an empty vector for a refusal too, so the empty case asserts BeginRead
    // directly.
    if (n == 0) {
      ASSERT_EQ(transfer_.BeginRead(), 1);
      transfer_.EndRead();
      transfer_.Close();
      continue;
    }
    EXPECT_EQ(Paste(n), bytes);
  }
}

TEST_F(ClipboardTransferTest, ReadsNeverGoPastTheData) {
  Copy({{1, 2, 3}});
  ASSERT_EQ(transfer_.BeginRead(), 1);
  unsigned char buf[4] = {};
  // A read is all or nothing: asking for four of three bytes takes none, so the following reads
  // still find 1, 2 and then 3.
  EXPECT_EQ(transfer_.Read(buf, 4), 0);  // more than there is: nothing consumed
  EXPECT_EQ(transfer_.Read(buf, 2), 2);
  EXPECT_EQ(transfer_.Read(buf, 2), 0);
  EXPECT_EQ(transfer_.Read(buf, 1), 1);
  EXPECT_EQ(buf[0], 3);
  transfer_.EndRead();
  EXPECT_EQ(transfer_.Read(buf, 1), 0);
  transfer_.Close();
}

TEST_F(ClipboardTransferTest, DamagedTextIsRefused) {
  const std::string good = Copy({{0x01, 0xAB, 0xFF}});
  // Where a single digit or the count is changed, the rest stays well formed so that one check has
  // to catch it. For example, 01 + AB + FE gives 0x1AA against the stored 0x1AB.
  const std::string cases[] = {
      "",
      "plain text",
      good.substr(0, 66),                                                       // header only
      good.substr(0, good.size() - 20),                                         // trailer cut
      kHeader101 + "01ABFF\r\n",                                                // no trailer
      kHeader101 + "01AGFF\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]\r\n",  // not a digit
      kHeader101 + "01ABF\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]\r\n",   // half a byte
      kHeader101 + "01ABFE\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]\r\n",  // sum differs
      kHeader101 + "01AB\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]\r\n",    // count differs
      kHeader101 + "01ABFF\r\n[BYTES=00000003H(00000003d),CRC=000001ABH]junk",
      "[5A4F4C54H:kQ_OBJECT_TYPE=0000010XH,0002H,000000000000000000000]\r\n\r\n"
      "[BYTES=00000000H(00000000d),CRC=00000000H]\r\n",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    PutOnClipboard(text);
    EXPECT_EQ(transfer_.BeginRead(), 0);
    unsigned char b = 0;
    EXPECT_EQ(transfer_.Read(&b, 1), 0);
    EXPECT_TRUE(clipboard_.Open());  // closed again after the refusal
    clipboard_.Close();
  }
  // The same transfer object accepts intact text afterwards, so a refusal leaves nothing behind
  // that blocks a later paste.
  PutOnClipboard(good);
  EXPECT_EQ(transfer_.BeginRead(), 1);
  transfer_.EndRead();
  transfer_.Close();
}

TEST_F(ClipboardTransferTest, TheObjectTypeIsKnownOnlyAfterThisProcessCopied) {
  PutOnClipboard(ClipboardTransfer::FormatHeader({0x101, 2}) + "\r\n[BYTES=00000000H(00000000d),CRC=00000000H]\r\n");
  // A header of the right type on the clipboard is not enough; the answer turns true after a copy
  // made through transfer_. Both numbers of the type are compared.
  EXPECT_FALSE(transfer_.IsObjectType({0x101, 2}));
  Copy({{7}});
  EXPECT_TRUE(transfer_.IsObjectType({0x101, 2}));
  EXPECT_FALSE(transfer_.IsObjectType({0x101, 3}));
}

TEST_F(ClipboardTransferTest, OpeningTwiceRaisesInternalErrorMinus3) {
  std::vector<RaiseErrorReport> reports;
  // The handler refers to the local vector, so the previous one is put back before the test ends.
  RaiseErrorHandler previous = SetRaiseErrorHandler([&](const RaiseErrorReport& r) { reports.push_back(r); });
  ASSERT_EQ(transfer_.Open(), 1);
  EXPECT_EQ(transfer_.Open(), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, -3);
  EXPECT_EQ(reports[0].show, 1);
  EXPECT_EQ(reports[0].log, 1);
  EXPECT_NE(reports[0].source, nullptr);
  EXPECT_EQ(transfer_.Close(), 1);
  EXPECT_EQ(transfer_.Close(), 0);
  SetRaiseErrorHandler(previous);
}

TEST_F(ClipboardTransferTest, ACopyFailsWhenTheClipboardIsHeldAndKeepsTheText) {
  transfer_.Reset();
  transfer_.BeginWrite();
  const unsigned char b = 0x42;
  transfer_.Write(&b, 1);
  ASSERT_TRUE(clipboard_.Open());  // someone else holds it
  // A failed copy keeps the prepared text, so the same call works once the clipboard is free,
  // without writing the data again.
  EXPECT_EQ(transfer_.CopyToClipboard(), 0);
  clipboard_.Close();
  EXPECT_EQ(transfer_.CopyToClipboard(), 1);
  EXPECT_EQ(ClipboardText(), kHeader101 + "42\r\n[BYTES=00000001H(00000001d),CRC=00000042H]\r\n");
  EXPECT_EQ(transfer_.CopyToClipboard(), 0);  // the text now belongs to the clipboard
}

}  // namespace
