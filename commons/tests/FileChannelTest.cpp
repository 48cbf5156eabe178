#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "commons/streams/FileChannel.h"
#include "commons/streams/LibraryV200Stream.h"
#include "commons/streams/kQC_Stream.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;
using platform::FileAccess;
using platform::FileCreation;
using platform::SeekOrigin;

// The file as the channel's user should see it: its bytes and a position.
struct Model {
  Bytes bytes;
  std::size_t position = 0;

  std::size_t Read(std::size_t n) {
    const std::size_t got = position < bytes.size() ? std::min(n, bytes.size() - position) : 0;
    position += got;
    return got;
  }
  void Write(const Bytes& data) {
    if (bytes.size() < position + data.size()) bytes.resize(position + data.size());
    std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(position));
    position += data.size();
  }
};

// Random reads, writes, seeks and queries, small ones and some past the buffer,
// against the model: every answer and the final bytes agree.
TEST(FileChannelTest, MixedTransfersAgreeWithAPlainFile) {
  qztest::TempFile file;
  Model model;
  model.bytes.resize(100000);
  std::mt19937 random(40);
  for (auto& b : model.bytes) b = static_cast<unsigned char>(random());
  qztest::WriteFileBytes(file.path(), model.bytes);

  FileChannel channel;
  ASSERT_TRUE(channel.Open(file.path(), FileAccess::ReadWrite, FileCreation::OpenExisting));
  for (int step = 0; step < 4000; ++step) {
    const std::size_t n = random() % 16 == 0 ? random() % (2 * FileChannel::kBufferSize) : random() % 40;
    switch (random() % 6) {
      case 0:
      case 1: {
        Bytes got(n);
        const std::size_t before = model.position;
        const std::size_t expected = model.Read(n);
        ASSERT_EQ(channel.ReadBytes(got.data(), n), expected) << step;
        ASSERT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(expected),
                               model.bytes.begin() + static_cast<std::ptrdiff_t>(before)))
            << step;
        break;
      }
      case 2:
      case 3: {
        Bytes data(n, static_cast<unsigned char>(step));
        model.Write(data);
        ASSERT_EQ(channel.WriteBytes(data.data(), n), n) << step;
        break;
      }
      case 4: {
        model.position = random() % (model.bytes.size() + 10);
        ASSERT_EQ(channel.Seek(static_cast<int64_t>(model.position), SeekOrigin::Begin),
                  static_cast<int64_t>(model.position));
        break;
      }
      default:
        ASSERT_EQ(channel.Tell(), static_cast<int64_t>(model.position)) << step;
        ASSERT_EQ(channel.Size(), static_cast<int64_t>(std::max(model.bytes.size(), model.position))) << step;
        ASSERT_EQ(channel.Remaining(),
                  static_cast<int64_t>(model.bytes.size() > model.position ? model.bytes.size() - model.position : 0));
    }
  }
  ASSERT_TRUE(channel.Close());
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), model.bytes);
}

// A channel opened for reading cannot write: the bytes it buffered meet the error
// at the flush, which reports it; a write past the buffer meets it at once.
TEST(FileChannelTest, AWriteErrorIsReportedWhereTheFlushMeetsIt) {
  qztest::TempFile file;
  qztest::WriteFileBytes(file.path(), {1, 2, 3});
  const Bytes small(10, 7);
  const Bytes large(FileChannel::kBufferSize, 7);
  struct Case {
    const char* what;
    bool (*finish)(FileChannel&);
  } cases[] = {
      {"close", [](FileChannel& c) { return c.Close(); }},
      {"flush", [](FileChannel& c) { return c.Flush() && c.Close(); }},
      {"seek, then close", [](FileChannel& c) { return c.Seek(0, SeekOrigin::Begin) >= 0 && c.Close(); }},
      {"size, then close", [](FileChannel& c) { return c.Size() >= 0 && c.Close(); }},
      {"read, then close",
       [](FileChannel& c) {
         unsigned char b = 0;
         c.ReadBytes(&b, 1);
         return c.Close();
       }},
  };
  for (const Case& c : cases) {
    FileChannel channel;
    ASSERT_TRUE(channel.Open(file.path(), FileAccess::Read, FileCreation::OpenExisting));
    EXPECT_EQ(channel.WriteBytes(small.data(), small.size()), small.size()) << c.what;
    EXPECT_FALSE(c.finish(channel)) << c.what;
  }
  FileChannel channel;
  ASSERT_TRUE(channel.Open(file.path(), FileAccess::Read, FileCreation::OpenExisting));
  EXPECT_EQ(channel.WriteBytes(large.data(), large.size()), 0u);
  EXPECT_TRUE(channel.Close()) << "the failed write was reported by its call";
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), (Bytes{1, 2, 3}));
}

// Both streams close a written file through the flush, and a failure there throws
// the code of a failed write; their destructors close quietly.
TEST(FileChannelTest, StreamsReportAFailedFlushAtCloseWithTheWriteCode) {
  qztest::TempFile file;
  qztest::WriteFileBytes(file.path(), {1, 2, 3});
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kRead);
    stream << static_cast<uint32_t>(5);
    try {
      stream.Close();
      FAIL() << "no exception";
    } catch (const BinaryStreamBaseFileError& e) {
      EXPECT_EQ(e.GetCode(), BinaryStreamBaseFileError::kWrite);
    }
    EXPECT_EQ(stream.Close(), 1) << "closed all the same";
  }
  {
    kQC_Stream stream;
    ASSERT_EQ(stream.Open(file.c_str(), kQC_Stream::kRead), 1);
    stream << static_cast<uint32_t>(5);
    try {
      stream.Close();
      FAIL() << "no exception";
    } catch (const kQC_FileError& e) {
      EXPECT_EQ(e.GetCode(), kQC_FileError::kWrite);
    }
  }
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kRead);
    stream << static_cast<uint32_t>(5);
  }
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), (Bytes{1, 2, 3}));
}

// Copies share the channel and so its buffer: what one writes, the other sees in
// order, and the bytes reach the file when the owner closes it.
TEST(FileChannelTest, CopiesOfAStreamShareTheBufferedPosition) {
  qztest::TempFile file;
  {
    LibraryV200Stream stream;
    stream.Open(file.c_str(), BinaryStreamBase::kWrite);
    stream << static_cast<uint8_t>(1);
    {
      LibraryV200Stream copy(stream);
      copy << static_cast<uint8_t>(2);
      EXPECT_EQ(copy.Tell(), 2);
    }
    stream << static_cast<uint8_t>(3);
    EXPECT_EQ(qztest::ReadFileBytes(file.path()), Bytes{}) << "still buffered";
    stream.Close();
  }
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), (Bytes{1, 2, 3}));
}

}  // namespace
