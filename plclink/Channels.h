// The three channels the command families talk to: 0 the serial port, 1 the UDP
// character stream (a serial line tunnelled through a gateway), 2 the UDP frame
// link. Channel 0 is driven from the command thread; channels 1 and 2 reach their
// worker (UdpWorkers) through locked queues and the transmit packet ring. Any other
// channel number does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "platform/SerialPort.h"
#include "platform/Wakeup.h"
#include "plclink/CharQueue.h"
#include "plclink/PacketRing.h"

namespace plclink {

class FrameEncoder;
class TimeBase;

class Channels {
 public:
  static constexpr uint16_t kPacketSlots = 64;
  static constexpr uint16_t kPacketSize = 560;

  explicit Channels(TimeBase& time);

  platform::SerialPort& Serial() { return serial_; }
  TimeBase& Time() { return time_; }

  bool HasInput(int channel);
  uint8_t PeekByte(int channel);
  int DropByte(int channel);
  int PutByte(int channel, uint8_t b);
  void PutString(int channel, const char* text);
  void PutBuffer(int channel, const uint8_t* bytes, std::size_t n);
  int SendText(int channel, const char* text);
  int SendTextPaced(int channel, const char* text, uint32_t pauseMs);
  void SendFrame(int channel, const FrameEncoder& frame);
  // Waits for input until countdown `slot` expires; true when input waits.
  bool WaitInput(int channel, int slot);
  // Discards every received byte of the channel.
  void DropInput(int channel);
  // Empties channel 0's receive queue and both queues of channels 1 and 2.
  void FlushAll();

  CharQueue serialIn;
  CharQueue streamIn;
  CharQueue streamOut;
  CharQueue frameIn;
  CharQueue frameBytes;
  PacketRing frameOut;
  // Signalled whenever bytes or a packet are handed to a UDP worker.
  platform::Wakeup transmitted;

 private:
  CharQueue* Input(int channel);
  CharQueue* Output(int channel);
  bool ReadSerial();

  TimeBase& time_;
  platform::SerialPort serial_;
  // Keeps whole frames and texts together when two threads send at once.
  std::mutex send_;
};

}  // namespace plclink
