/*
 * Checks that a message queue hands posts back in first-in, first-out order, answers false while
 * it is empty, and delivers a post made by another thread to a waiting reader.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/MessageSink.h"

namespace {

using std::chrono::milliseconds;

TEST(QueueMessageSink, KeepsPostsInOrder) {
  platform::QueueMessageSink sink;
  platform::PostedMessage message;
  EXPECT_FALSE(sink.TryTake(message));
  EXPECT_FALSE(sink.WaitTake(message, milliseconds(10)));
  sink.Post(2224, 0, 0);
  sink.Post(7, 1, -1);
  EXPECT_EQ(sink.GetCount(), 2u);
  ASSERT_TRUE(sink.TryTake(message));
  EXPECT_EQ(message.message, 2224u);
  ASSERT_TRUE(sink.TryTake(message));
  EXPECT_EQ(message.message, 7u);
  EXPECT_EQ(message.wParam, 1u);
  EXPECT_EQ(message.lParam, -1);
  EXPECT_EQ(sink.GetCount(), 0u);
}

TEST(QueueMessageSink, WaitEndsWithAPostFromAnotherThread) {
  platform::QueueMessageSink sink;
  // The post may come before the wait begins or during it; the message must arrive either way.
  std::thread poster([&sink] { sink.Post(5, 6, 7); });
  platform::PostedMessage message;
  ASSERT_TRUE(sink.WaitTake(message, std::chrono::seconds(30)));  // the limit only guards a failure
  EXPECT_EQ(message.message, 5u);
  poster.join();
}

}  // namespace
