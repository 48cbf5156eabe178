/*
 * Runs assembler text through the GNU ARM command line tools by way of temporary files and gathers
 * exit code, messages and symbol list. Preprocessed text ends in the same assembler step as plain
 * text.
 */
#include "fbdc/tests/ArmAssembler.h"

#include "testsupport/RunTool.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

AssemblyResult AssembleThumb(const std::string& source) {
  qztest::TempFile input("fbdc-asm");
  qztest::TempFile object("fbdc-obj");
  AssemblyResult result;
  qztest::WriteWholeFile(input.path(), source);
  result.messages = qztest::RunTool(
      {"arm-none-eabi-as", "-mthumb", "-mcpu=cortex-m3", "-o", object.path(), input.path()}, result.exitCode);
  // Only -1 counts as a missing assembler; a rejected source keeps available true and its own exit
  // code.
  if (result.exitCode == -1) {
    result.available = false;
    return result;
  }
  // Kept apart so that nm cannot overwrite the assembler's exit code.
  int nmExit = 0;
  if (result.exitCode == 0) result.symbols = qztest::RunTool({"arm-none-eabi-nm", object.path()}, nmExit);
  return result;
}

AssemblyResult PreprocessAndAssembleThumb(const std::string& source) {
  qztest::TempFile input("fbdc-src");
  qztest::TempFile output("fbdc-pre");
  qztest::WriteWholeFile(input.path(), source);
  AssemblyResult result;
  // The gcc driver answers cc1's path with a line end, which must go before the path can be run.
  std::string cc1 = qztest::RunTool({"arm-none-eabi-gcc", "-print-prog-name=cc1"}, result.exitCode);
  while (!cc1.empty() && (cc1.back() == '\n' || cc1.back() == '\r')) cc1.pop_back();
  if (result.exitCode != 0) {
    result.available = false;
    return result;
  }
  result.messages = qztest::RunTool(
      {cc1, "-E", "-lang-asm", "-quiet", "-nostdinc", "-mcpu=cortex-m3", "-mthumb", input.path(), "-o", output.path()},
      result.exitCode);
  if (result.exitCode != 0) return result;
  AssemblyResult assembled = AssembleThumb(qztest::ReadWholeFile(output.path()));
  assembled.messages = result.messages + assembled.messages;
  return assembled;
}
