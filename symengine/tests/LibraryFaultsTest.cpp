// Truncated, corrupted and random library files: an error result, no crash, and a
// library that stays consistent (what it holds saves and loads again).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/Format.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/tests/SampleLibrary.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

using qztest::Bytes;
using qztest::ReadFileBytes;
using qztest::WriteFileBytes;

namespace {

Bytes SampleFile() {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  BuildSampleLibrary(library);
  EXPECT_EQ(0, library.Save(file.c_str()));
  return ReadFileBytes(file.path());
}

// Saving is slow (each save is flushed to the disk): the loops check every n-th case.
constexpr int kCheckEvery = 16;

// What the library holds after a failed load is whole: it saves, and the saved file
// loads back with as many groups and symbols.
void ExpectConsistent(LibraryV200& library) {
  qztest::TempFile again{"library.slx"};
  ASSERT_EQ(0, library.Save(again.c_str()));
  LibraryV200 reloaded;
  ASSERT_EQ(0, reloaded.LoadSingleV200(again.c_str()));
  EXPECT_EQ(library.GetNumberOfSymbols(), reloaded.GetNumberOfSymbols());
  EXPECT_EQ(library.GetNumberOfGroups(), reloaded.GetNumberOfGroups());
}

}  // namespace

TEST(LibraryFaults, EveryTruncationIsAReadFailureAndKeepsWhatWasWhole) {
  const Bytes whole = SampleFile();
  qztest::TempFile file{"library.slx"};
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    WriteFileBytes(file.path(), Bytes(whole.begin(), whole.begin() + static_cast<long>(length)));
    LibraryV200 library;
    EXPECT_EQ(LibraryV200::kReadFailed, library.LoadSingleV200(file.c_str()));
    EXPECT_TRUE(library.LoadFault().Failed());
    EXPECT_LE(library.LoadFault().offset, length);
    EXPECT_LE(library.GetNumberOfSymbols(), 4);
    if (length % kCheckEvery == 0) ExpectConsistent(library);
  }
}

TEST(LibraryFaults, MissingFileIsAReadFailure) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  EXPECT_EQ(LibraryV200::kReadFailed, library.LoadSingleV200(file.c_str()));
  EXPECT_EQ(LibraryV200::kReadFailed, library.LoadSingleV200("/nonexistent/folder/x.slx"));
  EXPECT_TRUE(library.IsEmpty());
}

TEST(LibraryFaults, FailureInTheSecondFileOfAPatternStopsThereAndKeepsTheFirst) {
  qztest::TempFile a{"library.slx"};
  const std::string& folder = a.folder();
  const Bytes whole = SampleFile();
  WriteFileBytes(folder + "a.slx", whole);
  WriteFileBytes(folder + "b.slx", Bytes(whole.begin(), whole.end() - 10));
  WriteFileBytes(folder + "c.slx", whole);
  LibraryV200 library;
  EXPECT_EQ(LibraryV200::kReadFailed, library.Load((folder + "*.slx").c_str(), 0, 0));
  EXPECT_EQ(7, library.GetNumberOfSymbols());
  ExpectConsistent(library);
}

TEST(LibraryFaults, CorruptedCountsAndSizesGiveAnErrorOrAWholeLibrary) {
  const Bytes whole = SampleFile();
  qztest::TempFile file{"library.slx"};
  // Every position overwritten with one of the values that make counts and sizes
  // large or negative, in turn.
  const unsigned char values[] = {0x00, 0x7F, 0x80, 0xFF};
  int checked = 0;
  for (std::size_t at = 256; at < whole.size(); ++at) {
    for (unsigned char value : {values[at % 4], values[(at + 1) % 4]}) {
      Bytes bytes = whole;
      bytes[at] = value;
      WriteFileBytes(file.path(), bytes);
      LibraryV200 library;
      const int result = library.LoadSingleV200(file.c_str());
      EXPECT_TRUE(result == 0 || result == LibraryV200::kReadFailed || result == LibraryV200::kVersionTooNew)
          << at << " " << result;
      if (++checked % kCheckEvery == 0) ExpectConsistent(library);
    }
  }
}

TEST(LibraryFaults, FuzzedFilesNeverBreakTheLoader) {
  const Bytes whole = SampleFile();
  qztest::TempFile file{"library.slx"};
  std::mt19937 random(20261213);
  for (int round = 0; round < 3000; ++round) {
    const Bytes bytes = qztest::Mutated(whole, random, 8);
    WriteFileBytes(file.path(), bytes);
    LibraryV200 library;
    const int result = library.LoadSingleV200(file.c_str());
    EXPECT_TRUE(result == 0 || result == LibraryV200::kReadFailed || result == LibraryV200::kVersionTooNew) << result;
    // Only an unreadable file has a load fault, and it says where.
    EXPECT_EQ(library.LoadFault().Failed(), result == LibraryV200::kReadFailed);
    EXPECT_LE(library.LoadFault().offset, bytes.size());
    if (round % kCheckEvery == 0) ExpectConsistent(library);
    if (HasFatalFailure() || HasNonfatalFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

// A failed load says where it stopped: the record being read and its offset, in the
// load fault and in the trace.
TEST(LibraryFaults, FailedLoadsNameTheRecordAndOffset) {
  const Bytes whole = SampleFile();
  qztest::TempFile file{"library.slx"};
  struct Case {
    std::size_t length;
    std::string message;
  };
  const Case cases[] = {
      {10, "library header at offset 0x0: no library signature and version"},
      {whole.size() - 1,
       platform::Format("symbol 4 'GATE', parameters at offset 0x%X: the data ends early or cannot be read",
                        static_cast<uint32_t>(whole.size() - 1))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    WriteFileBytes(file.path(), Bytes(whole.begin(), whole.begin() + static_cast<long>(c.length)));
    LibraryV200 library;
    testing::internal::CaptureStderr();
    ASSERT_EQ(LibraryV200::kReadFailed, library.LoadSingleV200(file.c_str()));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(library.LoadFault().Message(), c.message);
    EXPECT_NE(trace.find("library \"" + file.path() + "\": " + c.message), std::string::npos) << trace;
  }
}
