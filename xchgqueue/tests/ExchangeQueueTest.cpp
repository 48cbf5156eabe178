/*
 * Checks the exchange functions through their exported C interface: first the progress record,
 * then the ring of texts. Both live in one process-wide object, so state outlasts a test. The ring
 * tests therefore use a fixture that drains the ring before and after each of them, and the test
 * of the initial record runs in a fresh process. Return codes are written as plain numbers, so a
 * changed code shows up here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"
#include "xchgqueue/xchgqueue.h"

namespace {

// Pops until the count is 0, because a pop on an empty ring answers 0 as well and could not end
// the loop.
void Drain() {
  char out[128];
  while (DLL_ExchangeCheck() > 0) DLL_ExchangePop(out);
}

std::string Text(int n) { return "text " + std::to_string(n); }

// Draining before each test gives it an empty ring even if something else left texts behind;
// draining afterwards keeps a failed test from passing its texts on.
class ExchangeRing : public ::testing::Test {
 protected:
  void SetUp() override { Drain(); }
  void TearDown() override { Drain(); }

  // Pushes "text 0", "text 1" and so on, so a test can tell order and loss from the text alone. A
  // failed ASSERT leaves only this function, not the test that called it.
  static void Fill(int texts) {
    for (int i = 0; i < texts; ++i) ASSERT_EQ(DLL_ExchangePush(Text(i).c_str()), 0) << i;
  }
};

TEST(CompilingProgression, GetBeforeAnySetIsAllZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing set yet
  EXPECT_EXIT(
      {
        tagCOMPILINGPROGRESSION record;
        std::memset(&record, 0xAB, sizeof record);
        DLL_Exchange_GetCompilingProgression(&record);
        const tagCOMPILINGPROGRESSION zero{};
        std::exit(std::memcmp(&record, &zero, sizeof record) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(CompilingProgression, SetThenGetGivesTheSame584Bytes) {
  unsigned char bytes[sizeof(tagCOMPILINGPROGRESSION)];
  // The step of 7 goes through all 256 byte values before it repeats, so a shifted or truncated
  // copy would differ. The values are 3, 10, 17 and so on, wrapping from 255 to 6.
  for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + 3);
  tagCOMPILINGPROGRESSION in;
  std::memcpy(&in, bytes, sizeof in);
  ASSERT_EQ(DLL_Exchange_SetCompilingProgression(&in), 1);

  tagCOMPILINGPROGRESSION out{};
  ASSERT_EQ(DLL_Exchange_GetCompilingProgression(&out), 1);
  EXPECT_EQ(std::memcmp(&out, bytes, sizeof bytes), 0);
}

TEST(CompilingProgression, FieldsSitAtTheirOffsets) {
  tagCOMPILINGPROGRESSION in{};
  in.flags = 0x1C;
  in.currentTree = 2;
  in.treeCount = 9;
  std::strcpy(in.statusText, "Assembling ...");
  std::strcpy(in.buttonText, "Cancel");
  DLL_Exchange_SetCompilingProgression(&in);

  // Read back as raw bytes, so the test checks the offsets themselves and not the struct against
  // itself. The single-byte checks count on the low byte coming first.
  unsigned char raw[sizeof(tagCOMPILINGPROGRESSION)];
  DLL_Exchange_GetCompilingProgression(reinterpret_cast<tagCOMPILINGPROGRESSION*>(raw));
  EXPECT_EQ(raw[0], 0x1C);
  EXPECT_EQ(raw[4], 2);
  EXPECT_EQ(raw[6], 9);
  EXPECT_STREQ(reinterpret_cast<char*>(raw + 8), "Cancel");
  EXPECT_STREQ(reinterpret_cast<char*>(raw + 456), "Assembling ...");
}

TEST(CompilingProgression, NullRecordIsRefused) {
  EXPECT_EQ(DLL_Exchange_SetCompilingProgression(nullptr), 0);
  EXPECT_EQ(DLL_Exchange_GetCompilingProgression(nullptr), 0);
}

// A reader on another thread never sees a record that mixes two writes.
TEST(CompilingProgression, ReaderNeverSeesAMixedRecord) {
  // Each record repeats one byte throughout, so any copy that holds both 0x11 and 0x22 was torn.
  tagCOMPILINGPROGRESSION a, b;
  std::memset(&a, 0x11, sizeof a);
  std::memset(&b, 0x22, sizeof b);
  // Set before the reader starts; otherwise it could count the uneven bytes of a record left by an
  // earlier test.
  DLL_Exchange_SetCompilingProgression(&a);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i) DLL_Exchange_SetCompilingProgression(i % 2 ? &a : &b);
    done = true;
  });
  int mixed = 0;
  unsigned char raw[sizeof(tagCOMPILINGPROGRESSION)];
  while (!done) {
    DLL_Exchange_GetCompilingProgression(reinterpret_cast<tagCOMPILINGPROGRESSION*>(raw));
    // Counts the bytes that differ from the first one; an unmixed record adds nothing.
    for (unsigned char byte : raw) mixed += byte != raw[0];
  }
  writer.join();
  EXPECT_EQ(mixed, 0);
}

TEST_F(ExchangeRing, TextsComeOutOldestFirst) {
  Fill(3);
  EXPECT_EQ(DLL_ExchangeCheck(), 3);
  char out[128];
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(DLL_ExchangePop(out), 0);
    EXPECT_STREQ(out, Text(i).c_str());
  }
  EXPECT_EQ(DLL_ExchangeCheck(), 0);
}

// The limit is 95 characters: 95 + 32 is 127, below the line size of 128, while 96 + 32 reaches
// it. A refused text takes no slot, so the count stays at 1.
TEST_F(ExchangeRing, OverLongTextsAreRefused) {
  const std::string longest(95, 'a');
  const std::string too_long(96, 'b');
  EXPECT_EQ(DLL_ExchangePush(longest.c_str()), 0);
  EXPECT_EQ(DLL_ExchangePush(too_long.c_str()), 2);
  EXPECT_EQ(DLL_ExchangePush(std::string(500, 'c').c_str()), 2);
  EXPECT_EQ(DLL_ExchangePush(nullptr), 2);
  EXPECT_EQ(DLL_ExchangeCheck(), 1);
  char out[128];
  DLL_ExchangePop(out);
  EXPECT_EQ(out, longest);
}

// Of the 200 slots only 199 take texts. The next push puts the notice in the last slot and answers
// 1; the push after that also answers 1 but stores nothing.
TEST_F(ExchangeRing, FullRingStoresTheNoticeOnceThenRefuses) {
  Fill(199);
  EXPECT_EQ(DLL_ExchangePush("one too many"), 1);
  EXPECT_EQ(DLL_ExchangeCheck(), 200);
  EXPECT_EQ(DLL_ExchangePush("still too many"), 1);
  EXPECT_EQ(DLL_ExchangeCheck(), 200);

  char out[128];
  for (int i = 0; i < 199; ++i) {
    ASSERT_EQ(DLL_ExchangePop(out), 0);
    ASSERT_STREQ(out, Text(i).c_str());
  }
  DLL_ExchangePop(out);
  EXPECT_STREQ(out, "Exchange data manager queue full");
}

// After the pop the ring holds 198 texts and the notice. The one free slot is again the last, so
// "again" is dropped and a second notice goes in.
TEST_F(ExchangeRing, OnePopMakesRoomForOneMoreSlot) {
  Fill(199);
  DLL_ExchangePush("notice");
  char out[128];
  DLL_ExchangePop(out);
  EXPECT_EQ(DLL_ExchangeCheck(), 199);
  EXPECT_EQ(DLL_ExchangePush("again"), 1);  // the last free slot takes the notice
  EXPECT_EQ(DLL_ExchangeCheck(), 200);
}

// An empty ring answers 0 just as a successful pop does, so a caller has to ask for the count or
// look at its buffer.
TEST_F(ExchangeRing, PopOnEmptyRingLeavesTheOutputAlone) {
  char out[128] = "untouched";
  EXPECT_EQ(DLL_ExchangePop(out), 0);
  EXPECT_STREQ(out, "untouched");
}

TEST_F(ExchangeRing, DumpEmptiesTheRingIntoAFile) {
  Fill(3);
  const qztest::TempFile file("dump.txt");
  const std::string& path = file.path();
  ASSERT_EQ(DLL_ExchangeDump(path.c_str()), 0);
  EXPECT_EQ(DLL_ExchangeCheck(), 0);
  EXPECT_EQ(qztest::ReadWholeFile(path), "text 0\ntext 1\ntext 2\n");
}

// With the count still 2, a failed dump is shown to take no text before its file is open.
TEST_F(ExchangeRing, DumpThatCannotCreateItsFileLeavesTheRing) {
  Fill(2);
  EXPECT_EQ(DLL_ExchangeDump("/nonexistent-folder/dump.txt"), 5);
  EXPECT_EQ(DLL_ExchangeDump(nullptr), 5);
  EXPECT_EQ(DLL_ExchangeCheck(), 2);
}

}  // namespace
