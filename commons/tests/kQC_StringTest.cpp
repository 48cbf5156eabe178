/*
 * Checks kQC_String's members and the stored forms it reads and writes: counted text on a byte
 * channel or a C stream, the byte-array form, and two further forms that are only read here. Many
 * tests turn on the difference between an absent string, whose buffer is null, and a present empty
 * one. Reader tests often start from a string holding "previous", which shows whether a read kept,
 * cleared or replaced the old text. WriteHandleForm supplies bytes to compare or feed back, and
 * the fuzz loop at the end runs the readers on damaged bytes and judges the results with
 * ExpectConsistent.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "commons/text/kQC_String.h"
#include "testsupport/Mutate.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Concat(Bytes a, const Bytes& b) {
  // a is a copy, so the caller's bytes stay as they were and calls can be nested.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The text followed by its terminator.
Bytes Terminated(const std::string& s) { return Concat(ToBytes(s), {0}); }

Bytes WriteHandleForm(const kQC_String& s, unsigned char* result = nullptr) {
  MemoryByteChannel channel;
  // The result is passed out separately, so a test can check both that a write was refused and
  // that it left no bytes.
  const unsigned char r = s.FileOutLASCIIZ(&channel);
  if (result) *result = r;
  return channel.Bytes();
}

// Whatever a reader did, the string must be absent or a terminated text inside its buffer.
void ExpectConsistent(const kQC_String& s) {
  if (!s.GetBuffer()) {
    EXPECT_EQ(s.GetTotalLength(), 0);
    return;
  }
  // Sizes use the full 16 bits: 65532 would read as -4 in a signed short, so the size is compared
  // as unsigned.
  const auto allocated = static_cast<uint16_t>(s.GetTotalLength());
  ASSERT_GT(allocated, 0);
  EXPECT_EQ(allocated % 4, 0);
  // Without a zero byte inside the allocation, reading the buffer as C text would run past its
  // end.
  EXPECT_NE(std::memchr(s.GetBuffer(), 0, allocated), nullptr);
}

// One input to a stored-form reader and what the string holds afterwards.
struct ReaderCase {
  const char* what;
  Bytes bytes;
  unsigned char result;
  const char* text;  // null: absent
};

using HandleReader = unsigned char (kQC_String::*)(ByteChannel*);

// Reads each case into a string that held "previous".
template <std::size_t N>
void RunReaderCases(const ReaderCase (&cases)[N], HandleReader reader) {
  for (const auto& c : cases) {
    MemoryByteChannel in(c.bytes);
    kQC_String s("previous");
    EXPECT_EQ((s.*reader)(&in), c.result) << c.what;
    if (c.text) {
      EXPECT_STREQ(s.GetBuffer(), c.text) << c.what;
    } else {
      EXPECT_EQ(s.GetBuffer(), nullptr) << c.what;
    }
  }
}

// ---- Members ----------------------------------------------------------------

TEST(kQC_String, NewStringIsAbsent) {
  kQC_String s;
  EXPECT_EQ(s.GetStrLength(), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_STREQ(s.GetSafeString(), "");
  EXPECT_EQ(s.GetTotalLength(), 0);
  EXPECT_EQ(s.IsUNICODE(), 0);
  // In the array form an absent text is two zero bytes, so its length is 2 and not 0.
  EXPECT_EQ(s.GetLASCIIZStrLength(), 2);
  EXPECT_EQ(s.GetAt(0), 0);
  EXPECT_EQ(s.SetCharAtPos(0, 'a'), 0);
}

TEST(kQC_String, EmptyTextIsStoredAsAbsent) {
  kQC_String s("abc");
  // Copying "" succeeds, while a null pointer or an absent source gives 0. The old text is dropped
  // in each case, so a 0 here doesn't mean that the string was left alone.
  EXPECT_EQ(s.Copy(""), 1);
  EXPECT_EQ(s.GetBuffer(), nullptr);

  s = "abc";
  EXPECT_EQ(s.Copy(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);

  kQC_String absent;
  s = "abc";
  EXPECT_EQ(s.Copy(&absent), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.Copy(static_cast<const kQC_String*>(nullptr)), 0);

  // A present empty text (after Left(0)) is copied as an absent one.
  kQC_String empty("xyz");
  // Left(0) shortens the text in place and keeps the buffer, which makes a present empty text.
  empty.Left(0);
  ASSERT_NE(empty.GetBuffer(), nullptr);
  s = "abc";
  EXPECT_EQ(s.Copy(&empty), 1);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  kQC_String constructed(empty);
  EXPECT_EQ(constructed.GetBuffer(), nullptr);

  s = 'q';
  EXPECT_STREQ(s.GetBuffer(), "q");
  s = '\0';
  EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(kQC_String, BufferSizesRoundUpToFourAndNeverShrink) {
  // The size is the length plus one for the terminator, rounded up to a multiple of four: "abcd"
  // needs 5 bytes and gets 8, "abcdefgh" needs 9 and gets 12.
  struct Case {
    const char* text;
    short size;
  } const cases[] = {{"a", 4}, {"abc", 4}, {"abcd", 8}, {"abcdefg", 8}, {"abcdefgh", 12}};
  for (const auto& c : cases) {
    kQC_String s(c.text);
    EXPECT_EQ(s.GetTotalLength(), c.size) << c.text;
  }
  kQC_String s("abcdefgh");
  s = "ab";
  EXPECT_EQ(s.GetTotalLength(), 12);
  EXPECT_STREQ(s.GetBuffer(), "ab");
  // Allocate takes a text length without the terminator. 3 fits in the 12 bytes already held; 20
  // needs 21 bytes, which round up to 24. The text survives the growth.
  EXPECT_EQ(s.Allocate(3), 1);
  EXPECT_EQ(s.GetTotalLength(), 12);
  EXPECT_EQ(s.Allocate(20), 1);
  EXPECT_EQ(s.GetTotalLength(), 24);
  EXPECT_STREQ(s.GetBuffer(), "ab");
}

TEST(kQC_String, AllocateRefusesBeyondSixteenBits) {
  kQC_String s("keep");
  // 65532 characters need 65533 bytes, which round up to 65536, one more than 16 bits can hold.
  // 65531 need 65532, already a multiple of four, so that is the largest request accepted.
  EXPECT_EQ(s.Allocate(65532), 0);
  EXPECT_STREQ(s.GetBuffer(), "keep");
  EXPECT_EQ(s.Allocate(65531), 1);
  EXPECT_EQ(static_cast<uint16_t>(s.GetTotalLength()), 65532);
  EXPECT_STREQ(s.GetBuffer(), "keep");

  const std::string longest(kQC_String::kMaxLength, 'x');
  kQC_String full(longest.c_str());
  EXPECT_EQ(full.Append("y"), 0);
  // The refused Append leaves the full text as it was.
  EXPECT_EQ(std::strlen(full.GetBuffer()), longest.size());
  const std::string tooLong(kQC_String::kMaxLength + 1, 'x');
  EXPECT_EQ(full.Copy(tooLong.c_str()), 0);
}

TEST(kQC_String, PlusChangesItsLeftOperand) {
  kQC_String a("abc");
  kQC_String b("def");
  // operator+ appends to its left operand and returns a reference to it. An expression such as a +
  // "gh" therefore changes a even when its result is dropped.
  kQC_String& r = a + b;
  EXPECT_EQ(&r, &a);
  EXPECT_STREQ(a.GetBuffer(), "abcdef");
  EXPECT_STREQ(b.GetBuffer(), "def");
  a + "gh";
  EXPECT_STREQ(a.GetBuffer(), "abcdefgh");
  a += "i";
  EXPECT_STREQ(a.GetBuffer(), "abcdefghi");
}

TEST(kQC_String, AppendEdges) {
  kQC_String s;
  EXPECT_EQ(s.Append(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(s.Append(static_cast<const kQC_String*>(nullptr)), 0);
  kQC_String absent;
  // Appending an absent string succeeds and leaves the target absent, unlike appending "", which
  // gives it a buffer.
  EXPECT_EQ(s.Append(&absent), 1);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.Append(""), 1);  // reserves: a present empty text
  ASSERT_NE(s.GetBuffer(), nullptr);
  EXPECT_STREQ(s.GetBuffer(), "");

  // Appending a string to itself, and a part of its own buffer, while the buffer grows.
  kQC_String self("abc");
  EXPECT_EQ(self.Append(&self), 1);
  EXPECT_STREQ(self.GetBuffer(), "abcabc");
  // The source is "bc" inside self's own buffer. The result needs 9 bytes and self holds 8, so the
  // buffer has to grow while the source still points into the old one.
  EXPECT_EQ(self.Append(self.GetBuffer() + 4), 1);
  EXPECT_STREQ(self.GetBuffer(), "abcabcbc");

  // The reservation for a string operand is its buffer size - 1.
  kQC_String wide("0123456789");
  // The text shrinks to "0", but the buffer stays at the 12 bytes that ten characters and a
  // terminator needed; that is where the reservation of 11 comes from.
  wide.Left(1);
  kQC_String t("x");
  t.Append(&wide);
  EXPECT_STREQ(t.GetBuffer(), "x0");
  EXPECT_EQ(t.GetTotalLength(), 16);  // 1 + 11 reserved: 13 bytes rounded to 16
}

TEST(kQC_String, CopyOntoItselfKeepsTheText) {
  kQC_String s("abc");
  EXPECT_EQ(s.Copy(&s), 1);
  EXPECT_STREQ(s.GetBuffer(), "abc");
  const kQC_String& same = s;
  s = same;
  EXPECT_STREQ(s.GetBuffer(), "abc");
  // Source and target overlap, one byte apart, so the copy must not damage characters it has yet
  // to read.
  s.Copy(s.GetBuffer() + 1);
  EXPECT_STREQ(s.GetBuffer(), "bc");
}

TEST(kQC_String, Comparisons) {
  kQC_String absent;
  kQC_String empty("x");
  empty.Left(0);
  kQC_String abc("abc");
  kQC_String upper("ABC");

  // CompareHonourCase treats absent and present empty texts as equal. CompareNoCase gives -1 for
  // an absent string even against itself, so it can't serve as an equality test or a sort order
  // where strings may be absent.
  EXPECT_EQ(absent.CompareHonourCase(&empty), 0);
  EXPECT_EQ(absent.CompareHonourCase(&abc), -1);
  EXPECT_GT(abc.CompareHonourCase(&absent), 0);
  EXPECT_EQ(absent.CompareNoCase(""), -1);
  EXPECT_EQ(absent.CompareNoCase(&absent), -1);
  EXPECT_EQ(abc.CompareNoCase(&upper), 0);
  EXPECT_LT(abc.CompareNoCase("abd"), 0);
  EXPECT_GT(upper.CompareNoCase("AB"), 0);

  EXPECT_EQ(absent == "", 1);
  EXPECT_EQ(absent == static_cast<const char*>(nullptr), 1);
  EXPECT_EQ(absent == "a", 0);
  EXPECT_EQ(abc == "abc", 1);
  EXPECT_EQ(abc != "ABC", 1);
  EXPECT_EQ(abc == upper, 0);
  EXPECT_EQ(absent == empty, 1);
  EXPECT_EQ(absent != empty, 0);
  EXPECT_EQ(abc != upper, 1);
  // The result is 1 although the texts differ, so == with a UTF-16 text says nothing about the
  // contents.
  EXPECT_EQ(abc == u"anything", 1);
  EXPECT_EQ("abc" == abc, 1);
  EXPECT_EQ("" == absent, 1);
  EXPECT_EQ("ABC" != abc, 1);
}

TEST(kQC_String, LeftRightMid) {
  struct Case {
    const char* text;
    char op;
    // b is used by Mid only.
    int a, b;
    const char* expected;
  } const cases[] = {
      {"abcd", 'M', 1, 2, "bc"},   {"abcd", 'M', 2, 2, "abcd"},  {"abcd", 'M', 0, 3, "abc"},
      {"abcd", 'M', 0, 0, ""},     {"abcd", 'M', -1, 2, "abcd"}, {"abcd", 'M', 1, -1, "abcd"},
      {"abcd", 'L', 2, 0, "ab"},   {"abcd", 'L', 0, 0, ""},      {"abcd", 'L', 4, 0, "abcd"},
      {"abcd", 'L', 9, 0, "abcd"}, {"abcd", 'L', -1, 0, "abcd"}, {"abcd", 'R', 2, 0, "cd"},
      {"abcd", 'R', 4, 0, "abcd"}, {"abcd", 'R', 0, 0, ""},
  };
  for (const auto& c : cases) {
    kQC_String s(c.text);
    // Mid(a, b) keeps b characters from position a, but a range that reaches the end of the text
    // changes nothing: on "abcd", Mid(1, 2) ends at 3 and gives "bc", while Mid(2, 2) ends at 4
    // and leaves "abcd". Negative arguments change nothing either.
    if (c.op == 'M') s.Mid(c.a, c.b);
    if (c.op == 'L') s.Left(c.a);
    if (c.op == 'R') s.Right(c.a);
    EXPECT_STREQ(s.GetBuffer(), c.expected) << c.op << " " << c.a << "," << c.b;
  }
  kQC_String absent;
  // Shortening or lowering an absent string must not give it a buffer.
  absent.Left(0);
  absent.Mid(0, 0);
  absent.ToLower();
  EXPECT_EQ(absent.GetBuffer(), nullptr);
}

TEST(kQC_String, Characters) {
  kQC_String s("a\xE9Z");
  // The byte E9 comes back sign-extended to 16 bits, so comparing the result with 0xE9 would fail.
  EXPECT_EQ(s.GetCharAtPos(1), 0xFFE9);
  EXPECT_EQ(s.GetCharAtPos(0), 'a');
  EXPECT_EQ(s.GetCharAt_ASCII(2), 'Z');
  // Only the low byte is stored: 0x1241 becomes 0x41, 'A'.
  EXPECT_EQ(s.SetCharAtPos(0, 0x1241), 1);
  EXPECT_STREQ(s.GetBuffer(), "A\xE9Z");
  EXPECT_EQ(s.SetCharAtPos(3, 'x'), 0);  // the buffer's last byte stays the terminator
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(s.GetAt(100), 0);
  s.ToLower();
  EXPECT_STREQ(s.GetBuffer(), "a\xE9z");
  EXPECT_EQ(s.GetAddressAt(2), s.GetBuffer() + 2);
}

TEST(kQC_String, UnicodeMembersHaveFixedResults) {
  kQC_String s("abc");
  // The UTF-16 calls leave "abc" in place whatever they return: 1 from CopyUNICODE, 0 from
  // Append_UNICODE.
  EXPECT_EQ(s.CopyUNICODE(u"x"), 1);
  EXPECT_EQ(s.Append_UNICODE(u"x"), 0);
  s = u"x";
  s += u"x";
  EXPECT_STREQ(s.GetBuffer(), "abc");
  EXPECT_EQ(s.GetBufferUNICODE(), nullptr);
  EXPECT_EQ(s.GetUNICODEString(), nullptr);
  // SetUNICODE(0) returns 0 and still drops the text, so it must not be called on a string whose
  // contents are needed.
  EXPECT_EQ(s.SetUNICODE(0), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
}

// ---- LASCIIZ form on a handle ------------------------------------------------

TEST(kQC_StringHandleForm, WritesExactBytesAndReadsThemBack) {
  const std::string s253(253, 'a'), s254(254, 'b'), s300(300, 'c');
  // The count is the length plus one for the terminator, which leaves 00 free to mean absent and
  // gives a present empty text 01. 253 characters give FE. 254 would give FF, which is the escape,
  // so the count follows as FF 00. For 300 it is 301, or 12D hex, stored as 2D 01.
  struct Case {
    bool absent;
    std::string text;
    Bytes head;
  } const cases[] = {
      {true, "", {0x00}},
      {false, "", {0x01}},
      {false, "abc", {0x04}},
      {false, s253, {0xFE}},
      {false, s254, {0xFF, 0xFF, 0x00}},
      {false, s300, {0xFF, 0x2D, 0x01}},
      {false, "\xFF\x01", {0x03}},
  };
  for (const auto& c : cases) {
    kQC_String s;
    if (!c.absent) {
      // Allocate(0) gives the string a buffer even for an empty text. Assigning "" would leave it
      // absent and store 00 instead of 01.
      s.Allocate(0);
      s.Append(c.text.c_str());
    }
    unsigned char result = 0;
    const Bytes bytes = WriteHandleForm(s, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(bytes, c.absent ? c.head : Concat(c.head, Terminated(c.text))) << c.text.size();

    MemoryByteChannel in(bytes);
    kQC_String back("previous");
    EXPECT_EQ(back.FileInLASCIIZ(&in), 1);
    // The reader must stop right behind its own text, or whatever is stored next would be read
    // from the wrong place.
    EXPECT_EQ(in.Position(), bytes.size());
    if (c.absent) {
      EXPECT_EQ(back.GetBuffer(), nullptr);
    } else {
      ASSERT_NE(back.GetBuffer(), nullptr);
      EXPECT_EQ(std::string(back.GetBuffer()), c.text);
    }
  }
}

TEST(kQC_StringHandleForm, ReaderFailures) {
  // With its terminator the body is 65532 bytes, exactly what the count FC FF asks for, so that
  // case fails because of the count and not for lack of data.
  const std::string body(65531, 'z');
  // A read that fails before the count is complete keeps the old text; one that fails later leaves
  // the string absent. A missing terminator is made good, and a zero byte inside the text ends it
  // early.
  const ReaderCase cases[] = {
      {"no count byte", {}, 0, "previous"},
      {"short 16-bit count", {0xFF, 0x05}, 0, "previous"},
      {"zero 16-bit count", {0xFF, 0x00, 0x00}, 1, nullptr},
      {"short text", {0x05, 'a', 'b'}, 0, nullptr},
      {"count 65532 refused", Concat({0xFF, 0xFC, 0xFF}, Terminated(body)), 0, nullptr},
      {"count 65535 refused", Concat({0xFF, 0xFF, 0xFF}, Terminated(body)), 0, nullptr},
      {"missing terminator", {0x03, 'a', 'b', 'c'}, 1, "abc"},
      {"early terminator", {0x04, 'a', 0, 'c', 0}, 1, "a"},
  };
  RunReaderCases(cases, &kQC_String::FileInLASCIIZ);
  kQC_String s("previous");
  EXPECT_EQ(s.FileInLASCIIZ(static_cast<ByteChannel*>(nullptr)), 0);
  EXPECT_STREQ(s.GetBuffer(), "previous");
}

TEST(kQC_StringHandleForm, LongestTextsRoundTripAndBeyondIsRefused) {
  // 65530 characters: n = 65531, the largest count a reader accepts.
  const std::string longest(65530, 'q');
  kQC_String s(longest.c_str());
  const Bytes bytes = WriteHandleForm(s);
  // Three count bytes, the text and the terminator. 65531 is FFFB hex, so FB and FF follow the
  // escape.
  ASSERT_EQ(bytes.size(), 3 + longest.size() + 1);
  EXPECT_EQ(bytes[1], 0xFB);
  EXPECT_EQ(bytes[2], 0xFF);
  MemoryByteChannel in(bytes);
  kQC_String back;
  EXPECT_EQ(back.FileInLASCIIZ(&in), 1);
  EXPECT_EQ(std::string(back.GetBuffer()), longest);

  // 65531 characters would store n = 65532, which no reader accepts: nothing is written.
  kQC_String full(std::string(65531, 'q').c_str());
  // Starts at 1 so that the 0 checked below must come from the call. The string itself can hold
  // these 65531 characters; only the stored form can't.
  unsigned char result = 1;
  EXPECT_TRUE(WriteHandleForm(full, &result).empty());
  EXPECT_EQ(result, 0);
}

TEST(kQC_StringHandleForm, ShortWriteFails) {
  kQC_String s("abcdef");
  MemoryByteChannel out;
  // "abcdef" takes 8 bytes, so a limit of 4 stops the write partway. With a limit of 0 even the
  // single count byte of an absent text fails.
  out.SetWriteLimit(4);
  EXPECT_EQ(s.FileOutLASCIIZ(&out), 0);
  MemoryByteChannel none;
  none.SetWriteLimit(0);
  kQC_String absent;
  EXPECT_EQ(absent.FileOutLASCIIZ(&none), 0);
}

// ---- LASCIIZ form on a C stream ---------------------------------------------

class kQC_StringStreamForm : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = std::tmpfile();
    ASSERT_NE(file_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp has failed, and fclose must not be given a
    // null pointer.
    if (file_) std::fclose(file_);
  }

  Bytes Contents() {
    // C requires a repositioning call between writing and reading on one stream. The second rewind
    // lets the caller read the same bytes again from the start.
    std::rewind(file_);
    Bytes bytes;
    for (int ch; (ch = std::fgetc(file_)) != EOF;) bytes.push_back(static_cast<uint8_t>(ch));
    std::rewind(file_);
    return bytes;
  }

  std::FILE* file_ = nullptr;
};

TEST_F(kQC_StringStreamForm, OneByteCountRoundTrip) {
  // 254 characters give the count 255, and on a C stream FF is an ordinary count with the text
  // right behind it. The channel form uses FF as its escape, so the two forms differ from this
  // length on.
  const std::string s254(254, 'k');
  kQC_String absent, abc("abc"), longest(s254.c_str());
  EXPECT_EQ(absent.FileOutLASCIIZ(file_), 1);
  EXPECT_EQ(abc.FileOutLASCIIZ(file_), 1);
  EXPECT_EQ(longest.FileOutLASCIIZ(file_), 1);
  const Bytes bytes = Contents();
  EXPECT_EQ(bytes, Concat(Concat({0x00, 0x04}, Terminated("abc")), Concat({0xFF}, Terminated(s254))));

  kQC_String a("x"), b, c;
  EXPECT_EQ(a.FileInLASCIIZ(file_), 1);
  EXPECT_EQ(a.GetBuffer(), nullptr);
  EXPECT_EQ(b.FileInLASCIIZ(file_), 1);
  EXPECT_STREQ(b.GetBuffer(), "abc");
  EXPECT_EQ(c.FileInLASCIIZ(file_), 1);
  EXPECT_EQ(std::string(c.GetBuffer()), s254);

  kQC_String end("x");
  EXPECT_EQ(end.FileInLASCIIZ(file_), 0);  // end of file: absent text
  EXPECT_EQ(end.GetBuffer(), nullptr);
}

TEST_F(kQC_StringStreamForm, TextsBeyondOneByteCountAreRefused) {
  // The count would be 256, which one byte can't hold. Nothing is written, not even the count.
  kQC_String s(std::string(255, 'k').c_str());
  EXPECT_EQ(s.FileOutLASCIIZ(file_), 0);
  EXPECT_TRUE(Contents().empty());
}

TEST_F(kQC_StringStreamForm, ShortTextIsAbsent) {
  // The literal is split because a, b and c are hex digits and would otherwise belong to the \x
  // escape. The count promises 9 bytes and 3 follow.
  std::fwrite(
      "\x09"
      "abc",
      1, 4, file_);
  std::rewind(file_);
  kQC_String s("x");
  EXPECT_EQ(s.FileInLASCIIZ(file_), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST_F(kQC_StringStreamForm, SifileTakesTheStreamFirst) {
  MemoryByteChannel handle;
  kQC_String s(std::string(300, 'w').c_str());
  SIFILE both{file_, &handle};
  // When both targets are set the C stream is used, and its refusal doesn't lead to a second try
  // on the channel.
  EXPECT_EQ(s.FileOutLASCIIZ(&both), 0);  // the one-byte form cannot carry 300 characters
  SIFILE onlyHandle{nullptr, &handle};
  EXPECT_EQ(s.FileOutLASCIIZ(&onlyHandle), 1);
  // Three count bytes, 300 characters and the terminator; the size also shows that the refused
  // call above put nothing on this channel.
  EXPECT_EQ(handle.Bytes().size(), 304u);
  handle.Rewind();
  kQC_String back;
  EXPECT_EQ(back.FileInLASCIIZ(&onlyHandle), 1);
  EXPECT_EQ(back == s, 1);
  SIFILE neither;
  EXPECT_EQ(s.FileOutLASCIIZ(&neither), 0);
  EXPECT_EQ(back.FileInLASCIIZ(&neither), 0);

  kQC_String abc("abc");
  EXPECT_EQ(abc.FileOutLASCIIZ(&both), 1);
  EXPECT_EQ(Contents(), Concat({0x04}, Terminated("abc")));
}

// ---- Byte-array form ----------------------------------------------------------

TEST(kQC_StringArrayForm, WritesExactBytes) {
  const std::string s300(300, 'r');
  // The count byte holds only the low byte of the length plus one, so 301, or 12D hex, is stored
  // as 2D. A present text needs one byte of capacity more than it writes: "abc" takes 5 bytes and
  // is refused at 5. An absent text fits exactly in 2.
  struct Case {
    bool absent;
    std::string text;
    unsigned short capacity;
    unsigned short written;
    Bytes bytes;
  } const cases[] = {
      {true, "", 2, 2, {0, 0}},
      {true, "", 1, 0, {}},
      {false, "abc", 6, 5, Concat({0x04}, Terminated("abc"))},
      {false, "abc", 5, 0, {}},
      {false, s300, 303, 302, Concat({0x2D}, Terminated(s300))},
  };
  for (const auto& c : cases) {
    kQC_String s;
    if (!c.absent) s = c.text.c_str();
    // Four spare bytes filled with EE make a write past the end visible.
    Bytes out(c.capacity + 4, 0xEE);
    EXPECT_EQ(s.WriteLASCIIZArray(out.data(), c.capacity), c.written);
    // The returned pointer is the place for the next item; after a refusal it is the start of the
    // buffer again.
    EXPECT_EQ(s.WriteLASCIIZArrayRetPtr(out.data(), c.capacity), out.data() + c.written);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.written), c.bytes);
    EXPECT_EQ(out[c.written], c.written ? 0xEE : 0xEE);  // nothing beyond
    EXPECT_EQ(s.GetLASCIIZStrLength(), static_cast<short>(c.text.size() + 2));
  }
}

TEST(kQC_StringArrayForm, ReadsBackIgnoringTheCountByte) {
  const std::string s300(300, 'r');
  kQC_String src(s300.c_str());
  Bytes buffer(400);
  const unsigned short n = src.WriteLASCIIZArray(buffer.data(), 400);
  kQC_String back;
  // The end is found by the terminator. Going by the count byte, 2D, would give only 44
  // characters.
  EXPECT_EQ(back.ReadLASCIIZArray(buffer.data()), n);
  EXPECT_EQ(std::string(back.GetBuffer()), s300);

  // An absent text uses up two bytes. The next text has the count 7, which doesn't fit "x", and is
  // still read correctly.
  const Bytes absent = {0, 0, 7, 'x', 0};
  kQC_String s("previous");
  EXPECT_EQ(s.ReadLASCIIZArrayRetPtr(absent.data()), absent.data() + 2);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.ReadLASCIIZArrayRetPtr(absent.data() + 2, 3), absent.data() + 5);
  EXPECT_STREQ(s.GetBuffer(), "x");
}

TEST(kQC_StringArrayForm, BoundedReaderRefusesUnterminatedText) {
  const Bytes bytes = {4, 'a', 'b', 'c'};
  kQC_String s("previous");
  // Both bytes that could end the text, a terminator or the limit itself, are put to the test: the
  // limit is reached first, so 0 is returned and the old text is dropped.
  EXPECT_EQ(s.ReadLASCIIZArray(bytes.data(), bytes.size()), 0);
  EXPECT_EQ(s.GetBuffer(), nullptr);
  EXPECT_EQ(s.ReadLASCIIZArrayRetPtr(bytes.data(), 1), bytes.data());
  EXPECT_EQ(s.ReadLASCIIZArray(nullptr, 10), 0);

  Bytes huge(70000, 'h');
  // The text is properly terminated, so its length alone causes the refusal: 69998 characters,
  // where a string holds at most 65531.
  huge.back() = 0;
  EXPECT_EQ(s.ReadLASCIIZArray(huge.data(), huge.size()), 0);  // more than a string holds
}

TEST(kQC_StringArrayForm, WriteASCIIZArrayNeedsOneSpareByte) {
  kQC_String abc("abc"), absent;
  unsigned char out[8] = {};
  // "abc" and its terminator are 4 bytes, but a capacity of 4 is refused and 5 is needed. In the
  // same way an absent text writes one zero byte and needs 2.
  EXPECT_EQ(abc.WriteASCIIZArray(out, 4), 0);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(abc.WriteASCIIZArray(out, 5), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(out), "abc");
  EXPECT_EQ(absent.WriteASCIIZArray(out, 2), 1);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(absent.WriteASCIIZArray(out, 1), 0);
}

// ---- Other readers ---------------------------------------------------------------

TEST(kQC_StringOtherReaders, ArchiveForm) {
  // The count here leaves out the terminator: 3 is followed by just "abc". FF announces a 16-bit
  // count, low byte first. A zero count returns 1 but keeps the old text, so a caller that reuses
  // a string must clear it first.
  const ReaderCase cases[] = {
      {"short count", {3, 'a', 'b', 'c'}, 1, "abc"},
      {"wide count", Concat({0xFF, 0x02, 0x00}, ToBytes("xy")), 1, "xy"},
      {"zero count keeps the text", {0}, 1, "previous"},
      {"no count", {}, 0, "previous"},
      {"wide text escape refused", {0xFF, 0xFE, 0xFF, 'a'}, 0, nullptr},
      {"long count escape refused", {0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'a'}, 0, nullptr},
      {"short wide count", {0xFF, 0x02}, 0, nullptr},
      {"short text", {5, 'a'}, 0, nullptr},
  };
  RunReaderCases(cases, &kQC_String::FileInMFCLASCII);
}

TEST(kQC_StringOtherReaders, FixedCountText) {
  MemoryByteChannel in(ToBytes("abcdef"));
  kQC_String s;
  EXPECT_EQ(s.FileInASCIIZ(&in, 4), 1);
  EXPECT_STREQ(s.GetBuffer(), "abcd");
  // The result is 1 although only two of the ten bytes were there, so it can't be used to detect a
  // short read.
  EXPECT_EQ(s.FileInASCIIZ(&in, 10), 1);  // fewer bytes than asked: the bytes read
  EXPECT_STREQ(s.GetBuffer(), "ef");
  EXPECT_EQ(s.FileInASCIIZ(nullptr, 4), 0);
}

// ---- Fuzzing the readers -----------------------------------------------------------

TEST(kQC_StringFuzz, ReadersSurviveMutatedInput) {
  std::vector<Bytes> seeds;
  // An absent text, a short one, one at the step to the escape and one with a two-byte count, each
  // in handle form and array form, make eight seeds.
  for (const std::string& t : {std::string(), std::string("abc"), std::string(254, 'a'), std::string(300, 'b')}) {
    kQC_String s;
    if (!t.empty()) s = t.c_str();
    seeds.push_back(WriteHandleForm(s));
    // The form takes the length plus 2 and the writer wants one spare byte, hence 3; the array is
    // then cut to what was written.
    Bytes array(t.size() + 3);
    array.resize(s.WriteLASCIIZArray(array.data(), static_cast<unsigned short>(array.size())));
    seeds.push_back(array);
  }
  std::mt19937 rng(20261213);
  for (int round = 0; round < 50000; ++round) {
    const Bytes input = qztest::Mutated(seeds[round % seeds.size()], rng, 6);
    kQC_String a("previous"), b("previous"), c("previous");
    // Each reader moves its channel's position, so each needs a channel of its own.
    MemoryByteChannel handle(input), archive(input);
    a.FileInLASCIIZ(&handle);
    b.FileInMFCLASCII(&archive);
    const unsigned short used = c.ReadLASCIIZArray(input.data(), input.size());
    // A larger value would send a caller stepping through an array past its end.
    EXPECT_LE(used, input.size());
    kQC_String e("previous");
    Bytes streamBytes = input;
    // fmemopen wants a writable buffer, hence the copy. It may fail, for example on an empty
    // input, and e then just keeps "previous".
    if (std::FILE* stream = fmemopen(streamBytes.data(), streamBytes.size(), "rb")) {
      e.FileInLASCIIZ(stream);
      std::fclose(stream);
    }
    ExpectConsistent(a);
    ExpectConsistent(b);
    ExpectConsistent(c);
    ExpectConsistent(e);
    // Whatever was read writes out again and reads back the same.
    if (a.GetBuffer()) {
      // This also covers a failed read that kept "previous", since that text must survive the
      // round trip as well.
      MemoryByteChannel again(WriteHandleForm(a));
      kQC_String d;
      ASSERT_EQ(d.FileInLASCIIZ(&again), 1);
      ASSERT_EQ(d == a, 1);
    }
    // The EXPECT_ checks don't end the test, so without this one fault could be reported thousands
    // of times.
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
