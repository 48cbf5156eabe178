#include "plcsim/InstructionBudget.h"

namespace plcsim {

bool InstructionBudget::Enter(uint32_t address, uint32_t size, HalfwordReader read16, const void* context) {
  if (!Limited() && !counting_ && slice_ == 0) return true;
  const uint32_t instructions = Instructions(address, size, read16, context);
  if (Limited() && used_ + instructions > limit_) return false;
  if (slice_ != 0 && used_ >= pauseAt_) {
    pauseAt_ = used_ + slice_;
    paused_ = true;
    return false;
  }
  used_ += instructions;
  if (counting_) counted_ += instructions;
  return true;
}

uint32_t InstructionBudget::Instructions(uint32_t address, uint32_t size, HalfwordReader read16, const void* context) {
  Block& block = cache_[(address >> 1) % kCacheSlots];
  if (block.address != address || block.size != size || block.instructions == 0)
    block = {address, size, CountInstructions(address, size, read16, context)};
  return block.instructions;
}

// A halfword whose top five bits are 0b11101, 0b11110 or 0b11111 opens a 32-bit
// instruction. An empty block still counts one, so that nothing runs for free.
uint32_t InstructionBudget::CountInstructions(uint32_t address, uint32_t size, HalfwordReader read16,
                                              const void* context) {
  uint32_t count = 0;
  for (uint32_t offset = 0; offset < size; ++count) offset += (read16(context, address + offset) >> 11) >= 0x1D ? 4 : 2;
  return count == 0 ? 1 : count;
}

}  // namespace plcsim
