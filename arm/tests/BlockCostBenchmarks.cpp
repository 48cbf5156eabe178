// Cost figures of armrtl's blocks and conversions on the simulated controller
// (not a test): the instructions one call executes in a steady state,
// reported as the counter "instructions", and the host time of one emulated
// call. A call's instruction count is the smallest instruction limit under
// which it returns, found by bisection with the records restored each time.
#include <benchmark/benchmark.h>

#include <functional>

#include "BlockFixture.h"

namespace armrtl_test {
namespace {

class Harness : public BlockTest {
 public:
  Harness() { SetUp(); }
  void TestBody() override {}

  using BlockTest::bios;
  using BlockTest::Call;
  using BlockTest::Cycle;
  using BlockTest::kData;
  using BlockTest::kProps;
  using BlockTest::Put16;
  using BlockTest::Put32;
  using BlockTest::Put8;

  // Instructions of one call of `routine` from the current state; the call
  // then runs once more in full, so the state moves on as after one call.
  uint64_t Instructions(const std::string& routine, const std::vector<uint32_t>& args) {
    std::vector<uint8_t> records(3 * kRecordSpace);
    core.Read(kProps, records.data(), records.size());
    uint64_t low = 1, high = 1 << 16;
    while (low < high) {
      const uint64_t limit = (low + high) / 2;
      core.Write(kProps, records.data(), records.size());
      core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
      const plcsim::CallOutcome outcome = core.Call(Symbol(routine), args, plcsim::FirmwareLayout::kReturnTrap, limit);
      if (outcome.status == plcsim::CallOutcome::Returned)
        high = limit;
      else
        low = limit + 1;
    }
    core.Write(kProps, records.data(), records.size());
    Call(routine, args);
    return low;
  }
};

struct Case {
  const char* name;
  std::function<void(Harness&)> prepare;  // records and the state before the measured call
  const char* routine;
  std::vector<uint32_t> args;  // after the record pointers when `withRecords`
  bool withRecords;
  bool tick;  // the measured call's cycle has an elapsed tick
};

void Measure(benchmark::State& state, const Case& c) {
  Harness h;
  c.prepare(h);
  std::vector<uint32_t> args = c.args;
  if (c.withRecords) args.insert(args.begin(), {Harness::kProps, Harness::kData});
  h.Cycle(c.tick);
  const uint64_t instructions = h.Instructions(c.routine, args);
  for (auto _ : state) benchmark::DoNotOptimize(h.Call(c.routine, args));
  state.counters["instructions"] = static_cast<double>(instructions);
}

void Nothing(Harness&) {}

// Input 0..1000 onto output 0..100, factor codes 0.
void PrepareScaling(Harness& h, const char* init) {
  h.Put32(Harness::kProps + 6, 1000);
  h.Put32(Harness::kProps + 14, 100);
  h.Call(init, {Harness::kProps, Harness::kData});
}

const Case kCases[] = {
    {"TON counting",
     [](Harness& h) {
       h.Call("__ton_init", {Harness::kProps, Harness::kData});
     },
     "__ton_timer",
     {1, 1000},
     true,
     true},
    {"TON, no tick",
     [](Harness& h) {
       h.Call("__ton_init", {Harness::kProps, Harness::kData});
     },
     "__ton_timer",
     {1, 1000},
     true,
     false},
    {"TSQ counting",
     [](Harness& h) {
       h.Call("__tsq_init", {Harness::kProps, Harness::kData});
     },
     "__tsq_timer",
     {1, 1000, 2000},
     true,
     true},
    {"timer ET", Nothing, "__timer_et", {}, true, true},
    {"CTU edge", Nothing, "__ctu_count", {Harness::kData, 1, 0, 100}, false, true},
    {"CTUD edge", Nothing, "__ctud_count", {Harness::kData, 1, 0, 0, 0, 100}, false, true},
    {"ring counter edge",
     [](Harness& h) { h.Put16(Harness::kProps + 4, 9); },
     "__counter_mainbody",
     {1, 1, 0},
     true,
     true},
    {"RS", Nothing, "__rs_mainbody", {Harness::kData, 1, 0}, false, true},
    {"clock",
     [](Harness& h) {
       h.Put16(Harness::kProps, 50);
       h.Call("__clock_init", {Harness::kProps, Harness::kData});
     },
     "__clock_clock",
     {},
     true,
     true},
    {"delay", [](Harness& h) { h.Put16(Harness::kProps, 10); }, "__dely_mainbody", {1}, true, true},
    {"debounce",
     [](Harness& h) {
       h.Put16(Harness::kProps, 300);
       h.Call("__debounce_init", {Harness::kProps, Harness::kData});
     },
     "__debounce",
     {1},
     true,
     true},
    {"limit", Nothing, "__limit", {10, 7, 5}, false, true},
    {"threshold", Nothing, "__threshld", {Harness::kProps, 7}, false, true},
    {"float compare", Nothing, "__fcmp", {Harness::kProps, 0x40200000}, false, true},
    {"integer scaling", [](Harness& h) { PrepareScaling(h, "__scale_w_init"); }, "__scale_w", {500}, true, true},
    {"float scaling", [](Harness& h) { PrepareScaling(h, "__fscale_w_init"); }, "__fscale_w", {500}, true, true},
    {"analogue input", [](Harness& h) { h.Put16(Harness::kProps + 4, 1000); }, "__ad_conv", {}, true, true},
    {"rising-edge contact", [](Harness& h) { h.Put32(Harness::kProps, Operand(90, 3)); }, "__inp_p", {1}, true, true},
    {"indirect input", Nothing, "__indinp_a", {Harness::kProps, 1}, false, true},
    {"write enable 16", [](Harness& h) { h.Put32(Harness::kProps, Operand(60)); }, "__wre16_wre16", {7, 1}, true, true},
    {"INT_TO_REAL", Nothing, "__int_to_real", {0xFFFF}, false, true},
    {"REAL_TO_INT", Nothing, "__real_to_int", {0x47000000}, false, true},
    {"WORD_TO_INT", Nothing, "__word_to_int", {0x8000}, false, true},
    {"sum of 2 INT", Nothing, "__sum2_int", {1, 2}, false, true},
    {"sum of 15 DWORD", Nothing, "__sum15_dword", std::vector<uint32_t>(15, 3), false, true},
    {"sum of 15 REAL", Nothing, "__sum15_real", std::vector<uint32_t>(15, 0x3F800000), false, true},
};

int Register() {
  for (const Case& c : kCases)
    benchmark::RegisterBenchmark(c.name, [&c](benchmark::State& state) { Measure(state, c); });
  return 0;
}

const int registered = Register();

}  // namespace
}  // namespace armrtl_test
