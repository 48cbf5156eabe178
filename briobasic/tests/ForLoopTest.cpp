// FOR loops: scripts without STEP keep the code they had (golden assembler file
// and code listing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "briobasic/briobasic.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace brio {
namespace {

std::string DataPath(const std::string& name) { return std::string(std::getenv("QZ_TEST_DATA")) + "/" + name; }

// The golden file `name` of the data folder; with QZ_UPDATE_GOLDEN set it is
// written instead.
std::string Golden(const std::string& name, const std::string& text) {
  if (std::getenv("QZ_UPDATE_GOLDEN")) qztest::WriteWholeFile(DataPath(name), text);
  return qztest::ReadWholeFile(DataPath(name));
}

TEST(ForLoopTest, LoopsWithoutStepKeepTheirCode) {
  qztest::TempFolder folder;
  const std::string script = folder.path() + "forloops.bas";
  qztest::WriteWholeFile(script, qztest::ReadWholeFile(DataPath("forloops.bas")));
  CompilerMessageClear();
  ASSERT_EQ(BrioBASICEntryPoint(script.c_str()), 0);
  EXPECT_EQ(CompilerGetErrorCount(), 0u);
  for (const char* extension : {"asm", "cod"}) {
    const std::string text = qztest::ReadWholeFile(folder.path() + "forloops." + extension);
    EXPECT_TRUE(text == Golden(std::string("forloops.") + extension, text))
        << "forloops." << extension << " differs from its golden file";
  }
}

}  // namespace
}  // namespace brio
