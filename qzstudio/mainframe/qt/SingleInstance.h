// One running IDE per user session. The running frame listens on a local socket at
// an absolute path in the user's runtime folder; a new start that can connect to it
// knows another instance is active. A socket left by a killed instance is removed
// when the next instance marks itself.
#pragma once

#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance {
 public:
  SingleInstance();
  ~SingleInstance();

  // The socket's path: "$XDG_RUNTIME_DIR/qzstudio.instance" (the toolkit's runtime
  // folder when the variable is not set).
  static QString SocketPath();
  // True when no running instance answers; touches no file.
  static bool IsOnlyInstance();
  // Starts listening (removing a stale socket first); true when listening.
  bool Mark();

 private:
  std::unique_ptr<QLocalServer> server_;
};
