/*
 * Checks the replaceable handlers behind message boxes, beeps and the processing of UI events.
 * Each setter installs a callback that stays in force across calls until another replaces it, and
 * an empty one brings back the default. The tests install a lambda, call the public function and
 * look at what the lambda noted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/UiEvents.h"

namespace {

TEST(MessageBox, DefaultHandlerAnswersTheFirstButton) {
  // The handler outlives a single test, so the default is put back first.
  platform::SetMessageHandler({});
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::ShowMessage("Title", "Text", platform::MessageButtons::YesNo), platform::kAnswerYes);
  EXPECT_EQ(platform::ShowMessage("T", "x"), platform::kAnswerOk);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Title"), std::string::npos);
  EXPECT_NE(err.find("Text"), std::string::npos);
}

TEST(MessageBox, InstalledHandlerReceivesTheBoxAndCanBeRemoved) {
  std::string seen;
  platform::SetMessageHandler(
      [&](const std::string& t, const std::string& x, platform::MessageButtons, platform::MessageIcon) {
        seen = t + ":" + x;
        return static_cast<int>(platform::kAnswerNo);
      });
  EXPECT_EQ(platform::ShowMessage("A", "B", platform::MessageButtons::YesNo), platform::kAnswerNo);
  EXPECT_EQ(seen, "A:B");
  // The lambda refers to the local variable seen, so it has to be removed before this test
  // returns; the setter hands back the handler it replaces.
  const auto previous = platform::SetMessageHandler({});
  EXPECT_TRUE(static_cast<bool>(previous));
}

TEST(MessageBox, BeepsGoToTheInstalledHandlerOnly) {
  platform::MessageBeep(platform::BeepKind::Error);  // the default is silent
  std::vector<platform::BeepKind> heard;
  platform::SetBeepHandler([&](platform::BeepKind kind) { heard.push_back(kind); });
  platform::MessageBeep(platform::BeepKind::Ok);
  platform::MessageBeep(platform::BeepKind::Error);
  EXPECT_TRUE(static_cast<bool>(platform::SetBeepHandler({})));
  platform::MessageBeep(platform::BeepKind::Simple);
  EXPECT_EQ(heard, (std::vector<platform::BeepKind>{platform::BeepKind::Ok, platform::BeepKind::Error}));
}

TEST(UiEvents, HookRunsInsteadOfTheDefault) {
  int calls = 0;
  platform::SetProcessUiEventsHook([&] { ++calls; });
  platform::ProcessUiEvents();
  platform::ProcessUiEvents();
  platform::SetProcessUiEventsHook({});
  platform::ProcessUiEvents();
  // The third call came after the hook was removed and is not counted.
  EXPECT_EQ(calls, 2);
}

}  // namespace
