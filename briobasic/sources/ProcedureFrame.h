// ProcedureFrame: the stack frame of the routine being compiled (a procedure or the
// entry point). From sp upwards: the homes of the arguments and of the variables
// placed in the frame, then the slots of results spilled past r11; above them the
// saved r4 to r11 registers and lr. The frame keeps sp 8-byte aligned in the body.
#pragma once

#include <cstdint>

namespace brio {

class ProcedureFrame {
 public:
  static constexpr int32_t kSpillSlotBytes = 4;

  void Reset() { *this = ProcedureFrame{}; }
  // A home for a value of `bytes`, aligned to its size (at most 4); its offset.
  int32_t TakeVariableSlot(int32_t bytes);
  int32_t VariableBytes() const { return variableBytes_; }

  // Each statement hands out its spill slots afresh, after the variable area.
  void StartStatement() { spillCursor_ = 0; }
  int32_t TakeSpillSlot();
  int32_t SpillBytes() const { return spillHigh_; }

  // The bytes reserved below `savedWords` pushed words (registers and lr) so that
  // sp stays 8-byte aligned for a caller that called with an aligned stack.
  int32_t Size(int32_t savedWords) const;

 private:
  int32_t variableBytes_ = 0;
  int32_t spillCursor_ = 0;
  int32_t spillHigh_ = 0;
};

// The frame of the routine being compiled.
ProcedureFrame& CurrentFrame();

}  // namespace brio
