// One running IDE per user and display. The running frame listens on a local socket
// named after the display in the user's runtime folder; a new start that can connect
// to it knows another instance is active. A socket left by a killed instance is
// removed when the next instance marks itself.
#pragma once

#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();

  // The socket's path: "$XDG_RUNTIME_DIR/qzstudio.<display>.instance", without the
  // variable in "$TMPDIR/qzstudio-<user id>" (a folder only its user enters).
  static QString SocketPath();
  // The display the program shows on: the X or Wayland display name (":0.0" as ":0"),
  // else the toolkit's platform ("offscreen").
  static QString DisplayName();
  // True when no running instance answers; touches no file.
  static bool IsOnlyInstance();
  // Starts listening (removing a stale socket first); true when listening.
  bool Mark();

 private:
  static QString SocketFolder();

  std::unique_ptr<QLocalServer> server_;
};
