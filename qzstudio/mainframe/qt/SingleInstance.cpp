/*
 * Builds a socket path from the user's runtime folder and the display name, probes it by
 * connecting, and claims it by listening. IsOnlyInstance must be asked before Mark, because Mark
 * removes whatever socket stands in its way. The claim lasts as long as the object that owns the
 * server.
 */
#include "qzstudio/mainframe/qt/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/Process.h"

namespace {

constexpr int kConnectMs = 500;

}  // namespace

SingleInstance::SingleInstance() = default;

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DisplayName() {
  const QString platform = QGuiApplication::platformName();
  QString display = platform == "xcb"       ? qEnvironmentVariable("DISPLAY")
                    : platform == "wayland" ? qEnvironmentVariable("WAYLAND_DISPLAY")
                                            : QString();
  if (display.isEmpty()) return platform.isEmpty() ? QString("none") : platform;
  // ":0" and ":0.0" are one display; a path separator has no place in a file name.
  const qsizetype colon = display.lastIndexOf(':');
  // The dot is looked for after the last colon, so dots in a host name do not count:
  // "my.host:10.0" becomes "my.host:10". A name without a colon, such as "wayland-0", stays whole.
  const qsizetype dot = display.indexOf('.', colon + 1);
  if (colon >= 0 && dot > colon) display.truncate(dot);
  return display.replace('/', '_');
}

QString SingleInstance::SocketFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty()) return runtime;
  // The user's own folder in the temporary folder, which no other user can enter.
  const QString temporary = qEnvironmentVariable("TMPDIR", "/tmp");
  const QString folder = QString("%1/qzstudio-%2").arg(temporary).arg(platform::CurrentUserId());
  QDir().mkpath(folder);
  // Set on each call, because mkpath leaves the permissions of an existing folder alone.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return folder;
}

QString SingleInstance::SocketPath() { return SocketFolder() + "/qzstudio." + DisplayName() + ".instance"; }

bool SingleInstance::IsOnlyInstance() {
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  // A refused connection and one not made within 500 ms both count as no instance. The call blocks
  // for that time at most.
  return !socket.waitForConnected(kConnectMs);
}

bool SingleInstance::Mark() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (server_->listen(SocketPath())) return true;
  QLocalServer::removeServer(SocketPath());
  return server_->listen(SocketPath());
}
