/*
 * Tests the message centre through its exported C functions: line formats, length limits, the full
 * ring, the counters, and pushes from several threads. The stores and counters belong to the whole
 * process, so the fixture empties them around each of its tests, and a test may rely on exact
 * counts. Most tests push known messages, then compare the lines taken back and the counts left
 * behind. The record type has a test of its own that needs no fixture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "msgcenter/msgcenter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Every test starts from empty stores, zero counters and normalisation on.
class MessageCentre : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Cleaning up afterwards as well leaves no lines or counts to other tests in the same process.
  void TearDown() override { Reset(); }

  static void Reset() {
    char line[512];
    while (DLL_MessageCheck() > 0) DLL_MessagePop(line, nullptr);
    CompilerMessageClear();
    DLL_MessageSetNormalize(1);
  }

  static std::string PopLine(unsigned short* code = nullptr) {
    // Popping an empty ring also answers 0 and writes nothing; starting with "" makes that case
    // return an empty string.
    char line[512] = "";
    EXPECT_EQ(DLL_MessagePop(line, code), 0);
    return line;
  }

  static CompilerMessageItem Item(char kind, const char* tag, unsigned short code, const char* text) {
    CompilerMessageItem item;
    item.Clear();
    item.kind = kind;
    // At most three characters are copied, so the fourth byte, zeroed by Clear, still ends the
    // tag.
    std::memcpy(item.tag, tag, std::min(std::strlen(tag), sizeof item.tag - 1));
    item.code = code;
    item.text = text;
    return item;
  }

  // The line of the oldest queued message, which is then removed.
  static std::string TakeQueued() {
    const CompilerMessageItem* first = CompilerMessageGetFirst();
    if (!first) return "<none>";
    // The text is copied out first, because removing the message deletes the record that `first`
    // points to.
    std::string line = first->text.GetSafeString();
    CompilerMessageRemove();
    return line;
  }
};

// ---- The record ---------------------------------------------------------------

TEST(CompilerMessageItemTest, CopyIsIndependentAndClearEmptiesEverything) {
  CompilerMessageItem item;
  item.Clear();
  item.reserved0 = 1;
  item.reserved5 = 2;
  item.subject1 = "TON";
  item.text = "text";
  item.kind = 'W';
  // Four bytes take the terminator along with the three letters.
  std::memcpy(item.tag, "NET", 4);
  item.code = 7;
  item.sheetNumber = 3;
  item.sheetName = "Main";
  item.x = -1;
  item.y = 2;

  CompilerMessageItem copy(item);
  // Changing the source after the copy shows that the two records do not share their text.
  item.text = "changed";
  EXPECT_STREQ(copy.text.GetSafeString(), "text");
  EXPECT_STREQ(copy.subject1.GetSafeString(), "TON");
  EXPECT_STREQ(copy.sheetName.GetSafeString(), "Main");
  EXPECT_EQ(std::memcmp(copy.tag, "NET", 4), 0);
  EXPECT_EQ(copy.reserved0, 1);
  EXPECT_EQ(copy.reserved5, 2);
  EXPECT_EQ(copy.x, -1);

  copy.Clear();
  // GetBuffer tells an absent text from an empty one, and Clear must leave the texts absent.
  for (const kQC_String* s : {&copy.subject1, &copy.text, &copy.sheetName}) EXPECT_EQ(s->GetBuffer(), nullptr);
  EXPECT_EQ(copy.kind, 0);
  EXPECT_EQ(copy.tag[0], 0);
  EXPECT_EQ(copy.code + copy.sheetNumber + copy.x + copy.y + copy.reserved0 + copy.reserved5, 0);
}

// ---- The ring -----------------------------------------------------------------

TEST_F(MessageCentre, RingLinesAreFormattedByKind) {
  // The cases include a null tag, which a plain line never shows, and the code 12345, which
  // outgrows the four padded digits and is printed whole.
  struct Case {
    char kind;
    const char* tag;
    unsigned short code;
    const char* text;
    const char* line;
  } const cases[] = {
      {'B', "MSG", 5, "plain", "[B]plain"},
      {'M', nullptr, 0, "more", "[M]more"},
      {'E', "NET", 12, "x", "[E]ERROR : (NET0012) x"},
      {'W', "FBD", 3, "look", "[W]WARNING : (FBD0003) look"},
      {'E', "---", 0, "***** RESOURCE TABLE FULL *****", "[E]ERROR : (---0000) ***** RESOURCE TABLE FULL *****"},
      {'Z', "BBA", 12345, "odd", "UNKNOW : (BBA12345) odd"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(DLL_MessagePush(c.text, c.kind, c.tag, c.code), 0);
    // A start value that no case uses, so a pop that failed to write the code would be noticed.
    unsigned short code = 0xFFFF;
    EXPECT_EQ(PopLine(&code), c.line);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(MessageCentre, NormalisationTurnsTabsAndInnerLineFeeds) {
  DLL_MessagePush("a\tb\nc\n", 'B', "", 0);
  EXPECT_EQ(PopLine(), "[B]a b|c\n");
  // The call answers with the value just stored, here 0, and not with the earlier setting.
  EXPECT_EQ(DLL_MessageSetNormalize(0), 0);
  DLL_MessagePush("a\tb\nc\n", 'B', "", 0);
  EXPECT_EQ(PopLine(), "[B]a\tb\nc\n");
}

TEST_F(MessageCentre, RingRefusesTextsBeyondTheLimit) {
  // With the three-letter tag, 476 + 3 + 32 = 511 just fits, and 477 makes 512 and is refused.
  const std::string longest(476, 'a'), too_long(477, 'b');
  EXPECT_EQ(DLL_MessagePush(longest.c_str(), 'E', "MSG", 1), 0);
  EXPECT_EQ(DLL_MessagePush(too_long.c_str(), 'E', "MSG", 1), 2);
  EXPECT_EQ(DLL_MessageCheck(), 1);
  // The refused text must not have been counted.
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 1);
  EXPECT_EQ(PopLine(), "[E]ERROR : (MSG0001) " + longest);
}

TEST_F(MessageCentre, FullRingStoresTheFullLineOnceThenRefuses) {
  // One line short of the 1600, so exactly one slot is left. Plain messages keep the error count
  // at 0 for the checks below.
  for (int i = 0; i < 1599; ++i) ASSERT_EQ(DLL_MessagePush("m", 'M', "", 0), 0) << i;
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 0);
  // The answer is 1 although a line was stored: it is the full line in place of this warning. That
  // line counts as an error and a partial error, and the warning is not counted.
  EXPECT_EQ(DLL_MessagePush("one too many", 'W', "NET", 7), 1);
  EXPECT_EQ(DLL_MessageCheck(), 1600);
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 1);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 1);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 0);

  // Now no slot is left, so neither the lines nor the counts may change.
  EXPECT_EQ(DLL_MessagePush("refused", 'E', "NET", 7), 1);
  EXPECT_EQ(DLL_MessageCheck(), 1600);
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 1);

  char line[512];
  // Removes the plain lines to bring the full line, stored last, to the front.
  for (int i = 0; i < 1599; ++i) DLL_MessagePop(line, nullptr);
  unsigned short code = 0;
  EXPECT_EQ(PopLine(&code), "[E]ERROR : (MSG0001) ***** MESSAGE MANAGER QUEUE FULL *****");
  EXPECT_EQ(code, 1);
  // Popping the full line takes its error count back as well.
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 0);
}

TEST_F(MessageCentre, PopTakesBackTheCountOfItsKind) {
  DLL_MessagePush("w", 'W', "NET", 1);
  DLL_MessagePush("b", 'B', "", 0);
  DLL_MessagePush("e", 'E', "NET", 2);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 1);
  // 'B' and 'M' share one count, so the single 'B' message shows up under either letter.
  EXPECT_EQ(DLL_MessageCheckQlf('M'), 1);
  EXPECT_EQ(DLL_MessageCheckQlf('B'), DLL_MessageCheckQlf('M'));
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 1);
  EXPECT_EQ(DLL_MessageCheckQlf('Z'), 0);
  PopLine();
  PopLine();
  PopLine();
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 0);
  EXPECT_EQ(DLL_MessageCheckQlf('B'), 0);
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 0);
  // An error raises two counts, and the pop must lower both.
  EXPECT_EQ(CompilerGetPartialErrorCount(), 0);
}

TEST_F(MessageCentre, PopNeverDrivesACountBelowZero) {
  DLL_MessagePush("e", 'E', "NET", 2);
  DLL_MessagePush("w", 'W', "NET", 2);
  // The counts are zeroed while both lines are still in the ring, so the pops below would lower
  // them past 0. Without the lower bound they would wrap to 65535, which the signed error readers
  // would show as -1.
  DLL_MessageResetCounters();
  CompilerResetPartialCounters();
  PopLine();
  PopLine();
  EXPECT_EQ(CompilerGetErrorCount(), 0);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 0);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 0);
}

TEST_F(MessageCentre, PopOnEmptyRingLeavesItsOutputsAlone) {
  // Marker values show that nothing is written, as the result 0 is the same as for a line taken.
  char line[512] = "untouched";
  unsigned short code = 77;
  EXPECT_EQ(DLL_MessagePop(line, &code), 0);
  EXPECT_STREQ(line, "untouched");
  EXPECT_EQ(code, 77);
}

TEST_F(MessageCentre, DumpEmptiesTheRingIntoAFile) {
  DLL_MessagePush("first", 'M', "", 0);
  DLL_MessagePush("second", 'E', "CNF", 40);
  const qztest::TempFile file("dump.txt");
  const std::string& path = file.path();
  ASSERT_EQ(DLL_MessageDump(path.c_str()), 0);
  EXPECT_EQ(DLL_MessageCheck(), 0);
  // The dump takes lines out as a pop does, so their counts go down too.
  EXPECT_EQ(DLL_MessageCheckQlf('E'), 0);
  EXPECT_EQ(qztest::ReadWholeFile(path), "[M]first\n[E]ERROR : (CNF0040) second\n");
}

TEST_F(MessageCentre, DumpThatCannotCreateItsFileLeavesTheRing) {
  DLL_MessagePush("kept", 'M', "", 0);
  // A dump that fails with 5 must not have taken any line before finding that its file cannot be
  // created.
  EXPECT_EQ(DLL_MessageDump("/nonexistent-folder/dump.txt"), 5);
  EXPECT_EQ(DLL_MessageCheck(), 1);
}

TEST_F(MessageCentre, RingPushesFromSeveralThreadsLoseNothing) {
  // The 4 * 300 = 1200 lines stay below the ring's 1600, so no push meets a full ring and the
  // counts can be exact.
  constexpr int kThreads = 4, kEach = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      // Even threads send warnings and odd ones errors, which gives two threads and 600 lines for
      // each kind.
      for (int i = 0; i < kEach; ++i) DLL_MessagePush("x", t % 2 ? 'E' : 'W', "NET", static_cast<unsigned short>(i));
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(DLL_MessageCheck(), kThreads * kEach);
  EXPECT_EQ(DLL_MessageCheckQlf('E'), kThreads / 2 * kEach);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), kThreads / 2 * kEach);
}

TEST_F(MessageCentre, RefreshWaitsAtLeastASecond) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(DLL_MessageRefresh(), 1);
  // Only the lower bound is checked: the wait is measured in whole seconds and may last anywhere
  // from one second to two.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// ---- The compiler-message queue -----------------------------------------------

TEST_F(MessageCentre, QueuedLinesAreFormattedByKindWithAndWithoutSheet) {
  // The sheet name appears in error and warning lines only; plain kinds are the bare text, and an
  // unknown kind leaves the sheet out.
  struct Case {
    char kind;
    const char* plain_line;  // CompilerMessagePush
    const char* sheet_line;  // CompilerMessagePushSheet, sheet "Main"
  } const cases[] = {
      {'E', "ERROR: (NET0012) x", "ERROR: Main (NET0012) x"},
      {'W', "WARNING: (NET0012) x", "WARNING: Main (NET0012) x"},
      {'B', "x", "x"},
      {'M', "x", "x"},
      {'Q', "UNKNOW: (NET0012) x", "UNKNOW: (NET0012) x"},
  };
  for (const Case& c : cases) {
    CompilerMessageItem item = Item(c.kind, "NET", 12, "x");
    item.sheetNumber = 3;
    item.sheetName = "Main";
    // The same record is pushed both ways, with success answered as 1 and then as 0; the two lines
    // come back in the order pushed.
    ASSERT_EQ(CompilerMessagePush(&item), 1);
    ASSERT_EQ(CompilerMessagePushSheet(&item), 0);
    EXPECT_EQ(TakeQueued(), c.plain_line);
    EXPECT_EQ(TakeQueued(), c.sheet_line);
  }
}

TEST_F(MessageCentre, QueuedRecordCarriesPlaceButNotTheSubjects) {
  CompilerMessageItem item = Item('E', "FBD", 702, "hanged plug");
  item.subject1 = "TON";
  item.subject2 = "T1";
  item.reserved1 = 9;
  item.x = -120;
  item.y = 340;
  item.sheetNumber = 4;
  item.sheetName = "Conveyor";

  ASSERT_EQ(CompilerMessagePush(&item), 1);
  ASSERT_EQ(CompilerMessagePushSheet(&item), 0);
  ASSERT_EQ(CompilerMessageCheck(), 2);

  // The record still belongs to the queue, so every check on `plain` comes before
  // CompilerMessageRemove deletes it.
  const CompilerMessageItem* plain = CompilerMessageGetFirst();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->kind, 'E');
  EXPECT_STREQ(plain->tag, "FBD");
  EXPECT_EQ(plain->code, 702);
  EXPECT_EQ(plain->x, -120);
  EXPECT_EQ(plain->y, 340);
  // The item had a sheet number and name, but the push without a sheet must leave both out.
  EXPECT_EQ(plain->sheetNumber, 0);
  EXPECT_EQ(plain->sheetName.GetBuffer(), nullptr);
  // Subjects and reserved fields are not carried over, although the sender had filled them.
  EXPECT_EQ(plain->subject1.GetBuffer(), nullptr);
  EXPECT_EQ(plain->reserved1, 0);
  CompilerMessageRemove();

  const CompilerMessageItem* with_sheet = CompilerMessageGetFirst();
  ASSERT_NE(with_sheet, nullptr);
  EXPECT_EQ(with_sheet->sheetNumber, 4);
  EXPECT_STREQ(with_sheet->sheetName.GetSafeString(), "Conveyor");
  // The sheet name is found twice, within the line and in its own field.
  EXPECT_STREQ(with_sheet->text.GetSafeString(), "ERROR: Conveyor (FBD0702) hanged plug");
  EXPECT_EQ(with_sheet->subject2.GetBuffer(), nullptr);
}

TEST_F(MessageCentre, QueueNormalisesTabsAndLineFeeds) {
  CompilerMessageItem item = Item('W', "BBA", 8, "a\tb\nc\n");
  CompilerMessagePush(&item);
  EXPECT_EQ(TakeQueued(), "WARNING: (BBA0008) a b|c\n");
}

TEST_F(MessageCentre, QueueRefusalsStoreAndCountNothing) {
  const std::string longest(476, 'a'), too_long(477, 'b');
  CompilerMessageItem fits = Item('E', "NET", 1, longest.c_str());
  CompilerMessageItem refused = Item('E', "NET", 1, too_long.c_str());
  // This text passes the first check, and its line without a sheet is 7 + 10 + 476 = 493
  // characters. The 40-letter sheet name and its blank make it 534, over the 511 allowed, so only
  // the push with a sheet refuses it.
  CompilerMessageItem long_sheet = Item('E', "NET", 1, longest.c_str());
  long_sheet.sheetName = std::string(40, 's').c_str();

  EXPECT_EQ(CompilerMessagePush(&refused), 2);
  EXPECT_EQ(CompilerMessagePushSheet(&refused), 2);
  EXPECT_EQ(CompilerMessagePushSheet(&long_sheet), 2);
  // A null record gets the same answer as a text that is too long.
  EXPECT_EQ(CompilerMessagePush(nullptr), 2);
  EXPECT_EQ(CompilerMessageCheck(), 0);
  EXPECT_EQ(CompilerGetErrorCount(), 0);

  EXPECT_EQ(CompilerMessagePush(&fits), 1);
  EXPECT_EQ(CompilerMessageCheck(), 1);
  EXPECT_EQ(TakeQueued(), "ERROR: (NET0001) " + longest);
}

TEST_F(MessageCentre, EmptyQueueAnswersNull) {
  EXPECT_EQ(CompilerMessageGetFirst(), nullptr);
  // Removing from an empty queue does nothing and still answers 1.
  EXPECT_EQ(CompilerMessageRemove(), 1);
  EXPECT_EQ(CompilerMessageCheck(), 0);
}

// Taking copies the oldest message whole, sheet fields too, and deletes it; an
// empty queue leaves the record alone.
TEST_F(MessageCentre, TakingCopiesTheOldestAndDeletesIt) {
  CompilerMessageItem item = Item('W', "FBD", 12, "unused input");
  item.x = 7;
  item.sheetNumber = 2;
  item.sheetName = "Pumps";
  ASSERT_EQ(CompilerMessagePushSheet(&item), 0);
  ASSERT_EQ(CompilerMessagePush(&item), 1);
  CompilerMessageItem taken;
  ASSERT_EQ(CompilerMessageTakeFirst(&taken), 1);
  EXPECT_STREQ(taken.text.GetSafeString(), "WARNING: Pumps (FBD0012) unused input");
  EXPECT_EQ(taken.x, 7);
  EXPECT_EQ(taken.sheetNumber, 2);
  EXPECT_STREQ(taken.sheetName.GetSafeString(), "Pumps");
  EXPECT_EQ(CompilerMessageCheck(), 1);
  ASSERT_EQ(CompilerMessageTakeFirst(&taken), 1);
  // The whole record is overwritten, so the 2 left in `taken` by the first message is gone.
  EXPECT_EQ(taken.sheetNumber, 0) << "the second, without its sheet";
  EXPECT_EQ(CompilerMessageTakeFirst(&taken), 0);
  // The 7 comes from the second message; the failed take must leave it there.
  EXPECT_EQ(taken.x, 7) << "untouched";
  EXPECT_EQ(CompilerMessageTakeFirst(nullptr), 0);
}

TEST_F(MessageCentre, CountersAndPartialCounters) {
  CompilerMessageItem error = Item('E', "NET", 1, "e");
  CompilerMessageItem warning = Item('W', "NET", 2, "w");
  CompilerMessagePush(&error);
  CompilerMessagePushSheet(&error);
  CompilerMessagePush(&warning);
  // The ring raises the same counters as the queue: two queued errors and this one make 3.
  DLL_MessagePush("e", 'E', "NET", 3);
  EXPECT_EQ(CompilerGetErrorCount(), 3);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 3);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 1);

  CompilerResetPartialCounters();
  // After the partial reset only this error is new, so the total is 4 and the partial count 1.
  CompilerMessagePush(&error);
  EXPECT_EQ(CompilerGetErrorCount(), 4);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 1);

  // This reset leaves the partial count alone, which therefore still reads 1.
  CompilerResetCounters();
  EXPECT_EQ(CompilerGetErrorCount(), 0);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 0);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 1);

  CompilerMessagePush(&warning);
  // Clearing zeroes the partial count too, and the counts of the error line that stays in the
  // ring.
  EXPECT_EQ(CompilerMessageClear(), 1);
  EXPECT_EQ(CompilerMessageCheck(), 0);
  EXPECT_EQ(CompilerGetPartialErrorCount(), 0);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), 0);
  EXPECT_EQ(DLL_MessageCheck(), 1);  // the ring is not the queue
}

// Several producers push while the consumer drains: every message arrives, each
// producer's messages in their order, and the counters add up.
TEST_F(MessageCentre, PushesFromSeveralThreadsLoseNothing) {
  // That makes 16000 messages, half of them errors and half warnings; 8000 of each is well below
  // 32767, where the counters stop.
  constexpr int kProducers = 8, kEach = 2000;
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([p] {
      for (int i = 0; i < kEach; ++i) {
        // The text carries producer and sequence number, as in "3:17", so the consumer can check
        // the origin and order of each message.
        const std::string text = std::to_string(p) + ":" + std::to_string(i);
        CompilerMessageItem item = Item(i % 2 ? 'E' : 'W', "NET", static_cast<unsigned short>(p), text.c_str());
        item.sheetName = "S";
        // Every third message takes the sheet route, so both kinds of push run at the same time.
        const unsigned char result = i % 3 ? CompilerMessagePush(&item) : CompilerMessagePushSheet(&item);
        ASSERT_NE(result, 2);
      }
    });
  }
  std::vector<int> next(kProducers, 0);
  int received = 0;
  while (received < kProducers * kEach) {
    // Only this thread removes messages, so the pointer stays good until the remove below while
    // the producers go on pushing.
    const CompilerMessageItem* first = CompilerMessageGetFirst();
    // Null means only that the queue is empty for now; the loop ends by the number received.
    if (!first) {
      std::this_thread::yield();
      continue;
    }
    const std::string line = first->text.GetSafeString();
    // The part after the last blank is the pushed text: "ERROR: S (NET0003) 3:3" gives "3:3", with
    // or without a sheet name.
    const std::string number = line.substr(line.rfind(' ') + 1);
    const int p = std::stoi(number.substr(0, number.find(':')));
    // The code was set to the producer's number too, so text and record must belong to the same
    // message.
    ASSERT_EQ(p, first->code);
    // Order is promised within one producer only; messages of different producers may mix freely,
    // hence one expected number for each.
    ASSERT_EQ(std::stoi(number.substr(number.find(':') + 1)), next[p]) << line;
    ++next[p];
    ++received;
    CompilerMessageRemove();
  }
  for (std::thread& t : producers) t.join();
  EXPECT_EQ(CompilerMessageCheck(), 0);
  // The queue is empty by now, but the counts still stand, as removing a queued message does not
  // lower them.
  EXPECT_EQ(CompilerGetErrorCount(), kProducers * kEach / 2);
  EXPECT_EQ(DLL_MessageCheckQlf('W'), kProducers * kEach / 2);
}

}  // namespace
