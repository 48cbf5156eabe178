// The pages' logic against a live-control queue that nobody serves: the requests
// they queue, byte for byte, and what the replies do.
#include <gtest/gtest.h>

#include <filesystem>

#include "commons/os/dispatcher.h"
#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/domotic/ClockPage.h"
#include "qzstudio/dialogs/domotic/FestivitiesPage.h"
#include "qzstudio/dialogs/domotic/WeekTimerPage.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using domotic::Bytes;

// One entry taken off the queue. Its bytes are a copy trimmed to the length the queue gave, so a
// test can compare size and content directly.
struct Queued {
  uint16_t code = 0;
  uint16_t sender = 0;
  Bytes bytes;
};

// The live-control subscriber, whose queue the test reads instead of the thread.
class LiveQueue : public ::testing::Test {
 protected:
  // The dispatcher outlives a single test, so the queue is emptied here and again in TearDown;
  // entries or request records left by one test would spoil the counts of the next.
  void SetUp() override {
    GetDispatcher().Subscribe(SUBSCRIBER_LIVECONTROL, nullptr, 100);
    Drain();
  }
  void TearDown() override { Drain(); }
  // Besides emptying the queue, this completes the recorded requests by trying ids 1 to 9999 until
  // none is left. A reply given to a page after a Drain therefore arrives with the dispatcher's
  // record already gone.
  std::vector<Queued> Drain() {
    std::vector<Queued> all;
    DispatcherQueue* queue = GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL);
    Queued q;
    uint16_t length = 0;
    // One buffer serves each Pop, so only its first `length` bytes are copied into the result; the
    // rest may still hold a longer entry popped before. It has room for the festivity writes,
    // which take 544 bytes.
    q.bytes.assign(1024, 0);
    while (queue->Pop(&q.code, &q.sender, q.bytes.data(), &length, 1024)) {
      all.push_back({q.code, q.sender, Bytes(q.bytes.begin(), q.bytes.begin() + length)});
    }
    // Forget the requests the test left recorded.
    for (uint32_t id = 1; id < 10000 && GetDispatcher().GetRequestCount() > 0; ++id)
      GetDispatcher().CompleteRequest({1, id});
    return all;
  }
  // A reply of `size` bytes to the tracked request `id`, with status `status`.
  static Bytes Reply(std::size_t size, uint32_t id, uint8_t status = 0) {
    // The request number fills bytes 0 to 3, low byte first, and the status byte 4, so `size` must
    // be at least 5. Id 258 gives 2, 1, 0, 0. The bytes beyond stay zero until the test fills them
    // in.
    Bytes bytes(size, 0);
    EncodeLittleEndian(id, bytes.data());
    bytes[4] = status;
    return bytes;
  }
};

class WeekTimerPageTest : public LiveQueue {
 protected:
  void SetUp() override {
    // The base class subscribes the queue, which has to be there before the page starts.
    LiveQueue::SetUp();
    page.Start();
  }
  // Channel 0 stands for the timer's own node. Moving the selection in the store is only half the
  // step: the page takes it over in ShowSelected, so its current timer, fields and summary are
  // read after that. The timer must be one the archive holds.
  void Select(uint16_t timer, uint16_t channel) {
    store.Select(channel ? archive.GetEntryHandle(timer, channel) : archive.FindGroup(timer)->handle);
    page.ShowSelected();
  }
  // Declaration order matters here: the tree is built on the store and the page on the archive and
  // the tree, so each comes after what its constructor takes.
  PCTimArchive archive;
  MemoryTree store;
  TreeControl tree{store};
  WeekTimerPage page{archive, tree};
};

TEST_F(WeekTimerPageTest, StartsWithTwoTimersAndTheFirstChannelOnMonday) {
  const TreeNode root = store.GetFirstRoot();
  EXPECT_EQ(store.GetText(root), "Timers");
  ASSERT_EQ(store.GetChildren(root).size(), 2u);
  const TreeNode timer2 = store.GetChildren(root)[1];
  EXPECT_EQ(store.GetText(timer2), "Timer#2");
  EXPECT_EQ(store.GetText(store.GetChildren(timer2)[1]), "Channel#2");
  EXPECT_EQ(store.GetSelected(), archive.GetEntryHandle(1, 1));
  EXPECT_EQ(page.CurrentDay(), 0);
  EXPECT_EQ(page.CurrentTimer(), 1);
  EXPECT_EQ(page.CurrentChannel(), 1);
  EXPECT_TRUE(page.GetFields().groupA);
  EXPECT_TRUE(page.GetFields().groupB);
  EXPECT_EQ(page.Summary()[0].times[0], "00:00");
}

TEST_F(WeekTimerPageTest, TimesGoIntoTheCurrentDayOfTheChannelAndOutOfRangeIsRefused) {
  page.SetDay(1);
  ASSERT_TRUE(page.SetTime(WeekTimerRecord::kSetHour, 7));
  // Day 0 is Monday, so day 1 is Tuesday, whose set hour is byte 12 of the record. The raw byte is
  // checked as well as the text the summary makes of it.
  EXPECT_EQ(archive.FindEntryById(1, 1)->programme.bytes[12], 7);
  EXPECT_EQ(page.Summary()[1].times[0], "07:00");
  Select(1, 2);
  ASSERT_TRUE(page.SetTime(WeekTimerRecord::kSetHour, 7));
  // A summary row holds both channels of the timer: channel 1's set time is at index 0 and channel
  // 2's at index 2.
  EXPECT_EQ(page.Summary()[1].times[2], "07:00");

  const WeekTimerRecord before = archive.FindEntryById(1, 2)->programme;
  // 24 and 60 are the first values past the end of the hours and minutes, and -1 is just below the
  // start. The whole record is compared afterwards, so a refused value may not be clamped or
  // written to another field either.
  for (auto [field, value] : {std::pair{WeekTimerRecord::kSetHour, 24},
                              {WeekTimerRecord::kResetMinute, 60},
                              {WeekTimerRecord::kSetMinute, -1}}) {
    EXPECT_FALSE(page.SetTime(field, value));
  }
  EXPECT_EQ(archive.FindEntryById(1, 2)->programme, before);
  // With the timer's node selected there is no single channel to write to, so even a valid hour is
  // refused.
  Select(1, 0);
  EXPECT_FALSE(page.SetTime(WeekTimerRecord::kSetHour, 5));
}

TEST_F(WeekTimerPageTest, DaysFestivitiesAndTheSummaryActTimerWide) {
  // The days are seven bits starting at 0x80 for Monday, so Wednesday is 0x80 << 2 = 0x200. One
  // channel is selected, yet both channels of the timer must receive it.
  page.SetDays(0x200);  // Wednesday, a channel selected
  for (uint16_t c : {1, 2}) EXPECT_EQ(archive.FindEntryById(1, c)->programme.Flags(), 0x200u);
  EXPECT_EQ(page.Summary()[2].image, 0);

  PCTimFestivity f;
  for (int i = 0; i < 4; ++i) archive.festivities.Add(f);
  // A festivity reaches further than a day does: its bit, 1 << 3 = 0x8, is set in the channels of
  // both timers and not just in the selected one.
  page.ToggleFestivity(3);
  for (uint16_t t : {1, 2})
    for (uint16_t c : {1, 2}) EXPECT_EQ(archive.FindEntryById(t, c)->programme.MaskWord(0), 0x8u);
  EXPECT_EQ(page.Festivities()[3].image, WeekTimerPage::kFestivitySelected);
  EXPECT_EQ(page.Festivities()[2].image, WeekTimerPage::kFestivityNotSelected);

  Select(2, 0);
  // Summary rows count from Monday as 0, so row 4 sets 0x80 << 4 = 0x800. Timer 1 must keep its
  // Wednesday.
  page.ToggleSummaryDay(4);  // "Fri"
  for (uint16_t c : {1, 2}) EXPECT_EQ(archive.FindEntryById(2, c)->programme.Flags(), 0x800u);
  EXPECT_EQ(archive.FindEntryById(1, 1)->programme.Flags(), 0x200u);
  page.SetEnabled(true);
  // Enabling adds the top bit to the flags and keeps the day already set: 0x80000000 | 0x800.
  for (uint16_t c : {1, 2}) EXPECT_EQ(archive.FindEntryById(2, c)->programme.Flags(), 0x80000800u);
  EXPECT_FALSE(page.GetFields().groupB);
  EXPECT_TRUE(page.GetFields().groupA);

  // At the root no timer is chosen, so both field groups are off and the summary shows asterisks
  // for the times.
  store.Select(archive.rootHandle);
  page.ShowSelected();
  EXPECT_FALSE(page.GetFields().groupA);
  EXPECT_FALSE(page.GetFields().groupB);
  EXPECT_EQ(page.Summary()[4].times[0], "**:**");
}

TEST_F(WeekTimerPageTest, ReloadAsksEveryChannelAndOnlyTheLastReplyRefreshes) {
  ASSERT_TRUE(page.Reload());
  const std::vector<Queued> sent = Drain();
  ASSERT_EQ(sent.size(), 4u);
  const uint8_t ids[4][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    Bytes expected(56, 0);
    // The request number differs from run to run of the dispatcher's count, so it is taken from
    // what was sent. The timer and channel follow it, and the remaining bytes must be zero.
    std::copy(sent[i].bytes.begin(), sent[i].bytes.begin() + 4, expected.begin());
    expected[4] = ids[i][0];
    expected[5] = ids[i][1];
    EXPECT_EQ(sent[i].code, REQ_LIVECONTROLMSG_READ_WEEKTIMER);
    EXPECT_EQ(sent[i].sender, WeekTimerPage::kSubscriber);
    EXPECT_EQ(sent[i].bytes, expected);
  }
  // Selecting timer 2 first makes the refresh visible: the current timer stays 2 through three
  // replies and jumps back to 1 on the fourth.
  Select(2, 2);
  for (int i = 0; i < 4; ++i) {
    Bytes reply = Reply(60, DecodeLittleEndian<uint32_t>(sent[i].bytes.data()));
    reply[8] = ids[i][0];
    reply[9] = ids[i][1];
    // The hours 10 to 13 tell the four replies apart. Reply 2 is for timer 2, channel 1, hence the
    // 12 checked below; reply 1 is for timer 1, channel 2, hence "11:00" in the summary.
    reply[8 + 8] = static_cast<uint8_t>(10 + i);  // Monday's set hour
    EXPECT_EQ(page.OnReply(1009, reply.data(), 60), i == 3) << i;
    EXPECT_EQ(page.CurrentTimer(), i == 3 ? 1 : 2);
  }
  EXPECT_EQ(archive.FindEntryById(2, 1)->programme.Time(0, WeekTimerRecord::kSetHour), 12);
  EXPECT_EQ(page.Summary()[0].times[2], "11:00");
  EXPECT_EQ(store.GetSelected(), archive.GetEntryHandle(1, 1));
  // One byte short of the 60 a full reply has, so it is not taken.
  EXPECT_FALSE(page.OnReply(1009, Reply(59, 1).data(), 59));
}

TEST_F(WeekTimerPageTest, ThePresetFileKeepsTheProgrammeAndALoadRefreshesThePage) {
  qztest::TempFolder folder;
  std::vector<std::string> shown;
  // The handler stands in for the message box and records its text. It refers to the local
  // `shown`, so it is removed before that goes out of scope.
  platform::SetMessageHandler(
      [&](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        shown.push_back(text);
        return 1;
      });
  EXPECT_FALSE(page.LoadPreset(folder.path()));  // no file yet
  EXPECT_EQ(shown.size(), 1u);
  Select(2, 2);
  ASSERT_TRUE(page.SetTime(WeekTimerRecord::kResetMinute, 45));
  const WeekTimerRecord saved = archive.FindEntryById(2, 2)->programme;
  ASSERT_TRUE(page.SavePreset(folder.path()));
  EXPECT_TRUE(std::filesystem::exists(folder.path() + WeekTimerPage::kPresetFile));
  // Blanking the record means that a match with `saved` can only come from the file.
  archive.FindEntryById(2, 2)->programme = WeekTimerRecord{};
  ASSERT_TRUE(page.LoadPreset(folder.path()));
  platform::SetMessageHandler(nullptr);
  EXPECT_EQ(archive.FindEntryById(2, 2)->programme, saved);
  // Channel 2 of timer 2 was selected before the load; a successful load goes back to the first
  // channel.
  EXPECT_EQ(page.CurrentTimer(), 1);
  EXPECT_EQ(page.CurrentChannel(), 1);
  EXPECT_EQ(store.GetSelected(), archive.GetEntryHandle(1, 1));
  // Still the one message from the missing file: neither the save nor the good load shows any.
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(WeekTimerPageTest, TheTickAsksClockAndOutputsUnlessTheQueueIsBusy) {
  page.Tick();
  std::vector<Queued> sent = Drain();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].code, REQ_LIVECONTROLMSG_READ_RTC);
  EXPECT_EQ(sent[1].code, REQ_LIVECONTROLMSG_READ_MEMORY);
  // The request is its four-byte number and nothing more.
  EXPECT_EQ(sent[1].bytes.size(), 4u);

  Bytes outputs = Reply(268, DecodeLittleEndian<uint32_t>(sent[1].bytes.data()));
  // Bytes 8 and 9 name timer 2, channel 1, the node whose image in the tree is read afterwards.
  outputs[8] = 2;
  outputs[9] = 1;
  outputs[12] = 1;
  outputs[264] = 1;
  page.OnReply(1020, outputs.data(), 268);
  int32_t image = 0, selected = 0;
  store.GetImages(archive.GetEntryHandle(2, 1), &image, &selected);
  EXPECT_EQ(image, 3);

  // With eight entries already waiting, the tick must add nothing, so the count stays at eight
  // instead of growing to ten.
  for (int i = 0; i < 8; ++i) GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL)->Push(1, 1, nullptr, 0);
  page.Tick();
  EXPECT_EQ(Drain().size(), 8u);
}

class FestivitiesPageTest : public LiveQueue {
 protected:
  void SetUp() override {
    LiveQueue::SetUp();
    // A bare root element is enough for a save, which adds the festivity elements below it. The
    // file has to load as XML, though, or the save is refused.
    qztest::WriteWholeFile(config.path(), "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex/>\n");
  }
  qztest::TempFile config{"config.xml"};
  PCTimArchive archive;
  FestivitiesPage page{archive, config.path()};
};

TEST_F(FestivitiesPageTest, SaveWritesConfigAndSendsTheTableEightAtATime) {
  page.Start();
  std::vector<Queued> sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, REQ_LIVECONTROLMSG_READ_FESTIVITIES);
  EXPECT_EQ(sent[0].bytes.size(), 336u);

  for (int i = 0; i < 3; ++i) page.Table().Add();
  ASSERT_TRUE(page.Save());
  sent = Drain();
  ASSERT_EQ(sent.size(), 4u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Request 0 opens the transfer and request i carries festivity i - 1. Each Add took the next
    // free day of January, so request 3 holds index 2 and the date 3/1.
    Bytes expected = i == 0 ? domotic::FestivitiesBeginRequest()
                            : domotic::FestivityWriteRequest(static_cast<uint16_t>(i - 1), static_cast<uint8_t>(i), 1);
    std::copy(sent[i].bytes.begin(), sent[i].bytes.begin() + 4, expected.begin());  // the request number
    EXPECT_EQ(sent[i].code, REQ_LIVECONTROLMSG_WRITE_FESTIVITIES);
    EXPECT_EQ(sent[i].bytes, expected) << i;
  }
  const PCTimFestivityList current = festivity_config::Read(config.path().c_str(), festivity_config::kCurrent);
  ASSERT_EQ(current.GetCount(), 3);
  EXPECT_EQ(current.Get(2)->name, "Festivity3");
  // The first save is answered in full, so the next one starts with none of its predecessors
  // outstanding.
  for (const Queued& q : sent) page.OnReply(1011, Reply(8, DecodeLittleEndian<uint32_t>(q.bytes.data())).data(), 8);

  for (int i = 0; i < 9; ++i) page.Table().Add();  // twelve festivities: thirteen requests
  page.Save();
  sent = Drain();
  // One opening request and twelve festivities make thirteen; eight go out and five are held back.
  EXPECT_EQ(sent.size(), 8u);
  EXPECT_EQ(page.WaitingWrites(), 5u);
  // The replies are what lets the held requests go: after the eighth, all five have been queued
  // and none waits.
  for (int reply = 0; reply < 8; ++reply) {
    const Bytes bytes = Reply(8, DecodeLittleEndian<uint32_t>(sent[reply].bytes.data()));
    page.OnReply(1011, bytes.data(), 8);
  }
  EXPECT_EQ(Drain().size(), 5u);
  EXPECT_EQ(page.WaitingWrites(), 0u);
}

TEST_F(FestivitiesPageTest, AnUnloadableConfigIsReportedAndLeftAsItWas) {
  qztest::WriteWholeFile(config.path(), "not xml");
  std::string shown;
  platform::SetMessageHandler(
      [&](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
        shown = text;
        return 1;
      });
  page.Table().Add();
  EXPECT_FALSE(page.Save());
  platform::SetMessageHandler(nullptr);
  EXPECT_NE(shown.find("could not be saved"), std::string::npos);
  // A failed save must not replace the content it could not read, so the file is compared whole.
  EXPECT_EQ(qztest::ReadWholeFile(config.path()), "not xml");
}

TEST_F(FestivitiesPageTest, TheControllersTableIsNamedFromCurrent) {
  qztest::WriteWholeFile(config.path(),
                         "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><fbd_components_config><weektimer><festivities>"
                         "<current><festivity_001 Ordinal=\"1\" Day=\"25\" Month=\"12\" Descp=\"Christmas\"/></current>"
                         "</festivities></weektimer></fbd_components_config></XML_kQ_Tarvex>\n");
  page.Start();
  const std::vector<Queued> sent = Drain();
  // Byte 12 holds the count. The dates start at byte 16 and take four bytes each, day before
  // month, so the second one is at bytes 20 and 21.
  Bytes reply = Reply(336, DecodeLittleEndian<uint32_t>(sent.at(0).bytes.data()));
  reply[12] = 2;
  reply[16] = 25;
  reply[17] = 12;
  reply[21] = 5;  // 0/5: no date
  page.OnReply(1013, reply.data(), 336);
  // Two records were announced, but the one without a day is dropped. The name comes from the
  // config entry with the same date, 25/12, since the reply brings dates only.
  ASSERT_EQ(archive.festivities.GetCount(), 1);
  EXPECT_EQ(archive.festivities.Get(0)->name, "Christmas");
  EXPECT_EQ(page.Table().Rows().at(0).description, "Christmas");
}

TEST_F(LiveQueue, ClockPageSetsPollsAndBeeps) {
  ClockPage page;
  ASSERT_TRUE(page.Set(2024, 2, 29, 7, 30, 15));
  std::vector<Queued> sent = Drain();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].code, REQ_LIVECONTROLMSG_WRITE_RTC);
  EXPECT_EQ(sent[0].sender, ClockPage::kSubscriber);
  // Compared whole, without copying a request number over first: the bytes of a clock write depend
  // on the time alone.
  EXPECT_EQ(sent[0].bytes, domotic::ClockWriteRequest(DateTimeToSeconds(2024, 2, 29, 7, 30, 15)));

  int beeps = 0;
  platform::SetBeepHandler([&](platform::BeepKind) { ++beeps; });
  Bytes reply(8, 0);
  page.OnReply(1006, reply.data(), 8);
  platform::SetBeepHandler(nullptr);
  EXPECT_EQ(beeps, 1);

  // The controller's time is in bytes 4 to 7 of the reply.
  EncodeLittleEndian(uint32_t{1234}, reply.data() + 4);
  EXPECT_TRUE(page.OnReply(1005, reply.data(), 8));
  // A first byte of 255 marks a failed read. The 99 that comes with it must be ignored, leaving
  // the last good time, 1234.
  reply[0] = 255;
  EncodeLittleEndian(uint32_t{99}, reply.data() + 4);
  EXPECT_FALSE(page.OnReply(1005, reply.data(), 8));
  EXPECT_EQ(page.ControllerTime(), 1234u);

  page.Tick();
  EXPECT_EQ(Drain().size(), 1u);
  // As on the timer page, eight waiting entries make the tick hold back its one request.
  for (int i = 0; i < 8; ++i) GetDispatcher().GetQueue(SUBSCRIBER_LIVECONTROL)->Push(1, 1, nullptr, 0);
  page.Tick();
  EXPECT_EQ(Drain().size(), 8u);
}

}  // namespace
