/*
 * Keeps at most one session controller behind a mutex and lets it override a configuration's link
 * settings. Readers get copies, so address and port belong together even while another thread
 * replaces them.
 */
#include "qzstudio/plclink/SessionController.h"

#include <mutex>

#include "plclink/plclink.h"

namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

// Callers must hold Lock() while they use the returned reference.
std::optional<SessionController>& Current() {
  static std::optional<SessionController> current;
  return current;
}

}  // namespace

void SetSessionController(std::optional<SessionController> controller) {
  std::lock_guard guard(Lock());
  Current() = controller;
}

std::optional<SessionController> GetSessionController() {
  std::lock_guard guard(Lock());
  return Current();
}

void NoteSessionControllerEnded() {
  std::lock_guard guard(Lock());
  // The entry stays, so GetLinkTarget keeps naming it.
  if (Current()) Current()->ended = true;
}

LinkTarget GetLinkTarget(const CommSection& comm) {
  const std::optional<SessionController> session = GetSessionController();
  if (session) return {plclink::kPortUdp, session->address, session->port};
  return {comm.portType, comm.lanAddress, comm.lanPort};
}

CommSection WithSessionController(CommSection comm) {
  const LinkTarget target = GetLinkTarget(comm);
  comm.portType = target.portType;
  comm.lanAddress = target.address;
  comm.lanPort = target.port;
  return comm;
}

bool NamesOwnController(const CommSection& comm) {
  // Serial port 1 without a device path gives false; serial port 2 gives true.
  return comm.portType != plclink::kPortSerial || comm.serialPort != 1 || comm.serialDevice.GetStrLength() > 0;
}
