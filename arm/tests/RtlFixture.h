// Runs armrtl's routines one by one on the simulated controller's core: the
// harness image (armrtl linked whole) is loaded, the firmware answers, and
// the word table is the firmware's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "plcsim/Simulator.h"

namespace armrtl_test {

// The registers that are checked to keep their value across a call.
using RegisterSet = std::vector<plcsim::Reg>;

class RtlFixture : public ::testing::Test {
 protected:
  // Where call sites with in-line operands are written: the top of the code area.
  static constexpr uint32_t kStubArea = 0x0006FF00;

  void SetUp() override;

  uint32_t Symbol(const std::string& name) const;

  // Plain call; returns r0. Fails the test when the routine does not return.
  uint32_t Call(const std::string& routine, std::vector<uint32_t> args = {});

  // An in-line operand call written at `site` ("blx r12" there, the operand
  // behind it): r0 = `r0`, r1-r2 as given; returns r0. Fails the test unless
  // execution resumes right behind the operand.
  uint32_t CallInline(const std::string& routine, uint32_t operand, uint32_t r0, bool hword = false,
                      uint32_t site = kStubArea, std::vector<uint32_t> more = {});

  // Sets r1-r11 to distinct marks (r12 carries in-line calls); afterwards
  // LostMarks names the registers, other than `changed`, that lost their mark.
  void MarkRegisters();
  std::string LostMarks(const RegisterSet& changed) const;

  plcsim::Simulator sim;
  plcsim::CpuCore& core = sim.Core();
  plcsim::Firmware& bios = sim.Bios();

 private:
  uint32_t Run(uint32_t entry, const std::vector<uint32_t>& args, uint32_t trap);

  std::map<std::string, uint32_t> symbols_;
};

// The resource operand of a word and bit.
constexpr uint32_t Operand(uint32_t word, uint32_t bit = 0) { return word << 4 | bit; }

// IEEE-754 bits of a float, and back.
uint32_t FloatBits(float value);
float BitsFloat(uint32_t bits);

}  // namespace armrtl_test
