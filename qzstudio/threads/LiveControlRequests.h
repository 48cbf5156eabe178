// The requests of the live-control thread: each client puts a request into the
// thread's dispatcher queue (id 1000) and, where an answer exists, gets the reply
// code request + 1000 from the thread. A request taken while the thread is not
// online is refused (status byte 255, result codes::kLiveControlRefused, nothing sent to the controller),
// except connect and debugger requests. All fields are little-endian.
#pragma once

#include <cstdint>

constexpr uint16_t SUBSCRIBER_LIVECONTROL = 1000;
constexpr uint16_t SUBSCRIBER_MAINFRAME = 1230;
constexpr uint16_t kLiveControlReplyOffset = 1000;
constexpr uint8_t kLiveControlFailed = 255;

enum : uint16_t {
  REQ_LIVECONTROLMSG_READ_BIT = 1,
  REQ_LIVECONTROLMSG_WRITE_BIT = 2,
  REQ_LIVECONTROLMSG_READ_WORDS = 3,
  REQ_LIVECONTROLMSG_WRITE_WORDS = 4,
  REQ_LIVECONTROLMSG_READ_RTC = 5,
  REQ_LIVECONTROLMSG_WRITE_RTC = 6,
  REQ_LIVECONTROLMSG_UPLOAD_ANIMATION = 7,
  REQ_LIVECONTROLMSG_UPLOAD_WATCHES = 8,
  REQ_LIVECONTROLMSG_READ_WEEKTIMER = 9,
  REQ_LIVECONTROLMSG_WRITE_WEEKTIMER = 10,
  REQ_LIVECONTROLMSG_WRITE_FESTIVITIES = 11,
  REQ_LIVECONTROLMSG_READ_FESTIVITIES = 13,
  REQ_LIVECONTROLMSG_PLC_RUN = 14,
  REQ_LIVECONTROLMSG_PLC_STOP = 15,
  REQ_LIVECONTROLMSG_PLC_CONNECT = 16,
  REQ_LIVECONTROLMSG_PLC_DISCONNECT = 17,
  REQ_LIVECONTROLMSG_PLC_SYNC = 18,
  REQ_LIVECONTROLMSG_PLC_DOWNLOAD = 19,
  REQ_LIVECONTROLMSG_READ_MEMORY = 20,
  REQ_LIVECONTROLMSG_DEBUGGER = 24,
};

// The largest request payload (the festivities).
constexpr uint16_t kLiveControlMaxRequest = 1024;
// The payload of the debugger request: at 4 the pointer to the ByteBuffer of the
// 42-byte debugger record, and of its reply: status, result, at 4 the pointer to a
// new ByteBuffer with the reply bytes (or null), which the receiver owns.
constexpr uint16_t kDebuggerPayload = 4 + sizeof(void*);

// Runs the handler of one request from `client`; codes without a handler are dropped.
void LiveControl_Handle(uint16_t code, uint16_t client, const uint8_t* payload, uint16_t length, int online);

// Request producers: 0 when the live-control queue does not exist, else the
// request is pushed with `client` as the sender and 1.
int LiveControl_ReadBit(uint16_t client, uint16_t word, uint32_t bit);
int LiveControl_WriteBit(uint16_t client, uint16_t word, uint32_t bit, uint32_t value);
int LiveControl_ReadWord(uint16_t client, uint16_t word);
int LiveControl_ReadDoubleWord(uint16_t client, uint16_t word);
int LiveControl_WriteWord(uint16_t client, uint16_t word, uint16_t value);
int LiveControl_WriteDoubleWord(uint16_t client, uint16_t word, uint32_t value);
// Pushes a request of no payload (run, stop, uploads) into the live-control queue.
int LiveControl_Push(uint16_t code, uint16_t client);
