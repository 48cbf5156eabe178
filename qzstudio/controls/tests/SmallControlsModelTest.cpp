#include <gtest/gtest.h>

#include <string>

#include "qzstudio/controls/StaticTextStyle.h"
#include "qzstudio/controls/SysFreqFilter.h"
#include "qzstudio/controls/TimeLimit.h"

namespace {

using Screening = SysFreqFilter::Screening;

// Types `keys` at the end of `text` as the edit would, returning the text and the beeps.
std::pair<std::string, int> TypeAtEnd(const SysFreqFilter& filter, std::string text, std::string_view keys) {
  int beeps = 0;
  for (const char c : keys) {
    const int end = static_cast<int>(text.size());
    const Screening s = filter.Screen(text, c, end, end);
    beeps += s.beeps;
    if (!s.pass) continue;
    if (c == 8) {
      if (!text.empty()) text.pop_back();
    } else {
      text.push_back(c);
    }
  }
  return {text, beeps};
}

TEST(SysFreqFilter, TypingAtTheEnd) {
  const SysFreqFilter filter;
  const struct {
    const char* start;
    const char* keys;
    const char* text;
    int beeps;
  } kCases[] = {
      {"", "0", "", 1},  // no leading zero
      {"", ".", "", 1},  // no leading point
      {"", "1.5", "1.5", 0},
      {"12.345", "6", "12.3456", 0},      // the seventh character, a fourth decimal
      {"12.3456", "7\x08", "12.345", 1},  // then nothing but backspace
      {"1.2", ".", "1.2", 1},             // one point only
      {"1.234", "5", "1.2345", 0},
      {"1.2345", "6", "1.2345", 1},    // more than three digits after the point already
      {"", "%", "", 2},                // outside the set: two beeps
      {"", "\x08", "", 0},             // backspace always passes
      {"AB", "c:*# _", "ABc:*# ", 1},  // letters and punctuation count towards the seven
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(TypeAtEnd(filter, c.start, c.keys), (std::pair<std::string, int>{c.text, c.beeps}))
        << c.start << " + " << c.keys;
  }
}

TEST(SysFreqFilter, PositionAndSelection) {
  const SysFreqFilter filter;
  const struct {
    const char* text;
    char c;
    int start;
    int end;
    Screening screening;
  } kCases[] = {
      {"5", '0', 0, 0, {false, 1}},                                         // a zero at the front
      {"12.345", '9', 0, 0, {true, 0}},                                     // before the point: no decimals are added
      {"1.2345", '9', 1, 1, {true, 0}},                                     // at the point itself
      {"1.2345", '9', 2, 2, {false, 1}}, {"1.2345", '9', 2, 4, {true, 0}},  // replacing a selection
      {"123456", '7', 0, 6, {true, 0}},                                     // replacing a selection from the front
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(filter.Screen(c.text, c.c, c.start, c.end), c.screening) << c.text << " " << c.c << " " << c.start;
  }
}

TEST(SysFreqFilter, AnotherSetOrNoFilter) {
  SysFreqFilter filter;
  filter.SetAllowedCharacters("0123456789");
  EXPECT_EQ(filter.Screen("", 'A', 0, 0), (Screening{false, 2}));
  EXPECT_EQ(filter.Screen("", '7', 0, 0), (Screening{true, 0}));
  EXPECT_FALSE(filter.IsAllowedCharacter('\0'));
}

TEST(TimeLimit, DueOnceItsLengthHasPassed) {
  platform::ManualSteadyClock clock;
  TimeLimit limit(clock);
  EXPECT_FALSE(limit.IsDue());
  limit.Start(std::chrono::milliseconds(2000));
  clock.Advance(std::chrono::milliseconds(1999));
  EXPECT_FALSE(limit.IsDue());
  EXPECT_EQ(limit.Remaining(), std::chrono::milliseconds(1));
  clock.Advance(std::chrono::milliseconds(1));
  EXPECT_TRUE(limit.IsDue());
  EXPECT_EQ(limit.Remaining(), std::chrono::milliseconds(0));
  limit.Stop();
  EXPECT_FALSE(limit.IsDue());
}

TEST(StaticTextStyle, FormatFollowsTheStyle) {
  using namespace platform;
  const struct {
    uint32_t style;
    uint32_t format;
    bool ellipsis;
  } kCases[] = {
      {SS_LEFT, DT_VCENTER | DT_SINGLELINE, false},
      {SS_CENTER, DT_VCENTER | DT_SINGLELINE | DT_CENTER, false},
      {SS_RIGHT | SS_NOPREFIX, DT_VCENTER | DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX, false},
      {SS_CENTER | SS_ENDELLIPSIS, DT_VCENTER | DT_SINGLELINE | DT_CENTER, true},
      {0x3, DT_VCENTER | DT_SINGLELINE, false},  // not a text alignment
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(StaticTextStyle::Format(c.style), c.format) << c.style;
    EXPECT_EQ(StaticTextStyle::EndsInEllipsis(c.style), c.ellipsis) << c.style;
  }
}

}  // namespace
