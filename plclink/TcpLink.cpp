/*
 * Wraps two sockets, with the own one used either to listen or to connect. A server calls Bind,
 * then ListenAccept, and talks over the accepted socket; a client calls Connect and uses the own
 * one.
 */
#include "plclink/TcpLink.h"

namespace plclink {

int TcpLink::Bind(uint16_t port) {
  if (own_.Open() && own_.Bind(bindAddress_, port)) return 0;
  // Reached when opening or binding failed; a half-prepared socket is not kept.
  own_.Close();
  return 1;
}

bool TcpLink::ListenAccept(int waitMs) { return own_.Listen(kBacklog) && own_.Accept(accepted_, waitMs); }

int TcpLink::Connect(const std::string& address, uint16_t port) {
  const int result = own_.Connect(address, port, kConnectWaitMs);
  if (result == 0) own_.SetReceiveTimeout(kReceiveTimeoutMs);
  return result;
}

int TcpLink::SendAccepted(const uint8_t* bytes, std::size_t n) { return accepted_.Send(bytes, n, kSendWaitMs) ? 0 : 1; }

int TcpLink::Send(const uint8_t* bytes, std::size_t n) { return own_.Send(bytes, n, kSendWaitMs) ? 0 : 1; }

void TcpLink::Close() {
  accepted_.Close();
  own_.Close();
}

}  // namespace plclink
