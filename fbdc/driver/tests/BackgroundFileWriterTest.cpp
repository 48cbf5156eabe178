// Files written on the background thread: the last bytes gathered for a path are
// what it holds after Finish, whatever it held before, and the writer serves again
// with the buffers of its past batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// Bytes that stay in place while their buffer is kept are written from where they lie,
// following on in one buffer or not, mixed with copied ones; the buffers may go
// before the files are written.
TEST(BackgroundFileWriterTest, FilesTakenWhereTheirBytesLieHoldThemWhole) {
  qztest::TempFolder folder;
  BackgroundFileWriter writer;
  const auto buffer = [](char fill) {
    std::shared_ptr<char[]> bytes(new char[100]);
    std::fill_n(bytes.get(), 100, fill);
    return bytes;
  };
  std::shared_ptr<char[]> a = buffer('a');
  std::shared_ptr<char[]> b = buffer('b');
  const auto view = [](const std::shared_ptr<char[]>& bytes, std::size_t from, std::size_t n) {
    return std::string_view(bytes.get() + from, n);
  };
  struct Piece {
    const std::shared_ptr<char[]>* owner;  // null: copied
    std::size_t from;
    std::size_t n;
  };
  const std::vector<std::vector<Piece>> files = {
      {{&a, 0, 10}},                                // one piece
      {{&a, 10, 5}, {&a, 15, 20}, {&a, 35, 0}},     // pieces following on
      {{&a, 40, 5}, {&a, 50, 5}},                   // a gap between them
      {{&a, 90, 10}, {&b, 0, 10}},                  // two buffers
      {{&b, 10, 5}, {nullptr, 0, 3}, {&b, 15, 5}},  // a copy between
      {{nullptr, 0, 4}, {&b, 20, 10}},              // a copy first
      {},                                           // nothing
  };
  std::vector<std::string> expected;
  for (std::size_t round = 0; round < 40; ++round) {  // more than a batch
    const std::size_t file = round % files.size();
    writer.Open(folder.path() + "f" + std::to_string(round) + ".txt");
    std::string text;
    for (const Piece& piece : files[file]) {
      const std::string copied(piece.n, 'c');
      const std::string_view bytes = piece.owner ? view(*piece.owner, piece.from, piece.n) : copied;
      if (piece.owner) {
        writer.Append(bytes, *piece.owner);
      } else {
        writer.Append(bytes);
      }
      text += bytes;
    }
    expected.push_back(text);
  }
  a.reset();
  b.reset();
  writer.Finish();
  for (std::size_t round = 0; round < expected.size(); ++round) {
    EXPECT_EQ(qztest::ReadWholeFile(folder.path() + "f" + std::to_string(round) + ".txt"), expected[round]) << round;
  }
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
