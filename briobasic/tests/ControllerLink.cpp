/*
 * Turns assembler text into a controller program with the ARM tools and calls its routines in a
 * simulator. Each source is first assembled to an object file; the link then writes the hex image
 * and the map under one common base name. ControllerRun::Start loads that image and keeps the
 * map's text, in which Call looks up the routine's address, so Start must have succeeded before
 * the first Call. Failed tools show in a false result and the collected messages, failed runs in
 * the error string.
 */
#include "briobasic/tests/ControllerLink.h"

#include "testsupport/RunTool.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

// Cuts at the last dot, "/p/x.asm" giving "/p/x"; the path is expected to end in an extension.
std::string Base(const std::string& path) { return path.substr(0, path.rfind('.')); }

bool Run(const std::vector<std::string>& argv, std::string& messages, const std::string& folder = {}) {
  // Starts at -1, so that a run which sets no exit code counts as failed. The output is appended,
  // which keeps the messages of several tools together.
  int exitCode = -1;
  messages += qztest::RunTool(argv, exitCode, folder);
  return exitCode == 0;
}

}  // namespace

bool AssembleForController(const std::string& asmPath, std::string& messages) {
  const std::string base = Base(asmPath);
  // The assembler reads the ".tmp" file the preprocessor writes, so it runs only when the first
  // step succeeded.
  return Run({BRIO_ARM_CC1, "-E", "-lang-asm", "-mfpu=vfp", "-mfloat-abi=soft", "-quiet", "-nostdinc",
              "-mcpu=cortex-m3", "-mthumb", "-mlittle-endian", "-D__ARCH_ARM_CORTEXM3_v7m__=1", asmPath, "-o",
              base + ".tmp"},
             messages) &&
         Run({BRIO_ARM_AS, "-mcpu=cortex-m3", "-mthumb", "-mlittle-endian", "-mfpu=vfp", "-mfloat-abi=soft",
              base + ".tmp", "-adhlns=" + base + ".lst", "-o", base + ".obj"},
             messages, asmPath.substr(0, asmPath.rfind('/') + 1));
}

bool LinkController(const std::vector<std::string>& objects, const std::string& base, std::string& messages) {
  // Within the group ld searches the libraries again until no new reference can be resolved, so
  // they may depend on each other in either order.
  std::vector<std::string> argv = {BRIO_ARM_LD,     "--strip-all",   "-X",
                                   "-nostdlib",     "-e__reset",     "--omagic",
                                   "-EL",           "--gc-sections", "--start-group",
                                   "--gc-sections", BRIO_STARTUP_OBJ};
  argv.insert(argv.end(), objects.begin(), objects.end());
  for (const char* arg : {"--gc-sections", BRIO_ARMRTL_LIB, BRIO_CLIB_LIB, "--end-group"}) argv.emplace_back(arg);
  for (const std::string& arg : {"--output=" + base + ".out", "-Map=" + base + ".map", std::string("--cref"),
                                 std::string("-T") + BRIO_LINK_CMD}) {
    argv.push_back(arg);
  }
  return Run(argv, messages) && Run({BRIO_ARM_OBJCOPY, "-O", "ihex", base + ".out", base + ".hex"}, messages);
}

uint32_t MapSymbolAddress(const std::string& mapText, const std::string& name) {
  // In the map the address, ten characters such as "0x00050100", stands directly before 16 spaces
  // and the name. The newline in the search text keeps "Twice" from matching a longer name that
  // begins with it.
  const std::string tail = "                " + name + "\n";
  const std::size_t at = mapText.find(tail);
  if (at == std::string::npos || at < 10) return 0;
  return static_cast<uint32_t>(std::stoul(mapText.substr(at - 10, 10), nullptr, 16));
}

std::string HarnessMain(const std::vector<std::string>& routines) {
  std::string text =
      "\t.syntax unified\n\t.thumb\n\t.text\n\t.align 2\n"
      "\t.global __io_config_table\n__io_config_table:\t.word 0\n"
      "\t.global __wit_const__\n__wit_const__:\t.word 0\n"
      "\t.global __parms_table__\n__parms_table__:\t.word 0\n"
      "\t.global __parms_table_indexes__\n__parms_table_indexes__:\t.word 0\n"
      "\t.global __qzmain\n\t.thumb_func\n__qzmain:\n\tbx lr\n\t.align 2\n";
  for (const std::string& routine : routines) text += "\t.word " + routine + "\n";
  return text;
}

bool ControllerRun::Start(const std::string& base, std::string& error) {
  plcsim::HexImage image;
  const plcsim::HexResult hex = plcsim::ReadIntelHexFile(base + ".hex", image);
  if (!hex.ok) {
    error = hex.error;
    return false;
  }
  if (!sim_.Load(image, error)) return false;
  map_ = qztest::ReadWholeFile(base + ".map");
  // Only the outcome Stopped counts as a finished start-up; any other one becomes the error.
  const plcsim::RunReport report = sim_.Run(1);
  if (report.outcome != plcsim::RunReport::Stopped) error = "start-up: " + report.message;
  return report.outcome == plcsim::RunReport::Stopped;
}

// The error string is written on failure but not cleared on success, so the caller should pass an
// empty one and check it: 0xDEADBEEF could also be a real result.
uint32_t ControllerRun::Call(const std::string& routine, const std::vector<uint32_t>& args, std::string& error) {
  const uint32_t address = MapSymbolAddress(map_, routine);
  if (address == 0) {
    error = routine + " is not in the map";
    return 0xDEADBEEF;
  }
  plcsim::CpuCore& core = sim_.Core();
  // Every call starts from the same stack top, whatever the previous one left, which gives the
  // check after the call a known value. Bit 0 of the call address selects Thumb state.
  core.SetRegister(plcsim::Reg::Sp, plcsim::FirmwareLayout::kStackTop);
  const plcsim::CallOutcome outcome = core.Call(address | 1u, args, plcsim::FirmwareLayout::kReturnTrap, 10'000'000);
  if (outcome.status != plcsim::CallOutcome::Returned) {
    error = routine + ": " + outcome.message;
    return 0xDEADBEEF;
  }
  // The first four arguments travel in registers and the others take 4 bytes each on the stack,
  // which the callee leaves there. With six arguments sp must therefore end 8 bytes below the top.
  // A mismatch sets the error, but r0 is still returned.
  const uint32_t stacked = args.size() > 4 ? static_cast<uint32_t>(4 * (args.size() - 4)) : 0;
  if (core.Register(plcsim::Reg::Sp) != plcsim::FirmwareLayout::kStackTop - stacked) error = routine + " moved sp";
  return core.Register(plcsim::Reg::R0);
}

}  // namespace brio
