// The controller a session reaches in place of the one its configuration names: the
// simulated controller the program started beside itself because the configuration
// names none of the user's own. It lives in memory only, so a save of the
// configuration never writes it, and the user's own choice in the Port settings ends
// it. Any thread may read it.
#pragma once

#include <cstdint>
#include <optional>

#include "commons/xml/IDEConfiguration.h"

// The LAN link to a controller's address and UDP port.
struct SessionController {
  uint32_t address;  // IPv4, first octet in the most significant byte
  uint16_t port;
  bool ended = false;  // it has ended; the link names it until another takes its place
};

// Puts the session's controller in; nothing: the configured one again.
void SetSessionController(std::optional<SessionController> controller);
std::optional<SessionController> GetSessionController();
// The session's controller, when there is one, has ended.
void NoteSessionControllerEnded();

// What the link reaches: the port type, LAN address and UDP port of `comm`, or those
// of the session's controller (the LAN link).
struct LinkTarget {
  uint8_t portType;
  uint32_t address;
  uint16_t port;
};
LinkTarget GetLinkTarget(const CommSection& comm);

// `comm` with the session's controller put in its port type, address and port.
CommSection WithSessionController(CommSection comm);

// Whether `comm` names a controller of the user's own: any link but the one a fresh
// configuration holds, the serial port COM1 by its number (a controller on that port
// is named by its device path, /dev/ttyS0).
bool NamesOwnController(const CommSection& comm);
