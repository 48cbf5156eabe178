// Files written on the background thread: the last bytes gathered for a path are
// what it holds after Finish, whatever it held before, and the writer serves again
// with the buffers of its past batches.
#include <gtest/gtest.h>

#include <string>

#include "fbdc/driver/BackgroundFileWriter.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

std::string Text(int file, int round) {
  return std::string(static_cast<std::size_t>(200 - round * 90), static_cast<char>('a' + file % 26));
}

// Gathers `text` in two pieces as the file for `path`.
void Gather(BackgroundFileWriter& writer, const std::string& path, const std::string& text) {
  writer.Open(path);
  writer.Append(std::string_view(text).substr(0, 7));
  writer.Append(std::string_view(text).substr(7));
}

TEST(BackgroundFileWriterTest, EachPathHoldsTheLastBytesGatheredForIt) {
  qztest::TempFolder folder;
  BackgroundFileWriter writer;
  constexpr int kFiles = 70;  // more than two batches
  const auto path = [&folder](int file) { return folder.path() + "f" + std::to_string(file) + ".txt"; };
  // Round 0 gathers every file twice (the second text wins); round 1 gathers shorter
  // texts over them. Each round's last file is still open when the round finishes.
  for (int round = 0; round < 2; ++round) {
    Gather(writer, folder.path() + "missing/f.txt", "left out");
    for (int file = 0; file < kFiles; ++file) {
      if (round == 0) Gather(writer, path(file), "first, longer than the texts that follow " + Text(file, 0));
      writer.Close();
      writer.Append("between files: nowhere");
      Gather(writer, path(file), Text(file, round));
    }
    writer.Finish();
    for (int file = 0; file < kFiles; ++file) {
      EXPECT_EQ(qztest::ReadWholeFile(path(file)), Text(file, round)) << "round " << round << " file " << file;
    }
  }
  writer.Finish();  // nothing gathered: returns at once
}

TEST(BackgroundFileWriterTest, AWholeFileHandedOverClosesTheOneBeingGathered) {
  qztest::TempFolder folder;
  BackgroundFileWriter writer;
  Gather(writer, folder.path() + "gathered.txt", "gathered before the whole file");
  writer.Write(folder.path() + "whole.txt", std::string(300000, 'w'));
  writer.Append(" after: nowhere");
  writer.Write(folder.path() + "missing/whole.txt", "left out");
  writer.Finish();
  EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "gathered.txt"), "gathered before the whole file");
  EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "whole.txt"), std::string(300000, 'w'));
}

}  // namespace
