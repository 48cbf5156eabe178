// Producers of the controller debugger's requests. Each builds the 42-byte
// debugger record in a new ByteBuffer and pushes it as live-control request 24
// (sender 1230, the main frame) into the live-control thread's queue, which
// deletes the buffer. Nothing is made while the live-control thread has no queue.
#pragma once

#include <cstddef>
#include <cstdint>

class ByteBuffer;

inline constexpr uint16_t kDebuggerRequestCode = 24;
inline constexpr uint16_t kLiveControlSubscriber = 1000;
inline constexpr uint16_t kMainFrameSubscriber = 1230;

// The debugger record.
inline constexpr uint16_t kDebuggerRecordSize = 42;
inline constexpr std::size_t kDebuggerRecordCommand = 8;
inline constexpr std::size_t kDebuggerRecordFirst = 10;
inline constexpr std::size_t kDebuggerRecordSecond = 14;
// Key words the controller's monitor expects: the run command's, and the others'
// (the break command carries 0).
inline constexpr uint32_t kDebuggerRunKey = 0x52554E21;    // "!NUR"
inline constexpr uint32_t kDebuggerOtherKey = 0x44424721;  // "!GBD"

// The payload of request 24: a 32-bit word 0, then the buffer's address.
inline constexpr std::size_t kDebuggerPayloadPointer = 4;
inline constexpr uint16_t kDebuggerPayloadSize = kDebuggerPayloadPointer + sizeof(ByteBuffer*);

// The buffer a request 24 payload carries.
ByteBuffer* DebuggerPayloadBuffer(const uint8_t* payload);

// Each returns 0.
int Debugger_Run();
int Debugger_Break();
int Debugger_Command68();
int Debugger_ReadStatus();
int Debugger_ReadProcessSP(uint32_t first, uint32_t second);
