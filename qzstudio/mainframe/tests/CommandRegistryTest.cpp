/*
 * Checks a table that ties command numbers to a handler and an optional enabling rule, and message
 * numbers to handlers with two parameters. Handlers and rules are lambdas that count or trace in
 * locals of the test, so the results show which of them ran and how often. Adding sets handler and
 * rule together, while SetRule touches the rule alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/mainframe/CommandRegistry.h"

namespace {

constexpr uint16_t kCommand = kCmdConfiguration;
constexpr uint16_t kOther = kCmdPort;

TEST(CommandRegistry, AHandlerRunsAndIsEnabledAsItsRuleSays) {
  CommandRegistry commands;
  int runs = 0;
  bool allowed = false;
  // The rule reads `allowed` by reference, so the change below shows that it is asked anew at each
  // IsEnabled.
  commands.Add(
      kCommand, [&] { ++runs; }, [&] { return allowed; });
  commands.Add(kOther, [&] { runs += 10; });

  EXPECT_TRUE(commands.Has(kCommand));
  EXPECT_FALSE(commands.IsEnabled(kCommand));
  allowed = true;
  EXPECT_TRUE(commands.IsEnabled(kCommand));
  EXPECT_TRUE(commands.IsEnabled(kOther)) << "a command without a rule is enabled whenever it has a handler";

  EXPECT_TRUE(commands.Run(kCommand));
  EXPECT_TRUE(commands.Run(kOther));
  // 1 + 10: each handler ran exactly once.
  EXPECT_EQ(runs, 11);
}

TEST(CommandRegistry, UnknownCommandsAndRuleOnlyEntriesRunNothing) {
  CommandRegistry commands;
  EXPECT_FALSE(commands.Has(kCommand));
  EXPECT_FALSE(commands.IsEnabled(kCommand));
  EXPECT_FALSE(commands.Run(kCommand));

  // A rule set before any handler: the command is known, but nothing runs.
  commands.SetRule(kCommand, [] { return true; });
  EXPECT_TRUE(commands.Has(kCommand));
  EXPECT_FALSE(commands.Run(kCommand));
}

TEST(CommandRegistry, AddingAgainReplacesTheRuleAndSetRuleKeepsTheHandler) {
  CommandRegistry commands;
  int runs = 0;
  commands.Add(
      kCommand, [&] { ++runs; }, [] { return false; });
  // Added without a rule, so the refusing rule above must go as well.
  commands.Add(kCommand, [&] { runs += 2; });
  EXPECT_TRUE(commands.IsEnabled(kCommand));

  commands.SetRule(kCommand, [] { return false; });
  EXPECT_FALSE(commands.IsEnabled(kCommand));
  // Run does not ask the rule: the disabled command still runs, and only its second handler adds
  // to the count.
  EXPECT_TRUE(commands.Run(kCommand));
  EXPECT_EQ(runs, 2);
}

// A command may change the table while it runs: its handler is not destroyed under it.
TEST(CommandRegistry, AHandlerThatReplacesItselfFinishesItsRun) {
  CommandRegistry commands;
  std::string trace;
  const std::string tail = " and done";
  // `tail` is held by value inside the running lambda. If the inner Add destroyed that lambda,
  // reading `tail` afterwards would touch freed memory.
  commands.Add(kCommand, [&commands, &trace, tail] {
    commands.Add(kCommand, [&trace] { trace += "second"; });
    trace += "first" + tail;
  });
  EXPECT_TRUE(commands.Run(kCommand));
  EXPECT_TRUE(commands.Run(kCommand));
  EXPECT_EQ(trace, "first and donesecond");
}

TEST(CommandRegistry, MessagesReachTheirHandlerWithTheirParameters) {
  CommandRegistry commands;
  commands.AddMessage(0x590, [](uintptr_t wParam, intptr_t lParam) { return static_cast<intptr_t>(wParam) - lParam; });
  EXPECT_EQ(commands.HandleMessage(0x590, 10, 3), intptr_t{7});
  // A number without a handler gives no value, which stays distinct from a handler that answers 0.
  EXPECT_EQ(commands.HandleMessage(0x591, 10, 3), std::nullopt);
}

}  // namespace
