// Tick and cycle state over several cycles with a controlled tick counter.
#include "RtlFixture.h"

namespace armrtl_test {
namespace {

class TickTest : public RtlFixture {
 protected:
  // One cycle: the counter stands at `tick` when the cycle starts.
  uint32_t Cycle(uint16_t tick) {
    bios.SetTick(tick);
    Call("__HandleSysTick");
    const uint32_t elapsed = Call("IsTickElapsed");
    EXPECT_EQ(Call("IsTickElapsed"), elapsed) << "the answer changed within one cycle";
    EXPECT_EQ(core.Read16(Symbol("__TICK_PREV__")), tick);
    return elapsed;
  }
};

TEST_F(TickTest, EachCycleSeesAtMostOneElapsedTick) {
  Call("SysTickInit");
  struct Step {
    uint16_t tick;
    uint32_t elapsed;
  };
  // Moves by one or by many count once; a standing counter clears the flag;
  // a wrap to a lower value is a movement.
  const Step steps[] = {{0, 0}, {0, 0}, {1, 1}, {1, 0}, {4, 1}, {4, 0}, {0xFFFF, 1}, {2, 1}, {2, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tick);
    EXPECT_EQ(Cycle(step.tick), step.elapsed);
  }
}

TEST_F(TickTest, FirstCycleAfterInitReportsElapsedWhenTheCounterIsNotZero) {
  core.Write16(Symbol("__TICK_PREV__"), 77);
  core.Write(Symbol("__bTickElapsed"), "\1", 1);
  Call("SysTickInit");
  EXPECT_EQ(core.Read16(Symbol("__TICK_PREV__")), 0);
  EXPECT_EQ(Call("IsTickElapsed"), 0u);
  EXPECT_EQ(Cycle(5), 1u);
}

TEST_F(TickTest, FirstCycleFlagComesFromSystemVariableOne) {
  EXPECT_EQ(Call("IsFirstCycle"), 1u);
  ASSERT_EQ(bios.Calls().size(), 1u);
  EXPECT_EQ(bios.Calls()[0].function, 6);
  EXPECT_EQ(bios.Calls()[0].arg1, 1u);
  uint32_t answer = 0x100;
  bios.OnFunction(6, [&](uint32_t, uint32_t) { return answer; });
  EXPECT_EQ(Call("IsFirstCycle"), 1u);
  answer = 0;
  EXPECT_EQ(Call("IsFirstCycle"), 0u);
}

}  // namespace
}  // namespace armrtl_test
