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
  if (result.exitCode == -1) {
    result.available = false;
    return result;
  }
  int nmExit = 0;
  if (result.exitCode == 0) result.symbols = qztest::RunTool({"arm-none-eabi-nm", object.path()}, nmExit);
  return result;
}
