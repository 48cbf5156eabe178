// The project backup archive without a window: its byte layout and check values,
// archives that cannot be written whole, the directory, the archive test, finding
// and pruning in a folder, the project-open status file, restoring into a folder
// (and only into it), and the readers fed damaged archives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "commons/records/LittleEndian.h"
#include "commons/text/datetime.h"
#include "qzstudio/workspace/BackupManager.h"
#include "testsupport/FileSizeLimit.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;
using qztest::ReadWholeFile;
using qztest::WriteWholeFile;

// Neither this nor U16 checks the offset, so the tests assert the size of the archive before they
// read its fields.
uint32_t U32(const std::string& bytes, std::size_t at) {
  return DecodeLittleEndian<uint32_t>(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}
uint16_t U16(const std::string& bytes, std::size_t at) {
  return DecodeLittleEndian<uint16_t>(reinterpret_cast<const unsigned char*>(bytes.data() + at));
}
// Stops at the first zero byte, so a path in a fixed-size field comes back without its padding.
std::string Text(const std::string& bytes, std::size_t at) { return std::string(bytes.c_str() + at); }

// Sorted because directory_iterator gives no particular order. Folders are listed by name too, but
// not what is in them.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every test gets two fresh folders. The sources stay out of the backup folder, so a listing of
// that folder shows just what the backup calls left there.
class BackupArchive : public ::testing::Test {
 protected:
  // A file of the project folder with its bytes; its path.
  std::string Project(const std::string& name, const std::string& bytes) {
    const std::string path = project.path() + name;
    // Names such as "sheets/s1.dfb" need their subfolder before the file can be written.
    fs::create_directories(fs::path(path).parent_path());
    WriteWholeFile(path, bytes);
    return path;
  }
  // An archive in the backup folder of the files (name, bytes), each listed with
  // "./" and its name; its path, empty when it was not written.
  std::string Pack(const std::vector<std::pair<std::string, std::string>>& files, const std::string& name = "a.bak",
                   BackupManager::Layout layout = BackupManager::Layout::kFull) {
    BackupManager backup;
    for (const auto& [file, bytes] : files) backup.AddFile(Project(file, bytes), "./" + file);
    const std::string archive = backups.path() + name;
    // The workspace path is only recorded in the header here: most tests pack without a plant.qzw
    // on the disk.
    return backup.WriteArchive(archive, project.path() + "plant.qzw", 0, layout) == 1 ? archive : std::string();
  }

  qztest::TempFolder project;
  qztest::TempFolder backups;
};

// Time 0 is the start of the year 2000. The fields have a fixed width with leading zeros, so the
// order of names is the order of times, which pruning by greatest name depends on.
TEST(BackupArchiveName, IsTheLocalTimeOfTheBackupToTheSecond) {
  EXPECT_EQ(BackupManager::MakeBackupArchiveName(DateTimeToSeconds(2026, 12, 14, 9, 5, 7)),
            "Backup_20261214_090507.bak");
  EXPECT_EQ(BackupManager::MakeBackupArchiveName(0), "Backup_20000101_000000.bak");
}

TEST_F(BackupArchive, LaysOutHeaderEntriesTrailersAndEndBlock) {
  const std::string archive = Pack({{"ten.bin", "0123456789"}, {"twenty.bin", "abcdefghijklmnopqrst"}});
  ASSERT_FALSE(archive.empty());
  const std::string bytes = ReadWholeFile(archive);
  // A header of 1688 bytes, then per file 1076 bytes of entry header, the data and a 32-byte
  // trailer: 1688 + 1118 + 1128 = 3934. The end block adds 48.
  ASSERT_EQ(bytes.size(), 3934u + 48u);
  EXPECT_EQ(bytes.compare(0, 12, "Recover File"), 0);
  EXPECT_EQ(U32(bytes, 128), 0u) << "flags";
  EXPECT_EQ(U32(bytes, 132), 0x5645584Fu);
  EXPECT_EQ(U32(bytes, 136), 0x21AA7755u);
  EXPECT_EQ(U16(bytes, 140), 0x0100);
  EXPECT_EQ(U16(bytes, 142), 2);
  // Entry headers and data without the trailers: 2 * 1076 + 10 + 20 = 2182.
  EXPECT_EQ(U32(bytes, 144), 2182u);
  const uint32_t stamp = U32(bytes, 148);
  EXPECT_NE(stamp, 0u);
  EXPECT_EQ(Text(bytes, 152), project.path() + "plant.qzw");

  struct Expected {
    std::size_t at;
    const char* name;
    std::string data;
  };
  // The second entry starts right behind the trailer of the first, at 1688 + 1076 + 10 + 32 =
  // 2806. Offsets within an entry are the same for both.
  for (const Expected& e : {Expected{1688, "ten.bin", "0123456789"},
                            Expected{1688 + 1076 + 10 + 32, "twenty.bin", "abcdefghijklmnopqrst"}}) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(bytes.compare(e.at, 32, "##########FILE#HEADER###########"), 0);
    EXPECT_EQ(U32(bytes, e.at + 32), 0x76F4EE66u);
    EXPECT_EQ(U32(bytes, e.at + 36), 0xAABA5328u);
    EXPECT_EQ(Text(bytes, e.at + 40), project.path() + e.name);
    EXPECT_EQ(Text(bytes, e.at + 552), std::string("./") + e.name);
    // Each entry repeats the stamp of the archive header.
    EXPECT_EQ(U32(bytes, e.at + 1064), stamp);
    EXPECT_EQ(U32(bytes, e.at + 1068), e.data.size());
    EXPECT_EQ(bytes.substr(e.at + 1076, e.data.size()), e.data);
    EXPECT_EQ(bytes.compare(e.at + 1076 + e.data.size(), 32, "$$$$$$$$$$FILE$TRAILER$$$$$$$$$$"), 0);
  }
  // The end block is two words, a 32-byte text and 8 closing bytes: 8 + 32 + 8 = 48.
  EXPECT_EQ(U32(bytes, 3934), 0x25318853u);
  EXPECT_EQ(U32(bytes, 3938), 0x82165827u);
  EXPECT_EQ(bytes.compare(3942, 32, "=====end_of_backup_archive======"), 0);
  EXPECT_EQ(bytes.substr(3974), std::string("\xEA\xCC\x21\x48\x48\xA5\x81\x76", 8));
}

TEST_F(BackupArchive, KeepsTheCheckValueOfEveryFile) {
  struct Case {
    std::string data;
    uint32_t crc;
  };
  // An empty file still gets a full entry and trailer, with size 0 and a check value of all ones,
  // so its archive has 2844 bytes.
  for (const Case& c : {Case{"", 0xFFFFFFFF}, Case{"abc", 0x3524413D}}) {
    SCOPED_TRACE(c.data);
    const std::string bytes = ReadWholeFile(Pack({{"f.bin", c.data}}));
    ASSERT_EQ(bytes.size(), 1688 + 1076 + c.data.size() + 32 + 48);
    EXPECT_EQ(U32(bytes, 1688 + 1068), c.data.size());
    EXPECT_EQ(U32(bytes, 1688 + 1072), c.crc);
    EXPECT_EQ(bytes.compare(1688 + 1076 + c.data.size(), 32, "$$$$$$$$$$FILE$TRAILER$$$$$$$$$$"), 0);
  }
}

TEST_F(BackupArchive, ACompactArchiveHasNoMarkersTrailersOrEndBlock) {
  const std::string archive =
      Pack({{"ten.bin", "0123456789"}, {"abc.bin", "abc"}}, "c.bak", BackupManager::Layout::kCompact);
  const std::string bytes = ReadWholeFile(archive);
  ASSERT_EQ(bytes.size(), 1688u + 1076 + 10 + 1076 + 3);
  // The marker's 32 bytes stay in the entry header as zeros, so the header keeps its 1076 bytes
  // and the field offsets hold in both layouts.
  EXPECT_EQ(bytes.substr(1688, 32), std::string(32, '\0'));
  EXPECT_EQ(U32(bytes, 144), 2 * 1076u + 13);
  // Without a trailer the second entry follows the 10 data bytes directly, at 2774; its check
  // value is 1072 bytes further.
  EXPECT_EQ(U32(bytes, 1688 + 1076 + 10 + 1072), 0x3524413Du);
  BackupManager backup;
  BackupManager::Header header;
  // The readers are not told the layout: the same calls must list and verify a compact archive as
  // well as a full one.
  ASSERT_EQ(backup.ReadArchiveDirectory(header, archive), 1);
  ASSERT_EQ(backup.GetCount(), 2);
  EXPECT_EQ(backup.Get(1)->relativePath, "./abc.bin");
  EXPECT_EQ(backup.VerifyArchive(archive), 1);
}

TEST_F(BackupArchive, AnArchiveNotWrittenWholeLeavesNothingUnderItsName) {
  const std::string old = Pack({{"old.bin", "the archive of a second ago"}});
  ASSERT_FALSE(old.empty());
  const std::string before = ReadWholeFile(old);
  struct Case {
    const char* name;
    std::string source;
    std::string relative;
  };
  // Filled up to exactly 512 characters, one more than fits a 512-byte path field with its closing
  // zero. The relative path below has the same length: 2 + 510.
  const std::string longPath = project.path() + std::string(512 - project.path().size(), 'x');
  for (const Case& c : {Case{"missing source", project.path() + "plant.pcf", "./plant.pcf"},
                        Case{"source path over 511", longPath, "./x"},
                        Case{"relative path over 511", Project("s.bin", "s"), "./" + std::string(510, 'r')}}) {
    SCOPED_TRACE(c.name);
    BackupManager backup;
    // A good file goes first, so the failure comes from a later entry and the test sees whether
    // the earlier one leaves a partial archive.
    backup.AddFile(Project("plant.qzw", "workspace"), "./plant.qzw");
    backup.AddFile(c.source, c.relative);
    EXPECT_EQ(backup.WriteArchive(backups.path() + "new.bak", project.path() + "plant.qzw", 0), 0);
    // The same failure over an existing archive: its bytes must stay as they were, so a failed
    // backup never costs the previous one.
    EXPECT_EQ(backup.WriteArchive(old, project.path() + "plant.qzw", 0), 0);
    EXPECT_EQ(Names(backups.path()), std::vector<std::string>{"a.bak"});
    EXPECT_EQ(ReadWholeFile(old), before);
  }
  // A backup in the same second under the same name replaces the first.
  EXPECT_EQ(Pack({{"new.bin", "newer"}}), old);
  EXPECT_NE(ReadWholeFile(old), before);
}

TEST_F(BackupArchive, AWriteFailingHalfWayLeavesNoArchive) {
  constexpr std::size_t kLimit = 4096;
  BackupManager backup;
  // The source has 12288 bytes, three times the limit. It must be written before the limit is set,
  // or creating it would fail instead of the archive.
  backup.AddFile(Project("big.bin", std::string(3 * kLimit, 'b')), "./big.bin");
  int written = -1;
  {
    const qztest::FileSizeLimit limit(kLimit);
    ASSERT_TRUE(limit.Set());
    written = backup.WriteArchive(backups.path() + "a.bak", project.path() + "plant.qzw", 0);
  }
  EXPECT_EQ(written, 0);
  EXPECT_TRUE(Names(backups.path()).empty());
}

TEST_F(BackupArchive, TheDirectoryListsEveryEntryInOrder) {
  const std::string archive = Pack({{"plant.qzw", "w"}, {"plant.pcf", "p"}, {"sheets/s1.dfb", std::string(3000, 's')}});
  BackupManager backup;
  // An entry from before the read. The count of 3 below shows that reading a directory replaces
  // the list instead of adding to it.
  backup.AddFile("stale", "stale");
  BackupManager::Header header;
  ASSERT_EQ(backup.ReadArchiveDirectory(header, archive), 1);
  // The caller gets the first 1688 bytes of the file unchanged.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data()), header.size()),
            ReadWholeFile(archive).substr(0, 1688));
  ASSERT_EQ(backup.GetCount(), 3);
  EXPECT_EQ(backup.Get(0)->relativePath, "./plant.qzw");
  EXPECT_EQ(backup.Get(1)->sourcePath, project.path() + "plant.pcf");
  EXPECT_EQ(backup.Get(2)->relativePath, "./sheets/s1.dfb");
  // An index past either end answers null, so callers can probe without asking for the count.
  EXPECT_EQ(backup.Get(3), nullptr);
  EXPECT_EQ(backup.Get(-1), nullptr);

  // Cut short: what is whole is listed; a short header is no archive.
  const std::string bytes = ReadWholeFile(archive);
  // The cut falls right behind the second entry header, at 3873, before that file's single data
  // byte. The entry is still listed: the directory needs whole entry headers, not whole data.
  WriteWholeFile(archive, bytes.substr(0, 1688 + 1076 + 1 + 32 + 1076));
  ASSERT_EQ(backup.ReadArchiveDirectory(header, archive), 1);
  EXPECT_EQ(backup.GetCount(), 2);
  WriteWholeFile(archive, bytes.substr(0, 1687));
  EXPECT_EQ(backup.ReadArchiveDirectory(header, archive), 0);
  // A failed read also empties the list, so the two entries of the read before do not linger.
  EXPECT_EQ(backup.GetCount(), 0);
  EXPECT_EQ(backup.ReadArchiveDirectory(header, backups.path() + "none.bak"), 0);
}

TEST_F(BackupArchive, AnArchiveIsKnownByItsMagicWords) {
  const std::string good = ReadWholeFile(Pack({{"a.bin", "a"}}));
  struct Case {
    const char* name;
    std::string bytes;
    int expected;
  };
  // The magic words take bytes 132 to 139. One bit is flipped in the first byte of the first word
  // and one in the last byte of the second, so both words must be compared in full.
  std::string wrongFirst = good, wrongSecond = good;
  wrongFirst[132] ^= 1;
  wrongSecond[139] ^= 0x80;
  // 140 bytes end just behind the second word and are enough here, while ReadArchiveDirectory asks
  // for all 1688 bytes of the header.
  for (const Case& c : {Case{"whole", good, 1}, Case{"header only", good.substr(0, 140), 1},
                        Case{"first word wrong", wrongFirst, 0}, Case{"second word wrong", wrongSecond, 0},
                        Case{"cut in the second word", good.substr(0, 138), 0}, Case{"empty", "", 0}}) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(backups.path() + "t.bak", c.bytes);
    BackupManager::Header header;
    EXPECT_EQ(BackupManager::IsArchive(header, backups.path() + "t.bak"), c.expected);
  }
  BackupManager::Header header;
  EXPECT_EQ(BackupManager::IsArchive(header, backups.path() + "none.bak"), 0);
}

TEST_F(BackupArchive, PruningKeepsTheFiveGreatestNamesAndLeavesOtherFilesAlone) {
  const std::string archive = ReadWholeFile(Pack({{"a.bin", "a"}}));
  fs::remove(backups.path() + "a.bak");
  for (int day = 1; day <= 7; ++day)
    WriteWholeFile(backups.path() + "Backup_2026120" + std::to_string(day) + "_080000.bak", archive);
  // This has the greatest name of all but is no archive: it must neither be deleted nor take one
  // of the five places. Of the seven real archives the first two days go.
  WriteWholeFile(backups.path() + "Backup_20261208_000000.bak", "not an archive");
  WriteWholeFile(backups.path() + "notes.txt", "kept");
  // The answer is 1 although two files are removed, so it is not a count; a folder without
  // archives gives 0.
  EXPECT_EQ(BackupManager::PruneArchives(backups.path()), 1);
  EXPECT_EQ(Names(backups.path()),
            (std::vector<std::string>{"Backup_20261203_080000.bak", "Backup_20261204_080000.bak",
                                      "Backup_20261205_080000.bak", "Backup_20261206_080000.bak",
                                      "Backup_20261207_080000.bak", "Backup_20261208_000000.bak", "notes.txt"}));
  qztest::TempFolder empty;
  EXPECT_EQ(BackupManager::PruneArchives(empty.path()), 0);
}

TEST_F(BackupArchive, TheMostRecentArchiveHasTheLatestStamp) {
  std::string archive = ReadWholeFile(Pack({{"a.bin", "a"}}));
  // Only its bytes are needed. Left in the folder, it would enter the search with a stamp of its
  // own.
  fs::remove(backups.path() + "a.bak");
  const auto withStamp = [&archive](uint32_t stamp) {
    // Changes only the stamp in the archive header at 148. The entries keep theirs, so the search
    // must go by the header.
    EncodeLittleEndian(stamp, reinterpret_cast<unsigned char*>(archive.data() + 148));
    return archive;
  };
  WriteWholeFile(backups.path() + "1.bak", withStamp(500));
  WriteWholeFile(backups.path() + "2.bak", withStamp(900));
  WriteWholeFile(backups.path() + "3.bak", withStamp(900));  // a tie keeps the first
  WriteWholeFile(backups.path() + "4.bak", "not an archive");
  std::string path;
  uint32_t stamp = 0;
  ASSERT_EQ(BackupManager::FindMostRecentArchive(path, stamp, backups.path()), 1);
  EXPECT_EQ(path, backups.path() + "2.bak");
  EXPECT_EQ(stamp, 900u);

  qztest::TempFolder zero;
  WriteWholeFile(zero.path() + "0.bak", withStamp(0));
  // An archive with stamp 0 counts as found, yet the path comes back empty, also clearing the one
  // from the search before. A caller has to look at the path as well as at the result.
  ASSERT_EQ(BackupManager::FindMostRecentArchive(path, stamp, zero.path()), 1);
  EXPECT_EQ(path, "");
  EXPECT_EQ(stamp, 0u);
  qztest::TempFolder empty;
  EXPECT_EQ(BackupManager::FindMostRecentArchive(path, stamp, empty.path()), 0);
}

TEST(BackupOpenStatus, MarksTheProjectOpenOrClosed) {
  const std::string open = "<status><opened value=\"1\"/></status>\r\n";
  const std::string closed = "<status><opened value=\"0\"/></status>\r\n";
  struct Case {
    const char* name;
    const char* before;  // null: no file
    int check, openFlag, result;
    std::string after;
  };
  // With the check on, a file that says open gives -2 and stays untouched, whatever the open flag;
  // otherwise the project is marked open even with flag 0. Without the check the flag alone
  // decides what is written. The mark is also found within other text.
  for (const Case& c :
       {Case{"left open", open.c_str(), 1, 1, -2, open},
        Case{"left open, within other text", "x\r\n<opened value=\"1\"/>", 1, 0, -2, "x\r\n<opened value=\"1\"/>"},
        Case{"checked, missing", nullptr, 1, 0, 0, open}, Case{"checked, closed before", closed.c_str(), 1, 0, 0, open},
        Case{"opened", nullptr, 0, 1, 0, open}, Case{"closed", open.c_str(), 0, 0, 0, closed}}) {
    SCOPED_TRACE(c.name);
    qztest::TempFile status("status.xml");
    if (c.before != nullptr) WriteWholeFile(status.path(), c.before);
    EXPECT_EQ(BackupManager::SetOpenStatus(status.path(), c.check, c.openFlag), c.result);
    EXPECT_EQ(ReadWholeFile(status.path()), c.after);
  }
  // A status file that cannot be written gives -1, distinct from the -2 of a project left open.
  EXPECT_EQ(BackupManager::SetOpenStatus("/nonexistent-folder/status.xml", 0, 1), -1);
}

TEST_F(BackupArchive, RestoresEveryFileIntoTheFolderByteForByte) {
  // The set covers a file in a subfolder, which the empty target folder does not have yet, and a
  // file without any bytes.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"plant.qzw", "workspace"}, {"plant.pcf", std::string(5000, '\x7F')}, {"sub/s1.dfb", "sheet"}, {"e.bin", ""}};
  for (const auto layout : {BackupManager::Layout::kFull, BackupManager::Layout::kCompact}) {
    const std::string archive = Pack(files, "r.bak", layout);
    ASSERT_FALSE(archive.empty());
    qztest::TempFolder into;
    BackupManager backup;
    std::string workspace;
    // Starts at a value the archive does not hold, so the 0 below must come from the restore.
    uint32_t flags = 7;
    ASSERT_EQ(backup.RestoreArchive(archive, into.path(), GetCurrentDateTime(), workspace, flags), 1);
    EXPECT_EQ(workspace, project.path() + "plant.qzw");
    EXPECT_EQ(flags, 0u);
    for (const auto& [name, bytes] : files) EXPECT_EQ(ReadWholeFile(into.path() + name), bytes) << name;
    EXPECT_EQ(backup.VerifyArchive(archive), 1);
  }
}

TEST(BackupRestoreTarget, StaysInsideTheFolder) {
  struct Case {
    const char* relative;
    const char* target;  // "" refused
  };
  // Both slashes separate, and empty or "." parts drop out. A ".." part is refused even where the
  // path would stay inside, as in "a\..\x", but dots within a name are fine. A leading slash, a
  // drive letter or a path with nothing left is refused.
  for (const Case& c :
       {Case{"./plant.qzw", "/ws/plant.qzw"}, Case{".\\sheets\\s1.dfb", "/ws/sheets/s1.dfb"},
        Case{"plant.pcf", "/ws/plant.pcf"}, Case{"a//./b", "/ws/a/b"}, Case{"../x", ""}, Case{"a/../../x", ""},
        Case{"a\\..\\x", ""}, Case{"/etc/passwd", ""}, Case{"\\x", ""}, Case{"C:\\ws\\x", ""}, Case{"", ""},
        Case{"./", ""}, Case{"..", ""}, Case{"x..y", "/ws/x..y"}}) {
    EXPECT_EQ(BackupManager::RestoreTarget("/ws/", c.relative), c.target) << c.relative;
  }
}

TEST_F(BackupArchive, ARestoreRefusesPathsOutOfTheFolderAndDamagedFiles) {
  const std::string good = ReadWholeFile(Pack({{"s1.dfb", "sheet one"}}));
  const auto withRelative = [&good](const std::string& relative) {
    std::string bytes = good;
    // The whole field is cleared first, so a shorter name leaves no tail of the old one behind it.
    // The name must be shorter than 512 bytes to keep its closing zero.
    std::memset(bytes.data() + 1688 + 552, 0, 512);
    std::memcpy(bytes.data() + 1688 + 552, relative.data(), relative.size());
    return bytes;
  };
  std::string badCrc = good, badMagic = good, badEntryMagic = good;
  // Flips a bit in the first data byte and leaves the stored check value alone, so only
  // recomputing the value over the data can notice it.
  badCrc[1688 + 1076] ^= 1;
  badMagic[133] ^= 1;
  badEntryMagic[1688 + 33] ^= 1;
  qztest::TempFolder outside;
  // The target is a subfolder of the watched folder, so a file that climbs out by "../" or by the
  // absolute path lands where the listing of the outer folder shows it.
  const std::string inside = outside.path() + "ws/";
  fs::create_directories(inside);
  struct Case {
    const char* name;
    std::string bytes;
  };
  for (const Case& c :
       {Case{"climbs out", withRelative("../s1.dfb")}, Case{"absolute", withRelative(outside.path() + "s1.dfb")},
        Case{"check value", badCrc}, Case{"magic words", badMagic}, Case{"entry magic words", badEntryMagic},
        Case{"cut in the data", good.substr(0, 1688 + 1076 + 4)}}) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(backups.path() + "bad.bak", c.bytes);
    BackupManager backup;
    std::string workspace;
    uint32_t flags = 0;
    EXPECT_EQ(backup.RestoreArchive(backups.path() + "bad.bak", inside, 0, workspace, flags), 0);
    EXPECT_EQ(Names(outside.path()), std::vector<std::string>{"ws"});
    // A refused file leaves nothing in the target either, also when its data was damaged or only 4
    // of its 9 bytes were there.
    EXPECT_TRUE(Names(inside).empty());
  }
}

// Damaged archives: every reader answers without reading or writing out of bounds,
// and a restore writes nothing outside its folder.
TEST_F(BackupArchive, ReadersSurviveMutatedArchives) {
  const std::string good =
      ReadWholeFile(Pack({{"plant.qzw", "workspace"}, {"plant.pcf", std::string(300, 'p')}, {"s/s1.dfb", "sheet"}}));
  const std::string compact =
      ReadWholeFile(Pack({{"plant.qzw", "workspace"}, {"s1.dfb", "sheet"}}, "c.bak", BackupManager::Layout::kCompact));
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  std::mt19937 rng(0xBAC0);
  qztest::TempFolder outside;
  const std::string inside = outside.path() + "ws/";
  for (int round = 0; round < 250; ++round) {
    const std::string bytes = qztest::Mutated(round % 2 == 0 ? good : compact, rng, 6);
    const std::string path = backups.path() + "m.bak";
    WriteWholeFile(path, bytes);
    BackupManager backup;
    BackupManager::Header header;
    const int listed = backup.ReadArchiveDirectory(header, path);
    // Listing depends on the size alone: with a whole header it answers 1, even when the damage
    // hit the magic words.
    EXPECT_EQ(listed, bytes.size() >= 1688 ? 1 : 0);
    // The header keeps the number of files in 16 bits, which bounds the list however the count is
    // damaged.
    EXPECT_LE(backup.GetCount(), 65535);
    BackupManager::IsArchive(header, path);
    // The answers here and of the restore are not checked, since damage may fall where it does not
    // matter and leave a valid archive.
    backup.VerifyArchive(path);
    // Each round starts with an empty target, so nothing restored earlier affects it.
    fs::remove_all(inside);
    fs::create_directories(inside);
    std::string workspace;
    uint32_t flags = 0;
    backup.RestoreArchive(path, inside, 0, workspace, flags);
    EXPECT_EQ(Names(outside.path()), std::vector<std::string>{"ws"});
  }
}

}  // namespace
