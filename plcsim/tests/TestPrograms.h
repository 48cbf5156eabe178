// Small controller programs for the simulator's tests and benchmarks, assembled by
// hand from the Thumb-2 listed beside each. An image starts with the header word
// (the start address 0x50005) and the code at 0x50004.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "plcsim/IntelHex.h"

namespace plcsim::testprograms {

inline HexImage Image(std::initializer_list<uint16_t> code) {
  HexImage image;
  std::vector<uint8_t> bytes = {0x05, 0x00, 0x05, 0x00};
  for (uint16_t halfword : code) {
    bytes.push_back(static_cast<uint8_t>(halfword));
    bytes.push_back(static_cast<uint8_t>(halfword >> 8));
  }
  image.segments.push_back({0x50000, bytes});
  return image;
}

// Each cycle counts 100,000 down (200,000 instructions), then calls house-keeping.
//   start: push {r4, lr}
//   cycle: ldr r1, =100000
//   busy:  subs r1, #1
//          bne busy
//          movs r0, #95
//          movw r3, #0x401        @ the firmware's entry, Thumb
//          blx r3
//          cmp r0, #'R'
//          beq cycle
//          movs r0, #1
//          pop {r4, pc}
//          .word 100000
inline HexImage CountingCycle() {
  return Image(
      {0xB510, 0x4905, 0x3901, 0xD1FD, 0x205F, 0xF240, 0x4301, 0x4798, 0x2852, 0xD0F6, 0x2001, 0xBD10, 0x86A0, 0x0001});
}
constexpr uint64_t kCountingCycleInstructions = 200'000;

// The routine `busy` at kBusyEntry: `loops` times, word 22 = (word 20 & word 21) |
// the loop count, seven instructions a loop. Each cycle calls it once, then
// house-keeping.
//   start: push {r4, lr}
//   cycle: bl busy
//          movs r0, #95
//          movw r3, #0x401
//          blx r3
//          cmp r0, #'R'
//          beq cycle
//          movs r0, #1
//          pop {r4, pc}
//   busy:  movw r1, #loops
//          mov.w r2, #0x20000     @ the word table
//   loop:  ldrh r3, [r2, #40]
//          ldrh r0, [r2, #42]
//          ands r0, r3
//          orrs r0, r1
//          strh r0, [r2, #44]
//          subs r1, #1
//          bne loop
//          bx lr
constexpr uint32_t kBusyEntry = 0x5001A;
constexpr uint64_t kBusyLoopInstructions = 7;
inline HexImage BusyCycle(uint16_t loops) {
  // movw r1, #loops: imm16 = imm4:i:imm3:imm8.
  const auto first = static_cast<uint16_t>(0xF240 | ((loops >> 1) & 0x0400) | (loops >> 12));
  const auto second = static_cast<uint16_t>(((loops << 4) & 0x7000) | 0x0100 | (loops & 0xFF));
  return Image({0xB510, 0xF000, 0xF808, 0x205F, 0xF240, 0x4301, 0x4798, 0x2852, 0xD0F7, 0x2001, 0xBD10, first,
                second, 0xF44F, 0x3200, 0x8D13, 0x8D50, 0x4018, 0x4308, 0x8590, 0x3901, 0xD1F8, 0x4770});
}

// Counts its starts in word 20, then counts word 21 up for ever: its first cycle
// never ends.
//   start: mov.w r2, #0x20000     @ the word table
//          ldrh r1, [r2, #40]
//          adds r1, #1
//          strh r1, [r2, #40]
//   loop:  ldrh r1, [r2, #42]
//          adds r1, #1
//          strh r1, [r2, #42]
//          b loop
constexpr uint32_t kStartsWord = 20;
constexpr uint32_t kLoopsWord = 21;
inline HexImage NeverEndingCycle() {
  return Image({0xF44F, 0x3200, 0x8D11, 0x3101, 0x8511, 0x8D51, 0x3101, 0x8551, 0xE7FB});
}

// Hands its watch-constants table to the firmware, then each cycle counts the
// member at kWatchedMember up by one. The table names one watch hook routine, for
// member 2 of instance 3 of sheet 1: it answers the member.
//   start: push {r4, lr}
//          movs r0, #77
//          adr r1, table
//          movw r3, #0x401
//          blx r3
//   cycle: ldr r2, =kWatchedMember
//          ldrh r1, [r2]
//          adds r1, #1
//          strh r1, [r2]
//          movs r0, #95
//          movw r3, #0x401
//          blx r3
//          cmp r0, #'R'
//          beq cycle
//          movs r0, #1
//          pop {r4, pc}
//   hook:  push {lr}              @ at 0x50028
//          ldr r0, =kWatchedMember
//          ldrh r0, [r0]
//          ldr.w lr, [sp], #4
//          bx lr
//          .word kWatchedMember
//   table: .hword 1, 3
//          .byte 2, 0
//          .word 0, kWatchedMember, hook + 1
//          .word 0xFFFFFFFF
constexpr uint32_t kWatchedMember = 0x10007200;
constexpr uint32_t kWatchedCounterHook = 0x50028;
inline HexImage WatchedCounter() {
  return Image({0xB510, 0x204D, 0xA10B, 0xF240, 0x4301, 0x4798, 0x4A08, 0x8811, 0x3101, 0x8011, 0x205F, 0xF240, 0x4301,
                0x4798, 0x2852, 0xD0F5, 0x2001, 0xBD10, 0xB500, 0x4802, 0x8800, 0xF85D, 0xEB04, 0x4770, 0x7200, 0x1000,
                0x0001, 0x0003, 0x0002, 0x0000, 0x0000, 0x7200, 0x1000, 0x0029, 0x0005, 0xFFFF, 0xFFFF});
}

}  // namespace plcsim::testprograms
