// Mutated-input loops over every reader of this area: none may crash, overrun or
// hang, whatever the bytes; a damaged clipboard text is refused or decodes in bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/streams/LibraryV200Stream.h"
#include "commons/streams/PathUtility.h"
#include "commons/streams/clipboard.h"
#include "commons/streams/fileutility.h"
#include "commons/streams/kQC_Stream.h"
#include "platform/Clipboard.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int kRounds = 1500;
constexpr int kFileRounds = 500;  // each writes a scratch file

// Reads values, strings and blocks in a fixed order until the stream gives up.
template <class Stream, class Error>
void ReadEverything(Stream& s, std::mt19937& rng) {
  // The stream's own error type is the expected way for damaged input to end the loop. Any other
  // exception leaves this helper and fails the test.
  try {
    for (int i = 0; i < 64; ++i) {
      kQC_String text;
      uint32_t v = 0;
      // The kind of read is random and unrelated to what was written, so lengths and values are
      // often taken from the wrong place.
      switch (rng() % 3) {
        case 0: s >> v; break;
        case 1: s.GetString(text); break;
        default: {
          unsigned char block[16];
          // Asks for 0 to 15 bytes, so the request itself stays within the 16-byte block.
          s.ReadBytes(block, static_cast<int>(rng() % sizeof block));
        }
      }
      // The text has no buffer to check when this round did not read a string or the string came
      // back without one.
      if (text.GetBuffer()) {
        ASSERT_LE(std::strlen(text.GetBuffer()), kQC_String::kMaxLength);
      }
    }
  } catch (const Error&) {
  }
}

// Writes twenty pairs of a number and a string through the stream itself. The string lengths run
// from 0 to 285 in steps of 15, so empty and long ones both occur.
Bytes SampleStreamBytes(const std::string& path) {
  kQC_Stream s;
  s.Open(path.c_str(), kQC_Stream::kWrite);
  for (int i = 0; i < 20; ++i) {
    s.Put32(static_cast<uint32_t>(i * 1000));
    s.PutString(kQC_String(std::string(static_cast<std::size_t>(i * 15), 'a' + i).c_str()));
  }
  s.Close();
  return qztest::ReadFileBytes(path);
}

TEST(StreamFuzz, kQC_StreamFileReader) {
  qztest::TempFile file;
  const Bytes sample = SampleStreamBytes(file.path());
  std::mt19937 rng(1);
  for (int round = 0; round < kFileRounds; ++round) {
    qztest::WriteFileBytes(file.path(), qztest::Mutated(sample, rng));
    kQC_Stream s;
    // Opening must succeed whatever the bytes are. Damage may only show later, as an error during
    // reading.
    ASSERT_EQ(s.Open(file.c_str(), kQC_Stream::kRead), 1);
    ReadEverything<kQC_Stream, kQC_FileError>(s, rng);
  }
}

TEST(StreamFuzz, LibraryStreamFileReader) {
  qztest::TempFile file;
  Bytes sample;
  {
    LibraryV200Stream s;
    s.Open(file.c_str(), LibraryV200Stream::kWrite);
    ByteBlock block;
    // Each record is a word, a text and a block. The first has an empty text and an empty block,
    // and the last has 247 characters and 209 bytes.
    for (int i = 0; i < 20; ++i) {
      const Bytes b(static_cast<std::size_t>(i * 11), static_cast<unsigned char>(i));
      block.Set(b.data(), static_cast<int>(b.size()));
      s << static_cast<uint16_t>(i);
      s.PutString(kQC_String(std::string(static_cast<std::size_t>(i * 13), 'q').c_str())).PutBlock(block);
    }
    // The stream is closed before the file is read back, so the sample holds everything that was
    // written.
    s.Close();
    sample = qztest::ReadFileBytes(file.path());
  }
  std::mt19937 rng(2);
  for (int round = 0; round < kFileRounds; ++round) {
    qztest::WriteFileBytes(file.path(), qztest::Mutated(sample, rng));
    LibraryV200Stream s;
    s.Open(file.c_str(), LibraryV200Stream::kRead);
    try {
      for (int i = 0; i < 40; ++i) {
        ByteBlock block;
        kQC_String text;
        uint16_t v = 0;
        s >> v;
        // Reads in the order in which the sample was written. The loop asks for 40 records where
        // 20 were stored, so even an undamaged file runs into its end.
        s.GetString(text).GetBlock(block);
        ASSERT_LE(block.GetSize(), ByteBlock::kMaxSize);
      }
    } catch (const BinaryStreamBaseFileError& e) {
      ASSERT_EQ(e.GetCode(), 2);
    }
  }
}

TEST(StreamFuzz, ClipboardReaders) {
  platform::MemoryClipboard clipboard;
  // Puts a clipboard held in memory in place of the system's, so the test neither needs nor
  // disturbs the real one. The earlier clipboard must be restored at the end, because this one is
  // a local variable.
  platform::Clipboard* previous = platform::SetSystemClipboard(&clipboard);
  ClipboardTransfer transfer;
  transfer.SetObjectType({768, 100});
  {
    kQC_Stream s;
    // The transfer object is attached before Open. The stream then writes into it, and only
    // CopyToClipboard, after Close, places the text on the clipboard.
    s.SetClipboardTransfer(&transfer);
    s.Open("", kQC_Stream::kWrite, kQC_Stream::kClipboard);
    for (int i = 0; i < 12; ++i) {
      s.Put32(static_cast<uint32_t>(i * 77));
      s.PutString(kQC_String(std::string(static_cast<std::size_t>(i * 9), 'z').c_str()));
    }
    s.Close();
    ASSERT_EQ(transfer.CopyToClipboard(), 1);
  }
  ASSERT_TRUE(clipboard.Open());
  const std::string sample = clipboard.GetText().value_or("");
  clipboard.Close();

  std::mt19937 rng(3);
  int accepted = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string text = qztest::Mutated(sample, rng);
    ASSERT_TRUE(clipboard.Open());
    clipboard.SetText(text);
    clipboard.Close();
    kQC_Stream s;
    s.SetClipboardTransfer(&transfer);
    // The text is verified as a whole when the stream is opened, so most mutations are refused
    // here before any value is read.
    if (s.Open("", kQC_Stream::kRead, kQC_Stream::kClipboard)) {
      ++accepted;  // only mutations that keep count and sum (line breaks) get here
      ReadEverything<kQC_Stream, kQC_FileError>(s, rng);
    }
    s.Close();
    LibraryV200Stream l;
    l.SetTransfer(&transfer);
    l.Open("", LibraryV200Stream::kRead | LibraryV200Stream::kClipboard);
    // Runs whether or not Open accepted the text, so reading from a refused stream must also end
    // in an orderly way.
    ReadEverything<LibraryV200Stream, BinaryStreamBaseFileError>(l, rng);
    l.Close();
    ASSERT_TRUE(clipboard.Open());  // every reader let go of the clipboard
    clipboard.Close();
  }
  // With 1500 rounds, fewer than 375 may be accepted. A higher number would mean that the check of
  // count and sum lets damaged text through.
  EXPECT_LT(accepted, kRounds / 4);
  platform::SetSystemClipboard(previous);
}

TEST(StreamFuzz, BlockReaders) {
  // A little-endian count word of 16, followed by the 16 bytes it announces.
  Bytes sample{0x10, 0x00};
  for (int i = 0; i < 16; ++i) sample.push_back(static_cast<unsigned char>(i));
  std::mt19937 rng(4);
  for (int round = 0; round < kRounds; ++round) {
    const Bytes bytes = qztest::Mutated(sample, rng);
    MemoryByteChannel channel(bytes);
    ByteBlock block;
    if (block.ReadFromHandle(&channel, static_cast<int64_t>(bytes.size()))) {
      // The right side comes down to the channel's position: a block takes its two count bytes and
      // its data and nothing more. The undamaged sample gives 16 + 2 = 18.
      ASSERT_EQ(static_cast<std::size_t>(block.GetSize()) + 2, bytes.size() - (bytes.size() - channel.Position()));
    } else {
      // A refused block is left empty rather than partly filled.
      ASSERT_EQ(block.GetSize(), 0);
    }
  }
}

TEST(StreamFuzz, PathHelpers) {
  // Only characters that mean something to path code, plus a few letters, so that short random
  // strings often form drives, dots, doubled separators and wildcards.
  const std::string alphabet = "ab.\\/:C*?";
  std::mt19937 rng(5);
  for (int round = 0; round < kRounds * 4; ++round) {
    std::string a, b;
    for (std::size_t n = rng() % 24; n > 0; --n) a += alphabet[rng() % alphabet.size()];
    for (std::size_t n = rng() % 24; n > 0; --n) b += alphabet[rng() % alphabet.size()];
    kQC_String out, d, f, t, e, path(a.c_str());
    // The result is not checked, since neither text needs to be an absolute path. The call only
    // has to return.
    PathUtility::MakeRelativePathText(out, a.c_str(), b.c_str());
    // A stored path read from a folder and written there, read and written again, is
    // written as the same text.
    const std::string folder = "/" + a;
    kQC_String written, again;
    const std::string file = PathUtility::ResolveRelativePath(folder, b);
    ASSERT_EQ(PathUtility::MakeRelativePathText(written, folder.c_str(), file.c_str()), 1) << folder << " " << b;
    const std::string reread = PathUtility::ResolveRelativePath(folder, written.GetSafeString());
    ASSERT_EQ(PathUtility::MakeRelativePathText(again, folder.c_str(), reread.c_str()), 1);
    // The first written form may differ from the random text b, but writing it again must not
    // change it, or a stored path would drift with each save.
    ASSERT_EQ(std::string(again.GetSafeString()), written.GetSafeString()) << folder << " " << b;
    PathUtility::SplitPath(path, d, f, t, e);
    // The four parts joined together must give back the input exactly, so splitting loses and adds
    // no character.
    EXPECT_EQ(std::string(d.GetSafeString()) + f.GetSafeString() + t.GetSafeString() + e.GetSafeString(), a);
    PathUtility::ChangeExtension(path, "x");
    PathUtility::GetPathElements(a.c_str(), out, 5, round & 1);
    // Much shorter than the longest input of 23 characters, so the helper often has to cut its
    // result to fit.
    char cut[8];
    PathUtility::RemoveExtensionText(cut, sizeof cut, a.c_str());
    kQC_String temp(a.c_str());
    MakeTempFileName(temp);
    // The generated name has 12 characters whatever text the string held before, even an empty
    // one.
    EXPECT_EQ(std::strlen(temp.GetSafeString()), 12u);
    FileUtility::Matches(a.c_str(), b.c_str());
  }
}

}  // namespace
