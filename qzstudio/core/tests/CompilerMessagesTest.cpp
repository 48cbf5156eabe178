/*
 * Queues compiler messages through the push functions, then takes them out from the front and
 * checks kind, tag, code and finished text. The queue is shared by all callers, so the test
 * empties it before counting.
 */
#include <gtest/gtest.h>

#include <string>

#include "msgcenter/msgcenter.h"
#include "qzstudio/core/CompilerMessages.h"

namespace {

struct Expected {
  char kind;
  const char* tag;
  uint16_t code;
  const char* text;
};

// Checks the front message and then removes it, so successive calls walk the queue in the order of
// pushing. The item is not touched after the removal.
void ExpectFirst(const Expected& e) {
  const CompilerMessageItem* item = CompilerMessageGetFirst();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, e.kind);
  EXPECT_STREQ(item->tag, e.tag);
  EXPECT_EQ(item->code, e.code);
  EXPECT_STREQ(item->text.GetSafeString(), e.text);
  CompilerMessageRemove();
}

// The message centre writes errors and warnings with their header, tag and code.
TEST(CompilerMessages, PushersQueueTheirKindTagAndCode) {
  CompilerMessageClear();
  CompilerMessagePushInfo("Linking");
  CompilerMessagePushError("No target", "MSG", 12);
  CompilerMessagePushWarning("Unused", "NET", 7);
  ConfigErrorCannotMapVariable("Motor1", "MW");
  ConfigErrorUndefinedVariable("Pump");
  ASSERT_EQ(CompilerMessageCheck(), 5);
  ExpectFirst({'M', "", 0, "Linking"});
  // The code is padded to four digits in the text, 12 becoming MSG0012, while the item keeps the
  // plain number. An info message has neither header nor code.
  ExpectFirst({'E', "MSG", 12, "ERROR: (MSG0012) No target"});
  ExpectFirst({'W', "NET", 7, "WARNING: (NET0007) Unused"});
  ExpectFirst({'E', "CNF", 4006,
               "ERROR: (CNF4006) Can't map the variable named <Motor1>. Destination table <MW> could be full ..."});
  ExpectFirst({'E', "CNF", 4007, "ERROR: (CNF4007) Variable <Pump> is not defined, can't find any address for it"});
  EXPECT_EQ(CompilerMessageCheck(), 0);
}

}  // namespace
