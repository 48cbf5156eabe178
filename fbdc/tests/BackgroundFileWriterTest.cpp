// Files written on the background thread: the last bytes handed over for a path are
// what it holds after Finish, whatever it held before, and the writer serves again.
#include <gtest/gtest.h>

#include <string>

#include "fbdc/BackgroundFileWriter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

std::string Text(int file, int round) { return std::string(static_cast<std::size_t>(200 - round * 90), 'a' + file % 26); }

TEST(BackgroundFileWriterTest, EachPathHoldsTheLastBytesHandedOver) {
  qztest::TempFolder folder;
  BackgroundFileWriter writer;
  constexpr int kFiles = 70;  // more than one batch
  // Round 0 writes every file twice (the second text wins); round 1 writes shorter texts
  // over them, once more after a finished round.
  for (int round = 0; round < 2; ++round) {
    for (int file = 0; file < kFiles; ++file) {
      const std::string path = folder.path() + "f" + std::to_string(file) + ".txt";
      if (round == 0) writer.Write(path, "first, longer than the rest of the round's texts" + Text(file, 0));
      writer.Write(path, Text(file, round));
    }
    writer.Write(folder.path() + "missing/f.txt", "left out");
    writer.Finish();
    for (int file = 0; file < kFiles; ++file) {
      EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "f" + std::to_string(file) + ".txt"), Text(file, round))
          << "round " << round << " file " << file;
    }
  }
  writer.Finish();  // nothing handed over: returns at once
}

}  // namespace
