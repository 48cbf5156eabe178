// The simulated controller's CPU: an ARM Cortex-M3 (Thumb-2) emulated by the
// unicorn library, with its memory regions, registers, address and memory hooks
// and a routine call that runs until the routine returns or its instruction
// budget runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plcsim/InstructionBudget.h"

struct uc_struct;

namespace plcsim {

enum class Reg { R0, R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12, Sp, Lr, Pc };

// Region permissions.
enum Protection : uint32_t { kRead = 1, kWrite = 2, kExecute = 4, kAll = 7 };

struct CallOutcome {
  // Interrupted: ended between two slices (CpuCore::SetSlices).
  enum Status { Returned, Fault, InstructionLimit, Interrupted };
  Status status = Returned;
  uint32_t pc = 0;      // where execution stopped
  uint32_t result = 0;  // r0 when execution stopped
  std::string message;  // the emulator's text for a fault
};

class CpuCore {
 public:
  CpuCore();
  ~CpuCore();
  CpuCore(const CpuCore&) = delete;
  CpuCore& operator=(const CpuCore&) = delete;

  // False when the emulator could not be opened; OpenError() says why.
  bool IsOpen() const { return uc_ != nullptr; }
  const std::string& OpenError() const { return openError_; }

  // Maps [address, address + size), both rounded outward to 4 KiB pages.
  bool Map(uint32_t address, uint32_t size, uint32_t protection);

  bool Write(uint32_t address, const void* data, size_t size);
  // Writes instructions: code translated earlier from these bytes is dropped.
  bool WriteCode(uint32_t address, const void* data, size_t size);
  bool Read(uint32_t address, void* data, size_t size) const;
  bool Write16(uint32_t address, uint16_t value);
  bool Write32(uint32_t address, uint32_t value);
  uint16_t Read16(uint32_t address) const;  // 0 when unmapped
  uint32_t Read32(uint32_t address) const;  // 0 when unmapped

  uint32_t Register(Reg reg) const;
  void SetRegister(Reg reg, uint32_t value);

  // Runs `handler` each time execution reaches `address`, before the
  // instruction there executes.
  bool HookAddress(uint32_t address, std::function<void()> handler);

  // Runs `handler` with the address of every data read or write that starts
  // in [first, last], until RemoveAccessHook is given the answer (0 when the
  // hook could not be set). While any such hook exists, every memory access
  // of the program is slower.
  using AccessHandler = std::function<void(uint32_t address, bool write)>;
  int HookAccesses(uint32_t first, uint32_t last, AccessHandler handler);
  void RemoveAccessHook(int id);
  // The reads alone, for as long as the core lasts.
  bool HookReads(uint32_t first, uint32_t last, std::function<void(uint32_t address)> handler);

  // Calls the Thumb routine at `entry` in the procedure-call form: arguments
  // 1-4 in r0-r3, the others pushed on the stack (the fifth at the top), the
  // return address `returnTrap`; runs until execution reaches the trap, a
  // fault stops it or `maxInstructions` have run since the call or the last
  // RenewInstructionLimit (0: no limit). The stack pointer must have been set.
  // Stack arguments are popped afterwards. Made from inside a hook of a running
  // call, the call runs nested on the stack below the running call's, whose
  // registers and instruction limit come back afterwards.
  CallOutcome Call(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap, uint64_t maxInstructions);
  bool Running() const { return running_; }
  // From inside a hook: the running call's count starts again.
  void RenewInstructionLimit() { budget_.Renew(); }
  // A call (not one nested in it) runs in slices of `slice` instructions (0: whole):
  // between two, the emulator stopped, `between` runs; false from it ends the call
  // (Interrupted).
  void SetSlices(uint64_t slice, std::function<bool()> between) {
    slice_ = slice;
    between_ = std::move(between);
  }

  // The instruction counter, for cost figures: switched on, it counts from 0 every
  // instruction that the calls run (one skipped by its IT condition included);
  // switched off, it keeps its count and costs nothing.
  void CountInstructions(bool on) { budget_.SetCounting(on); }
  uint64_t InstructionsCounted() const { return budget_.Counted(); }

  // Ends a running Call from inside a hook; it reports a fault with `message`.
  void Abort(const std::string& message);
  // Ends a running Call from inside a hook, none of the program's code run after the
  // hook; it reports Interrupted.
  void Interrupt();

 private:
  struct AddressHook;
  struct AccessHook;

  static void OnBlock(uc_struct* uc, uint64_t address, uint32_t size, void* self);
  static uint16_t CodeHalfword(const void* self, uint32_t address);
  void DropTranslatedCode();
  CallOutcome Run(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap, uint64_t maxInstructions,
                  uint64_t slice);
  CallOutcome NestedCall(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap,
                         uint64_t maxInstructions);

  uc_struct* uc_ = nullptr;
  std::string openError_;
  std::string abortMessage_;
  InstructionBudget budget_;
  uint64_t slice_ = 0;
  std::function<bool()> between_;
  uint32_t refusedAt_ = 0;  // the block the budget refused last
  bool interrupted_ = false;
  std::map<uint32_t, std::unique_ptr<AddressHook>> hooks_;
  std::map<int, std::unique_ptr<AccessHook>> accessHooks_;
  std::vector<std::pair<uint64_t, uint64_t>> codeAreas_;  // executable, [first, end)
  int lastAccessHook_ = 0;
  bool running_ = false;
};

}  // namespace plcsim
