// The controller's reader of the link's ASCII commands: the IDE's texts are read in
// their exact forms, whole or in pieces, and nothing else is taken for a command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Format.h"
#include "plcsim/TextCommandParser.h"

namespace plcsim {
namespace {

// A command as the tables write it: "ATN 42,7" or "1,R" (D with its address).
std::string Written(const TextCommand& c) {
  // The prefix keeps two texts apart that share a code letter: "***ATN#ESC00042,E" gives "ATN
  // 42,E", while "*12,E0\r" gives "12,E".
  if (c.attention) return platform::Format("ATN %u,%c", c.station, c.code);
  // The address is written in hexadecimal, without the L of the command: "*7,DL50000\r" gives
  // "7,D50000".
  if (c.code == 'D') return platform::Format("%u,D%lX", c.station, c.address);
  return platform::Format("%u,%c", c.station, c.code);
}

// The datagram's command, or "" when it is none.
std::string Datagram(const std::string& text) {
  TextCommand command;
  // Written runs only after Parse has returned true, so the command of a refused text is not
  // looked at.
  return TextCommandParser::Parse(text, command) ? Written(command) : "";
}

// Parse gets the whole text at once, so one byte too many refuses it, as a line feed after
// "*1,S\r" does. Many near misses differ from a good text in one detail: a station of 65536, a
// lower-case s, four station digits in an attention, or the wrong number of stars.
TEST(TextCommandParserTest, ADatagramIsACommandOnlyInItsExactForm) {
  const struct {
    std::string text;
    std::string command;
  } kCases[] = {
      // The IDE's texts.
      {"*3,R\r", "3,R"},
      {"*65535,S\r", "65535,S"},
      {"*0,P\r", "0,P"},
      {"*12,V1\r", "12,V"},
      {"*12,E0\r", "12,E"},
      {"*7,DL50000\r", "7,D50000"},
      {"*7,DLFFFFFFFF\r", "7,DFFFFFFFF"},
      {"*ATN#ESC00042,1", "ATN 42,1"},
      {"*ATN#ESC00042,4", "ATN 42,4"},
      {"*ATN#ESC65535,7", "ATN 65535,7"},
      {"*ATN#ESC00000,9", "ATN 0,9"},
      {"***ATN#ESC00042,8", "ATN 42,8"},
      {"***ATN#ESC00042,A", "ATN 42,A"},
      {"***ATN#ESC00042,E", "ATN 42,E"},
      // Near misses.
      {"\x91\xea*\xcaJ\xb3\xe8,S\xb9\xe0\r\x7f", ""},
      {"*1,S", ""},
      {"*1,S\r\n", ""},
      {"x*1,S\r", ""},
      {"**1,S\r", ""},
      {"*,S\r", ""},
      {"*1x,S\r", ""},
      {"*65536,S\r", ""},
      {"*123456,S\r", ""},
      {"*1,s\r", ""},
      {"*1,SS\r", ""},
      {"*1,Q\r", ""},
      {"*1,V\r", ""},
      {"*1,E123456\r", ""},
      {"*1,D50000\r", ""},
      {"*1,DL\r", ""},
      {"*1,DL5a\r", ""},
      {"*1,DL123456789\r", ""},
      {"*ATN#ESC0042,7", ""},
      {"*ATN#ESC000042,7", ""},
      {"*ATN#ESC65536,7", ""},
      {"*ATN#ESC99999,1", ""},
      {"*ATN#ESC00042,7x", ""},
      {"*ATN#ESC00042;7", ""},
      {"*ATN#ESC00042,3", ""},
      {"*ATN#ESC00042,8", ""},
      {"**ATN#ESC00042,8", ""},
      {"***ATN#ESC00042,4", ""},
      {"****ATN#ESC00042,8", ""},
      {"*ATN#ESC3", ""},
      {"*", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(Datagram(c.text), c.command) << ::testing::PrintToString(c.text);
}

// A character stream fed a byte at a time: the commands read, and the bytes left to
// the frames.
struct StreamRead {
  std::vector<std::string> commands;
  std::string frameBytes;
};

StreamRead Stream(const std::string& bytes) {
  StreamRead read;
  // One parser takes the whole stream, because a command is spread over many Feed calls.
  TextCommandParser parser;
  for (const char b : bytes) {
    TextCommand command;
    const TextCommandParser::Step step = parser.Feed(static_cast<uint8_t>(b), command);
    if (step == TextCommandParser::Step::Command) read.commands.push_back(Written(command));
    // A byte answered with any other step goes into neither list, which is how an unfinished text
    // vanishes from the result.
    if (step == TextCommandParser::Step::NotText) read.frameBytes += b;
  }
  return read;
}

TEST(TextCommandParserTest, AStreamYieldsItsCommandsAndLeavesTheRestToTheFrames) {
  // The length is given because the frame holds zero bytes; without it the string would end after
  // two bytes.
  const std::string frame("\xF7\xE0\x00\x03\x00\x12\x34", 7);
  // In the garbage case the star opens a text and \xca breaks it off: the star is lost, while \xca
  // and what follows go to the frames until the next star. In the last case the attention is
  // complete at its first 9, with no carriage return to wait for, so the second 9 is left over.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> commands;
    std::string frameBytes;
  } kCases[] = {
      {"the download's prologue", "*3,E0\r*3,V1\r*3,DL50000\r", {"3,E", "3,V", "3,D50000"}, ""},
      {"commands between frames", frame + "*ATN#ESC00003,7" + frame + "*3,R\r", {"ATN 3,7", "3,R"}, frame + frame},
      {"the attention test's texts, then an attention",
       "*ATN#ESC3*ATN#ESC3*ATN#ESC3***ATN#ESC00003,8",
       {"ATN 3,8"},
       ""},
      {"an unfinished text before a frame", "*ATN#ESC3" + frame, {}, frame},
      {"a star restarts a command", "*1,S*2,R\r", {"2,R"}, ""},
      {"garbage with a star, a comma, an S and a carriage return",
       "\x91\xea*\xcaJ\xb3\xe8,S\xb9\xe0\r\x7f*3,P\r",
       {"3,P"},
       "\x91\xea\xcaJ\xb3\xe8,S\xb9\xe0\r\x7f"},
      {"bytes after a command's end", "*3,S\r\n*ATN#ESC00003,99", {"3,S", "ATN 3,9"}, "\n9"},
  };
  for (const auto& c : kCases) {
    const StreamRead read = Stream(c.bytes);
    EXPECT_EQ(read.commands, c.commands) << c.name;
    EXPECT_EQ(read.frameBytes, c.frameBytes) << c.name;
  }
}

}  // namespace
}  // namespace plcsim
