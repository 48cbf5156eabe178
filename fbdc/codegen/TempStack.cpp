/*
 * Parks intermediate values on a stack kept in the current compilation, so every function here
 * works on the same state. A push checks the room, comments the listing, has the store emitted and
 * then records the value; a release undoes this from the top for one owner. The emitters may be
 * null, in which case the bookkeeping runs without emitting code.
 */
#include "fbdc/codegen/TempStack.h"

#include <cstdio>
#include <vector>

#include "commons/text/typ1131.h"
#include "fbdc/Compilation.h"
#include "fbdc/IecTypes.h"
#include "fbdc/driver/FbdMessenger.h"
#include "fbdc/driver/TraceFiles.h"
#include "fbdc/netlist/ComponentAccess.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "qzlang/MessageCodes.h"

namespace {

TempStackState& TheStack() { return CurrentCompilation().temps; }

void Comment(const TempValue& value, uint16_t depth, uint16_t offset) {
  std::FILE* listing = trace::GetPcodeListing();
  if (!listing) return;
  const char* prefix = Thumb2CommentPrefix();
  const NetPlug& plug = PlugGetRecord(value.plug);
  std::string text = Thumb2SeparatorLine();
  text += platform::Format("\t%s Storing %d bytes for temporary value, stack index=%d, stack offset=%d Register=<%s>\n",
                           prefix, value.size, depth, offset, Thumb2RegisterName(value.argumentSlot));
  text += platform::Format("\t%s Operation is associated to pin %s of component %s type %s with ref %s\n", prefix,
                           plug.name, CompGetSymbolName(value.owner), Iec1131TypeName(plug.type),
                           CompGetPrintableReference(value.owner, 0));
  text += platform::Format("\t%s Ref number is STKP_%ld\n", prefix, value.reference);
  text += Thumb2SeparatorLine();
  std::fputs(text.c_str(), listing);
}

}  // namespace

void SetTempStackEmitters(TempStoreEmitter store, TempReleaseEmitter release) {
  TheStack().store = store;
  TheStack().release = release;
}

uint16_t TempStackPush(uint16_t owner, uint16_t plug, uint16_t type) {
  TempStackState& s = TheStack();
  TempValue value;
  value.owner = owner;
  value.plug = plug;
  value.size = Iec1131TypeSize(type, 0, 0);
  value.type = static_cast<uint8_t>(type);
  value.spare = PlugGetRecord(plug).spare;
  value.argumentSlot = PlugGetRecord(plug).argumentSlot;
  // The sum is formed in int and cannot wrap at 16 bits. A 4-byte value at offset 4091 ends at
  // 4095 and fits; at 4092 it is refused, before the state has changed.
  if (s.offset + value.size > kMaxTempArea)
    return GetMessenger().PushInternalError(codes::kFbdLimitReached, "stack", __LINE__);
  value.reference = ++s.reference;
  Comment(value, static_cast<uint16_t>(s.values.size()), s.offset);
  // The store gets the offset before it is advanced, so the first value lies at 0.
  if (s.store) s.store(type, s.offset, value.argumentSlot);
  s.values.push_back(value);
  s.offset = static_cast<uint16_t>(s.offset + value.size);
  if (s.offset > s.highWater) s.highWater = s.offset;
  return 0;
}

uint16_t TempStackRelease(uint16_t owner) {
  TempStackState& s = TheStack();
  uint16_t released = 0;
  // A value of another owner on top ends the release, even if this owner has more below.
  while (!s.values.empty() && s.values.back().owner == owner) {
    const TempValue& value = s.values.back();
    // Register values free their room but need no stack adjustment: 4-byte values in slots 2 and
    // 0x81 lower the offset by 8 and release 4.
    if (value.argumentSlot & 0x80) released = static_cast<uint16_t>(released + value.size);
    s.offset = static_cast<uint16_t>(s.offset - value.size);
    s.values.pop_back();
  }
  if (released != 0 && s.release) s.release(released);
  return released;
}

uint16_t GetTempStackDepth() { return static_cast<uint16_t>(TheStack().values.size()); }
const TempValue& GetTempValue(uint16_t index) { return TheStack().values[index]; }
uint16_t GetTempStackOffset() { return TheStack().offset; }
uint16_t GetTempStackHighWater() { return TheStack().highWater; }
