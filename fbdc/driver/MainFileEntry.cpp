/*
 * Turns a command line into a written main file and folds a refused line, a failed open or close
 * and the caught exceptions into the one result 1.
 */
#include "fbdc/driver/MainFileEntry.h"

#include <new>

#include "commons/streams/kQC_Stream.h"
#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/driver/CreateMultisheetMainFileCmdLine.h"
#include "fbdc/targets/MainFile.h"

namespace {

constexpr uint16_t kWritten = 0;
constexpr uint16_t kFailed = 1;

uint16_t WriteMainFile(const CreateMultisheetMainFileCmdLine& line) {
  PcodeBuffer out;
  out.SetFileName(line.GetOutputPath().c_str());
  if (!out.OpenOutputFile()) return kFailed;
  WriteMultisheetMainFile(out, line.GetSheets(), line.IncludesBasicCode(), line.IncludesBasicEntry());
  return out.CloseOutputFile() ? kWritten : kFailed;
}

}  // namespace

uint16_t CreateMultisheetMainFile(const char* commandLine) {
  CreateMultisheetMainFileCmdLine& line = GetMainFileCommandLine();
  line.Setup();
  const uint16_t parsed = line.Parse(commandLine);
  // Runs before the parse result is tested, so a refused line is released too; WriteMainFile still
  // reads the parsed values after it.
  line.Release();
  if (parsed != 0) return kFailed;
  try {
    return WriteMainFile(line);
  } catch (const kQC_FileError&) {
    return kFailed;
  } catch (const std::bad_alloc&) {
    return kFailed;
  }
}
