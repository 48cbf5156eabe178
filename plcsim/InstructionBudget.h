// The runaway guard of a call: how many instructions the program may still run,
// and where its run pauses next when it runs in slices; and, while a test has
// switched it on, the count of every instruction run.
//
// The emulator reports every block it is about to execute (its address and size in
// bytes); the budget counts the block's Thumb instructions, decoded once per block
// and kept in a small cache, and refuses the block that would pass the limit. As the
// report is part of every translated block from the first, the guard holds however
// the code was run before. An instruction skipped by its IT condition counts as run,
// as it takes its cycle on the processor. A block refused for a pause runs when the
// call goes on; one refused for the limit never does.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace plcsim {

class InstructionBudget {
 public:
  // The instructions of a block of `size` bytes, read with `read16` (a halfword at
  // an address).
  using HalfwordReader = uint16_t (*)(const void* context, uint32_t address);

  // 0: no limit. The call runs without pauses until Slice says otherwise.
  void Start(uint64_t limit) {
    limit_ = limit;
    slice_ = 0;
    Renew();
  }
  // From now on the call pauses each time `slice` more instructions have run (0: never).
  void Slice(uint64_t slice) {
    slice_ = slice;
    pauseAt_ = used_ + slice;
  }
  // The count starts again from 0 (the program showed it is alive).
  void Renew() {
    used_ = 0;
    pauseAt_ = slice_;
  }
  bool Limited() const { return limit_ != 0; }
  // True once after a block was refused for a pause, not for the limit.
  bool TakePause() { return std::exchange(paused_, false); }
  // A running call's limit, use and slices, kept while a call nested in it runs.
  struct Guard {
    uint64_t limit = 0;
    uint64_t used = 0;
    uint64_t slice = 0;
    uint64_t pauseAt = 0;
  };
  Guard Current() const { return {limit_, used_, slice_, pauseAt_}; }
  void Resume(const Guard& guard) {
    limit_ = guard.limit;
    used_ = guard.used;
    slice_ = guard.slice;
    pauseAt_ = guard.pauseAt;
    paused_ = false;
  }

  // Counting of the instructions run starts from 0, or stops with its count kept;
  // the count spans calls.
  void SetCounting(bool on) {
    counting_ = on;
    if (on) counted_ = 0;
  }
  uint64_t Counted() const { return counted_; }

  // True when the block may run (its instructions are then counted).
  bool Enter(uint32_t address, uint32_t size, HalfwordReader read16, const void* context);
  // Code was rewritten: the counts kept for it are dropped.
  void Forget() { cache_ = {}; }

 private:
  struct Block {
    uint32_t address = 0;
    uint32_t size = 0;
    uint32_t instructions = 0;
  };
  static constexpr uint32_t kCacheSlots = 4096;

  static uint32_t CountInstructions(uint32_t address, uint32_t size, HalfwordReader read16, const void* context);

  uint32_t Instructions(uint32_t address, uint32_t size, HalfwordReader read16, const void* context);

  uint64_t limit_ = 0;
  uint64_t used_ = 0;
  uint64_t slice_ = 0;
  uint64_t pauseAt_ = 0;
  bool paused_ = false;
  bool counting_ = false;
  uint64_t counted_ = 0;
  std::array<Block, kCacheSlots> cache_{};
};

}  // namespace plcsim
