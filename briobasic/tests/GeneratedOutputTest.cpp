// The files a compilation writes for generated scripts of 1,000 to 10,000 lines, held
// byte for byte by their sizes and hashes: the assembler file, the trace logs, the
// code-tree dump, and the debug information made from the assembler's listing.
// Work on the compiler's speed and memory must leave every one of them unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "briobasic/briobasic.h"
#include "briobasic/tests/GeneratedScript.h"
#include "msgcenter/msgcenter.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  return hash;
}

struct OutputFile {
  int64_t lines;
  const char* extension;
  std::size_t size;
  uint64_t hash;
};

// The assembler's own listing is not among them: its page headings name the folder.
const OutputFile kOutputs[] = {
    {1000, "asm", 491167, 0x8423d566f9080011ULL},   {1000, "rep", 419657, 0x123d719430e8c966ULL},
    {1000, "cod", 243153, 0xa8e7101d1a91d983ULL},   {1000, "dmp", 171729, 0x5578a4d26c452ddfULL},
    {1000, "dbg", 31874, 0x4a6ff05b91e2e7d3ULL},    {1000, "dbi", 6663, 0x5eb5ac203e3ab998ULL},
    {5000, "asm", 2530224, 0xeea104fd6aa4bf4aULL},  {5000, "rep", 2162871, 0x6666dcdbae1bf329ULL},
    {5000, "cod", 1252457, 0xd3d1bb22cf0e71c8ULL},  {5000, "dmp", 883440, 0x2c288b1f5fd5413fULL},
    {5000, "dbg", 167031, 0x35320f861b20a173ULL},   {5000, "dbi", 33918, 0xfc457aa763637f4ULL},
    {10000, "asm", 5060658, 0xc67e1080a7927a4dULL}, {10000, "rep", 4325815, 0x2ad394700b42d858ULL},
    {10000, "cod", 2505269, 0x4e7c569d98a40ac4ULL}, {10000, "dmp", 1766514, 0xf8b11ac54a036f4bULL},
    {10000, "dbg", 340760, 0xbd6c752b2f4e5978ULL},  {10000, "dbi", 67824, 0x4bfd381f0378bac2ULL},
};

TEST(GeneratedOutputTest, FilesOfGeneratedScriptsKeepTheirBytes) {
  for (const int64_t lines : {1000, 5000, 10000}) {
    qztest::TempFolder folder;
    const std::string base = folder.path() + "generated";
    qztest::WriteWholeFile(base + ".bas", qztest::GeneratedScript(lines));
    CompilerMessageClear();
    ASSERT_EQ(BrioBASICEntryPoint((base + ".bas -d1").c_str()), 0);
    ASSERT_EQ(CompilerGetErrorCount(), 0u) << lines;
    std::string messages;
    ASSERT_TRUE(qztest::AssembleFile(base + ".asm", messages)) << messages;
    ASSERT_EQ(BrioBASICTest((base + ".bas").c_str(), (folder.path() + "none.map").c_str()), 0);
    for (const OutputFile& expected : kOutputs) {
      if (expected.lines != lines) continue;
      const std::string bytes = qztest::ReadWholeFile(base + "." + expected.extension);
      EXPECT_EQ(bytes.size(), expected.size) << lines << " lines, ." << expected.extension;
      EXPECT_EQ(Fnv1a(bytes), expected.hash)
          << lines << " lines, ." << expected.extension << ": 0x" << std::hex << Fnv1a(bytes);
    }
  }
}

}  // namespace
