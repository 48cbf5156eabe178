/*
 * Dumps small buffers into a recording pane and compares the whole page, spaces and blank closing
 * line included. The pane has to exist before HexDump is called, because its constructor connects
 * it to the output.
 */
#include <gtest/gtest.h>

#include "RecordingOutput.h"
#include "qzstudio/core/HexDump.h"

namespace {

TEST(HexDump, SixteenBytesMakeOneLine) {
  RecordingOutput pane;
  const uint8_t data[16] = {'A', 'z', '0', '9', ' ', 0x00, 0xFF, '.', 'Q', 'r', 's', 't', 0x80, '-', '7', 'K'};
  EXPECT_EQ(HexDump(0x20001000, data, 16), 1);
  EXPECT_EQ(pane.BuildPage(),
            "Dumping 16 bytes (10H) at 20001000H\n"
            "0000 [20001000] : 41 7A 30 39 20 00 FF 2E 51 72 73 74 80 2D 37 4B  - Az09....Qrst..7K\n"
            "\n");
  for (const RecordedLine& line : pane.lines) EXPECT_EQ(line.kind, 'B');
}

TEST(HexDump, TwentyBytesFillTheSecondLineWithDashes) {
  RecordingOutput pane;
  uint8_t data[20];
  for (int i = 0; i < 20; ++i) data[i] = static_cast<uint8_t>('a' + i);
  // The address wraps at 32 bits: FFFFFFF8H plus 10H gives 00000008H on the second line.
  HexDump(0xFFFFFFF8, data, 20);
  EXPECT_EQ(pane.BuildPage(),
            "Dumping 20 bytes (14H) at FFFFFFF8H\n"
            "0000 [FFFFFFF8] : 61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70  - abcdefghijklmnop\n"
            "0010 [00000008] : 71 72 73 74 -- -- -- -- -- -- -- -- -- -- -- --  - qrst............\n"
            "\n");
}

TEST(HexDump, NothingToDump) {
  RecordingOutput pane;
  // A null pointer is accepted with size 0.
  HexDump(0, nullptr, 0);
  EXPECT_EQ(pane.BuildPage(), "Dumping 0 bytes (00H) at 00000000H\n\n");
}

}  // namespace
