/*
 * Opens serial devices through termios and moves bytes with calls that return at once. Open
 * configures the descriptor with MakeRaw and only then stores it in fd_, the atomic the other
 * methods test, where -1 means closed. Reads never wait, so a caller pairs them with WaitReadable;
 * Write polls when the driver's queue is full. The table of device path overrides is shared by the
 * whole process and guarded by one mutex.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <string_view>

#include "platform/File.h"

namespace platform {
namespace {

// A function-local static is built on first use, so paths can be set even while other statics are
// being initialised; the map below works the same way.
std::mutex& PathMutex() {
  static std::mutex m;
  return m;
}

std::map<int, std::string>& PathOverrides() {
  static std::map<int, std::string> paths;
  return paths;
}

struct BaudCode {
  uint32_t rate;
  speed_t code;
};

constexpr BaudCode kBauds[] = {{300, B300},   {600, B600},     {1200, B1200},   {2400, B2400},   {4800, B4800},
                               {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

// Only exact rates match: 9600 gives B9600, while 14400 is not in the table and returns false with
// `code` untouched.
bool SpeedOf(uint32_t baud, speed_t& code) {
  for (const BaudCode& b : kBauds) {
    if (b.rate != baud) continue;
    code = b.code;
    return true;
  }
  return false;
}

// The kinds of serial device names, in the order they are listed.
constexpr std::string_view kSerialKinds[] = {"ttyS", "ttyUSB", "ttyACM"};

// The number behind a kind's name ("ttyUSB12" -> 12); false for any other name.
bool SerialNumber(std::string_view name, std::string_view kind, unsigned& number) {
  // One to four digits may follow the kind, so the number stays at or below 9999 and cannot
  // overflow. "ttyS" alone and "ttyS12345" are refused.
  if (name.size() <= kind.size() || name.size() > kind.size() + 4 || !name.starts_with(kind)) return false;
  number = 0;
  for (const char c : name.substr(kind.size())) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

}  // namespace

void SetSerialDevicePath(int number, const std::string& path) {
  std::lock_guard lock(PathMutex());
  if (path.empty()) {
    PathOverrides().erase(number);
    return;
  }
  PathOverrides()[number] = path;
}

std::string SerialDevicePath(int number) {
  {
    std::lock_guard lock(PathMutex());
    // The path is copied out while the lock is held, so a later change of the map cannot affect
    // what the caller got.
    const auto it = PathOverrides().find(number);
    if (it != PathOverrides().end()) return it->second;
  }
  // Port numbers start at 1 and ttyS devices at 0: port 1 is /dev/ttyS0.
  return "/dev/ttyS" + std::to_string(number - 1);
}

std::vector<std::string> ListSerialDevices(const std::string& folder) {
  std::vector<std::string> devices;
  std::vector<std::string> names;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + '/';
  for (const std::string_view kind : kSerialKinds) {
    names.clear();
    ListFolder(folder, kind, names);
    std::vector<std::pair<unsigned, std::string>> numbered;
    for (const std::string& name : names) {
      unsigned number = 0;
      if (SerialNumber(name, kind, number)) numbered.emplace_back(number, name);
    }
    // Pairs compare by number first, so ttyUSB2 comes before ttyUSB10; sorting the names alone
    // would reverse them.
    std::sort(numbered.begin(), numbered.end());
    for (const auto& [number, name] : numbered) devices.push_back(prefix + name);
  }
  return devices;
}

bool MakeRaw(int fd, uint32_t baud) {
  speed_t speed;
  termios tio{};
  // The rate is looked up first, so an unknown one leaves the terminal's settings as they were.
  if (!SpeedOf(baud, speed) || tcgetattr(fd, &tio) != 0) return false;
  cfmakeraw(&tio);
  // CSIZE is a field of several bits and must be cleared before CS8 is put in. Clearing CSTOPB
  // gives one stop bit, and CLOCAL below makes the driver ignore the modem's carrier line.
  tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
  tio.c_cflag |= CS8 | CLOCAL | CREAD;
  tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  // With both at 0 a read does not wait for a first byte or a timer; it returns 0 when nothing is
  // queued.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

SerialPort::~SerialPort() { Close(); }

bool SerialPort::Open(const std::string& path, uint32_t baud) {
  Close();
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // TIOCEXCL makes later opens of the device fail while this one lasts, except for privileged
  // processes.
  if (ioctl(fd, TIOCEXCL) != 0 || !MakeRaw(fd, baud)) {
    ::close(fd);
    return false;
  }
  // Drops bytes that were queued before the new settings applied, perhaps received at another
  // rate.
  tcflush(fd, TCIOFLUSH);
  baud_ = baud;
  fd_ = fd;
  return true;
}

bool SerialPort::Close() {
  // The exchange hands the descriptor to one caller only, so two threads closing at once cannot
  // both close it.
  const int fd = fd_.exchange(-1);
  if (fd < 0) return false;
  int dtr = TIOCM_DTR;
  ioctl(fd, TIOCMBIC, &dtr);
  // Unsent output is thrown away here; a caller that needs it on the line waits for OutputPending
  // to reach 0 before closing.
  tcflush(fd, TCIOFLUSH);
  ::close(fd);
  return true;
}

bool SerialPort::SetBaud(uint32_t baud) {
  if (fd_ < 0 || !MakeRaw(fd_, baud)) return false;
  baud_ = baud;
  return true;
}

int SerialPort::InputPending() const {
  int n = 0;
  return (fd_ >= 0 && ioctl(fd_, FIONREAD, &n) == 0) ? n : -1;
}

int SerialPort::OutputPending() const {
  int n = 0;
  return (fd_ >= 0 && ioctl(fd_, TIOCOUTQ, &n) == 0) ? n : -1;
}

int64_t SerialPort::Read(void* data, std::size_t n) {
  if (fd_ < 0) return -1;
  for (;;) {
    const ssize_t got = ::read(fd_, data, n);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    // An empty queue on a non-blocking descriptor is no error, so it is reported as 0 bytes.
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
  }
}

bool SerialPort::Write(const void* data, std::size_t n) {
  if (fd_ < 0) return false;
  const auto* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    const ssize_t put = ::write(fd_, p, n);
    if (put > 0) {
      p += put;
      n -= static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd out{fd_, POLLOUT, 0};
    // A time-out here is no failure: the loop tries the write again, so the call lasts as long as
    // the queue stays full.
    if (poll(&out, 1, 1000) < 0 && errno != EINTR) return false;
  }
  return true;
}

int SerialPort::WaitReadable(int ms) const {
  if (fd_ < 0) return -1;
  pollfd in{fd_, POLLIN, 0};
  const int r = poll(&in, 1, ms);
  if (r < 0) return errno == EINTR ? 0 : -1;
  return r > 0 ? 1 : 0;
}

bool OpenPseudoTerminal(int& master, std::string& slavePath) {
  const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  char name[128];
  // The slave end can be opened only after grantpt and unlockpt, so both run before its path is
  // handed out. On success the caller owns the master descriptor.
  if (grantpt(fd) != 0 || unlockpt(fd) != 0 || ptsname_r(fd, name, sizeof name) != 0 || !MakeRaw(fd, 115200)) {
    ::close(fd);
    return false;
  }
  master = fd;
  slavePath = name;
  return true;
}

}  // namespace platform
