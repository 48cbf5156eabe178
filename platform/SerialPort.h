// Serial ports over termios. The system names its ports "COM1" to "COM32"; each
// number maps to a device path, by default /dev/ttyS(n-1), and a setting moves any
// number to another device (a USB adapter, or a pseudo-terminal in tests). A port
// also opens by its device path.
//
// An open port is raw 8N1 without flow control, exclusive and non-blocking: a read
// answers at once with what the driver holds.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The device of port `number`; an empty `path` restores the default.
void SetSerialDevicePath(int number, const std::string& path);
std::string SerialDevicePath(int number);
// The serial devices of `folder` (the system's /dev): ttyS<n>, then ttyUSB<n>, then
// ttyACM<n>, each kind by its number, as paths in that folder.
std::vector<std::string> ListSerialDevices(const std::string& folder = "/dev");

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Closes a port already open, then opens `path` at `baud` (a rate termios does not
  // know is refused). False when the device cannot be opened or set up.
  bool Open(const std::string& path, uint32_t baud);
  bool OpenNumber(int number, uint32_t baud) { return Open(SerialDevicePath(number), baud); }
  // Drops DTR, discards both directions and closes; false when nothing was open.
  bool Close();
  // Safe to ask from any thread.
  bool IsOpen() const { return fd_.load() >= 0; }
  int Descriptor() const { return fd_.load(); }

  bool SetBaud(uint32_t baud);
  // The rate the port was opened or last set at; 0 while closed.
  uint32_t Baud() const { return IsOpen() ? baud_.load() : 0; }
  // Bytes waiting to be read, or -1.
  int InputPending() const;
  // Bytes not yet sent by the driver, or -1.
  int OutputPending() const;
  // Up to `n` bytes already received: the count, 0 when none wait, -1 on error.
  int64_t Read(void* data, std::size_t n);
  // Writes all `n` bytes, waiting while the driver's queue is full; false on error.
  bool Write(const void* data, std::size_t n);
  // Waits at most `ms` milliseconds for input: 1 readable, 0 time-out, -1 error.
  int WaitReadable(int ms) const;

 private:
  std::atomic<int> fd_{-1};
  std::atomic<uint32_t> baud_{0};
};

// Makes a pseudo-terminal pair for tests and simulators: the master end (raw, non-
// blocking) in `master` and the slave's device path in `slavePath`. False on failure.
bool OpenPseudoTerminal(int& master, std::string& slavePath);
// Puts a terminal descriptor into raw 8N1 mode at `baud`; false on failure.
bool MakeRaw(int fd, uint32_t baud);

}  // namespace platform
