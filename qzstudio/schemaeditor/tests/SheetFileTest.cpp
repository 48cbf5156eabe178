/*
 * Writes sheets and export blocks to temporary files, reads them back and compares bytes, objects
 * and reported faults. SerializeSheetFile and SerializeExportBlock work in both directions, chosen
 * by the mode the stream was opened in, so a round trip tests both halves of one routine. Older
 * formats are built by hand from OldFile and OldComponent, whose version conditions must match
 * those of the reader. The block tests go through the shared clipboard sheet: an import fills it,
 * and only a paste changes the target sheet. Mutated files check that damaged input leaves
 * consistent sheets behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>

#include "commons/streams/clipboard.h"
#include "commons/streams/kQC_Stream.h"
#include "msgcenter/msgcenter.h"
#include "platform/Clipboard.h"
#include "platform/Format.h"
#include "qzstudio/schemaeditor/SchemaBitmap.h"
#include "qzstudio/schemaeditor/SchemaBookmarkSquare.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaEditor.h"
#include "qzstudio/schemaeditor/SchemaReference.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/schemaeditor/SchemaWire.h"
#include "qzstudio/schemaeditor/tests/SheetTestSupport.h"
#include "symengine/compnent/ComponentV200.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;
using sheettest::FaultCatcher;

// Holds one sheet to write from and one to read into, both using the same symbol library.
class SheetFile : public testing::Test {
 protected:
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library);
    for (SchemaEditor* s : {&sheet, &loaded}) {
      s->SetLibrary(&library);
      ASSERT_TRUE(s->Init(2000));
    }
    // Only the source sheet gets rails and a size, so the loaded one can have them from the file
    // alone.
    sheet.GetNodeManager().SetRailsForSheetWidth(1000);
    sheet.SetSheetSize(1000, 700);
    // The message list is shared between tests, and one of them looks at its first entry.
    CompilerMessageClear();
  }
  // Puts a 16 by 16 component on the sheet. Its reference becomes a label object of its own, so
  // each call adds two objects, which the counts in the tests rely on.
  uint16_t Place(const char* symbol, int32_t x, int32_t y, const char* reference) {
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.reference = reference;
    placement.rect = platform::Rect{x, y, x + 16, y + 16};
    uint16_t index = kNoIndex;
    EXPECT_EQ(sheet.PlaceComponent(placement, nullptr, &index), 1);
    return index;
  }
  Bytes Save(SchemaEditor& s) {
    qztest::TempFile file("sheet.dfb");
    kQC_Stream stream;
    EXPECT_EQ(stream.Open(file.c_str(), kQC_Stream::kWrite), 1);
    EXPECT_EQ(s.SerializeSheetFile(stream, true), 1);
    // Closed before the file is read back, so that everything written has reached it.
    stream.Close();
    return qztest::ReadFileBytes(file.path());
  }
  // The result of reading the bytes into `s`; -1 when a read ran short.
  int Load(SchemaEditor& s, const Bytes& bytes) {
    qztest::TempFile file("sheet.dfb");
    qztest::WriteFileBytes(file.path(), bytes);
    kQC_Stream stream;
    EXPECT_EQ(stream.Open(file.c_str(), kQC_Stream::kRead), 1);
    // A stream that runs out of data throws, while a file refused for its content returns a code.
    // The tests can tell the two apart by the -1.
    try {
      return s.SerializeSheetFile(stream, true);
    } catch (const kQC_FileError&) {
      stream.Close();
      return -1;
    }
  }
  SchemaComponent* FirstComponent(SchemaEditor& s) {
    // The cast is valid because the search asks for this type; without a component the result is
    // null.
    return static_cast<SchemaComponent*>(s.FindObjectByType(kSchemaComponent, 0));
  }

  FaultCatcher faults;
  // Declared before the sheets, so it outlives them: both keep a pointer to it.
  LibraryV200 library;
  SchemaEditor sheet;
  SchemaEditor loaded;
};

TEST_F(SheetFile, SaveLoadSaveGivesTheSameBytesButTheTimeStamp) {
  Place("CONTACT", 96, 96, "U1");
  Place("TON", 200, 96, "T1");
  sheet.AddWire({112, 104}, {200, 104}, 1, false, nullptr);
  SchemaText model;
  model.SetText("a note");
  model.style.applyColors = 1;  // the text dialog's switch travels with the text
  sheet.AddText({40, 300}, model, false);
  SchemaBookmarkSquare mark;
  mark.caption = "here";
  sheet.AddBookmark({8, 8, 80, 40}, mark, false, nullptr);
  qztest::TempFile picture("picture.bmp");
  // The bitmap takes its picture from a file named by its first line, so the file has to exist
  // before AddBitmap is called.
  qztest::WriteFileBytes(picture.path(), sheettest::SmallPicture());
  SchemaBitmap bitmap;
  kQC_String path(picture.c_str());
  bitmap.lines.AddItem(&path, 1);
  sheet.AddBitmap({200, 300}, bitmap, false);
  std::strcpy(sheet.GetSummary().title, "Sheet title");
  sheet.GetSummary().date = 777;
  const Bytes first = Save(sheet);
  // Makes sure that the header is there before fixed offsets into it are read.
  ASSERT_GT(first.size(), 330u);
  EXPECT_EQ(Bytes(first.begin() + 24, first.begin() + 29), (Bytes{0x0A, 0x0D, 0x1A, 0x24, 0}));
  // The version, low byte first: 0x0190 is 400.
  EXPECT_EQ(Bytes(first.begin() + 64, first.begin() + 66), (Bytes{0x90, 0x01}));
  EXPECT_EQ(Bytes(first.begin() + 74, first.begin() + 78), (Bytes{1, 1, 1, 0x85}));
  // Four words, low byte first: left rail 0, right rail 0x0378 = 888, width 0x03E8 = 1000, height
  // 0x02BC = 700. The right rail is the width less 112.
  EXPECT_EQ(Bytes(first.begin() + 66, first.begin() + 74), (Bytes{0, 0, 0x78, 3, 0xE8, 3, 0xBC, 2}));
  ASSERT_EQ(Load(loaded, first), 1);
  const Bytes second = Save(loaded);
  // Comparing whole files catches a field that the reader drops or changes, even one that no check
  // below names. The time of saving differs between the two and is taken out.
  EXPECT_EQ(sheettest::WithoutSaveTime(second), sheettest::WithoutSaveTime(first));
  EXPECT_STREQ(loaded.GetSummary().title, "Sheet title");
  auto* picture2 = static_cast<SchemaBitmap*>(loaded.FindObjectByType(kSchemaBitmap, 0));
  ASSERT_NE(picture2, nullptr);
  EXPECT_EQ(picture2->picture, sheettest::SmallPicture());
  EXPECT_EQ(picture2->PickPoint(7), (platform::Point{203, 302}));
  auto* note = static_cast<SchemaText*>(loaded.FindObjectByType(kSchemaText, 0));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->style.applyColors, 1);
  // The numbering must go on after the two components read, or the next one placed would repeat a
  // number.
  EXPECT_EQ(loaded.GetInstanceCounter(), 2);
  EXPECT_EQ(loaded.GetSheetWidth(), 1000);
  EXPECT_EQ(loaded.GetNodeManager().GetRightRail(), 888);
  EXPECT_TRUE(faults.codes.empty());
}

// Two components with a label each and one wire make 2 * 2 + 1 = 5 objects, since labels are
// counted on their own.
TEST_F(SheetFile, TwoComponentsAndAWireCountFiveObjects) {
  Place("CONTACT", 100, 100, "U1");
  Place("COIL", 200, 100, "K1");
  sheet.AddWire({116, 108}, {200, 108}, 2, false, nullptr);
  const Bytes bytes = Save(sheet);
  // After the header, the marker (its length byte and 28 + 1 characters), then the count.
  const std::size_t at = 330 + 1 + 29;
  EXPECT_EQ(bytes[330], 29);
  EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, 5);
}

// A sheet file of an older version, its object chunk written by `objects`.
Bytes OldFile(uint16_t version, int count, const std::function<void(kQC_Stream&)>& objects) {
  qztest::TempFile file("old.fbd");
  kQC_Stream s;
  s.Open(file.c_str(), kQC_Stream::kWrite);
  unsigned char header[330] = {};
  // The signature takes 28 bytes; the version word follows at offset 64, low byte first.
  std::memcpy(header, "Tarvex FBD/LADDER WS V4+\n\r\x1A$", 28);
  header[64] = static_cast<unsigned char>(version);
  header[65] = static_cast<unsigned char>(version >> 8);
  header[70] = 0x20;  // width 800, height 600, right rail 300 (where an 800 wide sheet draws none)
  header[71] = 3;
  header[72] = 0x58;
  header[73] = 2;
  header[68] = 0x2C;
  header[69] = 1;
  // Up to version 304 the header ends right after the version word, so those files carry no size
  // and no rails.
  s.WriteBlock(header, version > 304 ? 330 : 66);
  s.PutString(kQC_String("@@CHUNK@@FBD_OBJECTS_START@@"));
  // The count is that of objects, labels included, and not of the records a caller writes: one
  // OldComponent counts as two.
  s.WriteWord(static_cast<uint16_t>(count));
  objects(s);
  s.PutString(kQC_String("@@CHUNK@@FBD_OBJECTS_END@@"));
  // Newer files add a summary of ten strings, the title being the second, and two numbers.
  if (version > 314) {
    s.PutString(kQC_String("@@CHUNK@@FBD_SUMMARY@@"));
    for (int i = 0; i < 10; ++i) s.PutString(kQC_String(i == 1 ? "TITLE" : ""));
    s.WriteDword(0);
    s.WriteDword(0);
  }
  s.PutString(kQC_String("@@CHUNK@@FILE_END@@"));
  s.Close();
  return qztest::ReadFileBytes(file.path());
}

// A component record of the version: its framing, record and label record, then
// the label's own framing.
void OldComponent(kQC_Stream& s, uint16_t version, const char* symbol, int16_t x, int16_t y) {
  s.WriteByte(21);
  if (version > 315) s.WriteByte(0);
  s.PutString(kQC_String(symbol));
  s.PutString(kQC_String("R7"));
  // The component's number. Without it the reader has to assign one.
  if (version > 307) s.WriteWord(9);
  s.WritePoint(x, y);
  s.WriteWord(0);  // no parameter lines
  // Two plugs with their nets. Older records lack them, and the plugs then come from the library
  // symbol.
  if (version >= 303) {
    s.WriteByte(2);
    s.WriteWord(31);
    s.WriteWord(32);
  }
  if (version > 300) {
    // The label's position, 8 units above the component, and its text. Version 300 has neither, so
    // its label comes back empty.
    s.WritePoint(static_cast<int16_t>(x), static_cast<int16_t>(y - 8));
    s.PutString(kQC_String("R7"));
  }
  s.WriteByte(25);
  if (version > 315) s.WriteByte(0);
}

TEST_F(SheetFile, OlderVersionsReadByTheirGates) {
  // The versions lie on both sides of the conditions from 300 to 314, such as 307 and 308 for the
  // component number. A field read under the wrong condition would shift everything after it in
  // the file.
  for (uint16_t version : {300, 301, 303, 304, 307, 308, 310, 314, 315}) {
    SCOPED_TRACE(version);
    // Four objects: the component, its label, the wire and the text.
    const Bytes bytes = OldFile(version, 4, [&](kQC_Stream& s) {
      OldComponent(s, version, "TON_EX", 13, 20);
      s.WriteByte(22);  // a wire
      if (version > 315) s.WriteByte(0);
      s.WritePoint(16, 20);
      s.WritePoint(40, 21);
      if (version > 301) s.WriteByte(1);
      s.WriteByte(23);  // a text
      if (version > 315) s.WriteByte(0);
      s.WritePoint(5, 7);
      s.PutString(kQC_String("note"));
      if (version > 308) {
        SchemaFontDescription font;
        font.height = 14;
        SchemaTextBlockStyle style;
        SerializeFontDescription(s, font);
        SerializeTextBlockStyle(s, style);
      }
    });
    SchemaEditor old;
    old.SetLibrary(&library);
    // A right rail of 77 occurs nowhere in the files, so finding it afterwards shows that a
    // headerless version left the rails alone.
    old.GetNodeManager().SetRails(0, 77);
    ASSERT_EQ(Load(old, bytes), 1);
    SchemaComponent* c = FirstComponent(old);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->symbolName.GetSafeString(), "TON");
    // Positions are snapped to a grid of 8 on reading: 13 goes to 16, and 20, halfway between 16
    // and 24, goes up to 24. The wire's end at 21 becomes 24 too, while the text keeps its (5, 7).
    EXPECT_EQ(c->PickPoint(0), (platform::Point{16, 24}));
    EXPECT_EQ(c->instance, version > 307 ? 9 : 1);  // 0 is replaced by a fresh number
    if (version < 303) {
      // Nothing was stored, so the count is that of the TON symbol in the library; later versions
      // keep the nets from the file.
      EXPECT_EQ(c->plugCount, 4);
    } else {
      EXPECT_EQ(c->plugNets[0], 31);
    }
    auto* label =
        static_cast<SchemaReference*>(old.FindGroupMember(c->GetDatabaseIndex(), SchemaReference::kOrderWord));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->GetText(), version > 300 ? "R7" : "");
    auto* wire = static_cast<SchemaWire*>(old.FindObjectByType(kSchemaWire, 0));
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->PickPoint(1), (platform::Point{40, 24}));
    EXPECT_EQ(wire->GetRouteStyle(), version > 301 ? 1 : 0);
    // A header's rails are taken where the sheet draws them: 0 and its width less the
    // frame's margins, whatever it stores; an older file keeps the rails it found.
    EXPECT_EQ(old.GetNodeManager().GetLeftRail(), 0);
    EXPECT_EQ(old.GetNodeManager().GetRightRail(), version > 304 ? 688 : 77);
    EXPECT_STREQ(old.GetSummary().title, version > 314 ? "TITLE" : "");
    auto* text = static_cast<SchemaText*>(old.FindObjectByType(kSchemaText, 0));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "note");
    EXPECT_EQ(text->PickPoint(2), (platform::Point{5, 7}));
    // Text without a stored font gets the default height of 10.
    EXPECT_EQ(text->font.height, version > 308 ? 14 : 10);
  }
}

TEST_F(SheetFile, RenamedSymbolsAndBookmarkValue) {
  // Five objects: two components, their two labels and the bookmark.
  const Bytes bytes = OldFile(400, 5, [](kQC_Stream& s) {
    OldComponent(s, 400, "DELAY", 0, 8);
    OldComponent(s, 400, "DEC1-8", 64, 8);
    s.WriteByte(28);
    s.WriteByte(0);
    s.PutString(kQC_String("mark"));
    s.WriteByte(0x23);
    s.WriteByte(0);
    s.WriteByte(0);
    s.WritePoint(0, 0);
    s.WritePoint(40, 40);
  });
  ASSERT_EQ(Load(loaded, bytes), 1);
  std::vector<std::string> names;
  uint16_t i = 0;
  for (SchemaItem* item = loaded.GetFirstItem(i, kMaskInUse, kAtCurrentTime); item;
       item = loaded.GetNextItem(i, kMaskInUse, kAtCurrentTime)) {
    if (item->object->GetType() == kSchemaComponent)
      names.push_back(static_cast<SchemaComponent*>(item->object)->symbolName.GetSafeString());
  }
  // Old symbol names are replaced while reading, so the library lookup and the loaded component
  // both use the new ones.
  EXPECT_EQ(names, (std::vector<std::string>{"DELY", "DEC1_8"}));
  SchemaBookmarkSquare square;
  // The value is stored in a single byte, so 0x0123 comes back as 0x23; the upper part is lost on
  // writing.
  square.value = 0x0123;
  square.MakeRectPicks({0, 0, 40, 40});
  qztest::TempFile file("b.bin");
  kQC_Stream w;
  w.Open(file.c_str(), kQC_Stream::kWrite);
  square.Serialize(w);
  // The writer must be closed first, as the reader below opens the same file.
  w.Close();
  kQC_Stream r;
  r.Open(file.c_str(), kQC_Stream::kRead);
  SchemaBookmarkSquare back;
  back.Serialize(r);
  EXPECT_EQ(back.value, 0x23u);
  EXPECT_EQ(back.GetArea(), (platform::Rect{0, 0, 40, 40}));
}

// A stored number that an earlier component holds (or none) gets a fresh one above
// the highest, each reported as 3500, so the netlist never repeats a number.
TEST_F(SheetFile, RepeatedComponentNumbersGetFreshOnes) {
  struct Case {
    std::vector<uint16_t> stored;
    std::vector<uint16_t> loaded;
    std::size_t faults;
  };
  // Stored numbers, expected numbers, number of faults. In the last case the highest stored is 4,
  // so the 0 becomes 5, the first 4 stays and the second becomes 6. The highest has to be known
  // before the first replacement, or the 0 could get a number that a later component holds.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, 0},
      {{3, 3}, {3, 4}, 1},
      {{2, 5, 2, 5}, {2, 5, 6, 7}, 2},
      {{0, 4, 4}, {5, 4, 6}, 2},
  };
  for (const Case& c : cases) {
    SchemaEditor written;
    written.SetLibrary(&library);
    ASSERT_TRUE(written.Init(2000));
    for (std::size_t i = 0; i < c.stored.size(); ++i) {
      ComponentPlacement placement;
      placement.symbolName = "CONTACT";
      placement.reference = "U1";
      placement.rect = platform::Rect{40 * static_cast<int32_t>(i), 96, 40 * static_cast<int32_t>(i) + 16, 112};
      uint16_t index = kNoIndex;
      ASSERT_EQ(written.PlaceComponent(placement, nullptr, &index), 1);
      // Overwrites the number PlaceComponent assigned, which is how a file with repeats or a zero
      // comes about here.
      static_cast<SchemaComponent*>(written.GetObject(index))->instance = c.stored[i];
    }
    SchemaEditor read;
    read.SetLibrary(&library);
    ASSERT_TRUE(read.Init(2000));
    // The fault list belongs to the fixture and would otherwise carry over from the case before.
    faults.codes.clear();
    ASSERT_EQ(Load(read, Save(written)), 1);
    std::vector<uint16_t> numbers;
    uint16_t i = 0;
    for (SchemaItem* item = read.GetFirstItem(i, kMaskInUse, kAtCurrentTime); item;
         item = read.GetNextItem(i, kMaskInUse, kAtCurrentTime)) {
      if (item->object->GetType() == kSchemaComponent)
        numbers.push_back(static_cast<SchemaComponent*>(item->object)->instance);
    }
    EXPECT_EQ(numbers, c.loaded);
    // As many faults of code 3500 as numbers replaced, and no other code.
    EXPECT_EQ(faults.codes, std::vector<int>(c.faults, 3500));
  }
}

TEST_F(SheetFile, ForeignFileIsRefusedAndMissingSymbolsReported) {
  // 400 bytes are more than a full header, so the refusal comes from the content and not from a
  // short read.
  Bytes foreign(400, 'x');
  EXPECT_EQ(Load(loaded, foreign), SchemaEditor::kNotASheetFile);
  EXPECT_EQ(loaded.GetActiveCount(), 0);
  EXPECT_EQ(faults.codes, std::vector<int>{3500});
  Place("CONTACT", 96, 96, "U1");
  EXPECT_EQ(Load(sheet, foreign), SchemaEditor::kNotASheetFile);
  EXPECT_EQ(sheet.GetActiveCount(), 2);  // a foreign file changes nothing

  const Bytes missing = OldFile(400, 2, [](kQC_Stream& s) { OldComponent(s, 400, "NOSUCH", 0, 0); });
  // An unknown symbol does not stop the reading: the result says partial, and a message names the
  // symbol for the user.
  EXPECT_EQ(Load(loaded, missing), SchemaEditor::kSheetPartial);
  const CompilerMessageItem* message = CompilerMessageGetFirst();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->kind, 'M');
  EXPECT_STREQ(message->text.GetSafeString(), "Symbol NOSUCH not found in library");
}

TEST_F(SheetFile, SaveReplacesTheFileWhole) {
  Place("CONTACT", 100, 100, "U1");
  qztest::TempFile file("saved.dfb");
  // The target already holds other bytes, which must be gone after the save and not sit in front
  // of the sheet.
  qztest::WriteFileBytes(file.path(), Bytes{1, 2, 3});
  ASSERT_TRUE(sheet.SaveSheetFile(file.c_str()));
  const Bytes saved = qztest::ReadFileBytes(file.path());
  ASSERT_EQ(Load(loaded, saved), 1);
  EXPECT_EQ(loaded.GetActiveCount(), 2);
  // A save that can't create its file reports false.
  EXPECT_FALSE(sheet.SaveSheetFile("/nonexistent-folder/x.dfb"));
}

// The save stages beside the sheet: a temporary folder whose every scratch name
// is taken by files that killed saves left there stops nothing.
TEST_F(SheetFile, SaveNeedsNoFreeNameInTheTemporaryFolder) {
  Place("CONTACT", 100, 100, "U1");
  qztest::TempFolder scratch;
  // Takes all 4096 names from temp0000.tmp to temp0FFF.tmp, so a save that needed a scratch name
  // of this pattern here would fail.
  for (int n = 0; n < 0x1000; ++n) qztest::WriteWholeFile(scratch.path() + platform::Format("temp%04X.tmp", n), "x");
  const char* previous = std::getenv("TMPDIR");
  // Copied at once, because the pointer from getenv may become invalid when setenv changes the
  // variable.
  const std::string kept = previous != nullptr ? previous : "";
  ::setenv("TMPDIR", scratch.path().c_str(), 1);
  qztest::TempFile file("saved.dfb");
  const bool saved = sheet.SaveSheetFile(file.c_str());
  // Restored before the assertion, since a failing ASSERT leaves the test and would pass the full
  // folder on to later ones. A variable that was not set before is removed again, not left empty.
  previous != nullptr ? ::setenv("TMPDIR", kept.c_str(), 1) : ::unsetenv("TMPDIR");
  ASSERT_TRUE(saved);
  ASSERT_EQ(Load(loaded, qztest::ReadFileBytes(file.path())), 1);
  EXPECT_EQ(loaded.GetActiveCount(), 2);
}

// Adds a clipboard in memory, so the tests neither read nor change that of the desktop. Both
// sheets share one transfer object.
class ExportBlock : public SheetFile {
 protected:
  void SetUp() override {
    // Runs first, as the base sets the library and initialises the sheets that are then connected
    // to the clipboard.
    SheetFile::SetUp();
    previous_ = platform::SetSystemClipboard(&clipboard_);
    for (SchemaEditor* s : {&sheet, &loaded}) {
      s->SetClipboardTransfer(&transfer_);
      s->SetEditorSide(true);
    }
  }
  void TearDown() override {
    // The clipboard sheet is shared by all editors and would keep the imported objects for the
    // next test.
    SchemaEditor::ClipboardSheet().Free();
    platform::SetSystemClipboard(previous_);
  }
  Bytes Export() {
    qztest::TempFile file("block.ieb");
    kQC_Stream stream;
    stream.Open(file.c_str(), kQC_Stream::kWrite);
    // The anchor and extent are stored with the block as given and need not match the selected
    // objects.
    platform::Point anchor{40, 48};
    platform::Rect extent{8, 16, 200, 120};
    EXPECT_EQ(sheet.SerializeExportBlock(stream, anchor, extent), 1);
    stream.Close();
    return qztest::ReadFileBytes(file.path());
  }
  // Reads a block and fills anchor and extent from it; -1 stands for a file that ended too early.
  int Import(const Bytes& bytes, platform::Point& anchor, platform::Rect& extent) {
    qztest::TempFile file("block.ieb");
    qztest::WriteFileBytes(file.path(), bytes);
    kQC_Stream stream;
    stream.Open(file.c_str(), kQC_Stream::kRead);
    try {
      return loaded.SerializeExportBlock(stream, anchor, extent);
    } catch (const kQC_FileError&) {
      stream.Close();
      return -1;
    }
  }

  platform::MemoryClipboard clipboard_;
  platform::Clipboard* previous_ = nullptr;
  ClipboardTransfer transfer_;
};

TEST_F(ExportBlock, SelectedObjectsTravelToAnotherSheet) {
  const uint16_t a = Place("CONTACT", 96, 96, "U1");
  const uint16_t b = Place("COIL", 200, 96, "K1");
  Place("TON", 300, 96, "T1");
  // Selecting a component takes its label along, so two calls select four objects. The TON stays
  // unselected and must not travel.
  sheet.SelectItem(a, true);
  sheet.SelectItem(b, true);
  const Bytes bytes = Export();
  EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 29), (Bytes{0x0A, 0x0D, 0x1A, 0x24, 0}));
  EXPECT_EQ(bytes[64] | bytes[65] << 8, 400);
  EXPECT_EQ(bytes[77], 118);
  EXPECT_EQ(bytes[78], 4);  // the two components and their labels
  // The object chunk repeats the count of the header, at the same offset 360 as in a sheet file.
  EXPECT_EQ(bytes[360] | bytes[361] << 8, 4);

  platform::Point anchor;
  platform::Rect extent;
  ASSERT_EQ(Import(bytes, anchor, extent), 1);
  EXPECT_EQ(anchor, (platform::Point{40, 48}));
  EXPECT_EQ(extent, (platform::Rect{8, 16, 200, 120}));
  // The import ends in the clipboard sheet. The paste below is what adds the four objects here.
  EXPECT_EQ(loaded.GetActiveCount(), 0);  // untouched until pasted
  ASSERT_TRUE(loaded.PasteAt(kSheetClipboardObjectType, 8, 0));
  std::vector<std::string> names;
  uint16_t i = 0;
  for (SchemaItem* item = loaded.GetFirstItem(i, kMaskInUse, kAtCurrentTime); item;
       item = loaded.GetNextItem(i, kMaskInUse, kAtCurrentTime)) {
    if (item->object->GetType() == kSchemaComponent)
      names.push_back(static_cast<SchemaComponent*>(item->object)->reference.GetSafeString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"U1", "K1"}));
  EXPECT_EQ(loaded.GetActiveCount(), 4);
}

TEST_F(ExportBlock, TooManyObjectsOrAForeignFileAreRefused) {
  Place("CONTACT", 96, 96, "U1");
  sheet.SelectOnly(0);
  sheet.SelectItem(0, true);
  Bytes bytes = Export();
  // Rewrites the header's count to 0x07D1 = 2001, one above the 2000 given to Init, while the
  // chunk still holds two objects.
  bytes[78] = 0xD1;  // 2001
  bytes[79] = 0x07;
  loaded.GetNodeManager().SetRails(0, 99);
  platform::Point anchor;
  platform::Rect extent;
  EXPECT_EQ(Import(bytes, anchor, extent), 0);
  // The right count goes back in, so the second refusal can only come from the damaged signature.
  bytes[78] = 2;
  bytes[79] = 0;
  bytes[0] = 'X';
  EXPECT_EQ(Import(bytes, anchor, extent), 0);
  // Neither attempt left an object or a history entry.
  EXPECT_EQ(loaded.GetActiveCount(), 0);
  EXPECT_EQ(loaded.GetHistoryCount(), 0);
}

TEST_F(ExportBlock, MutatedBlocksAreReadSafely) {
  Place("CONTACT", 96, 96, "U1");
  Place("TON", 200, 96, "T1");
  SelectionRecord all;
  all.kind = SelectionRecord::SELECTION_ALL;
  sheet.SelectByRecord(all);
  const Bytes good = Export();
  // A fixed seed repeats the same 200 mutations, so a failure can be reproduced.
  std::mt19937 rng(1611);
  for (int run = 0; run < 200; ++run) {
    platform::Point anchor;
    platform::Rect extent;
    // The result is ignored, as a mutation may hit a byte that does no harm. What counts is that
    // the clipboard sheet stays consistent and the target stays empty.
    Import(qztest::Mutated(good, rng), anchor, extent);
    sheettest::ExpectConsistent(SchemaEditor::ClipboardSheet());
    EXPECT_EQ(loaded.GetActiveCount(), 0);
    if (HasFatalFailure()) return;
  }
}

TEST_F(SheetFile, MutatedFilesNeverCorruptTheSheet) {
  Place("CONTACT", 100, 100, "U1");
  Place("TON", 200, 96, "T1");
  sheet.AddWire({116, 108}, {200, 104}, 1, false, nullptr);
  SchemaText model;
  model.SetText("note");
  sheet.AddText({40, 300}, model, false);
  const Bytes good = Save(sheet);
  std::mt19937 rng(1610);
  int whole = 0;
  for (int run = 0; run < 300; ++run) {
    // A new sheet for each run, so damage done by one file can't show up under another.
    SchemaEditor target;
    target.SetLibrary(&library);
    target.Init(100);
    const int result = Load(target, qztest::Mutated(good, rng));
    // Counts the mutated files that still load completely. At least one has to, or the runs might
    // all have ended at the header without testing the object reader.
    whole += result == 1 ? 1 : 0;
    sheettest::ExpectConsistent(target);
    // Stops at the first fatal failure, which would otherwise be reported again in later runs.
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(whole, 0);
}

}  // namespace
