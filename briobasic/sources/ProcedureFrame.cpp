/*
 * Hands out sp-relative offsets in one routine's frame. Spill offsets start from the variable
 * total at that moment, so variable homes have to be taken before the first spill slot.
 */
#include "briobasic/sources/ProcedureFrame.h"

#include "briobasic/sources/Compilation.h"

namespace brio {
namespace {

int32_t RoundUp(int32_t value, int32_t step) { return (value + step - 1) / step * step; }

}  // namespace

int32_t ProcedureFrame::TakeVariableSlot(int32_t bytes) {
  const int32_t alignment = bytes >= 4 ? 4 : bytes < 1 ? 1 : bytes;
  const int32_t offset = RoundUp(variableBytes_, alignment);
  variableBytes_ = offset + (bytes < 1 ? 1 : bytes);
  return offset;
}

int32_t ProcedureFrame::TakeSpillSlot() {
  const int32_t offset = RoundUp(variableBytes_, kSpillSlotBytes) + spillCursor_;
  spillCursor_ += kSpillSlotBytes;
  if (spillCursor_ > spillHigh_) spillHigh_ = spillCursor_;
  return offset;
}

int32_t ProcedureFrame::HoldSpillSlot() {
  const int32_t offset = TakeSpillSlot();
  // Keeping the earlier marks on a stack lets nested holds be given up in reverse order.
  heldBefore_.push_back(heldBytes_);
  heldBytes_ = spillCursor_;
  return offset;
}

void ProcedureFrame::ReleaseSpillSlot() {
  if (heldBefore_.empty()) return;
  heldBytes_ = heldBefore_.back();
  heldBefore_.pop_back();
}

int32_t ProcedureFrame::Size(int32_t savedWords) const {
  const int32_t saved = 4 * savedWords;
  const int32_t raw = RoundUp(variableBytes_, kSpillSlotBytes) + spillHigh_;
  // With 8 raw bytes and five saved words, 28 rounds up to 32, so 12 bytes are reserved.
  return RoundUp(raw + saved, 8) - saved;
}

ProcedureFrame& CurrentFrame() { return CurrentCompilation().frame; }

}  // namespace brio
