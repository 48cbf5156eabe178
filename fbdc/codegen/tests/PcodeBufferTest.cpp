// The p-code buffer: addresses, insert mode, literal pools and their flushes, the
// output pass and the output file. The pools are proven by assembling the printed
// text: every "ldr.w" must reach its pool word.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fbdc/codegen/PcodeBuffer.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "testsupport/ArmTools.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// What the printer saw in the output pass.
struct Printed {
  uint32_t address;
  uint8_t kind;
  uint16_t label;  // poolId of a load, labelId otherwise
};

// A buffer with a small printer in the manner of the Thumb-2 one: loads reserve their
// pool word while measuring; sizes are those of the wide instructions.
class PrintingBuffer : public PcodeBuffer {
 public:
  PrintingBuffer() { SetPrinter(Print); }
  std::vector<Printed> printed;
  std::vector<RegisterContentTable> registersAtPrint;

 private:
  static uint8_t Print(PcodeBuffer& buffer, PcodeRecord& r, int print) {
    auto& b = static_cast<PrintingBuffer&>(buffer);
    if (print) {
      b.printed.push_back({r.address, r.kind, r.kind == kPcodeLoadNamed ? r.poolId : r.labelId});
      b.registersAtPrint.push_back(b.GetRegisters());
    }
    switch (r.kind) {
      case kPcodeLoadNamed:
        if (!print) {
          r.poolId = b.FindOrAddPoolName(r.name.c_str(), kLabelAddress, 0);
          b.GetRegisters().SetSymbol(1, r.name.c_str());
        }
        return b.WriteInstruction(4, r.address, "ldr.w r0,%s", Thumb2PoolLabel(r.poolId, kLabelAddress));
      case kPcodeBranch:
        return b.WriteInstruction(4, r.address, "b.w %s", Thumb2PoolLabel(r.labelId, r.operand.labelType));
      case kPcodeLabel:
        return b.WriteInstructionEnd(0, r.address, "%s:", Thumb2PoolLabel(r.labelId, r.operand.labelType));
      case kPcodePoolWord:
        if (r.operand.operandKind == 2) {
          return b.WriteInstructionEnd(4, r.address, "%s:\t.word %s", Thumb2PoolLabel(r.labelId, r.operand.labelType),
                                       b.GetPoolWordName(r).data());
        }
        return b.WriteInstructionEnd(4, r.address, "%s:\t.word 0x%08lX",
                                     Thumb2PoolLabel(r.labelId, r.operand.labelType), r.operand.value);
      case kPcodePoolAlign: return b.WriteInstruction(0, r.address, ".align 2");
      case kPcodeComment: return b.WriteInstructionText(0, r.address, "%s", std::string(b.CommentText(r)));
      default: return b.WriteInstructionText(0, r.address, "%s", r.text);
    }
  }
};

class PcodeBufferTest : public ::testing::Test {
 protected:
  void Load(const std::string& symbol) {
    PcodeRecord record;
    record.kind = kPcodeLoadNamed;
    record.name = symbol;
    const uint8_t size = buffer.Measure(record);
    buffer.AddPoolDistance(size);
    buffer.Add(record, size, true);
  }
  void Code(int bytes) {
    for (int i = 0; i < bytes / 4; ++i) {
      buffer.EmitCodeLine(4, "nop.w");
      buffer.AddPoolDistance(4);
    }
  }
  // Writes everything into the output file and answers its text.
  std::string WriteOut() {
    buffer.SetFileName(file.c_str());
    EXPECT_EQ(buffer.OpenOutputFile(), 1);
    buffer.WriteText(kThumb2HeaderBlock, "test.net");
    EXPECT_EQ(buffer.WriteAll(), 1);
    EXPECT_EQ(buffer.CloseOutputFile(), 1);
    return qztest::ReadWholeFile(file.path());
  }

  qztest::TempFile file{"sheet.asm"};
  PrintingBuffer buffer;
};

TEST_F(PcodeBufferTest, CommentsTakeNoAddress) {
  Code(12);
  buffer.Printf("\t%s after code\n", Thumb2CommentPrefix());
  EXPECT_EQ(buffer.GetRecord(3)->address, 0u);
  EXPECT_EQ(buffer.GetAddress(), 12u);
  buffer.EmitKind(kPcodeComment, 8, "sized comment");
  EXPECT_EQ(buffer.GetAddress(), 12u);
  EXPECT_EQ(buffer.GetRecord(2)->address, 8u);
}

TEST_F(PcodeBufferTest, InsertModePlacesRecordsWithoutMovingAddresses) {
  Code(8);
  buffer.SetInsertPosition(1);
  buffer.SetInsertMode(true);
  buffer.PrintDirective("\t.extern %s\n", "__first");
  buffer.PrintDirective("\t.extern %s\n", "__second");
  buffer.SetInsertMode(false);
  Code(4);
  ASSERT_EQ(buffer.GetCount(), 5);
  EXPECT_EQ(buffer.GetRecord(1)->text, "\t.extern __first\n");
  EXPECT_EQ(buffer.GetRecord(2)->text, "\t.extern __second\n");
  EXPECT_EQ(buffer.GetRecord(0)->address, 0u);
  EXPECT_EQ(buffer.GetRecord(3)->address, 4u);
  EXPECT_EQ(buffer.GetRecord(4)->address, 8u);
  EXPECT_EQ(buffer.GetAddress(), 12u);
}

// Records beyond many chunks of slots, and insertions among them that fill further
// chunks, keep their order and their addresses.
TEST_F(PcodeBufferTest, RecordsAndInsertionsAcrossManySlotChunksKeepOrderAndAddresses) {
  constexpr int kCode = 700;
  constexpr int kInserted = 600;
  Code(4 * kCode);
  buffer.SetInsertPosition(1);
  buffer.SetInsertMode(true);
  for (int i = 0; i < kInserted; ++i) buffer.PrintDirective("\t.extern __r%d\n", i);
  buffer.SetInsertMode(false);
  Code(4);
  ASSERT_EQ(buffer.GetCount(), kCode + kInserted + 1);
  EXPECT_EQ(buffer.GetRecord(0)->address, 0u);
  for (int i = 0; i < kInserted; ++i) {
    ASSERT_EQ(buffer.GetRecord(1 + i)->text, "\t.extern __r" + std::to_string(i) + "\n");
  }
  for (int i = 1; i <= kCode; ++i) ASSERT_EQ(buffer.GetRecord(kInserted + i)->address, 4u * i) << i;
  EXPECT_EQ(buffer.GetAddress(), 4u * (kCode + 1));
}

// After a Reset the output order starts again: a compilation of fewer records than the
// one before, with insertions among them, writes its own records only, in its order.
TEST_F(PcodeBufferTest, AfterAResetOnlyTheNewRecordsAreWrittenInTheirOrder) {
  for (int i = 0; i < 700; ++i) buffer.PrintDirective("\t.extern __old%d\n", i);
  buffer.SetInsertPosition(0);
  buffer.SetInsertMode(true);
  buffer.PrintDirective("\t.extern __old_inserted\n");
  buffer.SetInsertMode(false);
  buffer.Reset();
  buffer.PrintDirective("\t.extern __b\n");
  buffer.PrintDirective("\t.extern __d\n");
  for (const auto& [at, name] : {std::pair{1, "__c"}, std::pair{0, "__a"}}) {
    buffer.SetInsertPosition(at);
    buffer.SetInsertMode(true);
    buffer.PrintDirective("\t.extern %s\n", name);
    buffer.SetInsertMode(false);
  }
  ASSERT_EQ(buffer.GetCount(), 4);
  const std::string text = WriteOut();
  EXPECT_EQ(text.substr(text.find("\t.extern")), "\t.extern __a\n\t.extern __b\n\t.extern __c\n\t.extern __d\n");
}

TEST_F(PcodeBufferTest, FormatsTypeSafely) {
  buffer.PrintDirective("%%");
  buffer.PrintDirective("%d%s", 5, "x");
  buffer.PrintDirective("0x%08lX STKP_%ld %lu", uint32_t{0xDEADBEEF}, int32_t{-1}, int32_t{-1});
  buffer.PrintDirective("");
  EXPECT_EQ(buffer.GetRecord(0)->text, "%");
  EXPECT_EQ(buffer.GetRecord(1)->text, "5x");
  EXPECT_EQ(buffer.GetRecord(2)->text, "0xDEADBEEF STKP_-1 4294967295");
  EXPECT_EQ(buffer.GetRecord(3)->text, "");
}

// Comments in a row share one record and print as they would one by one; a position
// taken for later insertions stays behind the comments before it, and a comment cut
// short by a NUL character keeps the next one from being cut with it.
TEST_F(PcodeBufferTest, CommentsInARowShareARecord) {
  buffer.Printf("# one\n");
  buffer.PrintPieces(false, "# ", "two\n");
  Code(4);
  buffer.Printf("# three\n");
  const int count = buffer.GetCount();
  buffer.SetInsertPosition(count);
  buffer.Printf("# four%c\n", 0);
  buffer.Printf("# five\n");
  buffer.SetInsertMode(true);
  buffer.PrintDirective("\t.extern __late\n");
  buffer.SetInsertMode(false);
  buffer.Printf("# six\n");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(buffer.GetCount(), 7);
  EXPECT_EQ(buffer.GetAddress(), 4u);
  const std::string text = WriteOut();
  EXPECT_NE(text.find("# one\n# two\n\tnop.w\n# three\n\t.extern __late\n# four# five\n# six\n"), std::string::npos)
      << text;
}

// The comments the buffer makes keep their texts in blocks of its own: comments joined
// past the end of a block move whole into the next one, a comment longer than a block
// grows in a block of its own, and after a Reset the blocks serve again.
TEST_F(PcodeBufferTest, CommentTextsReadBackWholeAcrossBlocksAndResets) {
  const std::string filler(100, '-');
  const std::string longest(100000, '=');
  std::string first;
  for (int round = 0; round < 2; ++round) {
    buffer.Reset();
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
      const std::string number = std::to_string(i);
      buffer.PrintPieces(false, "\t# ", number, filler, "\n");
      expected += "\t# " + number + filler + "\n";
      if (i % 10 == 9) {
        Code(4);
        expected += "\tnop.w\n";
      }
      if (i == 1500) {
        buffer.PrintPieces(false, "\t# ", longest, "\n");
        expected += "\t# " + longest + "\n";
      }
    }
    EXPECT_EQ(buffer.GetCount(), 600);
    const std::string text = WriteOut();
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected) << "round " << round;
    if (round == 0) first = text;
    EXPECT_EQ(text, first);
  }
}

// A banner stands between two separators in the comment before it; a banner line cut
// short by a NUL character still gets its closing separator.
TEST_F(PcodeBufferTest, BannersJoinTheCommentsAroundThemAndKeepTheirBox) {
  const std::string separator = Thumb2SeparatorLine();
  buffer.Printf("# before\n");
  const std::string one = "one";
  buffer.PrintBannerPieces(false, "# ", one, "\n");
  buffer.PrintBanner("# cut%c short\n", 0);
  buffer.Printf("# after\n");
  EXPECT_EQ(buffer.GetCount(), 2);
  const std::string text = WriteOut();
  const std::string expected =
      "# before\n" + separator + "# one\n" + separator + separator + "# cut" + separator + "# after\n";
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// Names and references are copied in line by their lengths: pieces of every length, up
// to past the longest so copied, come out whole and in order, none written over.
TEST_F(PcodeBufferTest, NamesAndReferencesOfEveryLengthReadBackWhole) {
  const auto letters = [](std::size_t size, char first) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>(first + (i + size) % 26);
    return text;
  };
  std::string expected;
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string name = letters(size, 'a');
    const std::string ref = letters(40 - size, 'A');
    buffer.PrintBannerPieces(false, "# ", name, "|", platform::PlainText(ref.c_str(), ref.size()), "\n");
    expected += Thumb2SeparatorLine() + "# " + name + "|" + ref + "\n" + Thumb2SeparatorLine();
  }
  const std::string text = WriteOut();
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(PcodeBufferTest, OneNamePerPoolAndIdsCountPerFile) {
  Load("a");
  Load("b");
  Load("a");
  EXPECT_EQ(buffer.GetPoolCount(), 2);
  EXPECT_EQ(buffer.GetRecord(2)->poolId, buffer.GetRecord(0)->poolId);
  buffer.FlushPool(true);
  EXPECT_EQ(buffer.GetPoolDistance(), 0u);
  EXPECT_EQ(buffer.GetPoolCount(), 0);
  buffer.Reset();
  Load("a");  // a new pool: a new word, and Reset alone keeps counting
  EXPECT_EQ(buffer.GetRecord(0)->poolId, 4);
  EXPECT_EQ(buffer.GetPoolLabel(*buffer.GetPoolEntry(0)), "LA0004");
  buffer.ResetPoolCounters();
  EXPECT_EQ(buffer.AddAnonymousPoolEntry(), 1);
  // An empty name is never found: each load of it takes a word of its own.
  EXPECT_NE(buffer.FindOrAddPoolName("", 1, 0), buffer.FindOrAddPoolName("", 1, 0));
  // A name handed over is kept by its word (the text outgrows a string's own room):
  // a later load of the same name finds that word.
  const std::string name = "a_symbol_longer_than_short_texts";
  std::string handed = name;
  const uint16_t word = buffer.FindOrAddPoolName(std::move(handed), 1, 0);
  EXPECT_EQ(buffer.FindOrAddPoolName(std::string(name), 1, 0), word);
  EXPECT_EQ(buffer.GetPoolName(*buffer.GetPoolEntry(buffer.GetPoolCount() - 1)), name);
  // A name found stays with the caller.
  std::string found = name;
  EXPECT_EQ(buffer.FindOrAddPoolName(found, 1, 0), word);
  EXPECT_EQ(found, name);
}

// A compilation that stops before its output pass leaves words in its pool; the next
// one starts without them, and without their names: a name loaded again gets a word of
// its own, never the number of a word the new pool gives to another name.
TEST_F(PcodeBufferTest, AResetPoolForgetsTheNamesOfItsWords) {
  Load("a");
  buffer.Reset();
  buffer.ResetPoolCounters();
  Load("b");
  Load("a");
  ASSERT_EQ(buffer.GetPoolCount(), 2);
  EXPECT_EQ(buffer.GetRecord(0)->poolId, 1);
  EXPECT_EQ(buffer.GetRecord(1)->poolId, 2);
  const std::string text = WriteOut();
  EXPECT_NE(text.find("LA0001:\t.word b\nLA0002:\t.word a\n"), std::string::npos) << text;
}

TEST_F(PcodeBufferTest, AFlushReadsBannerAlignmentBranchWordsAndLabel) {
  Load("a");
  Load("b");
  Load("a");
  buffer.AddNamedPoolEntry(nullptr, kLabelConstant, 0x1234);
  buffer.FlushPool(true);
  const std::string separator = Thumb2SeparatorLine();
  const std::string text = WriteOut();
  const std::string expected = separator + "\t# Immediate data access section\n" + separator +
                               "\t.align 2\n"
                               "\tb.w LX0004\n"
                               "LA0001:\t.word a\n"
                               "LA0002:\t.word b\n"
                               "LC0003:\t.word 0x00001234\n"
                               "LX0004:\n";
  const std::string loads = "\tldr.w r0,LA0001\n\tldr.w r0,LA0002\n\tldr.w r0,LA0001\n";
  ASSERT_GE(text.size(), loads.size() + expected.size());
  EXPECT_EQ(text.substr(text.size() - loads.size() - expected.size()), loads + expected);
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
  EXPECT_EQ(result.exitCode, 0) << result.messages;
}

// Each word of a flushed pool takes one word, named or not: the words lie four bytes
// apart, and the label behind the pool follows the last of them.
TEST_F(PcodeBufferTest, EachPoolWordTakesOneWord) {
  for (const char* name : {"a", "b", "c"}) Load(name);
  buffer.AddNamedPoolEntry(nullptr, kLabelConstant, 0x1234);
  buffer.AddNamedPoolEntry(nullptr, kLabelConstant, 0x5678);
  buffer.FlushPool(true);
  const uint32_t end = buffer.GetAddress();
  WriteOut();
  std::vector<uint32_t> words;
  uint32_t label = 0;
  for (const Printed& p : buffer.printed) {
    if (p.kind == kPcodePoolWord) words.push_back(p.address);
    if (p.kind == kPcodeLabel) label = p.address;
  }
  ASSERT_EQ(words.size(), 5u);
  for (std::size_t k = 1; k < words.size(); ++k) EXPECT_EQ(words[k], words[k - 1] + 4) << k;
  EXPECT_EQ(label, words.back() + 4);
  EXPECT_EQ(end, label);
}

TEST_F(PcodeBufferTest, AnEmptyPoolPrintsNothing) {
  Code(2400);  // past the limit, but no pool word was made
  EXPECT_EQ(buffer.GetCount(), 600);
  Load("late");  // the first checked add with a word flushes at once
  EXPECT_EQ(buffer.GetPoolCount(), 0);
  const std::string text = WriteOut();
  EXPECT_EQ(text.find("Immediate data access section"), text.rfind("Immediate data access section"));
  buffer.Reset();
  Code(8);
  const std::string plain = WriteOut();
  EXPECT_EQ(plain.find("Immediate"), std::string::npos);
  EXPECT_EQ(plain.find(".align 2\n\t.code"), plain.find(".align"));  // only the header's
}

TEST_F(PcodeBufferTest, LongRunsKeepEveryWordWithinReachOfItsLoads) {
  for (int i = 0; i < 3000; ++i) {
    Load("sym" + std::to_string(i % 700));
    Code(i % 3 == 0 ? 8 : 0);
  }
  const std::string text = WriteOut();
  std::map<uint16_t, uint32_t> wordAt;
  int pools = 0;
  for (const Printed& p : buffer.printed) {
    if (p.kind == kPcodePoolWord) wordAt[p.label] = p.address;
    if (p.kind == kPcodePoolAlign) ++pools;
  }
  EXPECT_GE(pools, 5);
  for (const Printed& p : buffer.printed) {
    if (p.kind != kPcodeLoadNamed) continue;
    ASSERT_TRUE(wordAt.count(p.label)) << p.label;
    EXPECT_GT(wordAt[p.label], p.address);
    EXPECT_LE(wordAt[p.label] - p.address, 4095u - 8u);
  }
  const qztest::AssemblyResult result = qztest::AssembleThumb(text);
  if (!result.available) GTEST_SKIP() << "arm-none-eabi-as is not available";
  EXPECT_EQ(result.exitCode, 0) << result.messages;
  EXPECT_EQ(result.messages, "");
}

// Records live on in the buffer's slots after a Reset: a new record takes nothing of
// the one that filled its slot before, whichever way it is made.
TEST_F(PcodeBufferTest, ARecordAfterResetKeepsNothingOfAnEarlierOne) {
  PcodeRecord full;
  full.flags = full.auxValue = full.callFlags = full.callValue = full.number = 7;
  full.keptAt = full.keptSize = full.keptBlock = 7;
  full.kind = kPcodeCallMember;
  full.labelId = full.refNumber = full.poolId = 9;
  full.operand = {5, 12, kLabelData, 10, -4, 2, 32, 3, 4, 2};
  full.mark = 1;
  full.text = full.blockName = full.memberName = full.name = "a text longer than short texts";
  for (int i = 0; i < 3; ++i) buffer.Add(full, 4, false);
  buffer.Reset();
  buffer.Printf("\t# %s\n", "comment");
  buffer.EmitCodeLine(4, "nop");
  PcodeRecord bare;
  bare.kind = kPcodeSupplyPower;
  buffer.Add(bare, 4, false);
  // The comment's text is the buffer's, from its first byte.
  PcodeRecord comment;
  comment.kind = kPcodeComment;
  comment.flags = PcodeRecord::kWholeComment | PcodeRecord::kKeptText;  // it holds no NUL character
  comment.keptSize = 11;
  PcodeRecord code;
  code.kind = kPcodeCode;
  code.text = "\tnop\n";
  bare.address = 4;
  ASSERT_EQ(buffer.GetCount(), 3);
  EXPECT_TRUE(*buffer.GetRecord(0) == comment);
  EXPECT_EQ(buffer.CommentText(*buffer.GetRecord(0)), "\t# comment\n");
  EXPECT_TRUE(*buffer.GetRecord(1) == code);
  EXPECT_TRUE(*buffer.GetRecord(2) == bare);
}

// A record built in its slot after a Reset starts cleared and is placed as a record
// handed over whole is: measured, given its address, stored.
TEST_F(PcodeBufferTest, ARecordBuiltInItsSlotIsPlacedAsAHandedOneIs) {
  PcodeRecord full;
  full.kind = kPcodeCallMember;
  full.number = 7;
  full.text = full.name = "a text longer than short texts";
  buffer.Add(full, 4, false);
  buffer.Reset();
  PcodeRecord load;
  load.kind = kPcodeLoadNamed;
  load.name = "a";
  EXPECT_EQ(buffer.Place(load), 4);
  PcodeRecord& built = buffer.NewRecord(kPcodeLoadNamed);
  built.name = "a";
  EXPECT_EQ(buffer.PlaceBuilt(), 4);
  ASSERT_EQ(buffer.GetCount(), 2);
  load.poolId = 1;
  EXPECT_TRUE(*buffer.GetRecord(0) == load);
  load.address = 4;
  EXPECT_TRUE(*buffer.GetRecord(1) == load);
  EXPECT_EQ(buffer.GetAddress(), 8u);
  EXPECT_EQ(buffer.GetPoolDistance(), 8u);
}

// A slot handed out and left unplaced is handed out again cleared, in the first
// compilation as after a Reset.
TEST_F(PcodeBufferTest, ASlotLeftUnplacedIsHandedOutAgainCleared) {
  for (int round = 0; round < 2; ++round) {
    PcodeRecord& left = buffer.NewRecord(kPcodeCallMember);
    left.number = 7;
    left.text = left.blockName = "a text longer than short texts";
    PcodeRecord& again = buffer.NewRecord(kPcodeCallBlock);
    EXPECT_EQ(&again, &left);
    PcodeRecord cleared;
    cleared.kind = kPcodeCallBlock;
    EXPECT_TRUE(again == cleared) << "round " << round;
    buffer.PlaceBuilt();
    buffer.Reset();
  }
}

// A line written in pieces ends at the first NUL character of any piece, and then
// without its line feed.
TEST_F(PcodeBufferTest, PiecesEndAtTheirFirstNul) {
  buffer.SetFileName(file.c_str());
  ASSERT_EQ(buffer.OpenOutputFile(), 1);
  buffer.WritePieces("\t", {"b ", "LX0001"}, "\n");
  buffer.WritePieces("\t", {"bl ", std::string_view("__a\0b", 5), "_c"}, "\n");
  buffer.WriteFramed("", "LX0001:", "\n");
  buffer.WriteJoined("\t", "bl ", std::string("__d\0e", 5), "_f", "\n");
  buffer.WriteJoined("\t", "b ", std::string("LX0002"), "\n");
  ASSERT_EQ(buffer.CloseOutputFile(), 1);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "\tb LX0001\n\tbl __aLX0001:\n\tbl __d\tb LX0002\n");
}

// The text reaches the file in order and whole, however much of it there is.
TEST_F(PcodeBufferTest, ALongOutputIsWrittenInOrder) {
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    buffer.EmitCodeLine(4, "mov r%d,#%d", i % 8, i);
    expected += platform::Format("\tmov r%d,#%d\n", i % 8, i);
  }
  const std::string text = WriteOut();
  ASSERT_GT(text.size(), 200000u);
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

// Texts of every size around the blocks the writer gathers, large ones among small.
TEST_F(PcodeBufferTest, TextsOfAnySizeAreWrittenInOrder) {
  buffer.SetFileName(file.c_str());
  ASSERT_EQ(buffer.OpenOutputFile(), 1);
  std::string expected;
  const std::size_t sizes[] = {1, 65535, 1, 65536, 2, 131071, 200000, 3, 131072, 70000, 70000, 1};
  char fill = 'a';
  for (const std::size_t size : sizes) {
    const std::string text(size, fill);
    fill = fill == 'z' ? 'a' : static_cast<char>(fill + 1);
    buffer.WriteFramed("<", text, ">");
    expected += "<" + text + ">";
  }
  ASSERT_EQ(buffer.CloseOutputFile(), 1);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), expected);
}

// A NUL character cuts a line wherever it falls, in a line gathered with others as in
// one too long to be gathered.
TEST_F(PcodeBufferTest, LinesOfAnySizeEndAtTheirFirstNul) {
  buffer.SetFileName(file.c_str());
  ASSERT_EQ(buffer.OpenOutputFile(), 1);
  std::string expected;
  const std::size_t sizes[] = {1, 65535, 2, 131072, 70000, 200000, 3};
  for (const std::size_t size : sizes) {
    std::string text(size, 'x');
    text[size / 2] = '\0';
    buffer.WritePieces("<", {"a", text, "b"}, ">");
    buffer.WritePieces("[", {std::string_view(text.data(), size / 2), "c"}, "]");
    // Joined pieces: only a held name (a std::string) is looked at for a NUL.
    buffer.WriteJoined("(", std::string_view(text.data(), size / 2), ")");
    buffer.WriteJoined("{", text, "}");
    expected += "<a" + text.substr(0, size / 2) + "[" + text.substr(0, size / 2) + "c]";
    expected += "(" + text.substr(0, size / 2) + ")" + "{" + text.substr(0, size / 2);
  }
  ASSERT_EQ(buffer.CloseOutputFile(), 1);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), expected);
}

TEST_F(PcodeBufferTest, OutputStartsWithNothingKnownInTheRegisters) {
  buffer.GetRegisters().AddRegister(1, RegisterContent{});
  buffer.GetRegisters().SetSymbol(1, "__Nodes__");
  Load("other");  // measuring notes r0 = other
  EXPECT_TRUE(buffer.GetRegisters().HoldsSymbol(1, "other"));
  WriteOut();
  ASSERT_FALSE(buffer.registersAtPrint.empty());
  EXPECT_EQ(buffer.registersAtPrint.front().Find(1)->state, RegisterContent::kUnknown);
}

TEST_F(PcodeBufferTest, TheFileAppearsWhole) {
  buffer.SetFileName((file.folder() + "missing/x.asm").c_str());
  EXPECT_EQ(buffer.OpenOutputFile(), 0);
  buffer.SetFileName(file.c_str());
  ASSERT_EQ(buffer.OpenOutputFile(), 1);
  buffer.WriteLine("%s", ".text");
  buffer.WriteInstruction(2, 0, "nop");  // collecting: not written
  buffer.WriteBoxedComment("Sheet %d", 3);
  EXPECT_FALSE(std::filesystem::exists(file.path()));
  ASSERT_EQ(buffer.CloseOutputFile(), 1);
  const std::string separator = Thumb2SeparatorLine();
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "\t.text\n" + separator + "\t# Sheet 3\n" + separator);
  EXPECT_EQ(buffer.CloseOutputFile(), 0);
  // An unfinished file is dropped by Reset, and the old one stays.
  ASSERT_EQ(buffer.OpenOutputFile(), 1);
  buffer.WriteText("partial");
  buffer.Reset();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.folder()), {}), 1);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()).substr(0, 7), "\t.text\n");
}

}  // namespace
