/*
 * Tests a dispatcher that gives each subscribed id a message queue. Post copies a message into the
 * queue of the target id and, if a window was given, sends it a notice without content; the
 * receiver then pops the message itself. Requests add a layer on top: they get an id, are posted
 * like messages, and are kept until CompleteRequest reports success or the attempts run out. The
 * last test posts from several threads at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/streams/RaiseError.h"
#include "platform/MessageSink.h"

namespace {

constexpr uint16_t kLiveControl = 1000;
constexpr uint16_t kMainFrame = 1230;
constexpr uint16_t kSheetFrame = 1240;

class DispatcherTest : public ::testing::Test {
 protected:
  // Pops one message; false when none could be taken.
  bool PopOne(uint16_t id, uint16_t* code, uint16_t* sender, std::vector<uint8_t>* data) {
    uint8_t buffer[512];
    uint16_t length = 0;
    if (!dispatcher.GetQueue(id)->Pop(code, sender, buffer, &length, sizeof buffer)) return false;
    data->assign(buffer, buffer + length);
    return true;
  }

  Dispatcher dispatcher;
  platform::QueueMessageSink window;
};

TEST_F(DispatcherTest, ElevenMessagesMayWait) {
  ASSERT_EQ(dispatcher.Subscribe(kSheetFrame, &window, 20), 1);
  // The queue has room for 20, yet the twelfth post is refused: at most ten messages may be
  // waiting when another is accepted.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(dispatcher.Post(kSheetFrame, kMainFrame, 7, nullptr, 0), 1) << i;
  EXPECT_EQ(dispatcher.Post(kSheetFrame, kMainFrame, 7, nullptr, 0), 0);
  EXPECT_EQ(dispatcher.GetQueue(kSheetFrame)->GetPendingCount(), 11);
  ASSERT_EQ(window.GetCount(), 11u);
  platform::PostedMessage notice;
  ASSERT_TRUE(window.TryTake(notice));
  EXPECT_EQ(notice.message, USERMSG_DISPATCHER_NOTIFY);
  EXPECT_EQ(notice.message, 2224u);
  // The notice carries neither code nor sender, so the window has to fetch both from the queue.
  EXPECT_EQ(notice.wParam, 0u);
  EXPECT_EQ(notice.lParam, 0);
}

TEST_F(DispatcherTest, FullQueueRefusesAndNotifiesNobody) {
  ASSERT_EQ(dispatcher.Subscribe(kMainFrame, &window, 5), 1);
  // Here the queue's own size of 5 is reached before the general limit of eleven.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1001, nullptr, 0), 1);
  EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1001, nullptr, 0), 0);
  // The refused post sent no notice, so notices and stored messages still match.
  EXPECT_EQ(window.GetCount(), 5u);
  EXPECT_EQ(dispatcher.GetQueue(kMainFrame)->GetPendingCount(), 5);
}

TEST_F(DispatcherTest, MessagesComeBackInOrderWithTheirData) {
  ASSERT_EQ(dispatcher.Subscribe(kLiveControl, nullptr, 100), 1);  // a thread: no window
  const char first[] = "connect";
  // sizeof counts the terminating zero, so eight bytes are stored and compared.
  ASSERT_EQ(dispatcher.Post(kLiveControl, kMainFrame, 16, first, sizeof first), 1);
  ASSERT_EQ(dispatcher.Post(kLiveControl, kMainFrame, 17, nullptr, 0), 1);
  uint16_t code = 0, sender = 0;
  std::vector<uint8_t> data;
  ASSERT_TRUE(PopOne(kLiveControl, &code, &sender, &data));
  EXPECT_EQ(code, 16);
  EXPECT_EQ(sender, kMainFrame);
  EXPECT_EQ(std::string(data.begin(), data.end()), std::string(first, sizeof first));
  ASSERT_TRUE(PopOne(kLiveControl, &code, &sender, &data));
  EXPECT_EQ(code, 17);
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(PopOne(kLiveControl, &code, &sender, &data));
}

TEST_F(DispatcherTest, PopIntoASmallBufferKeepsTheMessage) {
  ASSERT_EQ(dispatcher.Subscribe(kLiveControl, nullptr, 100), 1);
  uint8_t sixteen[16];
  for (uint8_t i = 0; i < 16; ++i) sixteen[i] = i;
  ASSERT_EQ(dispatcher.Post(kLiveControl, kMainFrame, 3, sixteen, 16), 1);
  DispatcherQueue* queue = dispatcher.GetQueue(kLiveControl);
  uint8_t small[4];
  uint16_t code = 0, sender = 0, length = 0;
  // A return of 0 has two meanings, told apart by length: the size needed when the buffer is too
  // small, or 0 when the queue is empty. In the first case the message stays and can be popped
  // again with more room.
  EXPECT_EQ(queue->Pop(&code, &sender, small, &length, sizeof small), 0);
  EXPECT_EQ(length, 16);  // the size needed
  EXPECT_EQ(queue->GetPendingCount(), 1);
  uint8_t large[16];
  ASSERT_EQ(queue->Pop(&code, &sender, large, &length, sizeof large), 1);
  EXPECT_EQ(length, 16);
  EXPECT_EQ(std::memcmp(large, sixteen, 16), 0);
  EXPECT_EQ(queue->Pop(&code, &sender, large, &length, sizeof large), 0);
  EXPECT_EQ(length, 0);
}

TEST_F(DispatcherTest, UnsubscribeDisablesUntilSubscribedAgain) {
  ASSERT_EQ(dispatcher.Subscribe(kMainFrame, &window, 5), 1);
  ASSERT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1, nullptr, 0), 1);
  EXPECT_EQ(dispatcher.IsEnabled(kMainFrame), 1);
  // Unsubscribing throws away the waiting message but keeps the queue object, so GetQueue still
  // works afterwards.
  ASSERT_EQ(dispatcher.Unsubscribe(kMainFrame), 1);
  EXPECT_EQ(dispatcher.IsEnabled(kMainFrame), 0);
  EXPECT_EQ(dispatcher.GetQueue(kMainFrame)->GetPendingCount(), 0);
  EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1, nullptr, 0), 0);
  platform::QueueMessageSink newWindow;
  // Subscribing again replaces the window and enables the id. The requested size of 50 is ignored
  // because the existing queue is reused.
  ASSERT_EQ(dispatcher.Subscribe(kMainFrame, &newWindow, 50), 1);
  EXPECT_EQ(dispatcher.GetQueue(kMainFrame)->GetCapacity(), 5);  // the old size applies
  EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1, nullptr, 0), 1);
  EXPECT_EQ(newWindow.GetCount(), 1u);
  EXPECT_EQ(dispatcher.Disable(kMainFrame), 1);
  EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1, nullptr, 0), 0);
}

TEST_F(DispatcherTest, UnknownIdsAreRefused) {
  EXPECT_EQ(dispatcher.FindSubscriber(4242), nullptr);
  // An id that was never subscribed has no queue at all, so callers must check for null before
  // using the result.
  EXPECT_EQ(dispatcher.GetQueue(4242), nullptr);
  EXPECT_EQ(dispatcher.IsEnabled(4242), 0);
  EXPECT_EQ(dispatcher.Disable(4242), 0);
  EXPECT_EQ(dispatcher.Unsubscribe(4242), 0);
  EXPECT_EQ(dispatcher.Post(4242, kMainFrame, 1, nullptr, 0), 0);
}

TEST_F(DispatcherTest, IdsSharingABucketStayApart) {
  // 1200 and 1201 hash to the same bucket (id / 16).
  ASSERT_EQ(dispatcher.Subscribe(1200, nullptr, 100), 1);
  ASSERT_EQ(dispatcher.Subscribe(1201, nullptr, 100), 1);
  ASSERT_EQ(dispatcher.Subscribe(1202, nullptr, 100), 1);
  ASSERT_EQ(dispatcher.Post(1201, kMainFrame, 5, nullptr, 0), 1);
  EXPECT_EQ(dispatcher.GetQueue(1200)->GetPendingCount(), 0);
  EXPECT_EQ(dispatcher.GetQueue(1201)->GetPendingCount(), 1);
  EXPECT_EQ(dispatcher.FindSubscriber(1202)->id, 1202);
}

TEST_F(DispatcherTest, TableFullRefusesSubscription) {
  ASSERT_EQ(dispatcher.Create(3), 1);
  // The ids 0, 16 and 32 fall into different buckets, so the refusal of id 100 comes from the
  // total of three and not from a crowded bucket.
  for (uint16_t id = 0; id < 3; ++id) EXPECT_EQ(dispatcher.Subscribe(static_cast<uint16_t>(id * 16), nullptr, 4), 1);
  EXPECT_EQ(dispatcher.Subscribe(100, nullptr, 4), 0);
  EXPECT_EQ(dispatcher.Subscribe(16, nullptr, 4), 1);  // known ids still subscribe again
}

TEST_F(DispatcherTest, RequestIsSentThreeTimesAtMostAndThenDropped) {
  ASSERT_EQ(dispatcher.Subscribe(kLiveControl, nullptr, 100), 1);
  // This uses up id 1, so the request below gets 2.
  EXPECT_EQ(dispatcher.NextRequestId(), 1u);
  uint32_t request = 0;
  // The id goes out before the data is copied: the request carries its own id.
  ASSERT_EQ(dispatcher.SendRequest(&request, kLiveControl, kMainFrame, 16, &request, sizeof request), 1);
  EXPECT_EQ(request, 2u);
  EXPECT_EQ(dispatcher.GetRequestCount(), 1);
  // The first field is the result: 0 means the attempt failed, 1 that the request is done.
  const DispatcherRequestOutcome failed{0, request};
  // The first send and these two repeats make three attempts, hence three messages in the queue.
  // The third failure still returns 1, because the request was known, but it sends nothing and
  // removes the request. A fourth one finds no such request and returns 0.
  EXPECT_EQ(dispatcher.CompleteRequest(failed), 1);
  EXPECT_EQ(dispatcher.CompleteRequest(failed), 1);
  EXPECT_EQ(dispatcher.GetQueue(kLiveControl)->GetPendingCount(), 3);
  EXPECT_EQ(dispatcher.CompleteRequest(failed), 1);  // attempts used up: dropped, nothing sent
  EXPECT_EQ(dispatcher.GetQueue(kLiveControl)->GetPendingCount(), 3);
  EXPECT_EQ(dispatcher.GetRequestCount(), 0);
  EXPECT_EQ(dispatcher.CompleteRequest(failed), 0);
  // The repeats carry the same code, sender and data as the first send, so the receiver can
  // recognise them by the id inside.
  for (int i = 0; i < 3; ++i) {
    uint16_t code = 0, sender = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(PopOne(kLiveControl, &code, &sender, &data));
    EXPECT_EQ(code, 16);
    EXPECT_EQ(sender, kMainFrame);
    ASSERT_EQ(data.size(), 4u);
    uint32_t carried;
    std::memcpy(&carried, data.data(), 4);
    EXPECT_EQ(carried, request);
  }
}

TEST_F(DispatcherTest, CompletedRequestIsForgotten) {
  ASSERT_EQ(dispatcher.Subscribe(kLiveControl, nullptr, 100), 1);
  uint32_t first = 0, second = 0;
  dispatcher.SendRequest(&first, kLiveControl, kMainFrame, 16, nullptr, 0);
  dispatcher.SendRequest(&second, kLiveControl, kMainFrame, 17, nullptr, 0);
  EXPECT_EQ(dispatcher.CompleteRequest({1, first}), 1);
  // A second completion of the same id returns 0 and leaves the other request alone.
  EXPECT_EQ(dispatcher.CompleteRequest({1, first}), 0);
  EXPECT_EQ(dispatcher.GetRequestCount(), 1);
  EXPECT_EQ(dispatcher.CompleteRequest({1, second}), 1);
  EXPECT_EQ(dispatcher.GetRequestCount(), 0);
}

TEST_F(DispatcherTest, RequestWithoutQueueIsReported) {
  std::vector<RaiseErrorReport> reports;
  RaiseErrorHandler previous = SetRaiseErrorHandler([&reports](const RaiseErrorReport& r) { reports.push_back(r); });
  uint32_t request = 0;
  // The call still returns 1 although nothing could be posted; the failure shows up as an error
  // report, and the request stays registered.
  EXPECT_EQ(dispatcher.SendRequest(&request, 999, kMainFrame, 16, nullptr, 0), 1);
  SetRaiseErrorHandler(previous);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].code, 9800);
  EXPECT_EQ(reports[0].show, 0);
  EXPECT_EQ(reports[0].log, 1);
  EXPECT_EQ(dispatcher.GetRequestCount(), 1);
}

TEST_F(DispatcherTest, AfterShutdownNothingIsAccepted) {
  ASSERT_EQ(dispatcher.Subscribe(kMainFrame, &window, 5), 1);
  dispatcher.Shutdown();
  EXPECT_EQ(dispatcher.Post(kMainFrame, kLiveControl, 1, nullptr, 0), 0);
  // Shutdown is final for subscriptions too, unlike Unsubscribe, after which the id can be
  // subscribed again.
  EXPECT_EQ(dispatcher.Subscribe(kMainFrame, &window, 5), 0);
  EXPECT_EQ(dispatcher.GetQueue(kMainFrame), nullptr);
}

TEST_F(DispatcherTest, PostingFromSeveralThreadsLosesNothing) {
  constexpr int kThreads = 4;
  constexpr int kEach = 250;
  ASSERT_EQ(dispatcher.Subscribe(kMainFrame, &window, 100), 1);
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while the threads run. It serves as the
    // sender id, which lets the receiver check each poster separately.
    posters.emplace_back([this, t] {
      // The address of n is posted and n then changes, so Post must copy the data before it
      // returns.
      for (uint32_t n = 0; n < kEach; ++n) {
        // Refused while more than ten wait: the poster tries again.
        while (!dispatcher.Post(kMainFrame, static_cast<uint16_t>(t), 1, &n, sizeof n)) std::this_thread::yield();
      }
    });
  }
  // Holds the next number expected from each poster. Messages of different posters may mix, but
  // those of one poster must arrive as 0, 1, 2 and so on.
  std::vector<uint32_t> next(kThreads, 0);
  int received = 0;
  platform::PostedMessage notice;
  while (received < kThreads * kEach && window.WaitTake(notice, std::chrono::seconds(30))) {
    uint16_t code = 0, sender = 0;
    std::vector<uint8_t> data;
    // One notice empties the whole queue, so later notices may find nothing to pop; the outer loop
    // then simply waits for the next. It ends on the message count, not on the number of notices.
    while (PopOne(kMainFrame, &code, &sender, &data)) {
      // The sender is used as an index into next below, so it is checked first.
      ASSERT_LT(sender, kThreads);
      ASSERT_EQ(data.size(), 4u);
      uint32_t n;
      std::memcpy(&n, data.data(), 4);
      EXPECT_EQ(n, next[sender]++) << "out of order from poster " << sender;
      ++received;
    }
  }
  // The threads use the fixture's dispatcher and must have ended before it is destroyed.
  for (std::thread& poster : posters) poster.join();
  EXPECT_EQ(received, kThreads * kEach);
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], static_cast<uint32_t>(kEach));
}

}  // namespace
