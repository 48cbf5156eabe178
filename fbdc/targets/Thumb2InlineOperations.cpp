#include "fbdc/targets/Thumb2InlineOperations.h"

namespace {

// An operation whose result is a WORD or a BYTE hands on a value of that type, so that
// every operation after it (a division, a shift right, a comparison, a selection, a
// block's input) meets the word itself: one whose 32-bit result can leave the type's
// width (a sum, a difference below 0, a product) is cut with uxth or uxtb, and the logic
// words, the complement and the left shift clear the upper half with movt. A division
// or a shift right of words stays within their width.
constexpr InlineLine kCutToWord = {"uxth r0,r0", 4};
constexpr InlineLine kCutToByte = {"uxtb r0,r0", 4};

constexpr InlineOperation kOperations[] = {
    {0x010005, {{"mov r0,#0", 2}}},
    {0x050008, {{"add r0,r1", 4}, kCutToByte}},
    {0x050009, {{"add r0,r1", 4}, kCutToWord}},
    {0x05000A, {{"add r0,r1", 4}}},
    {0x060001, {{"and r0,r0,r1", 4}}},
    {0x060009, {{"and r0,r0,r1", 4}}},
    {0x060002, {{"orr r0,r0,r1", 4}}},
    {0x06000A, {{"orr r0,r0,r1", 4}}},
    {0x060003, {{"eor r0,r0,r1", 4}}},
    {0x06000B, {{"eor r0,r0,r1", 4}}},
    {0x060004, {{"eor r0,r0,#1", 4}}},
    {0x060005, {{"and r0,r0,r1", 4}, {"movt r0,#0", 4}}},
    {0x060006, {{"orr r0,r0,r1", 4}, {"movt r0,#0", 4}}},
    {0x060007, {{"eor r0,r0,r1", 4}, {"movt r0,#0", 4}}},
    {0x060008, {{"mov r1,#0", 4}, {"sub r1,#1", 4}, {"eor r0,r0,r1", 4}, {"movt r0,#0", 4}}},
    {0x06000C, {{"mov r1,#0", 4}, {"sub r1,#1", 4}, {"eor r0,r0,r1", 4}}},
    {0x070001, {{"mov r0,r0,lsr r1", 4}}},
    {0x070005, {{"mov r0,r0,lsr r1", 4}}},
    {0x070002, {{"mov r0,r0,lsl r1", 4}, {"movt r0,#0", 4}}},
    {0x070006, {{"mov r0,r0,lsl r1", 4}}},
    {0x080001, {{"add r0,r0,r1", 4}, kCutToWord}},
    {0x080011, {{"add r0,r0,r1", 4}}},
    {0x080031, {{"add r0,r0,r1", 4}}},
    {0x080002, {{"sub r0,r0,r1", 4}, kCutToWord}},
    {0x080012, {{"sub r0,r0,r1", 4}}},
    {0x080032, {{"sub r0,r0,r1", 4}}},
    {0x080003, {{"mov r2,r0", 4}, {"mul r0,r2,r1", 4}, kCutToWord}},
    {0x080013, {{"mov r2,r0", 4}, {"mul r0,r2,r1", 4}}},
    {0x080033, {{"smull r0,r1,r0,r1", 4}}},
    {0x080004, {{"udiv r0,r0,r1", 4}}},
    {0x080014, {{"udiv r0,r0,r1", 4}}},
    {0x080034, {{"sdiv r0,r0,r1", 4}}},
    {0x090001, {{"and r1,r1,#15", 4}, {"mov r0,r0,lsr r1", 4}, {"and r0,r0,#1", 4}}},
    {0x090002, {{"and r1,r1,#31", 4}, {"mov r0,r0,lsr r1", 4}, {"and r0,r0,#1", 4}}},
    {0x0A0002, {{"cmp r0,#0", 4}, {"ite eq", 4}, {"moveq r0,r1", 4}, {"movne r0,r2", 4}}},
    {0x0C0001, {{"mov r0,r0,lsr#8", 4}, {"and r0,r0,#0xFF", 4}}},
    {0x0C0002, {{"and r0,r0,#0xFF", 4}}},
    {0x0C0003, {{"and r0,r0,#0xFF", 4}, {"mov r0,r0,lsl#8", 4}, {"and r1,r1,#0xFF", 4}, {"orr r0,r0,r1", 4}}},
};

}  // namespace

const InlineOperation* FindInlineOperation(uint32_t code) {
  for (const InlineOperation& operation : kOperations) {
    if (operation.code == code) return &operation;
  }
  return nullptr;
}
