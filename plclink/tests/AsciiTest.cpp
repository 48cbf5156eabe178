// The acknowledge parser and the result-line wait of the ASCII family.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "LinkTestSupport.h"
#include "plclink/AsciiCommands.h"
#include "plclink/ResultLine.h"
#include "testsupport/Mutate.h"

namespace plclink::test {
namespace {

// number, kind and lineText count only where completes is true.
struct AckCase {
  const char* name;
  std::string text;
  bool completes;
  uint16_t number;
  char kind;
  std::string lineText;
};

// In the row with "8 2,9\r1" the first comma ends the digits and '8' becomes the kind; what
// follows loses its comma and carriage return and leaves " 291".
TEST(AckParserTest, LinesFedOneCharacterAtATime) {
  const AckCase cases[] = {
      {"stray characters first", "xy*ACK#ESC00042,7S\r\n", true, 42, '7', "S"},
      {"a second star restarts the prefix", "*AC*ACK#ESC00001,1\n", true, 1, '1', ""},
      {"commas and carriage returns are dropped", "*ACK#ESC12345,8 2,9\r1\n", true, 12345, '8', " 291"},
      {"a non-digit resets", "*ACK#ESC0004x,7S\n", false, 0, 0, ""},
      {"no comma after the digits", "*ACK#ESC00042;7S\n", false, 0, 0, ""},
      {"text of 65 characters is dropped", "*ACK#ESC00001,7" + std::string(65, 'a') + "\n", false, 0, 0, ""},
  };
  for (const AckCase& c : cases) {
    AckParser parser;
    int completed = 0;
    uint16_t number = 0;
    char kind = 0;
    char text[AckParser::kMaxText + 1] = {};
    for (char ch : c.text) {
      uint16_t n;
      char k;
      // n and k have no value until Feed returns true, so they are copied only then.
      if (parser.Feed(ch, &n, &k, text)) {
        ++completed;
        number = n;
        kind = k;
      }
    }
    // Completions are counted rather than flagged, so a line reported twice fails as well.
    EXPECT_EQ(completed, c.completes ? 1 : 0) << c.name;
    if (!c.completes) continue;
    EXPECT_EQ(number, c.number) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(std::string(text), c.lineText) << c.name;
  }
}

// atLeastMs is the shortest time the wait may take; 0 marks a line that must be answered at once.
// The 450 stands against a time-out of 500 ms and leaves 50 ms of tolerance.
struct ResultCase {
  const char* name;
  std::string line;
  int accepted;
  char letter;
  int atLeastMs;
};

TEST(ResultLineTest, OnlyAnOkLineOfTheRightShapeIsAccepted) {
  const ResultCase cases[] = {
      {"ok", "[12],D=OK\r", 1, 'D', 0},
      {"ok after a tab and a line feed", "\n\t[7],R=OKAY\r", 1, 'R', 0},
      {"err waits for its time-out", "[12],D=ERR\r", 0, 'D', 450},
      {"err poisons a later ok", "[12],D=ERR\r[12],D=OK\r", 0, 'D', 450},
      {"broken shape fails at once", "12],D=OK\r", 0, 0, 0},
      {"63rd character fails at once", std::string(70, 'x'), 0, 0, 0},
  };
  for (const ResultCase& c : cases) {
    // A new link for each case keeps characters left unread by a failed line out of the next one.
    LinkOnWire l = LinkOnWire::Make(Over::Pty);
    l.wire->Send(Bytes(c.line.begin(), c.line.end()));
    // Neither an expected letter nor 0, so the check below shows that the wait writes the letter
    // even when it fails.
    char letter = 'z';
    // A line answered at once is given a time-out far longer than any pause of a busy
    // machine, so that ending before it tells "at once" from "at its time-out".
    const uint32_t timeoutMs = c.atLeastMs == 0 ? 20000 : 500;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForResultLine(l.link->channels, 0, &letter, timeoutMs, timeoutMs), c.accepted) << c.name;
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(letter, c.letter) << c.name;
    EXPECT_GE(took, std::chrono::milliseconds(c.atLeastMs)) << c.name;
    if (c.atLeastMs == 0) {
      // Half of 20000 ms: an answer at once has 10 s to arrive, and one that came only at the
      // time-out would still fail.
      EXPECT_LT(took, std::chrono::milliseconds(timeoutMs / 2)) << c.name;
    }
  }
}

// The 60 characters of text lie close to the parser's limit, so that mutations can push a line
// over it. The fixed seed starts the generator in the same state on every run.
TEST(AckParserTest, MutatedLinesStayInsideTheText) {
  std::mt19937 rng(8);
  const std::string line = "*ACK#ESC00042,7" + std::string(60, 'r') + "\r\n";
  for (int i = 0; i < 2000; ++i) {
    const std::string bytes = qztest::Mutated(line, rng, 6);
    AckParser parser;
    char text[AckParser::kMaxText + 1];
    for (char ch : bytes) {
      uint16_t n;
      char k;
      if (parser.Feed(ch, &n, &k, text)) {
        // The text is measured only after a completed line, since the buffer starts uninitialised
        // and holds no terminator before that.
        ASSERT_LE(std::strlen(text), AckParser::kMaxText);
      }
    }
  }
}

TEST(ResultLineTest, MutatedLinesEndWithinTheirTime) {
  std::mt19937 rng(9);
  LinkOnWire l = LinkOnWire::Make(Over::Pty);
  for (int i = 0; i < 40; ++i) {
    const std::string line = qztest::Mutated(std::string("[12],D=OK\r"), rng);
    l.wire->Send(Bytes(line.begin(), line.end()));
    char letter;
    const int accepted = WaitForResultLine(l.link->channels, 0, &letter, 100, 100);
    // A mutation may leave the line valid, so both answers are right; what is tested is that the
    // wait returns with one of them.
    EXPECT_TRUE(accepted == 0 || accepted == 1);
    // Whatever the wait left unread would otherwise run into the next mutated line.
    l.link->channels.DropInput(0);
  }
}

}  // namespace
}  // namespace plclink::test
