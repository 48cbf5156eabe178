// What the UDP and TCP sockets share: IPv4 addresses from and to dotted texts, the
// port a socket is bound to, and bounded waits on a descriptor.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace platform {

// `address` (empty: any local address) and `port`; false when the text is no address.
bool MakeSocketAddress(const std::string& address, uint16_t port, sockaddr_in& out);
// "a.b.c.d" of an address whose first octet is the most significant byte.
std::string DottedAddress(uint32_t address);
// The address of a dotted text "a.b.c.d" (each a decimal of 0 to 255), first octet
// in the most significant byte; false for any other text.
bool ParseDottedAddress(const std::string& text, uint32_t& out);
// The local port of socket `fd`, 0 when unbound or closed.
uint16_t BoundPort(int fd);
// Waits at most `ms` milliseconds for `events` (poll events) on `fd`: 1 ready,
// 0 time-out or interrupted, -1 error.
int WaitForEvents(int fd, short events, int ms);

}  // namespace platform
