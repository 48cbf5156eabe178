/*
 * Turns each debugger command into a fixed-size record and queues the address of a heap copy, not
 * the bytes themselves. The public functions differ only in the key, command, operands and trace
 * text they give to Send. A successful push hands the buffer over, and the receiver gets it back
 * with DebuggerPayloadBuffer.
 */
#include "qzstudio/diagnostics/DebuggerRequests.h"

#include <cstring>

#include "commons/records/LittleEndian.h"
#include "commons/streams/ByteBuffer.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/Diag.h"

namespace {

enum : uint8_t { kCmdReadProcessSP = 7, kCmdBreak = 8, kCmdRun = 11, kCmdReadStatus = 13, kCmd68 = 68 };

void Send(uint32_t key, uint8_t command, uint32_t first, uint32_t second, const char* trace) {
  Dispatcher& dispatcher = GetDispatcher();
  DispatcherQueue* queue = dispatcher.GetQueue(kLiveControlSubscriber);
  if (queue == nullptr || dispatcher.IsEnabled(kLiveControlSubscriber) == 0) return;
  if (trace != nullptr) DiagTrace(trace);
  // Zeroed first, because bytes 4 to 7, 9 and 18 to 41 are not written below.
  uint8_t record[kDebuggerRecordSize] = {};
  EncodeLittleEndian(key, record);
  record[kDebuggerRecordCommand] = command;
  EncodeLittleEndian(first, record + kDebuggerRecordFirst);
  EncodeLittleEndian(second, record + kDebuggerRecordSecond);
  ByteBuffer* buffer = nullptr;
  if (ByteBuffer::CreateCopy(&buffer, record, sizeof record) == nullptr) return;
  uint8_t payload[kDebuggerPayloadSize] = {};
  // Copied bytewise because offset 4 need not be aligned for a pointer.
  std::memcpy(payload + kDebuggerPayloadPointer, &buffer, sizeof buffer);
  // After a failed push no receiver will see the buffer, so it is still ours to delete.
  if (queue->Push(kDebuggerRequestCode, kMainFrameSubscriber, payload, sizeof payload) == 0)
    ByteBuffer::Delete(&buffer);
}

}  // namespace

ByteBuffer* DebuggerPayloadBuffer(const uint8_t* payload) {
  ByteBuffer* buffer = nullptr;
  std::memcpy(&buffer, payload + kDebuggerPayloadPointer, sizeof buffer);
  return buffer;
}

int Debugger_Run() {
  Send(kDebuggerRunKey, kCmdRun, 0, 0, "DEBUGGER: Run\n");
  return 0;
}

int Debugger_Break() {
  Send(0, kCmdBreak, 0, 0, "DEBUGGER: Break\n");
  return 0;
}

int Debugger_Command68() {
  Send(kDebuggerOtherKey, kCmd68, 0, 0, nullptr);
  return 0;
}

int Debugger_ReadStatus() {
  Send(kDebuggerOtherKey, kCmdReadStatus, 0, 0, "DEBUGGER: <Read Status>\n");
  return 0;
}

int Debugger_ReadProcessSP(uint32_t first, uint32_t second) {
  // Only the low 16 bits of the second operand are sent: 0xAABB0028 goes out as 0x28.
  Send(kDebuggerOtherKey, kCmdReadProcessSP, first, second & 0xFFFF, "DEBUGGER: <Reading process SP>\n");
  return 0;
}
