// Function blocks on the simulated controller: a properties record and a data
// record in program RAM, cleared before each test as the start-up code clears
// data, and program cycles with or without an elapsed tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RtlFixture.h"

namespace armrtl_test {

class BlockTest : public RtlFixture {
 protected:
  static constexpr uint32_t kProps = 0x10007800;
  static constexpr uint32_t kData = 0x10007880;
  static constexpr uint32_t kLocal = 0x10007900;  // a record or text the test hands over
  static constexpr uint32_t kRecordSpace = 0x80;

  void SetUp() override {
    RtlFixture::SetUp();
    const std::vector<uint8_t> zeros(3 * kRecordSpace, 0);
    core.Write(kProps, zeros.data(), zeros.size());
    Call("SysTickInit");
    bios.ClearCalls();
  }

  // One program cycle: the tick counter moves by one when `tick`, then the
  // cycle's tick state is taken.
  void Cycle(bool tick = true) {
    if (tick) bios.SetTick(static_cast<uint16_t>(bios.Tick() + 1));
    Call("__HandleSysTick");
  }

  void Put8(uint32_t address, uint8_t value) { core.Write(address, &value, 1); }
  void Put16(uint32_t address, uint16_t value) { core.Write16(address, value); }
  void Put32(uint32_t address, uint32_t value) { core.Write32(address, value); }
  uint8_t Byte(uint32_t address) const {
    uint8_t value = 0;
    core.Read(address, &value, 1);
    return value;
  }

  // Calls "__<block>_<function>" with the two record pointers and `inputs`.
  uint32_t Block(const std::string& routine, std::vector<uint32_t> inputs = {}) {
    inputs.insert(inputs.begin(), {kProps, kData});
    return Call(routine, inputs);
  }

  // Calls with the data record pointer only.
  uint32_t DataBlock(const std::string& routine, std::vector<uint32_t> inputs = {}) {
    inputs.insert(inputs.begin(), kData);
    return Call(routine, inputs);
  }

  // Calls with the properties record pointer only.
  uint32_t PropsBlock(const std::string& routine, std::vector<uint32_t> inputs = {}) {
    inputs.insert(inputs.begin(), kProps);
    return Call(routine, inputs);
  }

  // The firmware calls recorded since the last ClearCalls with this function number.
  std::vector<plcsim::BiosCallRecord> CallsOf(uint8_t function) const {
    std::vector<plcsim::BiosCallRecord> found;
    for (const plcsim::BiosCallRecord& call : bios.Calls())
      if (call.function == function) found.push_back(call);
    return found;
  }
};

}  // namespace armrtl_test
