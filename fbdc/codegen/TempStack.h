// The temporary values of a tree: intermediate results parked in the "__Nodes__" area
// while the tree's code is written. Each push emits the store through the lowering
// and comments it in the p-code listing; a release drops the owner's values from the
// top. Offsets are 16-bit; an area beyond what an ldr/str immediate reaches (4095
// bytes) is refused with 707.
#pragma once

#include <cstdint>
#include <vector>

struct TempValue {
  uint16_t owner = 0;  // the component whose operation stored the value
  uint16_t plug = 0;
  uint16_t size = 0;
  uint8_t type = 0;
  uint8_t spare = 0;
  uint8_t argumentSlot = 0;  // of the plug: 1-4 r0-r3, bit 7 a stack slot
  uint32_t reference = 0;    // the running STKP number
};

// The lowering's store of a value of `type` from `slot` at `offset`, and its stack
// adjustment after released values.
using TempStoreEmitter = void (*)(uint16_t type, uint16_t offset, uint8_t slot);
using TempReleaseEmitter = void (*)(uint16_t bytes);

// What the temporary values of a compilation hold (kept by the compilation).
struct TempStackState {
  std::vector<TempValue> values;
  uint16_t offset = 0;
  uint16_t highWater = 0;
  uint32_t reference = 0;
  TempStoreEmitter store = nullptr;
  TempReleaseEmitter release = nullptr;
};

void SetTempStackEmitters(TempStoreEmitter store, TempReleaseEmitter release);

inline constexpr uint16_t kMaxTempArea = 4095;

// 0, or 707 when the value would pass the reachable area.
uint16_t TempStackPush(uint16_t owner, uint16_t plug, uint16_t type);
// The bytes of stack slots released.
uint16_t TempStackRelease(uint16_t owner);
// The code generator's names of the same operations.
inline uint16_t OperandStackPush(uint16_t owner, uint16_t plug, uint16_t type) {
  return TempStackPush(owner, plug, type);
}
inline uint16_t OperandStackRelease(uint16_t owner) { return TempStackRelease(owner); }
uint16_t GetTempStackDepth();
// The value at `index`, counted from the bottom (below the depth).
const TempValue& GetTempValue(uint16_t index);
uint16_t GetTempStackOffset();
// The largest offset of the compilation: the size of "__Nodes__".
uint16_t GetTempStackHighWater();
