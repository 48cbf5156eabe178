// The exports of the shared library and its process-wide link.
#include <gtest/gtest.h>

#include <cstring>

#include "plclink/LinkSettings.h"
#include "plclink/plclink.h"
#include "qzlang/MessageCodes.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// A packed field by value (no reference to an unaligned member).
template <class T>
T Copy(T value) {
  return value;
}

// The two null arguments are passed for every request in these tests; the request record itself
// carries both the input and the answers.
int Send(tagPLCLINK& r) { return __PLC_Control(&r, nullptr, nullptr); }

// Value-initialised, so each path, count and pointer a test doesn't set is zero when the command
// runs.
tagPLCLINK Request(uint8_t command, char device = 'G') {
  tagPLCLINK r{};
  r.command = command;
  r.device = device;
  return r;
}

TEST(ExportsTest, UnknownCodesAnswerMinusOneAndStillCloseTheProgressDialog) {
  for (uint8_t code : {0, 31, 44, 200}) {
    tagPLCLINK r = Request(code);
    EXPECT_EQ(Send(r), -1) << int(code);
  }
  // Cleared first, so nothing recorded by the loop's commands counts in what follows.
  plclink::LinkUiRecorder().Clear();
  // A download of a missing image opens the dialog; the command's end closes it.
  tagPLCLINK r = Request(8, 'G');
  std::strcpy(r.filePath, "/nonexistent/prog.hex");
  EXPECT_EQ(Send(r), codes::kDownloadNoFile);
  EXPECT_EQ(__PLC_Control_ThereAreOpenDialogs(), 0);
}

TEST(ExportsTest, ControlV2AnswersByItsCommandByte) {
  PLCStr s{};
  s.command = 'x';
  s.device = 'G';
  EXPECT_EQ(__PLC_ControlV2(&s), -1);
  s.command = '+';
  s.device = 'F';
  EXPECT_EQ(__PLC_ControlV2(&s), codes::kNotForDevice);
}

TEST(ExportsTest, BreakFlagAndPortQueries) {
  // The exports share one link for the process, so what is set here outlives the request that set
  // it and the order of the steps matters.
  EXPECT_EQ(__PLC_SetBreak(1), 1);
  tagPLCLINK reset = Request(1);
  EXPECT_EQ(Send(reset), 0);
  tagPLCLINK udp = Request(2);
  udp.portKind = 3;
  udp.baudRate = 9600;
  EXPECT_EQ(Send(udp), 0);
  EXPECT_EQ(__PLC_Control_IsPortOpen(3, 'G'), 0) << "selecting UDP starts no worker";
  EXPECT_EQ(__PLC_Control_IsPortOpen(1, 'F'), 0);
  EXPECT_EQ(__PLC_IsStreamingOut(), 0);
  tagPLCLINK serial = Request(2);
  serial.portKind = 1;
  serial.comPort = 31;
  EXPECT_EQ(Send(serial), codes::kPortNotOpened) << "no such device";
}

TEST(ExportsTest, FileCommands) {
  qztest::TempFolder folder;
  // The record's bytes 02, 01 and 02 add up to 5, so its checksum is 0x100 - 5 = 0xFB; the FC
  // written further down is one too many and fails the same request.
  qztest::WriteWholeFile(folder.path() + "p.hex", ":020000000102FB\n:00000001FF\n");
  tagPLCLINK convert = Request(29);
  std::snprintf(convert.filePath, sizeof convert.filePath, "%sp.hex", folder.path().c_str());
  std::snprintf(convert.secondPath, sizeof convert.secondPath, "%sp.img", folder.path().c_str());
  EXPECT_EQ(Send(convert), 0);
  EXPECT_EQ(qztest::ReadFileBytes(folder.path() + "p.img"), qztest::Bytes({1, 2}));
  qztest::WriteWholeFile(folder.path() + "p.hex", ":020000000102FC\n");
  EXPECT_EQ(Send(convert), codes::kConversionFailed);

  // No map path is set yet: the device alone decides this answer.
  tagPLCLINK map = Request(30, 'D');
  EXPECT_EQ(Send(map), codes::kNotForDevice);
  map.device = 'F';
  std::snprintf(map.mapPath, sizeof map.mapPath, "%smissing.map", folder.path().c_str());
  EXPECT_EQ(Send(map), codes::kMapFileUnreadable);
  qztest::WriteWholeFile(folder.path() + "p.map", "                0x10007fff                __RAM_END = .\n");
  std::snprintf(map.mapPath, sizeof map.mapPath, "%sp.map", folder.path().c_str());
  EXPECT_EQ(Send(map), 0);
  EXPECT_EQ(Copy(map.ramEnd), 0x10007FFFu);
}

TEST(ExportsTest, RequestRecordIsPacked) {
  // Two pointers lie inside the record, 1922 + 16 = 1938 bytes where a pointer has 8. The device
  // comes before both, so its offset has no pointer term, while readTag comes after both. Padding
  // before either field would shift its offset.
  EXPECT_EQ(sizeof(tagPLCLINK), 1922 + 2 * sizeof(void*));
  EXPECT_EQ(offsetof(tagPLCLINK, device), 1062u);
  EXPECT_EQ(offsetof(tagPLCLINK, readTag), 1390u + 2 * sizeof(void*));
}

}  // namespace
