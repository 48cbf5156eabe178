/*
 * Sends text through the three output channels and checks which one receives it, with which kind
 * letter. A RecordingOutput connects itself as the pane while it lives, and without one the text
 * is dropped. The last test does the same for the link to the main frame, which answers 0 until a
 * frame is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingOutput.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

TEST(OutputChannels, ChannelOneReachesTheBuildPageWithItsKinds) {
  RecordingOutput pane;
  OutputWrite('E', "bad\n");
  OutputWriteText("plain\n");
  OutputPrintf("%ld of %s\n", -1, "x");
  // The argument is treated as 32 bits wide even where long has 64, so -1 prints as 4294967295.
  // The number 77 does not appear in the recorded line.
  EXPECT_EQ(OutputTrace(77, "%lu\n", -1), 1);
  const std::vector<RecordedLine> expected = {
      {1, 'E', "bad\n"}, {1, 'B', "plain\n"}, {1, 'B', "-1 of x\n"}, {1, 'B', "4294967295\n"}};
  EXPECT_EQ(pane.lines, expected);
}

TEST(OutputChannels, TraceAndAuxiliaryChannelsNeverReachTheBuildPage) {
  RecordingOutput pane;
  TraceReset();
  TraceWrite('W', "t1");
  DebugOutputWriteText("t2");
  EXPECT_EQ(TraceFormat('E', "%d", 3), 1);
  DebugOutputPrintf("%s", "t4");
  AuxOutputReset();
  AuxOutputWrite('M', "a1");
  AuxOutputPrintf("a%d", 2);
  const std::vector<RecordedLine> expected = {{2, 'W', "t1"}, {2, 'B', "t2"}, {2, 'E', "3"},
                                              {2, 'B', "t4"}, {3, 'M', "a1"}, {3, 'B', "a2"}};
  EXPECT_EQ(pane.lines, expected);
  EXPECT_EQ(pane.BuildPage(), "");
}

TEST(OutputChannels, NothingIsWrittenWithoutAPane) {
  // Holds because each earlier pane disconnects itself in its destructor.
  ASSERT_EQ(GetOutputWnd(), nullptr);
  OutputWrite('B', "lost");
  OutputPrintf("%d", 1);
  TraceWrite('B', "lost");
  AuxOutputWrite('B', "lost");
  // A pane connected later receives nothing of the earlier text, as it isn't kept for it.
  RecordingOutput later;
  EXPECT_TRUE(later.lines.empty());
}

TEST(OutputChannels, LongFormattedTextArrivesWhole) {
  RecordingOutput pane;
  // Far longer than a usual fixed buffer: all 5002 characters have to arrive in one piece.
  const std::string long_text(5000, 'q');
  OutputPrintf("<%s>", long_text.c_str());
  ASSERT_EQ(pane.lines.size(), 1u);
  EXPECT_EQ(pane.lines[0].text, "<" + long_text + ">");
}

// Keeps posted messages and answers a sent one with the sum of its three arguments. One result
// then proves that all of them arrived and that the answer came back: 100 + 20 + 3 gives 123.
class RecordingFrame : public MessageWindow {
 public:
  void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    posted.push_back({message, wParam, lParam});
  }
  intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return static_cast<intptr_t>(message + wParam) + lParam;
  }
  std::vector<platform::PostedMessage> posted;
};

TEST(MainFrameLink, SendAndPostAnswerZeroWithoutAFrame) {
  ASSERT_EQ(GetMainFrame(), nullptr);
  EXPECT_EQ(PostMessageToMainFrame(0x590, 3100, 3), 0);
  EXPECT_EQ(SendMessageToMainFrame(0x590, 1, 2), 0);
  RecordingFrame frame;
  SetMainFrame(&frame);
  EXPECT_EQ(PostMessageToMainFrame(0x590, 3100, 3), 1);
  EXPECT_EQ(SendMessageToMainFrame(100, 20, 3), 123);
  // The frame is a local object, so the link has to be cut before it goes out of scope.
  SetMainFrame(nullptr);
  ASSERT_EQ(frame.posted.size(), 1u);
  EXPECT_EQ(frame.posted[0].message, 0x590u);
  EXPECT_EQ(frame.posted[0].wParam, 3100u);
  EXPECT_EQ(frame.posted[0].lParam, 3);
}

}  // namespace
