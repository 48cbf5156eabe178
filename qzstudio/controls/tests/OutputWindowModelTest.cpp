/*
 * Drives OutputWindowModel through its public calls and checks the lines, scroll positions and
 * paint calls that come out. Text goes in through AddText or AddMessage, is cut into lines that
 * carry attributes, and comes back through GetLine, GetAllText or a painted RecordingDC. Tests
 * that depend on rows first call MakeTwelveRows, since visible lines, hit testing and scrolling
 * rest on the line metrics. The last test shares one model among three threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "msgcenter/CompilerMessageItem.h"
#include "platform/RecordingDC.h"
#include "qzstudio/controls/OutputWindowModel.h"

namespace {

// The fields run sheet, x, y, tag, kind, code, as the open line test shows with {3, 10, 20, "NET",
// 'E', 1001}. Kind 'B' is the one that paints without an icon.
const OutputLineAttributes kPlain{0, 0, 0, nullptr, 'B', 0};

// Empty lines are kept here, unlike in GetAllText. GetLine returns an optional, and staying below
// GetLineCount is what makes the dereference valid.
std::vector<std::string> Texts(const OutputWindowModel& model) {
  std::vector<std::string> texts;
  for (int32_t i = 0; i < model.GetLineCount(); ++i) texts.push_back(model.GetLine(i)->text);
  return texts;
}

TEST(OutputWindowModel, AppendRules) {
  const std::string fifty(50, 'a');
  const std::string hundred(100, 'b');
  const struct {
    std::vector<std::string> adds;
    std::vector<std::string> lines;
    int32_t openLine;
  } cases[] = {
      {{"abc", "def\n"}, {"abcdef"}, 1},
      {{"abc\n", "def"}, {"abc", "def"}, 1},
      {{fifty, hundred}, {fifty, hundred}, 1},
      {{fifty, std::string(78, 'c')}, {fifty + std::string(78, 'c')}, 0},
      {{"\n\n"}, {"", ""}, 2},
      {{"one\ntwo\nthr", "ee\n"}, {"one", "two", "three"}, 3},
      {{"a\rb\n"}, {"a\rb"}, 1},
  };
  for (const auto& c : cases) {
    OutputWindowModel model;
    for (const std::string& text : c.adds) EXPECT_EQ(model.AddText(text, kPlain), 1);
    EXPECT_EQ(Texts(model), c.lines) << c.adds[0];
    EXPECT_EQ(model.GetOpenLine(), c.openLine) << c.adds[0];
  }
}

// Each compiler message stands on lines of its own, whether or not its text or the
// text before it ends its line: two messages never run together.
TEST(OutputWindowModel, EveryCompilerMessageHasLinesOfItsOwn) {
  OutputWindowModel model;
  const auto message = [](char kind, const char* text) {
    CompilerMessageItem item;
    item.kind = kind;
    item.text = text;
    return item;
  };
  // No line end here on purpose: the message that follows must close this open line itself instead
  // of joining it.
  model.AddText("Processing Main (main.dfb)", kPlain);
  model.AddMessage(message('E', "ERROR: S1 (NET0702) Component TON has a hanged plug IN"), 7);
  // The line end closing this message must not leave an empty line behind it.
  model.AddMessage(message('E', "ERROR: (SYS7999) Compilation aborted due errors\n"), 7);
  // A message with a line end inside becomes two lines, and the second still carries kind 'M' and
  // workspace 8.
  model.AddMessage(message('M', "first\nsecond"), 8);
  model.AddText("as: done\n", kPlain);
  EXPECT_EQ(Texts(model), (std::vector<std::string>{
                              "Processing Main (main.dfb)", "ERROR: S1 (NET0702) Component TON has a hanged plug IN",
                              "ERROR: (SYS7999) Compilation aborted due errors", "first", "second", "as: done"}));
  EXPECT_EQ(model.GetLine(1)->kind, 'E');
  EXPECT_EQ(model.GetLine(4)->kind, 'M');
  EXPECT_EQ(model.GetLine(1)->workspace, 7u) << "the opening of the workspace it was written for";
  EXPECT_EQ(model.GetLine(4)->workspace, 8u);
  EXPECT_EQ(model.GetLine(5)->workspace, 0u);
}

TEST(OutputWindowModel, OpenLineKeepsItsAttributesAndLongSegmentsStayWhole) {
  OutputWindowModel model;
  model.AddText("ERROR: x", {3, 10, 20, "NET", 'E', 1001});
  // Joins the open line, so its text is added but its own attributes ('W', code 7) are dropped: a
  // line keeps those of the text that opened it.
  model.AddText(" more\n", {0, 0, 0, nullptr, 'W', 7});
  // The length at which texts stop joining does not split a single segment: 5000 characters stay
  // one line.
  const std::string huge(5000, 'z');
  model.AddText(huge + "\n", kPlain);
  const OutputWindowLine first = *model.GetLine(0);
  EXPECT_EQ(first.text, "ERROR: x more");
  EXPECT_EQ(first.kind, 'E');
  EXPECT_STREQ(first.tag, "NET");
  EXPECT_EQ(first.code, 1001);
  EXPECT_EQ(first.sheet, 3);
  EXPECT_EQ(first.x, 10);
  EXPECT_EQ(first.y, 20);
  EXPECT_EQ(model.GetLine(1)->text, huge);
  // The huge text ended its line, so there are two lines and index 2 is already out of range. A
  // bad index gives an empty optional.
  EXPECT_FALSE(model.GetLine(2).has_value());
  EXPECT_FALSE(model.GetLine(-1).has_value());
}

// The size counts one line end for each stored line plus one for a terminator, even where the text
// leaves an empty line out. Two empty lines give 2 + 1 = 3. Adding "ab" and "cd" gives 1 + 1 + 3 +
// 3 + 1 = 9, although the returned text has 6 characters. A cleared model still reports 1.
TEST(OutputWindowModel, AllTextSkipsEmptyLinesButCountsThem) {
  OutputWindowModel model;
  model.AddText("\n\n", kPlain);
  int32_t size = 0;
  EXPECT_EQ(model.GetAllText(&size), "");
  EXPECT_EQ(size, 3);
  model.AddText("ab\ncd", kPlain);
  EXPECT_EQ(model.GetAllText(&size), "ab\ncd\n");
  EXPECT_EQ(size, 9);
  model.Clear();
  EXPECT_EQ(model.GetAllText(&size), "");
  EXPECT_EQ(size, 1);
}

// A window of 12 rows of 16-pixel lines.
void MakeTwelveRows(OutputWindowModel& model) {
  // A row is the 16-pixel text plus 2, and 2 + 8 pixels are lost at the top and at the bottom: 236
  // - 20 = 216 = 12 * 18. The paint tests use a client height of 236 to match. A failed ASSERT
  // leaves just this helper, and the calling test goes on.
  model.RecalcLineMetrics(16, 12 * 18 + 2 * 2 + 2 * 8);
  ASSERT_EQ(model.GetVisibleLines(), 12);
}

TEST(OutputWindowModel, LastLineScrollsToTheMiddle) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  std::vector<std::pair<int, int32_t>> seen;
  for (int line = 1; line <= 30; ++line) {
    model.AddText("line\n", kPlain);
    if (line == 11 || line % 6 == 0) seen.emplace_back(line, model.GetFirstVisibleLine());
  }
  const std::vector<std::pair<int, int32_t>> expected = {{6, 0}, {11, 0}, {12, 6}, {18, 12}, {24, 18}, {30, 24}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(model.GetVerticalPosition(), 24);
}

TEST(OutputWindowModel, LineAtAboveAndBelowTheLines) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  model.AddText("a\nb\nc\n", kPlain);
  const struct {
    int32_t y;
    int32_t line;
  } cases[] = {{0, -1}, {9, -1}, {10, 0}, {27, 0}, {28, 1}, {46, 2}, {63, 2}, {64, -1}, {400, -1}};
  for (const auto& c : cases) EXPECT_EQ(model.LineAt(c.y), c.line) << c.y;
  EXPECT_EQ(model.SelectLineAt(30), 1);
  // A click below the lines also clears the selection made just before.
  EXPECT_EQ(model.SelectLineAt(500), -1);
  EXPECT_EQ(model.GetSelectedLine(), -1);
}

// Stands in for text measuring with a fixed 7 pixels per character, so that content widths can be
// worked out by hand.
int32_t CharWidths(std::string_view text) { return static_cast<int32_t>(text.size()) * 7; }

TEST(OutputWindowModel, ScrollBarsFollowTheContent) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  model.AddText("short\n", kPlain);
  auto bars = model.UpdateScrollBars(200, CharWidths);
  ASSERT_TRUE(bars);
  EXPECT_EQ(bars->horizontal, (ScrollBarRange{false, 0, 100, 0}));
  EXPECT_FALSE(bars->vertical.enabled);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
  // The longest line sets the horizontal range: 40 characters * 7 = 280 pixels. The vertical
  // maximum of 21 is the line count, one short line plus these twenty.
  for (int i = 0; i < 20; ++i) model.AddText(std::string(40, 'w') + "\n", kPlain);
  bars = model.UpdateScrollBars(200, CharWidths);
  // content 280 + 12 + 4 + 2 = 298 against 184: page 22, max 136.
  EXPECT_EQ(bars->horizontal, (ScrollBarRange{true, 0, 136, 22}));
  EXPECT_EQ(bars->vertical, (ScrollBarRange{true, 0, 21, 9}));
  // During a horizontal track UpdateScrollBars returns nothing, and the tracked offset of 40 is
  // still there after the track ends.
  model.TrackHorizontally(40);
  EXPECT_FALSE(model.UpdateScrollBars(200, CharWidths));
  model.EndHorizontalTrack();
  EXPECT_EQ(model.GetHorizontalOffset(), 40);
}

TEST(OutputWindowModel, VerticalScrollingCommitsAtTheEnd) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  for (int i = 0; i < 40; ++i) model.AddText("x\n", kPlain);
  model.UpdateScrollBars(200, CharWidths);
  EXPECT_EQ(model.ScrollVertically(VerticalScroll::kTop), 0);
  model.ScrollVertically(VerticalScroll::kEndScroll);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
  model.ScrollVertically(VerticalScroll::kLineDown);
  model.ScrollVertically(VerticalScroll::kLineDown);  // steps do not accumulate
  EXPECT_EQ(model.ScrollVertically(VerticalScroll::kEndScroll), 1);
  EXPECT_EQ(model.GetFirstVisibleLine(), 1);
  model.ScrollVertically(VerticalScroll::kPageDown);
  model.ScrollVertically(VerticalScroll::kEndScroll);
  EXPECT_EQ(model.GetFirstVisibleLine(), 11);
  model.ScrollVertically(VerticalScroll::kPageUp);
  model.ScrollVertically(VerticalScroll::kPageUp);
  model.ScrollVertically(VerticalScroll::kEndScroll);
  EXPECT_EQ(model.GetFirstVisibleLine(), 0);
  // Thumb tracking differs from the steps: the first visible line moves to 17 at once, and
  // kEndScroll just ends the tracking state.
  model.ScrollVertically(VerticalScroll::kThumbTrack, 17);
  EXPECT_TRUE(model.IsTracking());
  EXPECT_EQ(model.GetFirstVisibleLine(), 17);
  model.ScrollVertically(VerticalScroll::kEndScroll);
  EXPECT_FALSE(model.IsTracking());
  EXPECT_EQ(model.ScrollVertically(VerticalScroll::kBottom), 39);
}

// The widths 1 to 4 mark the images, so the first argument of a recorded Bitmap call tells which
// one was drawn.
std::vector<platform::Bitmap> FourImages() {
  std::vector<platform::Bitmap> images;
  for (int32_t w = 1; w <= 4; ++w) images.push_back(platform::Bitmap{w, 1, std::vector<platform::Color>(w, 0)});
  return images;
}

TEST(OutputWindowModel, PaintsIconsPerKindAndTheSelectedRowInRed) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  model.SetImages(FourImages());
  for (char kind : {'E', 'W', 'M', 'F', 'B'}) model.AddText(std::string(1, kind) + "\n", {0, 0, 0, nullptr, kind, 0});
  model.SelectLineAt(10 + 18);  // the 'W' row
  platform::RecordingDC dc;
  model.Paint(dc, platform::Rect{0, 0, 300, 236}, platform::Font{"Verdana", 12});
  const std::vector<std::string> bitmaps = dc.CallsStartingWith("Bitmap");
  // ASSERT and not EXPECT, because the indexing below would run past the end of a shorter vector.
  // rfind with position 0 tests for a prefix.
  ASSERT_EQ(bitmaps.size(), 4u);
  EXPECT_EQ(bitmaps[0].rfind("Bitmap(1,", 0), 0u);  // 'E': image 0
  EXPECT_EQ(bitmaps[1].rfind("Bitmap(2,", 0), 0u);  // 'W'
  EXPECT_EQ(bitmaps[2].rfind("Bitmap(3,", 0), 0u);  // 'M'
  EXPECT_EQ(bitmaps[3].rfind("Bitmap(4,", 0), 0u);  // 'F'
  const std::vector<std::string> texts = dc.CallsStartingWith("DrawText");
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_NE(texts[0].find("(26,10,"), std::string::npos) << texts[0];  // 8 + 2 + 12 + 4
  // The fifth row starts at 10 + 4 * 18 = 82, and without an icon the text starts at 8 + 2 = 10.
  EXPECT_NE(texts[4].find("(10,82,"), std::string::npos) << texts[4];  // 'B': no icon space
  const std::vector<std::string>& calls = dc.Calls();
  const auto selectedText = std::find(calls.begin(), calls.end(), texts[1]);
  ASSERT_NE(selectedText, calls.end());
  // A device context keeps its colours until they are changed, so the colour behind the selected
  // text is the last BkColor recorded before it. The value has red in the low byte, so 0x0000FF is
  // red.
  const std::vector<std::string> before(calls.begin(), selectedText);
  const auto lastBk =
      std::find_if(before.rbegin(), before.rend(), [](const std::string& c) { return c.rfind("BkColor", 0) == 0; });
  EXPECT_EQ(*lastBk, "BkColor(0x0000FF)");
  EXPECT_NE(std::find(before.rbegin(), before.rend(), "BkMode(opaque)"), before.rend());
}

TEST(OutputWindowModel, TinyClientPaintsOnlyTheBorder) {
  OutputWindowModel model;
  model.AddText("x\n", kPlain);
  platform::RecordingDC dc;
  // A height of 19 is less than the 20 pixels that edges and margins take, so no row fits and a
  // single FillRect is left.
  model.Paint(dc, platform::Rect{0, 0, 100, 19}, platform::Font{"Verdana", 12});
  ASSERT_EQ(dc.Calls().size(), 1u);
  EXPECT_EQ(dc.Calls()[0].rfind("FillRect", 0), 0u);
}

// Looks for crashes and deadlocks and not for results, since the content at any moment depends on
// thread timing. A race that happens to do no harm shows up best under a thread sanitizer.
TEST(OutputWindowModel, WorkersAddAndClearWhilePainting) {
  OutputWindowModel model;
  MakeTwelveRows(model);
  std::atomic<bool> stop{false};
  std::thread adder([&] {
    for (int i = 0; !stop; ++i) model.AddText("build line " + std::to_string(i) + "\n", kPlain);
  });
  std::thread clearer([&] {
    while (!stop) {
      model.Clear();
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 200; ++i) {
    platform::RecordingDC dc;
    model.Paint(dc, platform::Rect{0, 0, 300, 236}, platform::Font{"Verdana", 12});
    model.UpdateScrollBars(300, CharWidths);
    model.LineAt(50);
  }
  // Must come before the joins, as both loops run until they see it. Both threads must be joined
  // before the model they hold by reference goes out of scope.
  stop = true;
  adder.join();
  clearer.join();
  SUCCEED();
}

}  // namespace
