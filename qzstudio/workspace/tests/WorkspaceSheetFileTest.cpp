// Sheet files in the workspace: a current sheet file and the older single-sheet
// project files (made by hand here, with and without their header, summary and
// environment) read into a sheet, turned into a one-sheet workspace or added as a
// sheet item; the faults of files that do not read; the tree written as a chunk.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "WorkspaceFixture.h"
#include "commons/streams/kQC_Stream.h"
#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/QZ3BaseDoc.h"
#include "qzstudio/variables/tests/WorkspaceDouble.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/TestSymbolLibrary.h"
#include "testsupport/WholeFile.h"

namespace {

int ComponentsOf(const SchemaEditor& sheet) {
  int count = 0;
  ForEachSheetComponent(sheet, [&count](const SchemaComponent&) { ++count; });
  return count;
}

// Low byte first. A negative value keeps its two's complement form, so -3 is stored as FD FF and
// reads back as -3 in a signed 16-bit field; the margin case below relies on that.
void PutU16(unsigned char* at, int v) {
  at[0] = static_cast<unsigned char>(v);
  at[1] = static_cast<unsigned char>(v >> 8);
}

// An older single-sheet project file of the version.
struct LegacyFile {
  // Decides which parts WriteLegacy puts in the file: the full header from 305, the target strings
  // from 306, the summary from 315, real objects from 316 and the environment from 317.
  uint16_t version;
  int16_t width = 0;              // the header's sheet size (version 305 and later)
  // Set this only for version 305 and later: below that no header is written to carry the flag,
  // yet the chunk would still go into the file.
  bool archiveChunk = false;      // header flag 74 and its chunk
  int16_t environmentSize = 0;    // the sheet sizes in the environment (317 and later)
  int16_t environmentMargin = 0;  // its margins
  // Written from version 306 on; a test swaps in another marker to get a damaged file.
  const char* targetMarker = "@@CHUNK@@TARGETPLC@@";
};

class WorkspaceSheetFile : public wstest::WorkspaceFixture {
 protected:
  // Builds plant.fbd, the current sheet file with two components and a width of 1600 that the
  // tests compare against. The library has to be filled before the components are placed. Errors
  // raised on the way are dropped at the end, so each test sees just its own.
  void SetUp() override {
    qztest::BuildTestSymbolLibrary(library_);
    SetSymbolLibrary(&library_);
    maker_.Place("TON", 96, 96);
    maker_.Place("TON", 96, 160);
    maker_.sheet->ApplyPageSetup(1600, 1200, 16, 1580, false);
    ASSERT_TRUE(maker_.Save(Path("plant.fbd")));
    TakeErrors();
  }
  // The library is a member of the fixture while the pointer to it is global, so the pointer is
  // cleared before the member is destroyed.
  void TearDown() override { SetSymbolLibrary(nullptr); }

  std::string Path(const std::string& name) const { return folder_.path() + name; }

  // Objects are written as a current file keeps them, which is how every version
  // from 316 reads them; older files here hold none.
  std::string WriteLegacy(const LegacyFile& f) {
    // The name depends on the version alone, so a second file of the same version in one test
    // replaces the first.
    const std::string path = Path("legacy" + std::to_string(f.version) + ".fbd");
    kQC_Stream s;
    EXPECT_EQ(s.Open(path.c_str(), kQC_Stream::kWrite), 1);
    unsigned char header[kQC_Stream::kHeaderSize] = {};
    std::memcpy(header, WorkspaceManager::kLegacySheetSignature, std::strlen(WorkspaceManager::kLegacySheetSignature));
    PutU16(header + 64, f.version);
    s.SetVersion(f.version);
    if (f.version >= 305) {
      PutU16(header + 70, f.width);
      // The height is half the width: a width of 1400 gives the 1400 by 700 that the read is
      // expected to return.
      PutU16(header + 72, f.width / 2);
      header[74] = f.archiveChunk ? 1 : 0;
      s.WriteHeader(header);
    } else {
      s.WriteBytes(header, kQC_Stream::kSignatureSize);
    }
    if (f.version >= 306) {
      s.PutString(kQC_String(f.targetMarker));
      s.PutString(kQC_String("Kestrel"));
    }
    if (f.archiveChunk) {
      s.PutString(kQC_String("@@CHUNK@@ARCHIVE_CONF@@"));
      s.Put32(uint32_t{7});
    }
    s.PutString(kQC_String("@@CHUNK@@FBD_OBJECTS_START@@"));
    // Below 316 a zero word stands in for the objects, which is why the 304 case expects no
    // components although the maker's sheet holds two.
    if (f.version >= 316)
      maker_.sheet->SerializeObjects(s, 0, false);
    else
      s.WriteWord(0);
    s.PutString(kQC_String("@@CHUNK@@FBD_OBJECTS_END@@"));
    if (f.version >= 315) {
      SummaryInfo summary{};
      std::strcpy(summary.title, "Old plant");
      s.PutString(kQC_String("@@CHUNK@@FBD_SUMMARY@@"));
      SchemaEditor::SerializeSummary(s, summary);
    }
    if (f.version >= 317) {
      unsigned char environment[2308] = {};
      PutU16(environment, 2317);
      environment[4] = 1;     // colour 0 used
      environment[8] = 0x40;  // red 0x40
      // Eight sizes fill bytes 260 to 275 and four margins follow from 276 to 283. Every entry
      // gets the same value, so a test need check just the first one.
      for (int n = 0; n < 8; ++n) PutU16(environment + 260 + 2 * n, f.environmentSize);
      for (int n = 0; n < 4; ++n) PutU16(environment + 276 + 2 * n, f.environmentMargin);
      s.PutString(kQC_String("@@CHUNK@@ENVIRONMENT@@"));
      s.WriteBytes(environment, sizeof environment);
    }
    s.PutString(kQC_String("@@CHUNK@@FILE_END@@"));
    s.Close();
    return path;
  }

  qztest::TempFolder folder_;
  // Must stay declared before maker_, which is constructed with it; members are built in this
  // order and destroyed in reverse.
  LibraryV200 library_;
  buildtest::SheetMaker maker_{library_};
  QZ3BaseDoc document_;
};

TEST_F(WorkspaceSheetFile, ACurrentSheetFileBecomesAOneSheetWorkspace) {
  SchemaEditor sheet;
  sheet.SetLibrary(&library_);
  ASSERT_EQ(ws_.ImportSheetAsProject(&document_, sheet, Path("plant.fbd").c_str(), folder_.path().c_str()), 1);
  EXPECT_EQ(Outline(), "Workspace(Variables plant(Source Files(Sources(plant))))");
  const WorkspaceItem* item = ws_.GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  // The item is filed under the .dfb extension although the sheet was read from plant.fbd.
  EXPECT_EQ(item->filePath, Path("plant.dfb"));
  EXPECT_EQ(item->document, &document_);
  EXPECT_EQ(item->documentId, 1);
  EXPECT_EQ(ComponentsOf(sheet), 2);
  EXPECT_EQ(sheet.GetSheetWidth(), 1600);

  // Saved and read back unchanged.
  ASSERT_EQ(ws_.SaveWorkspaceFile(Path("plant.qzw").c_str()), 1);
  ASSERT_EQ(ws_.LoadWorkspaceFile(Path("plant.qzw").c_str()), 1);
  EXPECT_EQ(Outline(), "Workspace(Variables plant(Source Files(Sources(plant))))");
  EXPECT_EQ(TakeErrors(), std::vector<int>{});
}

// Each case writes a file of one version, reads it into a fresh sheet and checks the sheet, the
// reported size and the global options that the environment chunk changes.
TEST_F(WorkspaceSheetFile, OlderSingleSheetProjectFilesRead) {
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  struct Case {
    LegacyFile file;
    int components;
    SheetFileSize size;
    const char* title;
    int16_t sheetSize;  // the environment's after the read; 0: untouched
    int16_t margin;
  };
  // The last two cases carry environment values out of range and expect them limited: a size of
  // 30000 becomes 20000 and 100 becomes 400, a margin of 5000 becomes 4000 and -3 becomes 0.
  const Case cases[] = {
      {{304}, 0, {0, 0}, "", 0, 0},                            // no header, no summary
      {{316, 1400, true}, 2, {1400, 700}, "Old plant", 0, 0},  // summary, no environment
      {{320, 2000, false, 30000, 5000}, 2, {2000, 1000}, "Old plant", 20000, 4000},
      {{318, 2000, false, 100, -3}, 2, {2000, 1000}, "Old plant", 400, 0},
  };
  for (const Case& c : cases) {
    // The options are global and keep what the previous case read. Zeroing them first is what lets
    // a case without an environment show that they were left untouched.
    options.sheetSizes[0] = 0;
    options.prt_marginL = 0;
    options.display.size = DisplayOptions::kRecordSize;
    const std::string path = WriteLegacy(c.file);
    EXPECT_EQ(WorkspaceManager::GetFileKind(path.c_str()), 1);
    SchemaEditor sheet;
    sheet.SetLibrary(&library_);
    // Starts at values no case expects, so the 304 file, which has no header, passes only if the
    // read itself sets both to 0.
    SheetFileSize size{9, 9};
    ASSERT_EQ(WorkspaceManager::ReadSheetFile(sheet, path.c_str(), size), 1) << c.file.version;
    EXPECT_EQ(ComponentsOf(sheet), c.components) << c.file.version;
    EXPECT_EQ(size.width, c.size.width) << c.file.version;
    EXPECT_EQ(size.height, c.size.height) << c.file.version;
    EXPECT_STREQ(sheet.GetSummary().title, c.title) << c.file.version;
    EXPECT_EQ(options.sheetSizes[0], c.sheetSize) << c.file.version;
    // Compared with itself when the case has no environment, because this option is not reset
    // above.
    EXPECT_EQ(options.newpagecy, c.sheetSize != 0 ? c.sheetSize : options.newpagecy) << c.file.version;
    EXPECT_EQ(options.prt_marginL, c.margin) << c.file.version;
    EXPECT_EQ(options.display.size, DisplayOptions::kRecordSize) << "the size word stays";
    if (c.sheetSize != 0) {
      EXPECT_EQ(options.display.colours[0].colour, 0x40u) << c.file.version;
    }
    EXPECT_EQ(TakeErrors(), std::vector<int>{}) << c.file.version;
  }
  options.SetModified(0);

  // The build reads them the same way.
  ws_.CreateDefaultTree(1, "Old", 1);
  // Uses the file the loop wrote for version 320. The name and the id 5 are repeated in the
  // reference passed to LoadItemSheet below.
  ws_.AddSheetItem(nullptr, ws_.GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode, "legacy320",
                   Path("legacy320.fbd").c_str(), folder_.path().c_str(), nullptr, 5, kSheetTemplate);
  SchemaEditor sheet;
  ASSERT_EQ(ws_.LoadItemSheet(sheet, {kWorkspaceSheetItem, "", "legacy320", 5}), 1);
  EXPECT_EQ(ComponentsOf(sheet), 2);
}

// A failed read has to return 0, give its reason and raise the listed errors in order; importing
// the same file must then fail too and leave just the default tree.
TEST_F(WorkspaceSheetFile, FilesThatDoNotReadAreReported) {
  qztest::WriteWholeFile(Path("notes.fbd"), std::string(400, 'x'));
  LegacyFile wrongChunk{316, 1000};
  wrongChunk.targetMarker = "@@CHUNK@@SOMETHING@@";
  const std::string wrong = WriteLegacy(wrongChunk);
  std::string cut = qztest::ReadWholeFile(Path("plant.fbd"));
  // The file is valid up to the cut; only its last 30 bytes are gone.
  cut.resize(cut.size() - 30);
  qztest::WriteWholeFile(Path("cut.fbd"), cut);
  struct Case {
    std::string path;
    std::vector<int> errors;
    const char* why;
  };
  const Case cases[] = {
      {Path("missing.fbd"), {kInternal}, "it cannot be read"},
      {Path("notes.fbd"), {codes::kSheetFault}, "it is not a sheet file"},
      {wrong, {codes::kSheetFault, codes::kSheetFault}, "it is damaged"},  // the sheet's wrong chunk, then the file's
      {Path("cut.fbd"), {codes::kSheetFault}, "it is cut short"},
  };
  for (const Case& c : cases) {
    SchemaEditor sheet;
    sheet.SetLibrary(&library_);
    SheetFileSize size;
    std::string why;
    EXPECT_EQ(WorkspaceManager::ReadSheetFile(sheet, c.path.c_str(), size, &why), 0) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
    EXPECT_EQ(TakeErrors(), c.errors) << c.path;
    EXPECT_EQ(ws_.ImportSheetAsProject(&document_, sheet, c.path.c_str(), folder_.path().c_str()), 0) << c.path;
    EXPECT_EQ(Outline(), "Workspace(Variables)") << "the default tree only";
    // Drops the errors of the failed import, which would otherwise show up in the next case's
    // list.
    TakeErrors();
  }
}

TEST_F(WorkspaceSheetFile, MutatedSheetFilesReadCleanlyOrNotAtAll) {
  // Version 320 with the archive flag makes WriteLegacy emit every optional part, so mutations can
  // land in any of them.
  const LegacyFile legacy{320, 2000, true, 1000, 100};
  const std::string sources[] = {Path("plant.fbd"), WriteLegacy(legacy)};
  // A fixed seed gives the same random sequence on each run, so a failing round can be repeated.
  std::mt19937 rng(54);
  const std::string mutated = Path("mutated.fbd");
  for (const std::string& source : sources) {
    const qztest::Bytes original = qztest::ReadFileBytes(source);
    int read = 0;
    for (int round = 0; round < 300; ++round) {
      qztest::WriteFileBytes(mutated, qztest::Mutated(original, rng));
      SchemaEditor sheet;
      sheet.SetLibrary(&library_);
      SheetFileSize size;
      // A read returns 1 or 0, so the sum counts the files that still read. What they contain is
      // not checked; the rounds have to finish without a crash, and at least one file per source
      // has to read.
      read += WorkspaceManager::ReadSheetFile(sheet, mutated.c_str(), size);
      TakeErrors();
    }
    EXPECT_GT(read, 0) << source;
  }
  // Mutated environments may have been read into the global options, which outlast this test.
  GetIDEConfiguration().ideOptions.SetModified(0);
}

TEST_F(WorkspaceSheetFile, SheetFilesAndDocumentsBecomeSheetItems) {
  ws_.CreateDefaultTree(1, "Plant", 1);
  const TreeNode sources = ws_.GetItemByType(WSITEM_SOURCE_FOLDER)->treeNode;
  SchemaEditor sheet;
  sheet.SetLibrary(&library_);
  SheetFileSize size;
  TreeNode added = kNoNode;
  ASSERT_EQ(
      ws_.AddExistingSheet(&added, sources, &document_, sheet, Path("plant.fbd").c_str(), folder_.path().c_str(), size),
      1);
  const WorkspaceItem* item = ws_.GetItemByTreeItem(added);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->displayName, "plant");
  EXPECT_EQ(item->filePath, Path("plant.dfb"));
  EXPECT_EQ(document_.GetDocumentId(), item->documentId);
  EXPECT_EQ(size.width, 1600);
  EXPECT_EQ(ComponentsOf(sheet), 2);

  QZ3BaseDoc other;
  // Nothing here creates Main.dfb on disk: the item's name comes from the path, and the document
  // is attached as given.
  ASSERT_EQ(ws_.AddSheetForDocument(&added, sources, &other, Path("Main.dfb").c_str(), folder_.path().c_str()), 1);
  EXPECT_EQ(ws_.GetItemByTreeItem(added)->displayName, "Main");
  EXPECT_EQ(ws_.GetItemByTreeItem(added)->document, &other);
  EXPECT_EQ(Outline(), "Workspace(Variables Plant(Source Files(plant Main)))");
  // A second sheet of the same name is refused.
  EXPECT_EQ(ws_.AddSheetForDocument(nullptr, sources, &other, Path("Main.dfb").c_str(), folder_.path().c_str()), 0);
  // Errors are taken just once in this test, so the single entry also shows that the two
  // successful additions raised none.
  EXPECT_EQ(TakeErrors(), std::vector<int>{kInternal});
}

TEST_F(WorkspaceSheetFile, TheTreeIsWrittenAsAChunk) {
  ws_.CreateDefaultTree(1, "Plant", 1);
  kQC_Stream s;
  ASSERT_EQ(s.Open(Path("tree.bin").c_str(), kQC_Stream::kWrite), 1);
  ASSERT_EQ(ws_.WriteWorkspaceTreeChunk(s), 1);
  s.Close();
  const std::string bytes = qztest::ReadWholeFile(Path("tree.bin"));
  const std::size_t tree = bytes.find("@@CHUNK@@WORKSPACE_TREE@@");
  const std::size_t variables = bytes.find("@@CHUNK@@VARIABLES@@");
  ASSERT_NE(tree, std::string::npos);
  ASSERT_NE(variables, std::string::npos);
  EXPECT_LT(tree, bytes.find("Source Files"));
  // If the folder name were missing, find would return npos, the largest value, and this check
  // would fail even though the one before it passed.
  EXPECT_LT(bytes.find("Source Files"), variables);
}

}  // namespace
