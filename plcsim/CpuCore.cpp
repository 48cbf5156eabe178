/*
 * Wraps one Unicorn engine so that host code can load memory, hook addresses and accesses, and
 * call Thumb routines like functions. Call goes to Run, or, when a call is already running, to
 * NestedCall, which saves the outer call's state around another Run. Run sets up registers and
 * stack, starts the engine and works out why it stopped. The block hook asks the instruction
 * budget before each block, and a refusal pauses or ends the run.
 */
#include "plcsim/CpuCore.h"

#include <unicorn/unicorn.h>

namespace plcsim {
namespace {

constexpr uint32_t kPage = 0x1000;

// The table is indexed by the enumerator's value, so its order must match Reg.
int UnicornRegister(Reg reg) {
  static const int ids[] = {UC_ARM_REG_R0,  UC_ARM_REG_R1, UC_ARM_REG_R2, UC_ARM_REG_R3, UC_ARM_REG_R4,  UC_ARM_REG_R5,
                            UC_ARM_REG_R6,  UC_ARM_REG_R7, UC_ARM_REG_R8, UC_ARM_REG_R9, UC_ARM_REG_R10, UC_ARM_REG_R11,
                            UC_ARM_REG_R12, UC_ARM_REG_SP, UC_ARM_REG_LR, UC_ARM_REG_PC};
  return ids[static_cast<int>(reg)];
}

uint32_t UnicornProtection(uint32_t protection) {
  uint32_t perms = UC_PROT_NONE;
  if (protection & kRead) perms |= UC_PROT_READ;
  if (protection & kWrite) perms |= UC_PROT_WRITE;
  if (protection & kExecute) perms |= UC_PROT_EXEC;
  return perms;
}

}  // namespace

// The engine keeps a raw pointer to this object, so it must stay at one address until its hook is
// deleted; the map holds it by unique_ptr for that.
struct CpuCore::AddressHook {
  std::function<void()> handler;
  uc_hook handle = 0;

  static void OnCode(uc_engine*, uint64_t, uint32_t, void* user) { static_cast<AddressHook*>(user)->handler(); }
};

struct CpuCore::AccessHook {
  AccessHandler handler;
  uc_hook handle = 0;

  static void OnAccess(uc_engine*, uc_mem_type type, uint64_t address, int, int64_t, void* user) {
    static_cast<AccessHook*>(user)->handler(static_cast<uint32_t>(address), type == UC_MEM_WRITE);
  }
};

void CpuCore::OnBlock(uc_engine* uc, uint64_t address, uint32_t size, void* self) {
  auto* core = static_cast<CpuCore*>(self);
  if (core->budget_.Enter(static_cast<uint32_t>(address), size, &CodeHalfword, core)) return;
  // The refused block does not run. For a block translated by an earlier call the PC
  // register is not brought up to date: the block's address is where the call stands.
  core->refusedAt_ = static_cast<uint32_t>(address);
  uc_emu_stop(uc);
}

uint16_t CpuCore::CodeHalfword(const void* self, uint32_t address) {
  return static_cast<const CpuCore*>(self)->Read16(address);
}

CpuCore::CpuCore() {
  uc_engine* uc = nullptr;
  uc_err err = uc_open(UC_ARCH_ARM, UC_MODE_THUMB, &uc);
  if (err != UC_ERR_OK) {
    openError_ = uc_strerror(err);
    return;
  }
  // The model must be chosen before anything else touches the engine.
  err = uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M3);
  // The budget sees every block, so it must be there before any code is translated.
  uc_hook block = 0;
  // A range whose start (1) lies above its end (0) means every address to Unicorn.
  if (err == UC_ERR_OK)
    err = uc_hook_add(uc, &block, UC_HOOK_BLOCK, reinterpret_cast<void*>(&CpuCore::OnBlock), this, 1, 0);
  if (err != UC_ERR_OK) {
    openError_ = uc_strerror(err);
    uc_close(uc);
    return;
  }
  // Set only once everything succeeded, so a half-prepared engine, closed above, is neither
  // reported open nor closed again by the destructor.
  uc_ = uc;
}

CpuCore::~CpuCore() {
  if (uc_) uc_close(uc_);
}

// The sums are 64-bit, so a region ending at the top of the 32-bit space does not wrap to 0.
// Address 0x20000FF0 with size 0x20 maps 0x20000000 up to 0x20002000, two pages, because the range
// crosses a page boundary.
bool CpuCore::Map(uint32_t address, uint32_t size, uint32_t protection) {
  uint64_t first = address & ~uint64_t(kPage - 1);
  uint64_t end = (uint64_t(address) + size + kPage - 1) & ~uint64_t(kPage - 1);
  if (uc_mem_map(uc_, first, end - first, UnicornProtection(protection)) != UC_ERR_OK) return false;
  if (protection & kExecute) codeAreas_.emplace_back(first, end);
  return true;
}

bool CpuCore::Write(uint32_t address, const void* data, size_t size) {
  return uc_mem_write(uc_, address, data, size) == UC_ERR_OK;
}

bool CpuCore::WriteCode(uint32_t address, const void* data, size_t size) {
  if (!Write(address, data, size)) return false;
  // The budget reads instructions through CodeHalfword, so it too must drop what it knows of the
  // old bytes.
  budget_.Forget();
  return uc_ctl_remove_cache(uc_, address, uint64_t(address) + size) == UC_ERR_OK;
}

bool CpuCore::Read(uint32_t address, void* data, size_t size) const {
  return uc_mem_read(uc_, address, data, size) == UC_ERR_OK;
}

bool CpuCore::Write16(uint32_t address, uint16_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  return Write(address, bytes, sizeof bytes);
}

bool CpuCore::Write32(uint32_t address, uint32_t value) {
  const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  return Write(address, bytes, sizeof bytes);
}

uint16_t CpuCore::Read16(uint32_t address) const {
  uint8_t bytes[2] = {};
  if (!Read(address, bytes, sizeof bytes)) return 0;
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint32_t CpuCore::Read32(uint32_t address) const {
  uint8_t bytes[4] = {};
  if (!Read(address, bytes, sizeof bytes)) return 0;
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

uint32_t CpuCore::Register(Reg reg) const {
  uint32_t value = 0;
  uc_reg_read(uc_, UnicornRegister(reg), &value);
  return value;
}

void CpuCore::SetRegister(Reg reg, uint32_t value) { uc_reg_write(uc_, UnicornRegister(reg), &value); }

bool CpuCore::HookAddress(uint32_t address, std::function<void()> handler) {
  auto hook = std::make_unique<AddressHook>();
  hook->handler = std::move(handler);
  if (uc_hook_add(uc_, &hook->handle, UC_HOOK_CODE, reinterpret_cast<void*>(&AddressHook::OnCode), hook.get(), address,
                  address) != UC_ERR_OK)
    return false;
  // Code translated before the hook existed would not call it.
  uc_ctl_remove_cache(uc_, address, address + 4);
  // The new hook is set before the old one goes, so a failure above leaves the earlier handler
  // working. The old hook is deleted before the assignment frees its object.
  auto old = hooks_.find(address);
  if (old != hooks_.end()) uc_hook_del(uc_, old->second->handle);
  hooks_[address] = std::move(hook);
  return true;
}

int CpuCore::HookAccesses(uint32_t first, uint32_t last, AccessHandler handler) {
  auto hook = std::make_unique<AccessHook>();
  hook->handler = std::move(handler);
  if (uc_hook_add(uc_, &hook->handle, UC_HOOK_MEM_READ | UC_HOOK_MEM_WRITE,
                  reinterpret_cast<void*>(&AccessHook::OnAccess), hook.get(), first, last) != UC_ERR_OK)
    return 0;
  // Code translated so far accesses memory without calling the hook.
  DropTranslatedCode();
  accessHooks_[++lastAccessHook_] = std::move(hook);
  return lastAccessHook_;
}

bool CpuCore::HookReads(uint32_t first, uint32_t last, std::function<void(uint32_t)> handler) {
  return HookAccesses(first, last, [handler = std::move(handler)](uint32_t address, bool write) {
           if (!write) handler(address);
         }) != 0;
}

void CpuCore::RemoveAccessHook(int id) {
  auto hook = accessHooks_.find(id);
  if (hook == accessHooks_.end()) return;
  // The engine must let go of the pointer before erase frees the object.
  uc_hook_del(uc_, hook->second->handle);
  accessHooks_.erase(hook);
  // Code translated with the hook goes back to the fast path.
  DropTranslatedCode();
}

// Unicorn decides at translation time which accesses call memory hooks. Dropping
// the code areas' translations is quick; flushing the whole cache takes seconds.
void CpuCore::DropTranslatedCode() {
  for (const auto& [first, end] : codeAreas_) uc_ctl_remove_cache(uc_, first, end);
}

CallOutcome CpuCore::Call(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap,
                          uint64_t maxInstructions) {
  if (running_) return NestedCall(entry, args, returnTrap, maxInstructions);
  running_ = true;
  const CallOutcome outcome = Run(entry, args, returnTrap, maxInstructions, between_ ? slice_ : 0);
  running_ = false;
  return outcome;
}

// Unicorn 2 runs an emulation started from inside a hook of another and then goes
// on with the outer one, whose CPU state must be as the hook found it.
CallOutcome CpuCore::NestedCall(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap,
                                uint64_t maxInstructions) {
  uc_context* outer = nullptr;
  if (uc_context_alloc(uc_, &outer) != UC_ERR_OK) return {CallOutcome::Fault, entry, 0, "cannot save the registers"};
  // The context holds registers, not memory: what the nested routine writes to RAM stays there for
  // the outer call to see.
  uc_context_save(uc_, outer);
  // Run resets the budget, the abort message and the interrupt flag for its own use, so the outer
  // call's values are put aside here and put back below.
  const InstructionBudget::Guard guard = budget_.Current();
  const std::string abortMessage = abortMessage_;
  const bool interrupted = interrupted_;
  const CallOutcome outcome = Run(entry, args, returnTrap, maxInstructions, 0);
  uc_context_restore(uc_, outer);
  uc_context_free(outer);
  budget_.Resume(guard);
  abortMessage_ = abortMessage;
  interrupted_ = interrupted;
  return outcome;
}

CallOutcome CpuCore::Run(uint32_t entry, const std::vector<uint32_t>& args, uint32_t returnTrap,
                         uint64_t maxInstructions, uint64_t slice) {
  static const Reg argRegs[] = {Reg::R0, Reg::R1, Reg::R2, Reg::R3};
  // With six arguments and sp at 0x20001000, two are stacked: callSp is 0x20000FF8, the fifth
  // argument goes there and the sixth to 0x20000FFC.
  uint32_t sp = Register(Reg::Sp);
  size_t stacked = args.size() > 4 ? args.size() - 4 : 0;
  uint32_t callSp = sp - static_cast<uint32_t>(4 * stacked);
  for (size_t i = 0; i < args.size(); ++i) {
    if (i < 4)
      SetRegister(argRegs[i], args[i]);
    else
      Write32(callSp + static_cast<uint32_t>(4 * (i - 4)), args[i]);
  }
  SetRegister(Reg::Sp, callSp);
  // Bit 0 set marks a Thumb address; a Cortex-M3 has no ARM state to return to.
  SetRegister(Reg::Lr, returnTrap | 1u);
  abortMessage_.clear();
  interrupted_ = false;
  budget_.Start(maxInstructions);
  budget_.Slice(slice);

  // The engine takes the entry with bit 0 set for Thumb, but compares the end address with the
  // plain PC, so there the bit is cleared. It stops before running the instruction at the trap.
  uc_err err = uc_emu_start(uc_, entry | 1u, returnTrap & ~1u, 0, 0);
  // Between two slices the host has its turn; the call goes on where it paused.
  while (err == UC_ERR_OK && abortMessage_.empty() && !interrupted_ && budget_.TakePause()) {
    const uint32_t pausedAt = refusedAt_;  // a call nested in `between_` refuses blocks of its own
    interrupted_ = !between_();
    refusedAt_ = pausedAt;
    if (interrupted_) break;
    err = uc_emu_start(uc_, pausedAt | 1u, returnTrap & ~1u, 0, 0);
  }
  // Reaching the trap, a stop from a hook and a refusal by the budget all give UC_ERR_OK, so the
  // causes are tested in turn. A PC away from the trap that nothing earlier explains means a
  // refused block, and refusedAt_ gives its position.
  CallOutcome outcome;
  outcome.pc = Register(Reg::Pc);
  outcome.result = Register(Reg::R0);
  if (err != UC_ERR_OK) {
    outcome.status = CallOutcome::Fault;
    outcome.message = uc_strerror(err);
  } else if (!abortMessage_.empty()) {
    outcome.status = CallOutcome::Fault;
    outcome.message = abortMessage_;
  } else if (interrupted_) {
    outcome.status = CallOutcome::Interrupted;
  } else if ((outcome.pc & ~1u) != (returnTrap & ~1u)) {
    outcome.status = CallOutcome::InstructionLimit;
    outcome.pc = refusedAt_;
  }
  // A routine that returned leaves sp at callSp, and the caller drops the stacked arguments. After
  // any other ending sp stays where execution stopped.
  if (outcome.status == CallOutcome::Returned)
    SetRegister(Reg::Sp, Register(Reg::Sp) + static_cast<uint32_t>(4 * stacked));
  return outcome;
}

void CpuCore::Abort(const std::string& message) {
  // Run recognises an abort by a text that is not empty, so `message` needs one.
  abortMessage_ = message;
  uc_emu_stop(uc_);
}

void CpuCore::Interrupt() {
  // Run looks at this flag before it asks the budget for a pause, so the call is not resumed.
  interrupted_ = true;
  uc_emu_stop(uc_);
}

}  // namespace plcsim
