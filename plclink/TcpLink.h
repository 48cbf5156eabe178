// The TCP part of a socket record: its own socket (bound and listening, or
// connected) and the connection it accepted. Sockets are non-blocking and every wait
// is bounded; both close with the record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TcpSocket.h"

namespace plclink {

class TcpLink {
 public:
  // The local address the server binds to unless a setting moves it: the loopback
  // address, so that the text commands are open to other machines only when asked.
  static constexpr const char* kDefaultBindAddress = "127.0.0.1";
  static constexpr int kBacklog = 5;
  static constexpr int kReceiveTimeoutMs = 10;
  static constexpr int kConnectWaitMs = 2000;
  static constexpr int kSendWaitMs = 1000;

  void SetBindAddress(const std::string& address) { bindAddress_ = address; }

  // 0 when a socket is bound to `port` on the bind address, 1 otherwise.
  int Bind(uint16_t port);
  uint16_t LocalPort() const { return own_.LocalPort(); }
  // Listens and waits at most `waitMs` for a connection, which the record keeps.
  bool ListenAccept(int waitMs);
  // 0 connected, -1 when the connection fails, 1 when no socket could be had.
  int Connect(const std::string& address, uint16_t port);
  // 0 sent, 1 socket error: on the accepted connection and on the own socket.
  int SendAccepted(const uint8_t* bytes, std::size_t n);
  int Send(const uint8_t* bytes, std::size_t n);
  // One receive on the own socket: the count, 0 when nothing waits, -1 on error.
  int64_t Receive(uint8_t* buffer, std::size_t size) { return own_.Receive(buffer, size); }
  // One receive on the accepted connection.
  int64_t ReceiveAccepted(uint8_t* buffer, std::size_t size) { return accepted_.Receive(buffer, size); }
  void Close();

 private:
  std::string bindAddress_ = kDefaultBindAddress;
  platform::TcpSocket own_;
  platform::TcpSocket accepted_;
};

}  // namespace plclink
