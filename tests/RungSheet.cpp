/*
 * Collects rungs as assembler text in body_, wraps it in the sheet's two routines and hands the
 * files to the build. AddRung calls set the order in which the rungs execute.
 */
#include "tests/RungSheet.h"

#include "fbdc/fbdc.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"
#include "testsupport/ArmTools.h"
#include "testsupport/WholeFile.h"

namespace {

std::string Call(const RungElement& element) {
  // The operand word sits right behind the call, with the bit in the low four bits: word 80, bit 3
  // gives 0x00000503. A bit above 15 would run into the word number.
  return platform::Format("\tbl __%s\n\t.word 0x%08lX\n", element.routine,
                          static_cast<uint32_t>(element.word << 4 | element.bit));
}

// A sheet routine with the compiler's entry and return.
std::string Routine(const char* label, const std::string& body) {
  // lr is saved because each bl in the body overwrites it.
  return platform::Format("\t.global %s\n\t.thumb_func\n%s:\n\tstmfd sp!,{lr}\n", label, label) + body +
         "\tldmfd sp!,{lr}\n\tmov pc,lr\n";
}

}  // namespace

void RungSheet::AddRung(const std::vector<RungElement>& contacts, const std::vector<RungElement>& coils) {
  // Power is set afresh for each rung, so one without contacts drives its coils on.
  body_ += "\tmov r0,#1\n";
  for (const RungElement& contact : contacts) body_ += Call(contact);
  for (const RungElement& coil : coils) body_ += Call(coil);
}

std::string RungSheet::Text() const {
  return platform::Format(kThumb2HeaderBlock, "rungs_sheet.asm") + Routine("__rungs_0001_init__", "") +
         Routine("__rungs_0001_soc__", body_);
}

bool RungSheet::Build(const std::string& folder, std::string& messages) const {
  qztest::WriteWholeFile(folder + "rungs_sheet.asm", Text());
  const std::string mainLine = "-r\"" + folder + "\" -o\"rungs_main.asm\" -s\"Rungs:1\" -B1";
  if (FBDC_CreateMultisheetMainFile(mainLine.c_str()) != 0) {
    messages += "the main file was not written\n";
    return false;
  }
  std::vector<std::string> files = qztest::StubTables(folder);
  files.push_back(folder + "rungs_main.asm");
  files.push_back(folder + "rungs_sheet.asm");
  return qztest::BuildProgram(files, folder + "rungs", messages);
}
