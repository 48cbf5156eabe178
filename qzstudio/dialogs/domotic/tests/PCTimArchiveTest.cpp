/*
 * Saves weekly-timer programmes, loads them back intact, cut short or altered, and checks the
 * lookups and bit masks of the archive in memory. Archives are compared through their text from
 * Describe, while the exact file layout is pinned down once, for the default programme. Two rules
 * run through the file tests: a refused load leaves the archive as it was, and a failed save
 * leaves the old file. The lookup tests need no file and set handles and flags by hand.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "platform/Format.h"
#include "qzstudio/dialogs/domotic/PCTimArchive.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using qztest::Bytes;

// The programme the weekly-timer page starts with: two timers of two channels.
PCTimArchive DefaultProgramme() {
  PCTimArchive archive;
  for (uint16_t t = 1; t <= 2; ++t) {
    PCTimGroup* group = archive.AddGroup(platform::Format("Timer#%d", t).c_str(), t);
    // AddEntry takes the timer's id before the channel's own.
    archive.AddEntry(group, "Channel#1", t, 1);
    archive.AddEntry(group, "Channel#2", t, 2);
  }
  return archive;
}

// Everything the file keeps, as text, to compare two archives.
std::string Describe(const PCTimArchive& archive) {
  // Handles are left out of the text, so a difference in them does not show in a comparison.
  std::string text;
  for (int i = 0; i < archive.GetTimerCount(); ++i) {
    const PCTimGroup* g = archive.GetTimer(i);
    text += platform::Format("T%u %s %ld:", g->id, g->name.GetSafeString(), g->reserved);
    for (int j = 0; j < g->channels.GetCount(); ++j) {
      const PCTimEntry* e = g->channels.Get(j);
      text += platform::Format(" C%u/%u %s", e->timerId, e->id, e->name.GetSafeString());
      for (uint8_t b : e->programme.bytes) text += platform::Format("%02X", b);
    }
    text += "\n";
  }
  for (int i = 0; i < archive.festivities.GetCount(); ++i) {
    const PCTimFestivity* f = archive.festivities.Get(i);
    text += platform::Format("F %s %u/%u\n", f->name.GetSafeString(), f->day, f->month);
  }
  return text;
}

// A programme with every field set, festivities included.
PCTimArchive FullProgramme() {
  PCTimArchive archive = DefaultProgramme();
  PCTimEntry* entry = archive.FindEntryById(2, 1);
  // The top bit together with all seven day bits, 0x80 to 0x2000.
  entry->programme.SetFlags(0x80000000u | 0x3F80u);
  entry->programme.SetTime(6, WeekTimerRecord::kResetMinute, 59);
  // 127 is the last festivity the mask has room for, as 59 is the last minute and 6 the last day
  // above.
  entry->SelectFestivity(127, 1);
  archive.GetTimer(1)->reserved = -7;
  // An empty name is included, since a text of no characters has to survive the file too.
  for (const char* name : {"New Year", ""}) {
    PCTimFestivity f;
    f.name = name;
    f.day = 1;
    f.month = 1;
    archive.festivities.Add(f);
  }
  return archive;
}

// The file is written under a folder of its own, apart from the fixture's, so saving does not
// disturb what Load reads.
Bytes Saved(PCTimArchive& archive) {
  qztest::TempFile file("weektimer.pct");
  EXPECT_EQ(archive.Serialize(1, file.path().c_str()), 1);
  return qztest::ReadFileBytes(file.path());
}

class ArchiveFile : public ::testing::Test {
 protected:
  // Loads `bytes` into `archive`; the result of the load.
  int Load(PCTimArchive& archive, const Bytes& bytes) {
    qztest::WriteFileBytes(file.path(), bytes);
    return archive.Serialize(0, file.path().c_str());
  }
  qztest::TempFile file{"weektimer.pct"};
};

TEST_F(ArchiveFile, DefaultProgrammeSavesToItsExactBytesAndLoadsBackEqual) {
  PCTimArchive archive = DefaultProgramme();
  const Bytes bytes = Saved(archive);
  // The header takes 64 bytes, the version and the timer count two each, every timer with its two
  // channels 139, and the festivity count two: 68 + 2 * 139 + 2 = 348.
  ASSERT_EQ(bytes.size(), 348u);
  Bytes expected(64, 0);
  // The text is 29 bytes without its closing zero; the header is filled up to 64 with zeros.
  std::memcpy(expected.data(), "Tarvex PCTIM Archive File\r\n\x1A$", 29);
  // Version 101 and two timers come first, low byte first. A text is preceded by its length, which
  // counts the closing zero: "Timer#1" has 7 characters and is stored as 8.
  const Bytes rest = {0x65, 0, 2, 0, 8,  'T', 'i', 'm', 'e', 'r', '#', '1', 0,   1,   0, 0, 0,
                      0,    0, 2, 0, 10, 'C', 'h', 'a', 'n', 'n', 'e', 'l', '#', '1', 0, 1, 0};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
  // The last two bytes are the festivity count, zero here.
  EXPECT_EQ(bytes[346], 0);
  EXPECT_EQ(bytes[347], 0);

  PCTimArchive loaded;
  ASSERT_EQ(Load(loaded, bytes), 1);
  EXPECT_EQ(Describe(loaded), Describe(archive));
  EXPECT_EQ(loaded.FindEntryById(2, 2)->timerId, 2);
}

TEST_F(ArchiveFile, EveryFieldAndFestivityRoundTrips) {
  PCTimArchive archive = FullProgramme();
  PCTimArchive loaded;
  ASSERT_EQ(Load(loaded, Saved(archive)), 1);
  EXPECT_EQ(Describe(loaded), Describe(archive));
  EXPECT_TRUE(loaded.FindEntryById(2, 1)->IsFestivitySelected(127));
}

TEST_F(ArchiveFile, VersionHundredReadsNoFestivitiesAndAnyHeaderLoads) {
  PCTimArchive archive = FullProgramme();
  Bytes bytes = Saved(archive);
  // The header is skipped without a look at its text, so 64 letters x load as well.
  std::memset(bytes.data(), 'x', 64);
  PCTimArchive loaded = FullProgramme();
  ASSERT_EQ(Load(loaded, bytes), 1);
  EXPECT_EQ(loaded.festivities.GetCount(), 2);

  bytes[64] = 100;  // version 100: what follows the timers is not read
  ASSERT_EQ(Load(loaded, bytes), 1);
  // The archive held two festivities from the load before. An old version brings none, and those
  // two must go rather than stay.
  EXPECT_EQ(loaded.festivities.GetCount(), 0);
  EXPECT_EQ(loaded.GetTimerCount(), 2);
}

TEST_F(ArchiveFile, EveryTruncationIsRefusedAndChangesNothing) {
  PCTimArchive source = FullProgramme();
  const Bytes bytes = Saved(source);
  PCTimArchive archive = DefaultProgramme();
  const std::string before = Describe(archive);
  // The lengths run from an empty file to one that lacks just its last byte. By then the timers
  // have all been read, so a load may not touch the archive until it has reached the end.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Load(archive, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))), 0);
    EXPECT_EQ(Describe(archive), before);
    EXPECT_FALSE(archive.GetLastFault().Message().empty());
  }
}

TEST_F(ArchiveFile, CountsBeyondTheBytesLeftAreRefusedBeforeReading) {
  PCTimArchive source = DefaultProgramme();
  Bytes bytes = Saved(source);
  bytes[66] = 0xFF;
  bytes[67] = 0xFF;  // 65,535 timers in 280 bytes
  PCTimArchive archive = DefaultProgramme();
  EXPECT_EQ(Load(archive, bytes), 0);
  // The message has to name the count, which tells this refusal from running out of bytes while
  // reading.
  EXPECT_NE(archive.GetLastFault().Message().find("65535 timers"), std::string::npos);
  EXPECT_EQ(archive.GetTimerCount(), 2);
}

TEST_F(ArchiveFile, MutatedFilesLoadWholeOrLeaveTheArchiveAsItWas) {
  PCTimArchive source = FullProgramme();
  const Bytes bytes = Saved(source);
  // A fixed seed gives the same altered files in each run, so a failure can be repeated.
  std::mt19937 rng(62);
  PCTimArchive archive = DefaultProgramme();
  for (int i = 0; i < 1500; ++i) {
    // Taken anew each round, because an altered file that still loads replaces the archive, and
    // that becomes the state the next refusal has to keep.
    const std::string before = Describe(archive);
    if (Load(archive, qztest::Mutated(bytes, rng, 6)) == 0) {
      ASSERT_EQ(Describe(archive), before);
    }
  }
}

TEST_F(ArchiveFile, MissingFileAndUnwritableFolderAreReportedAndKeepTheOldFile) {
  PCTimArchive archive = DefaultProgramme();
  EXPECT_EQ(archive.Serialize(0, (file.folder() + "/absent.pct").c_str()), 0);
  EXPECT_EQ(archive.GetTimerCount(), 2);
  // A save does not create the folders missing from its path.
  EXPECT_EQ(archive.Serialize(1, (file.folder() + "/no/such/folder.pct").c_str()), 0);
}

TEST_F(ArchiveFile, ASaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not hold for root";
  PCTimArchive archive = DefaultProgramme();
  ASSERT_EQ(archive.Serialize(1, file.path().c_str()), 1);
  const Bytes kept = qztest::ReadFileBytes(file.path());
  chmod(file.folder().c_str(), 0500);
  // This programme differs from the one on disk, so even a partial write would show in the
  // comparison.
  PCTimArchive other = FullProgramme();
  EXPECT_EQ(other.Serialize(1, file.path().c_str()), 0);
  chmod(file.folder().c_str(), 0700);
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), kept);
}

TEST(ArchiveLookups, UnknownIdsAndHandlesFindNothingAndChangeNothing) {
  PCTimArchive archive = DefaultProgramme();
  // No tree assigns handles here, so the test gives the root, timer 2 and its channel 2 distinct
  // ones.
  archive.rootHandle = 100;
  archive.GetTimer(1)->handle = 200;
  archive.FindEntryById(2, 2)->handle = 300;
  const std::string before = Describe(archive);

  EXPECT_EQ(archive.FindGroup(9), nullptr);
  EXPECT_EQ(archive.FindEntryById(1, 9), nullptr);
  EXPECT_EQ(archive.GetGroupDays(9), 0u);
  archive.SetGroupDays(9, 0x3F80);
  EXPECT_EQ(Describe(archive), before);
  // Starting from 5 shows that a failed lookup sets both ids to 0.
  uint16_t timer = 5, channel = 5;
  EXPECT_EQ(archive.GetEntryIds(999, timer, channel), 0);
  EXPECT_EQ(timer, 0);
  EXPECT_EQ(channel, 0);
  EXPECT_EQ(archive.GetEntryHandle(1, 9), 0u);

  // FindNodeByHandle, in contrast, leaves the kind as it was when it finds nothing.
  char kind = '?';
  PCTimGroup* group = archive.GetTimer(0);
  PCTimEntry* entry = archive.FindEntryById(1, 1);
  EXPECT_FALSE(archive.FindNodeByHandle(999, kind, &group, &entry));
  EXPECT_EQ(kind, '?');
  struct Case {
    uint32_t handle;
    char kind;
    uint16_t timer;
    uint16_t channel;
  };
  // The root yields neither group nor entry, a timer its group only, and a channel both. What does
  // not apply must come back null, which the checks count as id 0.
  for (const Case& c : {Case{100, 'R', 0, 0}, Case{200, 'T', 2, 0}, Case{300, 'C', 2, 2}}) {
    EXPECT_TRUE(archive.FindNodeByHandle(c.handle, kind, &group, &entry));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(group ? group->id : 0, c.timer);
    EXPECT_EQ(entry ? entry->id : 0, c.channel);
  }
}

TEST(ArchiveLookups, GroupDaysAreTimerWideAndUnmasked) {
  PCTimArchive archive = DefaultProgramme();
  archive.FindEntryById(1, 2)->programme.SetFlags(0x80000001u | 0x80);
  // The new days replace the old ones, while other bits are kept and 0x4, though not a day, is
  // passed on. Channel 2 goes from 0x80000081 to 0x80000001 with its day cleared, then to
  // 0x80000205.
  archive.SetGroupDays(1, 0x200 | 0x4);
  EXPECT_EQ(archive.FindEntryById(1, 1)->programme.Flags(), 0x204u);
  EXPECT_EQ(archive.FindEntryById(1, 2)->programme.Flags(), 0x80000205u);
  // Reading does mask: of 0x204 only the day bit 0x200 is returned.
  EXPECT_EQ(archive.GetGroupDays(1), 0x200u);
  EXPECT_EQ(archive.FindEntryById(2, 1)->programme.Flags(), 0u);
}

TEST(ArchiveLookups, FestivityMaskIndexesOutsideTheMaskAreIgnored) {
  PCTimEntry entry;
  // The mask has bits 0 to 127, so these lie just below, just above and far beyond it.
  for (int index : {-1, 128, 1000}) {
    entry.SelectFestivity(index, 1);
    EXPECT_EQ(entry.IsFestivitySelected(index), 0);
  }
  EXPECT_EQ(entry.programme, WeekTimerRecord{});
  entry.SelectFestivity(3, 1);
  // Each word holds 32 festivities, so 33 is bit 1 of word 1.
  entry.SelectFestivity(33, 1);
  EXPECT_EQ(entry.programme.MaskWord(0), 0x8u);
  EXPECT_EQ(entry.programme.MaskWord(1), 0x2u);
}

TEST(ArchiveLookups, RemovingAFestivityMovesTheLaterSelectionsDown) {
  PCTimArchive archive = DefaultProgramme();
  for (int index : {1, 2, 5, 32, 127}) archive.SelectFestivityEverywhere(index, 1);
  archive.RemoveFestivityFromMasks(2);
  for (uint16_t t = 1; t <= 2; ++t) {
    const PCTimEntry* entry = archive.FindEntryById(t, 2);
    // Index 1 stays, 2 is dropped, 5 becomes 4, and 32 becomes 31, crossing from word 1 into word
    // 0.
    EXPECT_EQ(entry->programme.MaskWord(0), (1u << 1) | (1u << 4) | (1u << 31));
    EXPECT_EQ(entry->programme.MaskWord(1), 0u);
    // 127 becomes 126, which is bit 30 of word 3, as 126 - 96 = 30.
    EXPECT_EQ(entry->programme.MaskWord(3), 1u << 30);
  }
}

}  // namespace
