// ProcedureFrame: the stack frame of the routine being compiled (a procedure or the
// entry point). From sp upwards: the homes of the arguments and of the variables
// placed in the frame, then the slots of results spilled past r11; above them the
// saved r4 to r11 registers and lr. The frame keeps sp 8-byte aligned in the body.
#pragma once

#include <cstdint>
#include <vector>

namespace brio {

class ProcedureFrame {
 public:
  static constexpr int32_t kSpillSlotBytes = 4;

  void Reset() { *this = ProcedureFrame{}; }
  // A home for a value of `bytes`, aligned to its size (at most 4); its offset.
  int32_t TakeVariableSlot(int32_t bytes);
  int32_t VariableBytes() const { return variableBytes_; }

  // Each statement hands out its spill slots afresh, after the variable area and the
  // held slots.
  void StartStatement() { spillCursor_ = heldBytes_; }
  int32_t TakeSpillSlot();
  // A spill slot that outlives the statement taking it: it lies past every slot the
  // statement took so far, and the statements nested in it (a loop's body) spill
  // past it until ReleaseSpillSlot gives the last held slot up.
  int32_t HoldSpillSlot();
  void ReleaseSpillSlot();
  int32_t SpillBytes() const { return spillHigh_; }

  // The bytes reserved below `savedWords` pushed words (registers and lr) so that
  // sp stays 8-byte aligned for a caller that called with an aligned stack.
  int32_t Size(int32_t savedWords) const;

 private:
  int32_t variableBytes_ = 0;
  int32_t spillCursor_ = 0;
  int32_t spillHigh_ = 0;
  int32_t heldBytes_ = 0;
  std::vector<int32_t> heldBefore_;
};

// The frame of the routine being compiled.
ProcedureFrame& CurrentFrame();

}  // namespace brio
