/*
 * Checks the workspace file from both ends: the bytes a save writes, and the tree, ids and disk
 * paths a load makes of them. Many tests build a tree in ws_, save it to file_ and read it back
 * through ArchivePlus or a second load; others write an archive by hand, so that it can hold
 * records a save would not produce. Expected records are built byte by byte with PutText and
 * Record, independently of the code that writes them. Reported errors gather until TakeErrors is
 * called, so a test takes the ones it does not care about before it checks the code of the step it
 * is about.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "WorkspaceFixture.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using qztest::Bytes;

// Each test saves to and loads from file_ in a temporary folder, and the item paths are made from
// that same folder, which is why the records hold short relative paths such as "./Main.fbd".
class WorkspaceFile : public wstest::WorkspaceFixture {
 protected:
  // Workspace(Variables Plant(Source Files(Logic(Main) Extra.bas Top) FBL(Unit)))
  void BuildPlant() {
    ws_.CreateDefaultTree(0, nullptr, 1);
    TreeNode project = kNoNode, sources = kNoNode, logic = kNoNode;
    ws_.AddProject("Plant", &project, &sources);
    const std::string folder = file_.folder();
    // The script goes in ahead of the folder and the sheets on purpose: a save groups items by
    // type, so the loaded order differs from this one and the regrouping shows.
    ws_.AddScriptItem(nullptr, sources, "Extra", (folder + "Extra.bas").c_str(), folder.c_str(), nullptr,
                      ws_.GetNewDocumentId(), kScriptTemplate);
    ws_.AddFolder(sources, "Logic", &logic);
    ws_.AddSheetItem(nullptr, logic, "Main", (folder + "Main.fbd").c_str(), folder.c_str(), nullptr,
                     ws_.GetNewDocumentId(), kSheetTemplate);
    ws_.AddSheetItem(nullptr, sources, "Top", (folder + "Top.fbd").c_str(), folder.c_str(), nullptr,
                     ws_.GetNewDocumentId(), kSheetTemplate);
    TreeNode library = kNoNode;
    ws_.AddLibraryItem(project, "FBL", &library);
    // A library unit has no file, so its record carries an empty relative path.
    ws_.AddLibraryUnitItem(library, "Unit", nullptr, nullptr);
  }

  int Load(const std::string& path) { return ws_.LoadWorkspaceFile(path.c_str()); }

  qztest::TempFile file_{"plant.qzw"};
};

// A stored text is a 16-bit character count, low byte first, then 'A' and a zero byte for 8-bit
// text, then the characters with no terminator. "Main" becomes 4, 0, 'A', 0, 'M', 'a', 'i', 'n'.
void PutText(Bytes& out, const std::string& text) {
  out.push_back(static_cast<uint8_t>(text.size()));
  out.push_back(static_cast<uint8_t>(text.size() >> 8));
  out.push_back('A');
  out.push_back(0);
  for (const char c : text) out.push_back(static_cast<uint8_t>(c));
}

// One type byte and two texts with four bytes of prefix each make 9 bytes plus both lengths: type
// 5 with "./Main.fbd" and "Main" takes 9 + 10 + 4 = 23.
Bytes Record(uint8_t type, const std::string& relative, const std::string& name) {
  Bytes out{type};
  PutText(out, relative);
  PutText(out, name);
  return out;
}

// GetSectionData gives 1 for success and not a size, so the length is worked out from the record:
// 9 fixed bytes, the name, and the relative path whose count is in bytes 1 and 2. This relies on
// the record holding the same name as its section.
Bytes DataOf(ArchivePlus& archive, const char* path, const char* name) {
  uint8_t data[512] = {};
  EXPECT_EQ(archive.GetSectionData(path, name, data, sizeof data), 1) << path << " " << name;
  return Bytes(data, data + 9 + std::strlen(name) + (data[1] | data[2] << 8));
}

TEST_F(WorkspaceFile, HeaderAndRecordsByteForByte) {
  BuildPlant();
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  EXPECT_EQ(ws_.IsModified(), 0);
  const Bytes bytes = qztest::ReadFileBytes(file_.path());
  ASSERT_GT(bytes.size(), 66u);
  // The signature is padded with zeros to 64 bytes, and the version follows in two bytes, low byte
  // first: 0x90, 0x01 is 0x0190, or 400.
  Bytes header(64, 0);
  const char signature[] = "Tarvex Workspace file .QZW (Ver 4.x)\r\n\x1A";
  // The array's terminating zero is left out of the copy; the padding supplies the zeros.
  std::memcpy(header.data(), signature, sizeof signature - 1);
  header.push_back(0x90);
  header.push_back(0x01);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 66), header);

  ArchivePlus archive;
  archive.Initialize();
  uint8_t readHeader[66];
  ASSERT_EQ(archive.LoadFromFile(file_.c_str(), readHeader), ArchivePlus::kOk);
  // A section's path is the chain of its parents' names, so the root record sits under a lone
  // backslash and each child under its parent's full path.
  EXPECT_EQ(DataOf(archive, "\\", "Workspace"), Record(1, "", "Workspace"));
  EXPECT_EQ(DataOf(archive, "\\Workspace", "Plant"), Record(2, "", "Plant"));
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant", "Source Files"), Record(3, "", "Source Files"));
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant\\Source Files\\Logic", "Main"), Record(5, "./Main.fbd", "Main"));
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant\\Source Files", "Extra"), Record(6, "./Extra.bas", "Extra"));
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant\\FBL", "Unit"), Record(9, "", "Unit"));
  // The Variables node is in the tree but has no section in the file; a load has to make it anew.
  uint8_t none[8];
  EXPECT_EQ(archive.GetSectionData("\\Workspace", "Variables", none, sizeof none), 0);
}

TEST_F(WorkspaceFile, SaveAndLoadGiveTheTreeRegroupedByType) {
  BuildPlant();
  EXPECT_EQ(Outline(), "Workspace(Variables Plant(Source Files(Extra Logic(Main) Top) FBL(Unit)))");
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  // Main.fbd now exists and Top.fbd does not, which lets the checks below cover both an item whose
  // file is there and one whose file is missing.
  qztest::WriteWholeFile(file_.folder() + "Main.fbd", "sheet");  // found beside the workspace
  ASSERT_EQ(Load(file_.path()), 1);
  // Within a parent the records go by type: the folder (4), the sheet (5), then the script (6), so
  // Extra moves from first to last.
  EXPECT_EQ(Outline(), "Workspace(Variables Plant(Source Files(Logic(Main) Top Extra) FBL(Unit)))");
  EXPECT_EQ(ws_.IsModified(), 0);
  EXPECT_EQ(ws_.GetFolder() + "/", file_.folder());
  // A load numbers documents in the order it meets them: Main inside Logic is 1, Top is 2 and
  // Extra 3, whatever ids they had before the save.
  const WorkspaceItem* main = ws_.GetItemById(1);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->displayName, "Main");
  EXPECT_EQ(main->filePath, file_.folder() + "Main.fbd");
  EXPECT_EQ(main->relativePath, "./Main.fbd");
  EXPECT_EQ(main->templateId, kSheetTemplate);
  EXPECT_EQ(main->serial, 2);  // Logic took serial 1
  const WorkspaceItem* top = ws_.GetItemById(2);
  EXPECT_EQ(top->filePath, file_.folder() + "Top.fbd");  // where its record says, though not there
  EXPECT_EQ(ws_.GetItemById(3)->templateId, kScriptTemplate);
  EXPECT_EQ(tree_.IsExpanded(NodeNamed("Logic")), 1);
  // The state image index is kept from bit 12 upwards, so bits of 0x3000 give 3.
  EXPECT_EQ(tree_.GetStateImageBits(NodeNamed("Main")) >> 12, 3u);
  // Saving the loaded tree writes the same file.
  const Bytes first = qztest::ReadFileBytes(file_.path());
  // The tree is already in file order after the load, so a second save has nothing to regroup and
  // must match to the byte.
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), first);
  EXPECT_TRUE(TakeErrors().empty());
}

// Every load gives the sheets their ids again from 1, so an id names one sheet only
// within one opening: each opening has a number of its own, and none is open (0) once
// the workspace is closed or a load fails.
TEST_F(WorkspaceFile, EveryOpeningHasANumberOfItsOwn) {
  BuildPlant();
  // Building a tree by hand is not an opening, and neither is the save that follows.
  EXPECT_EQ(ws_.GetOpening(), 0u) << "never opened";
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  ASSERT_EQ(Load(file_.path()), 1);
  const uint32_t first = ws_.GetOpening();
  EXPECT_NE(first, 0u);
  // Id 1 names Main in both openings, so the id alone cannot tell a reference kept from the first
  // opening from one made in the second; the opening number can.
  EXPECT_EQ(ws_.GetItemById(1)->displayName, "Main");
  ws_.Close();
  EXPECT_EQ(ws_.GetOpening(), 0u);
  ASSERT_EQ(Load(file_.path()), 1);
  const uint32_t second = ws_.GetOpening();
  EXPECT_NE(second, 0u);
  EXPECT_NE(second, first) << "the same file opened again";
  EXPECT_EQ(ws_.GetItemById(1)->displayName, "Main") << "the id given again";
  // The second opening is still in force here, so the load that fails has to take its number away.
  qztest::WriteWholeFile(file_.path(), "not a workspace");
  EXPECT_EQ(Load(file_.path()), 0);
  EXPECT_EQ(ws_.GetOpening(), 0u);
  TakeErrors();
}

TEST_F(WorkspaceFile, StoredBackslashPathsReadAsDiskPaths) {
  ws_.CreateDefaultTree(1, "P", 1);
  // The item is filled in and inserted directly, with no disk path, so the backslash text reaches
  // the record just as it is given here.
  WorkspaceItem sheet;
  sheet.type = WSITEM_SHEET;
  sheet.displayName = "Nested";
  sheet.relativePath = ".\\sub\\Nested.fbd";
  sheet.serial = ws_.NextSerial();
  ASSERT_NE(ws_.InsertItem(sheet, NodeNamed("Source Files")), kNoNode);
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  ::mkdir((file_.folder() + "sub").c_str(), 0755);
  qztest::WriteWholeFile(file_.folder() + "sub/Nested.fbd", "sheet");
  ASSERT_EQ(Load(file_.path()), 1);
  const WorkspaceItem* nested = ws_.GetItemById(1);
  // The stored text keeps its backslashes, and only the disk path made from it gets forward
  // slashes.
  EXPECT_EQ(nested->relativePath, ".\\sub\\Nested.fbd");
  EXPECT_EQ(nested->filePath, file_.folder() + "sub/Nested.fbd");
}

// Builds the 66-byte header: the signature, which must fit in 64 bytes, zeros up to there, then
// the version low byte first. 320 is 0x0140 and gives 0x40, 0x01.
Bytes HeaderWith(const char* signature, uint16_t version) {
  Bytes header(66, 0);
  std::memcpy(header.data(), signature, std::strlen(signature));
  header[64] = static_cast<uint8_t>(version);
  header[65] = static_cast<uint8_t>(version >> 8);
  return header;
}

TEST_F(WorkspaceFile, FileKinds) {
  // Signature and version must agree: the workspace signature with 400 is kind 2, but with 401 it
  // is kind 0. The last entry is shorter than a header.
  const struct {
    Bytes bytes;
    int kind;
  } cases[] = {
      {HeaderWith("Tarvex Workspace file .QZW (Ver 4.x)\r\n\x1A", 400), 2},
      {HeaderWith("Tarvex Workspace file .QZW (Ver 4.x)\r\n\x1A", 401), 0},
      {HeaderWith("Tarvex Schema V3.0\n\r\x1A$", 320), 1},
      {HeaderWith("Tarvex FBD/LADDER WS V4+\n\r\x1A$", 400), 0},
      {Bytes{'T', 'a', 'r'}, 0},
  };
  for (const auto& c : cases) {
    qztest::WriteFileBytes(file_.path(), c.bytes);
    EXPECT_EQ(WorkspaceManager::GetFileKind(file_.c_str()), c.kind);
  }
  // A file of unknown kind is an answer and not an error; a file that cannot be opened gives 0 as
  // well, but reports -5.
  EXPECT_TRUE(TakeErrors().empty());
  EXPECT_EQ(WorkspaceManager::GetFileKind((file_.folder() + "missing.qzw").c_str()), 0);
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
}

TEST_F(WorkspaceFile, FailedSaveKeepsTheOldFileAndTheModifiedFlag) {
  // A name so long that the temporary file beside it cannot be made.
  const std::string path = file_.folder() + std::string(246, 'w') + ".qzw";
  BuildPlant();
  // The name has 250 characters, within the usual limit of 255 for a file name, so the file itself
  // can be written below while a longer temporary name beside it cannot.
  ASSERT_EQ(ws_.SaveWorkspaceFile(path.c_str()), 0);
  qztest::WriteWholeFile(path, "old contents");
  ws_.AddFolder(NodeNamed("Source Files"), "More", nullptr);
  // The flag has to be 1 before the save, or the check after it would not show that a failed save
  // leaves it alone.
  ASSERT_EQ(ws_.IsModified(), 1);
  // Drops the error of the first failed save, so that the last check sees just the second one's.
  TakeErrors();
  EXPECT_EQ(ws_.SaveWorkspaceFile(path.c_str()), 0);
  EXPECT_EQ(qztest::ReadWholeFile(path), "old contents");
  EXPECT_EQ(ws_.IsModified(), 1);
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
}

// An archive written by hand: the workspace, project P, its Source Files folder and
// whatever `fill` adds below "\Workspace\P\Source Files".
void WriteArchive(const std::string& path, const std::function<void(ArchivePlus&, std::string&)>& fill) {
  ArchivePlus archive;
  archive.Initialize();
  const auto put = [&archive](const std::string& at, const std::string& name, const Bytes& record) {
    archive.UpdateSectionData(at.c_str(), name.c_str(), record.data(), static_cast<uint32_t>(record.size()));
  };
  put("\\", "Workspace", Record(1, "", "Workspace"));
  put("\\Workspace", "P", Record(2, "", "P"));
  put("\\Workspace\\P", "Source Files", Record(3, "", "Source Files"));
  std::string at = "\\Workspace\\P\\Source Files";
  // The path is passed by reference, so a callback can lengthen it as it goes down and put further
  // records inside the folders it has added.
  fill(archive, at);
  const Bytes header = HeaderWith("Tarvex Workspace file .QZW (Ver 4.x)\r\n\x1A", 400);
  archive.SetFile(path.c_str(), header.data());
  archive.SaveToFile();
}

// Stored paths that all name the folder (with a trailing '/') they are read from.
std::vector<std::string> SpellingsOfTheFolder(const std::string& folder) {
  // The trailing '/' has to go first, since the filename of a path ending in a slash is empty and
  // the "../name" spellings need the folder's own name.
  const std::string full = folder.substr(0, folder.size() - 1);
  const std::string name = fs::path(full).filename().string();
  return {"",   ".",        "./",        "./.",           ".\\", "sub/..", "../" + name, "../" + name + "/",
          full, full + "/", full + "/.", full + "/sub/.."};
}

// A workspace file in `path` holding one sheet for each stored path.
void WriteSheets(const std::string& path, const std::vector<std::string>& stored) {
  // Sheet i is named "S" and its index, which lets a test tie a loaded item or a saved record back
  // to the spelling it came from.
  WriteArchive(path, [&](ArchivePlus& archive, std::string& at) {
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const std::string name = "S" + std::to_string(i);
      const Bytes record = Record(WSITEM_SHEET, stored[i], name);
      archive.UpdateSectionData(at.c_str(), name.c_str(), record.data(), static_cast<uint32_t>(record.size()));
    }
  });
}

// Each document's file is its stored relative path resolved against the folder of the
// workspace file, whatever wrote it; the build is handed the same files.
TEST_F(WorkspaceFile, ItemsFindTheirFilesFromTheWorkspaceFolder) {
  const std::string folder = file_.folder();  // ends in '/'
  // The first parent_path only drops the trailing slash, the second goes up a level: "/t/a/"
  // becomes "/t/a", then "/t".
  const std::string parent = fs::path(folder).parent_path().parent_path().string() + "/";
  const struct {
    const char* stored;
    std::string file;
  } cases[] = {
      {"", folder},  // no file: the folder itself, which no document opens
      {"Name.dfb", folder + "Name.dfb"},
      {"./Dot.dfb", folder + "Dot.dfb"},
      {"./sub/Sub.bas", folder + "sub/Sub.bas"},
      {"../other/Other.dfb", parent + "other/Other.dfb"},
      {"..\\other\\Windows.dfb", parent + "other/Windows.dfb"},
      {".\\Dos.dfb", folder + "Dos.dfb"},
      {"/abs/other/Absolute.dfb", "/abs/other/Absolute.dfb"},
      {"C:\\Proj\\Drive.dfb", folder + "Drive.dfb"},  // a drive of another system: by its name
  };
  WriteArchive(file_.path(), [&](ArchivePlus& archive, std::string& at) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const std::string name = "S" + std::to_string(i);
      // The type follows the extension, so S3 is a script standing between sheets.
      const uint8_t type = std::string(cases[i].stored).ends_with(".bas") ? WSITEM_SCRIPT : WSITEM_SHEET;
      const Bytes record = Record(type, cases[i].stored, name);
      archive.UpdateSectionData(at.c_str(), name.c_str(), record.data(), static_cast<uint32_t>(record.size()));
    }
  });
  ASSERT_EQ(Load(file_.path()), 1);
  const std::vector<BuildWorkspaceItem> built = ws_.Items();
  ASSERT_EQ(built.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const WorkspaceItem* item = ws_.GetItemByTreeItem(NodeNamed("S" + std::to_string(i)));
    ASSERT_NE(item, nullptr) << i;
    // The stored spelling survives the load unchanged; resolving it fills filePath and does not
    // rewrite relativePath.
    EXPECT_EQ(item->relativePath, cases[i].stored) << i;
    EXPECT_EQ(item->filePath, cases[i].file) << cases[i].stored;
    // Compared by position: S3 stays between S2 and S4 although it is a script, so a load keeps
    // the order of the file, and grouping by type is the save's work.
    EXPECT_EQ(built[i].fileName, cases[i].file) << cases[i].stored;
  }
  EXPECT_TRUE(TakeErrors().empty());
}

// Saved into another folder (Save As), the records name the same files from there:
// read back from the new file, every item has the file it had, and saved back into
// the first folder the records are as before. A folder so deep that a record would
// pass 255 bytes is refused, the old file kept.
TEST_F(WorkspaceFile, SavedIntoAnotherFolderItsRecordsNameTheSameFiles) {
  BuildPlant();
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  const Bytes first = qztest::ReadFileBytes(file_.path());
  // Taken from the tree as built, with Extra first. The list after the load is in file order, so
  // the two are matched by name and not by position.
  const std::vector<BuildWorkspaceItem> before = ws_.Items();
  const std::string elsewhere = file_.folder() + "elsewhere/";
  fs::create_directory(elsewhere);
  ASSERT_EQ(ws_.SaveWorkspaceFile((elsewhere + "plant.qzw").c_str()), 1);

  ArchivePlus archive;
  archive.Initialize();
  uint8_t header[66];
  ASSERT_EQ(archive.LoadFromFile((elsewhere + "plant.qzw").c_str(), header), ArchivePlus::kOk);
  // The new file lies one folder deeper, so "./Main.fbd" has to turn into "../Main.fbd" to name
  // the same file.
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant\\Source Files\\Logic", "Main"), Record(5, "../Main.fbd", "Main"));
  EXPECT_EQ(DataOf(archive, "\\Workspace\\Plant\\Source Files", "Extra"), Record(6, "../Extra.bas", "Extra"));

  ASSERT_EQ(Load(elsewhere + "plant.qzw"), 1);
  std::vector<BuildWorkspaceItem> after = ws_.Items();
  ASSERT_EQ(after.size(), before.size());
  for (const BuildWorkspaceItem& item : before) {
    const auto same = std::find_if(after.begin(), after.end(), [&](const auto& a) { return a.name == item.name; });
    ASSERT_NE(same, after.end()) << item.name;
    EXPECT_EQ(same->fileName, item.fileName) << item.name;
  }
  // The tree now comes from the file in elsewhere/, so matching the first bytes shows that the
  // paths are worked out again for the folder saved into.
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), first);

  std::string deep = file_.folder();
  // Each level adds three characters of "../" to a relative path: 90 levels make 270, past 255
  // before any file name is added, while the folder path itself grows by just 180 and can still be
  // created.
  for (int level = 0; level < 90; ++level) deep += "d/";
  fs::create_directories(deep);
  ASSERT_EQ(ws_.SaveWorkspaceFile((deep + "plant.qzw").c_str()), 0);
  EXPECT_FALSE(fs::exists(deep + "plant.qzw"));
  // A single code in the list also shows that the saves and loads before the refused one reported
  // nothing.
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
}

// However a record spells the workspace folder itself, the workspace saved there
// stores it as one text, and loaded and saved again writes the same bytes.
TEST_F(WorkspaceFile, ThePathOfTheWorkspaceFolderIsStoredAsOneText) {
  // The list includes the absolute spellings and the ones that climb to the parent and come back
  // by name, so it has to be made from the actual temporary folder.
  const std::vector<std::string> stored = SpellingsOfTheFolder(file_.folder());
  WriteSheets(file_.path(), stored);
  ASSERT_EQ(Load(file_.path()), 1);
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  const Bytes first = qztest::ReadFileBytes(file_.path());
  ArchivePlus archive;
  archive.Initialize();
  uint8_t header[66];
  ASSERT_EQ(archive.LoadFromFile(file_.c_str(), header), ArchivePlus::kOk);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const std::string name = "S" + std::to_string(i);
    // Whatever spelling went in, "./" comes out. Without one agreed text, a file could change from
    // save to save though nothing was edited.
    EXPECT_EQ(DataOf(archive, "\\Workspace\\P\\Source Files", name.c_str()), Record(WSITEM_SHEET, "./", name))
        << "stored as \"" << stored[i] << '"';
  }
  ASSERT_EQ(Load(file_.path()), 1);
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  EXPECT_EQ(qztest::ReadFileBytes(file_.path()), first);
  EXPECT_TRUE(TakeErrors().empty());
}

// Each case holds one kind of bad record under Source Files. A refused load must leave the bare
// default tree, with none of the records read before the bad one, and report -5 once.
TEST_F(WorkspaceFile, HostileFilesAreRefusedLeavingTheDefaultTree) {
  const auto put = [](ArchivePlus& archive, const std::string& at, const std::string& name, const Bytes& record) {
    archive.UpdateSectionData(at.c_str(), name.c_str(), record.data(), static_cast<uint32_t>(record.size()));
  };
  const std::string name64(64, 'n');
  // 9 + 250 + 3 makes 262 bytes, more than the 255 a record may have, though each text is well
  // formed in itself.
  Bytes big = Record(5, std::string(250, 'r'), "Big");
  const std::function<void(ArchivePlus&, std::string&)> cases[] = {
      [&](ArchivePlus& a, std::string& at) { put(a, at, name64, Record(4, "", name64)); },
      [&](ArchivePlus& a, std::string& at) { put(a, at, "Big", big); },
      [&](ArchivePlus& a, std::string& at) {
        for (int level = 0; level < 14; ++level) {  // one level deeper than a load reads
          put(a, at, "D", Record(4, "", "D"));
          at += "\\D";
        }
      },
      [&](ArchivePlus& a, std::string& at) {
        Bytes wrongKind = Record(5, "x.fbd", "S");
        // Byte 3 is the kind of the first text, after the type byte and its two count bytes; 'Q'
        // is neither the 8-bit 'A' nor the 16-bit 'U'.
        wrongKind[3] = 'Q';
        put(a, at, "S", wrongKind);
      },
      [&](ArchivePlus& a, std::string& at) {
        // The count promises nine characters and the record ends after one, so a reader that went
        // by the count would run past the end.
        put(a, at, "Short", Bytes{5, 9, 0, 'A', 0, 'a'});
      },
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    WriteArchive(file_.path(), cases[i]);
    EXPECT_EQ(Load(file_.path()), 0) << i;
    EXPECT_EQ(Outline(), "Workspace(Variables)") << i;
    EXPECT_EQ(TakeErrors(), std::vector<int>{-5}) << i;
  }
  // Thirteen levels load.
  WriteArchive(file_.path(), [&](ArchivePlus& a, std::string& at) {
    // The deepest nesting a load accepts, one less than the refused case above; together they pin
    // the limit from both sides.
    for (int level = 0; level < 13; ++level) {
      put(a, at, "D", Record(4, "", "D"));
      at += "\\D";
    }
  });
  EXPECT_EQ(Load(file_.path()), 1);
  // A truncated file.
  BuildPlant();
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  Bytes bytes = qztest::ReadFileBytes(file_.path());
  // Cuts the tail off a file that was valid a moment ago, so the header is intact and the damage
  // lies in the archive itself.
  bytes.resize(bytes.size() - 20);
  qztest::WriteFileBytes(file_.path(), bytes);
  TakeErrors();
  EXPECT_EQ(Load(file_.path()), 0);
  // The plant built above was still in ws_, so the failed load replaces the old tree as well and
  // does not fall back to it.
  EXPECT_EQ(Outline(), "Workspace(Variables)");
  EXPECT_EQ(TakeErrors(), std::vector<int>{-5});
}

TEST_F(WorkspaceFile, WideTextsBecomeEightBitText) {
  // "Café" and a character the code page lacks, as 16-bit characters.
  const Bytes wide = {5, 0, 0, 'A', 0, 5, 0, 'U', 0, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0, 0x2D, 0x4E};
  WorkspaceItem item;
  // The relative path is an empty 8-bit text, the name a 'U' text of five characters in ten bytes,
  // low byte first. The count is in characters, not bytes. 0x00E9 fits in one byte and stays 0xE9;
  // 0x4E2D does not and becomes '?'.
  ASSERT_TRUE(item.Decode(wide.data(), wide.size()));
  EXPECT_EQ(item.displayName, "Caf\xE9?");
  EXPECT_EQ(item.type, 5);
  // Encoding writes the 'A' form, so a wide record comes back as 8-bit text and the replaced
  // character stays '?'.
  EXPECT_EQ(item.Encode(), Record(5, "", "Caf\xE9?"));
  RecordFault fault;
  // One byte short, the last character is cut in half. Decode must notice this before it touches
  // the item, which still holds the earlier name.
  EXPECT_FALSE(item.Decode(wide.data(), wide.size() - 1, &fault));
  EXPECT_TRUE(fault.Failed());
  EXPECT_EQ(item.displayName, "Caf\xE9?");  // unchanged
}

// Mutations of a saved workspace and of one whose records spell paths in many ways:
// each loads cleanly or not at all, and one that loads, saved, loaded and saved again,
// writes the same bytes.
TEST_F(WorkspaceFile, MutatedFilesLoadCleanlyOrNotAtAll) {
  BuildPlant();
  ASSERT_EQ(ws_.SaveWorkspaceFile(file_.c_str()), 1);
  std::vector<std::string> spellings = SpellingsOfTheFolder(file_.folder());
  // Adds paths to real file names, among them a colon that is no drive, a drive path and an
  // absolute path with a "." inside.
  spellings.insert(spellings.end(), {"./sub/Sub.dfb", "a:b.dfb", "C:\\Proj\\x.dfb", "/abs/./x.dfb"});
  WriteSheets(file_.path() + ".spelt", spellings);
  const Bytes originals[] = {qztest::ReadFileBytes(file_.path()), qztest::ReadFileBytes(file_.path() + ".spelt")};
  // The fixed seed gives the same random sequence on each run, so a failing round number can be
  // reproduced.
  std::mt19937 rng(39);
  qztest::TempFile again("again.qzw");
  for (const Bytes& original : originals) {
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
      // Each round starts from the untouched original, so damage does not pile up from one round
      // to the next.
      qztest::WriteFileBytes(file_.path(), qztest::Mutated(original, rng));
      if (Load(file_.path()) == 0) {
        EXPECT_EQ(Outline(), "Workspace(Variables)");
        continue;
      }
      ++loaded;
      ASSERT_EQ(ws_.SaveWorkspaceFile(again.c_str()), 1);
      // The first save may still rewrite odd spellings the mutated file held, so the comparison is
      // between this save and the next, not with the mutated input.
      const Bytes saved = qztest::ReadFileBytes(again.path());
      ASSERT_EQ(Load(again.path()), 1);
      ASSERT_EQ(ws_.SaveWorkspaceFile(again.c_str()), 1);
      ASSERT_EQ(qztest::ReadFileBytes(again.path()), saved) << "round " << round;
    }
    // If each mutation were refused, the checks on saving would never run and the test would pass
    // without them.
    EXPECT_GT(loaded, 0);
  }
  TakeErrors();
}

}  // namespace
