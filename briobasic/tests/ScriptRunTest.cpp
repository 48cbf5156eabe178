// A script compiled through the library's export, assembled, linked with the
// start-up file, armrtl and the support library like the IDE's build does, and run
// on the simulated controller: each routine called from the harness gives what the
// script says. Then BrioBASICTest turns the real listing and map into the
// debug-information files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "briobasic/briobasic.h"
#include "briobasic/sources/DebugInfoFile.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/ControllerRun.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

constexpr const char* kScript = R"(' procedures of the run test
sub Max(a as Integer, b as Integer) as Integer
  if (a > b) then
    return a
  end if
  return b
end sub

sub Weighted(a as Integer, b as Integer, c as Integer, d as Integer, e as Integer, f as Integer) as Integer
  dim s as Integer
  s = a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f
  return s
end sub

sub Six(x as Integer) as Integer
  return Weighted(x, x + 1, x + 2, x + 3, x + 4, x + 5) - Max(x, 0)
end sub

sub Triangle(n as Integer) as Integer
  dim i as Integer, j as Integer, total as Integer, w as Word, b as Byte
  dim u as ULong, p as Integer, q as Integer, r as Integer, big as Double
  total = 0
  for i = 1 to n
    for j = 1 to i
      total = total + j
    next j
  next i
  r = total
  w = 70000
  b = 300
  return r + w + b
end sub

sub Sign(x as Integer) as Integer
  if (x < 0) then
    return -1
  else
    if (x = 0) then
      return 0
    end if
  end if
  return 1
end sub

sub FirstOver(limit as Integer) as Integer
  dim i as Integer
  for i = 1 to 100
    if (i * i > limit) then
      return i
    end if
  next i
  return 0
end sub

sub Above(x as ULong) as Integer
  if (x > 5) then
    return 1
  end if
  return 0
end sub

sub Clamp(x as Integer) as Integer
  if (x > 10) then
  else
    x = 0
  end if
  return x
end sub

sub Steps(top as ULong) as Integer
  dim i as Integer, k as Integer
  k = 0
  for i = -3 to top
    k = k + 1
  next i
  return k
end sub

sub W(x as Word) as Word
  return x * 3 + 7
end sub

sub WordToInteger(x as Word) as Integer
  dim r as Integer
  r = W(x)
  return r
end sub

sub WordOver(x as Word) as Integer
  if (W(x) > 60000) then
    return 1
  end if
  return 0
end sub

sub WordArgument(x as Word) as Integer
  return Weighted(W(x), 0, 0, 0, 0, 0)
end sub

sub WordOf(x as Integer) as Word
  return x
end sub

sub B(x as Integer) as Byte
  return x
end sub

sub NotOf(a as Integer) as Integer
  return !a
end sub

sub NotIf(a as Integer) as Integer
  if !(a + 1) then
    return 1
  end if
  return 0
end sub

sub NotBounds(a as Integer) as Integer
  dim i as Integer, k as Integer
  k = 0
  for i = !a to !(a - 3)
    k = k + 1
  next i
  return k + 10 * Max(!a, -100)
end sub

sub Mixed(u as ULong, i as Integer) as Integer
  dim a as Integer
  a = (u > i) + 2 * (u < i) + 4 * (u = i) + 8 * (u <= i)
  a = a + 16 * (i > u) + 32 * (i < u) + 64 * (i = u) + 128 * (i <= u)
  return a
end sub

sub MixedIf(u as ULong, i as Integer) as Integer
  if (u > i) then
    return 1
  end if
  if (i < u) then
    return 2
  end if
  return 0
end sub

sub CountTo(top as Integer) as Integer
  dim u as ULong, k as Integer
  k = 0
  for u = 1 to top
    k = k + 1
  next u
  return k
end sub

sub Near(start as Integer, top as ULong) as Integer
  dim i as Integer, k as Integer
  k = 0
  for i = start to top
    k = k + 1
  next i
  return k
end sub

sub ByteTo(top as Integer) as Integer
  dim b as Byte, k as Integer
  k = 0
  for b = 250 to top
    k = k + 1
  next b
  return k
end sub

sub Half() as ULong
  dim u as ULong
  u = 4000000000 / 2
  return u
end sub

sub Wrapped() as Integer
  dim i as Integer
  i = 2147483648
  return i
end sub

sub Literals(i as Integer) as Integer
  return (i < 3000000000) + 2 * (i > -2147483648) + 4 * (&FFFFFFFF > i)
end sub

sub NoReturn(x as Word) as Word
  dim a as Integer
  a = 7
  a = a * 2
end sub

structure Point
  x as Integer, y as Integer
endstructure

entrypoint
  dim k as Integer, i as Integer, u as ULong
  k = 0
  for i = 1 to 4
    k = k + Max(i, 3)
  next i
  print k
  u = &FFFFFFFF
  print u
  PinSet(&153, 1)
  PinSet(&150, 0)
end entrypoint
)";

constexpr const char* kRoutines[] = {"Max",          "Weighted", "Six",      "Triangle", "Sign",          "FirstOver",
                                     "Above",        "Clamp",    "Steps",    "W",        "WordToInteger", "WordOver",
                                     "WordArgument", "WordOf",   "B",        "NotOf",    "NotIf",         "NotBounds",
                                     "Mixed",        "MixedIf",  "CountTo",  "Near",     "ByteTo",        "Half",
                                     "Wrapped",      "Literals", "NoReturn", "runtest"};

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CompilerMessageClear();
    script = folder.path() + "runtest.bas";
    qztest::WriteWholeFile(script, kScript);
    ASSERT_EQ(BrioBASICEntryPoint((script + " -d1").c_str()), 0);
    EXPECT_EQ(CompilerGetErrorCount(), 0u) << Messages();
    std::vector<std::string> routines(std::begin(kRoutines), std::end(kRoutines));
    qztest::WriteWholeFile(folder.path() + "main.asm", qztest::HarnessMain(routines));
    std::string messages;
    ASSERT_TRUE(qztest::BuildProgram({folder.path() + "runtest.asm", folder.path() + "main.asm"},
                                     folder.path() + "program", messages))
        << messages;
    EXPECT_EQ(messages, "") << "every line assembles and links without a message";
    std::string error;
    ASSERT_TRUE(run.Start(folder.path() + "program", error)) << error;
  }

  static std::string Messages() {
    std::string text;
    while (const CompilerMessageItem* item = CompilerMessageGetFirst()) {
      text += std::string(item->text.GetSafeString()) + "\n";
      CompilerMessageRemove();
    }
    return text;
  }

  uint32_t Call(const std::string& routine, std::vector<uint32_t> args) {
    std::string error;
    const uint32_t result = run.Call(routine, args, error);
    EXPECT_EQ(error, "") << routine;
    return result;
  }

  qztest::TempFolder folder;
  std::string script;
  qztest::ControllerRun run;
};

uint32_t U(int32_t value) { return static_cast<uint32_t>(value); }

// The answers of Mixed for the values u and i as written: bit 0 u > i, 1 u < i, 2 u = i,
// 3 u <= i, then the same with i on the left.
uint32_t Order(int64_t u, int64_t i) {
  const bool answers[] = {(u > i), (u < i), (u == i), (u <= i), (i > u), (i < u), (i == u), (i <= u)};
  uint32_t bits = 0;
  for (std::size_t k = 0; k < std::size(answers); ++k) bits |= answers[k] ? 1u << k : 0u;
  return bits;
}

TEST_F(ScriptRunTest, RoutinesGiveWhatTheScriptSays) {
  struct Case {
    const char* routine;
    std::vector<uint32_t> args;
    uint32_t expected;
  } cases[] = {
      {"Max", {5, 9}, 9},
      {"Max", {U(-2), U(-7)}, U(-2)},
      {"Six", {1}, 91 - 1},
      {"Six", {10}, 280 - 10},
      {"Six", {U(-3)}, U(21 * -3 + 70 - 0)},
      {"Triangle", {4}, 20 + (70000 & 0xFFFF) + (300 & 0xFF)},
      {"Triangle", {0}, 0 + 4464 + 44},
      {"Sign", {U(-5)}, U(-1)},
      {"Sign", {0}, 0},
      {"Sign", {7}, 1},
      {"FirstOver", {50}, 8},
      {"FirstOver", {20000}, 0},
      {"Above", {0xFFFFFFF0u}, 1},
      {"Above", {3}, 0},
      {"Clamp", {20}, 20},
      {"Clamp", {5}, 0},
      {"Steps", {2}, 6},  // -3 to 2: an Integer against a ULong end
      // A procedure's result is a value of its declared type (Word 16 bits, Byte 8
      // bits, both unsigned), whoever takes it: the caller of the routine, as a
      // sheet's SCRIPT block is, an assignment, a comparison, an argument.
      {"W", {30000}, (30000 * 3 + 7) & 0xFFFF},
      {"W", {21843}, 0},  // 65536
      {"W", {100}, 307},
      {"WordToInteger", {30000}, 24471},
      {"WordOver", {30000}, 0},
      {"WordOver", {19998}, 1},  // 60001
      {"WordArgument", {30000}, 24471},
      {"WordOf", {U(-1)}, 65535},
      {"WordOf", {70000}, 4464},
      {"B", {300}, 44},
      {"B", {255}, 255},
      {"B", {U(-1)}, 255},
      // An operand may start with "!" wherever an expression starts: after RETURN,
      // after IF, as a FOR bound and as an argument.
      {"NotOf", {5}, U(-6)},
      {"NotOf", {U(-1)}, 0},
      {"NotIf", {4}, 1},                   // !5 is -6: true
      {"NotIf", {U(-2)}, 0},               // !-1 is 0: false
      {"NotBounds", {5}, U(4 + 10 * -6)},  // -6 to -3
      // A comparison answers by the values as written, a ULong against an Integer
      // too, in an assignment, an IF and a FOR's test.
      {"Mixed", {1, U(-1)}, Order(1, -1)},
      {"Mixed", {0xFFFFFFFFu, U(-1)}, Order(4294967295, -1)},
      {"Mixed", {0xFFFFFFFFu, 5}, Order(4294967295, 5)},
      {"Mixed", {5, 5}, Order(5, 5)},
      {"Mixed", {0x80000000u, U(INT32_MIN)}, Order(2147483648, INT32_MIN)},
      {"Mixed", {3, 7}, Order(3, 7)},
      {"MixedIf", {1, U(-1)}, 1},
      {"MixedIf", {0, U(-5)}, 1},
      {"MixedIf", {0, 0}, 0},
      {"CountTo", {3}, 3},
      {"CountTo", {U(-1)}, 0},
      {"Near", {2147483645, 0xFFFFFFFFu}, 3},  // to the largest Integer, where the loop ends
      {"ByteTo", {252}, 3},
      {"ByteTo", {1000}, 6},  // to 255, where the loop ends
      {"ByteTo", {U(-1)}, 0},
      // A decimal number past 2147483647 is a ULong: divided as one, stored into an
      // Integer as any ULong is, compared as the number it is.
      {"Half", {}, 2000000000},
      {"Wrapped", {}, U(INT32_MIN)},
      {"Literals", {5}, 1 + 2 + 4},
      {"Literals", {U(INT32_MIN)}, 1 + 0 + 4},
      {"Literals", {U(-1)}, 1 + 2 + 4},
      // A procedure whose "end sub" is reached without RETURN answers 0.
      {"NoReturn", {3}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Call(c.routine, c.args), c.expected) << c.routine;
  }
}

TEST_F(ScriptRunTest, EntryPointPrintsAndSetsPins) {
  plcsim::Firmware& bios = run.Sim().Bios();
  bios.SetWord(0x15, 0x0001);
  Call("runtest", {});
  // An unsigned value prints unsigned, an Integer signed.
  EXPECT_EQ(bios.PrintedText(), "k = 13\nu = 4294967295\n");
  EXPECT_EQ(bios.Word(0x15), 0x0008);
}

TEST_F(ScriptRunTest, DebugInformationOfTheLinkedProgram) {
  ASSERT_EQ(BrioBASICTest(script.c_str(), (folder.path() + "program.map").c_str()), 0);
  EXPECT_EQ(CompilerGetErrorCount(), 0u) << Messages();
  const std::string map = qztest::ReadWholeFile(folder.path() + "program.map");
  const std::string listing = qztest::ReadWholeFile(folder.path() + "runtest.lst");
  DebugInfoFile info;
  ASSERT_TRUE(info.ReadBinaryImage(qztest::ReadWholeFile(folder.path() + "runtest.dbi")));
  ASSERT_EQ(info.Sources().size(), 1u);
  EXPECT_EQ(info.Sources()[0].name, "runtest.bas");
  ASSERT_EQ(info.Functions().size(), std::size(kRoutines));
  for (const DebugFunction& f : info.Functions()) {
    const uint32_t address = qztest::MapSymbolAddress(map, f.name);
    EXPECT_EQ(f.flags, 0xFu) << f.name;
    EXPECT_EQ(f.startAddress, address) << f.name;
    EXPECT_EQ(f.endAddress - f.startAddress, f.endOffset - f.startOffset) << f.name;
    EXPECT_GT(f.endOffset, f.startOffset) << f.name;
  }
  // Each breakpoint's address is the address of its label: the listing's symbol
  // table gives the label's offset in the script's code.
  ASSERT_EQ(info.Lines().size(), 36u) << "four markers per loop, nine loops";
  for (const DebugLine& line : info.Lines()) {
    ASSERT_NE(line.address, 0u) << line.line << "\n" << qztest::ReadWholeFile(folder.path() + "runtest.dbg");
    const DebugFunction* owner = nullptr;
    for (const DebugFunction& f : info.Functions()) {
      if (line.address >= f.startAddress && line.address < f.endAddress) owner = &f;
    }
    ASSERT_NE(owner, nullptr) << line.line;
    const uint32_t offset = line.address - owner->startAddress + owner->startOffset;
    char label[64];
    std::snprintf(label, sizeof label, ".text:%08x BRKP_%06u_", offset, line.line);
    EXPECT_NE(listing.find(label), std::string::npos) << label;
  }
  const std::string dump = qztest::ReadWholeFile(folder.path() + "runtest.dbg");
  EXPECT_NE(dump.find("\r\n[Vars]\r\n\r\n[Lines]\r\n"), std::string::npos) << dump;
  const std::string dbi = qztest::ReadWholeFile(folder.path() + "runtest.dbi");
  EXPECT_EQ(dbi.substr(0, 15), std::string("\x00\x49\x42\x44\x0A[SOURCES]\x00", 15));
}

}  // namespace
}  // namespace brio
