#include "qzstudio/mainframe/qt/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int kConnectMs = 500;

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketPath() {
  QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder + "/qzstudio.instance";
}

bool SingleInstance::IsOnlyInstance() {
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  return !socket.waitForConnected(kConnectMs);
}

bool SingleInstance::Mark() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (server_->listen(SocketPath())) return true;
  QLocalServer::removeServer(SocketPath());
  return server_->listen(SocketPath());
}
