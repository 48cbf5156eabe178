// The project configuration file: save, load and save again byte for byte, the
// older versions, refused versions and mutated files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "qzstudio/serialize/PinConfigChunk.h"
#include "qzstudio/serialize/ProjectConfigurationFile.h"
#include "qzstudio/serialize/VariablesChunk.h"
#include "qzstudio/watches/WatchesChunk.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

void BoardPins(PinPropertiesList& pins) {
  pins.RemoveAllItems();
  pins.AddPin("IO1", 2, "P1-1", 'L');
  pins.AddPin("IO2", 3, "P1-2", 'L');
}

struct Project {
  ArchivePlus tree;
  ConfigurationArchive archive{tree};
  AliasVariableList variables;
  WatchManager watches;
  PinPropertiesList pins;
  ProjectConfiguration config{variables, watches, pins, archive, BoardPins};

  Project() { tree.Initialize(); }

  void Fill() {
    archive.TargetName() = "Kestrel";
    archive.WriteValue("\\quenby4\\pwmparms\\", "pwm1freq", 2500);
    AliasVariable v;
    v.tagName = "Pump";
    v.address = "%MW1000";
    v.dataType = kIecWord;
    v.allocState = 8;
    v.assignedAddress = "%MW1000";
    v.description = "the pump";
    v.pin.name = "IO1";
    v.pin.bytes[1] = 2;
    v.lockMask = 1;
    variables.AddItem(&v, 1);
    watches.EnsureDefaultSection();
    WatchEntry e;
    e.type = kIecBool;
    e.reference = "K1";
    e.sectionMask = 1;
    watches.AddEntry(&e);
    BoardPins(pins);
    pins.Get(1)->tagName = "Valve";
    pins.Get(1)->direction = PINDIR_OUTPUT;
  }
};

std::string DataFile(const char* name) {
  const char* folder = std::getenv("QZ_TEST_DATA");
  return std::string(folder != nullptr ? folder : "data") + "/" + name;
}

class PcfTest : public ::testing::Test {
 protected:
  Bytes Save(Project& p) {
    EXPECT_EQ(ProjectConfigurationFile_Save(file.c_str(), p.config), 1);
    return qztest::ReadFileBytes(file.path());
  }
  int Load(const Bytes& bytes, Project& p) {
    qztest::WriteFileBytes(file.path(), bytes);
    return ProjectConfigurationFile_Load(file.c_str(), p.config);
  }
  // A file of an older version made by hand: the header, then what `body` writes.
  template <class Body>
  Bytes OldFile(uint16_t version, Body body) {
    kQC_Stream s;
    s.Open(file.c_str(), kQC_Stream::kWrite);
    uint8_t header[258] = {};
    header[128] = static_cast<uint8_t>(version);
    header[129] = static_cast<uint8_t>(version >> 8);
    s.WriteExact(header, sizeof header);
    body(s);
    s.Close();
    return qztest::ReadFileBytes(file.path());
  }
  // A file of `version` with the chunks that version holds: the target name, a
  // variable, a watch entry without sections, a named pin and an archive value.
  Bytes FileOfVersion(uint16_t version) {
    Project content;
    content.Fill();
    content.watches.GetSections().RemoveAllItems();
    return OldFile(version, [&](kQC_Stream& s) {
      if (version >= 104) {
        s.PutString(kQC_String("@@CHUNK@@CURRENTSELECTEDTARGET@@"));
        s.PutString(content.archive.TargetName());
      }
      s.PutString(kQC_String("@@CHUNK@@VARIABLES@@"));
      VariablesChunk_Serialize(s, content.variables);
      if (version < 101) return;
      s.PutString(kQC_String("@@CHUNK@@WATCHES@@"));
      WatchesChunk_Serialize(s, content.watches);
      if (version >= 102) {
        s.PutString(kQC_String("@@CHUNK@@PINCONFIG@@"));
        PinConfigChunk_Serialize(s, content.pins);
      }
      if (version >= 103) content.archive.WriteChunk(s);
      s.PutString(kQC_String("@@CHUNK@@END@@"));
    });
  }
  // The files of every version, oldest first, and the file a fuzz run found.
  std::vector<Bytes> EveryVersion() {
    std::vector<Bytes> files;
    for (uint16_t version = 0; version <= kProjectConfigurationVersion; ++version)
      files.push_back(FileOfVersion(version));
    files.push_back(qztest::ReadFileBytes(DataFile("pcf-version0-gains-watch-section.pcf")));
    return files;
  }
  // Loads `bytes` into a fresh project, saves it, loads that and saves again: both
  // saves are the same bytes. False when `bytes` does not load.
  bool SavesWhatItReloads(const Bytes& bytes, const std::string& what) {
    Project first;
    if (Load(bytes, first) != 1) return false;
    const Bytes once = Save(first);
    Project second;
    EXPECT_EQ(Load(once, second), 1) << what;
    EXPECT_EQ(Save(second), once) << what;
    return true;
  }
  qztest::TempFile file{"project.pcf"};
};

void Marker(kQC_Stream& s, const char* text) { s.PutString(kQC_String(text)); }

TEST_F(PcfTest, SaveLoadSaveIsByteIdentical) {
  Project first;
  first.Fill();
  const Bytes saved = Save(first);
  ASSERT_GT(saved.size(), 260u);
  EXPECT_EQ(saved[128], 0x68);
  EXPECT_EQ(saved[129], 0x00);
  Project second;
  ASSERT_EQ(Load(saved, second), 1);
  EXPECT_EQ(Save(second), saved);
  EXPECT_STREQ(second.archive.TargetName().GetSafeString(), "Kestrel");
  uint32_t freq = 0;
  second.archive.ReadValue("\\quenby4\\pwmparms", "pwm1freq", freq, 1000);
  EXPECT_EQ(freq, 2500u);
  ASSERT_EQ(second.variables.GetCount(), 1);
  EXPECT_STREQ(second.variables.Get(0)->assignedAddress.GetSafeString(), "%MW1000");
  EXPECT_STREQ(second.pins.Get(1)->tagName.GetSafeString(), "Valve");
  EXPECT_EQ(second.watches.GetEntries().GetCount(), 1);

  AliasVariable unnamed;  // written, dropped when read back
  unnamed.address = "%MW1001";
  second.variables.AddItem(&unnamed, 1);
  Project third;
  ASSERT_EQ(Load(Save(second), third), 1);
  EXPECT_EQ(third.variables.GetCount(), 1);
}

TEST_F(PcfTest, EmptyVariablesBody) {
  AliasVariableList none;
  kQC_Stream s;
  s.Open(file.c_str(), kQC_Stream::kWrite);
  VariablesChunk_Serialize(s, none);
  s.Close();
  EXPECT_EQ(qztest::ReadFileBytes(file.path()), (Bytes{0x4C, 0x56, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(PcfTest, OlderVersionsReadOnlyTheirChunks) {
  AliasVariableList one;
  AliasVariable v;
  v.tagName = "Old";
  one.AddItem(&v, 1);
  const Bytes v100 = OldFile(100, [&](kQC_Stream& s) {
    Marker(s, "@@CHUNK@@VARIABLES@@");
    VariablesChunk_Serialize(s, one);
  });
  Project p;
  WatchEntry kept;
  p.watches.AddEntry(&kept);
  p.archive.WriteValue("\\a", "b", 7);
  ASSERT_EQ(Load(v100, p), 1);
  EXPECT_EQ(p.variables.GetCount(), 1);
  EXPECT_EQ(p.watches.GetEntries().GetCount(), 1);
  EXPECT_EQ(p.pins.GetCount(), 2);
  uint32_t b = 0;
  p.archive.ReadValue("\\a", "b", b, 0);
  EXPECT_EQ(b, 7u);

  PinPropertiesList saved;
  BoardPins(saved);
  saved.Get(0)->tagName = "Start";
  const Bytes v102 = OldFile(102, [&](kQC_Stream& s) {
    Marker(s, "@@CHUNK@@VARIABLES@@");
    VariablesChunk_Serialize(s, one);
    Marker(s, "@@CHUNK@@WATCHES@@");
    WatchManager none;
    WatchesChunk_Serialize(s, none);
    Marker(s, "@@CHUNK@@PINCONFIG@@");
    PinConfigChunk_Serialize(s, saved);
    Marker(s, "@@CHUNK@@END@@");
  });
  Project q;
  ASSERT_EQ(Load(v102, q), 1);
  EXPECT_STREQ(q.pins.Get(0)->tagName.GetSafeString(), "Start");
  EXPECT_EQ(q.watches.GetEntries().GetCount(), 0);
}

TEST_F(PcfTest, RefusedVersionsAndMisplacedChunks) {
  Project p;
  p.Fill();
  Bytes bytes = Save(p);
  bytes[128] = 105;
  Project q;
  EXPECT_EQ(Load(bytes, q), 0);
  const Bytes noVariables = OldFile(100, [](kQC_Stream& s) { Marker(s, "@@CHUNK@@WATCHES@@"); });
  EXPECT_EQ(Load(noVariables, q), 0);
  EXPECT_EQ(Load(Bytes(100, 0), q), 0);  // shorter than the header
}

// Whatever version a file has (older ones lack the watches, the pins, the archive or
// the target), what it loads saves and loads again to the same bytes.
TEST_F(PcfTest, EveryVersionSavesWhatItReloads) {
  const std::vector<Bytes> files = EveryVersion();
  for (std::size_t n = 0; n < files.size(); ++n) {
    const std::string what = n <= kProjectConfigurationVersion ? "version " + std::to_string(n) : "fuzzed file";
    EXPECT_TRUE(SavesWhatItReloads(files[n], what)) << what << " does not load";
  }
}

// A corrupt size or count never asks for more than the file holds; a file that
// loads saves again the same way twice, from a current file and from every older one.
TEST_F(PcfTest, MutatedFilesLoadOrFailCleanly) {
  Project p;
  p.Fill();
  const Bytes good = Save(p);
  std::mt19937 rng(341);
  for (int round = 0; round < 300; ++round)
    SavesWhatItReloads(qztest::Mutated(good, rng), "round " + std::to_string(round));
  const std::vector<Bytes> older = EveryVersion();
  for (int round = 0; round < 400; ++round) {
    const Bytes& seed = older[rng() % older.size()];
    SavesWhatItReloads(qztest::Mutated(seed, rng), "older round " + std::to_string(round));
  }
}

}  // namespace
