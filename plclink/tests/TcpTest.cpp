// The text-command server's line reader and keyword table, and its TCP socket record
// on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "plclink/TcpLink.h"
#include "plclink/TcpServer.h"

namespace plclink::test {
namespace {

// Exercises the text-command server one character at a time and then a pair of TCP sockets on the
// loopback interface. A session collects characters until '\r' ends the line, and the result of
// that last PutChar tells what the line was; Feed hands back exactly this value, or 0 for an empty
// text. Keyword tests stop before the '\r' so that the collected line can be read word by word.
// The socket tests run the client in a second thread, because accepting blocks the first one, and
// use ports picked by the system.
int Feed(TcpServer& server, int session, const std::string& text) {
  int last = 0;
  for (char c : text) last = server.PutChar(session, c);
  return last;
}

// A line with its closing '\r' and the value the last character has to return.
struct LineCase {
  const char* text;
  int result;
};

TEST(TcpServerTest, LinesParse) {
  const LineCase cases[] = {
      {"GET LIST\r", TcpServer::kGetList},     {"  GET\tLIST  \r", TcpServer::kGetList},
      {"G#E-T LIST\r", TcpServer::kGetList},  // characters that are neither word nor blank are dropped
      {"\r", TcpServer::kEmptyLine},           {"GET STATUS\r", TcpServer::kUnknownLine},
      {"get list\r", TcpServer::kUnknownLine}, {"GETLIST\r", TcpServer::kUnknownLine},
      {"LIST GET\r", TcpServer::kUnknownLine},
  };
  TcpServer server;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Feed(server, 3, c.text), c.result);
    // All cases share session 3, so anything left over from one line would spoil the next.
    EXPECT_EQ(server.Session(3)->lineLength, 0u);  // the next line starts empty
  }
  // Sessions 0 to 31 are used in these tests; numbers on either side are answered with 0, where a
  // lone '\r' on session 3 gives kEmptyLine.
  EXPECT_EQ(server.PutChar(32, '\r'), 0);
  EXPECT_EQ(server.PutChar(-1, 'A'), 0);
}

TEST(TcpServerTest, KeywordTable) {
  // Words match whole and with case, so Port and PORTS give 0. Quotes and underscores stay part of
  // a word, unlike the # and - that the line test sees dropped.
  const std::pair<const char*, int> words[] = {{"GET", 4},     {"STATUS", 2},  {"ERROR", 3}, {"LIST", 5},
                                               {"CONTEXT", 6}, {"SIZE", 7},    {"PORT", 8},  {"Port", 0},
                                               {"PORTS", 0},   {"\"GET\"", 0}, {"A_1", 0}};
  TcpServer server;
  for (const auto& [word, code] : words) {
    SCOPED_TRACE(word);
    Feed(server, 0, std::string(" ") + word);
    // No '\r' was sent, so the line is still in the session. Reading starts again from its first
    // character and has to skip the leading blank.
    server.Session(0)->parsePosition = 0;
    EXPECT_EQ(server.ReadWord(0), code);
    EXPECT_STREQ(server.Session(0)->word, word);
    // LookupWord is given only the session and answers for the word ReadWord has just stored
    // there, so it has to come second.
    EXPECT_EQ(server.LookupWord(0), code);
    // Ends the line, so that the next word does not get appended to this one.
    server.PutChar(0, '\r');
  }
}

TEST(TcpServerTest, LongAndRandomLinesStayBounded) {
  TcpServer server;
  Feed(server, 31, std::string(1100, 'A'));
  EXPECT_EQ(server.Session(31)->lineLength, TcpSession::kLineSize);
  // The terminator sits behind kLineSize characters, so the buffer needs one byte more than that;
  // what exceeds the size is dropped.
  EXPECT_EQ(server.Session(31)->line[TcpSession::kLineSize], 0);
  EXPECT_EQ(server.PutChar(31, '\r'), TcpServer::kUnknownLine);
  // A line without blanks is one single word, so the word buffer has to take as much as the line
  // buffer.
  EXPECT_EQ(server.Session(31)->wordLength, TcpSession::kLineSize);

  std::mt19937 rng(125);
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 3000; ++i) {
      // Random bytes include '\r' about once in 256, so 3000 of them end roughly a dozen lines per
      // session and also try values outside ASCII.
      const int result = server.PutChar(round, static_cast<char>(rng()));
      ASSERT_TRUE(result == 0 || result == TcpServer::kEmptyLine || result == TcpServer::kUnknownLine ||
                  result == TcpServer::kGetList);
      ASSERT_LE(server.Session(round)->lineLength, TcpSession::kLineSize);
    }
  }
}

// A bound far above what loopback takes on a busy machine.
constexpr auto kLoopbackBound = std::chrono::seconds(30);

// Receives on `read` until `expected` bytes came or kLoopbackBound passed.
template <class Read>
std::string ReceiveText(Read read, std::size_t expected) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + kLoopbackBound;
  // TCP may deliver the text in pieces, hence the loop. Nothing received and an error are treated
  // alike, with a short pause and another try, so on a timeout the text comes back short and the
  // caller's comparison fails.
  while (got.size() < expected && std::chrono::steady_clock::now() < deadline) {
    uint8_t buffer[64];
    const int64_t n = read(buffer, sizeof buffer);
    if (n > 0)
      got.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(n));
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return got;
}

TEST(TcpLinkTest, BindListenAcceptAndTalkBothWays) {
  TcpLink server;
  server.SetBindAddress("127.0.0.1");
  // Port 0 lets the system choose a free port, which LocalPort then reports for the client.
  ASSERT_EQ(server.Bind(0), 0);
  const uint16_t port = server.LocalPort();
  ASSERT_NE(port, 0);

  TcpLink client;
  int connected = 1;
  std::string clientGot;
  std::thread peer([&] {
    const auto deadline = std::chrono::steady_clock::now() + kLoopbackBound;
    // The server is bound but does not listen until ListenAccept runs, so early attempts may be
    // refused and are repeated. The start value 1 gets the loop going.
    while (connected != 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      connected = client.Connect("127.0.0.1", port);
    }
    if (connected != 0) return;
    const std::string hello = "GET LIST\r";
    client.Send(reinterpret_cast<const uint8_t*>(hello.data()), hello.size());
    clientGot = ReceiveText([&](uint8_t* b, std::size_t n) { return client.Receive(b, n); }, 5);
  });
  ASSERT_TRUE(server.ListenAccept(static_cast<int>(std::chrono::milliseconds(kLoopbackBound).count())));
  const std::string serverGot = ReceiveText([&](uint8_t* b, std::size_t n) { return server.ReceiveAccepted(b, n); }, 9);
  const std::string reply = "READY";
  EXPECT_EQ(server.SendAccepted(reinterpret_cast<const uint8_t*>(reply.data()), reply.size()), 0);
  // The peer thread writes `connected` and `clientGot`, so they may be read only after the join.
  peer.join();
  EXPECT_EQ(connected, 0);
  EXPECT_EQ(serverGot, "GET LIST\r");
  EXPECT_EQ(clientGot, "READY");

  // The port is taken while the server listens.
  TcpLink second;
  second.SetBindAddress("127.0.0.1");
  EXPECT_EQ(second.Bind(port), 1);
}

TEST(TcpLinkTest, FailuresAreReported) {
  TcpLink probe;
  probe.SetBindAddress("127.0.0.1");
  ASSERT_EQ(probe.Bind(0), 0);
  const uint16_t port = probe.LocalPort();
  // Binding and closing again yields a port number that was free a moment ago, so the connection
  // attempt below finds nobody there.
  probe.Close();

  TcpLink link;
  EXPECT_EQ(link.Connect("127.0.0.1", port), -1);  // nobody listens
  // A text that is no address gives 1, which sets it apart from the -1 of a connection that was
  // refused.
  EXPECT_EQ(link.Connect("no address", port), 1);
  const uint8_t byte = 0;
  EXPECT_EQ(link.Send(&byte, 1), 1);
  EXPECT_EQ(link.SendAccepted(&byte, 1), 1);
  uint8_t buffer[4];
  // Without a connection Receive answers -1 and not 0, while both ways of sending answer 1.
  EXPECT_EQ(link.Receive(buffer, sizeof buffer), -1);
  link.SetBindAddress("not an address");
  EXPECT_EQ(link.Bind(0), 1);
  EXPECT_FALSE(link.ListenAccept(0));
}

}  // namespace
}  // namespace plclink::test
