/*
 * Checks how a board description in XML is loaded into TargetInfo and how names in it turn into
 * numbers. One test loads the fixture as it is and compares the resource, library and memory lists
 * with expected values. CraftedTarget edits the fixture's text, writes it to a temporary file and
 * loads that, so a case states only what it changes. The last test sends mutated copies of the
 * same text through Load. Load answers 1 or 0 and reports the point of failure through its first
 * argument.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "XmlTestSupport.h"
#include "commons/xml/TargetInfo.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Without QZ_TEST_DATA the path is relative, so the tests must then run from the folder that holds
// "data".
std::string Fixture() {
  const char* data = std::getenv("QZ_TEST_DATA");
  return std::string(data != nullptr ? data : "data") + "/targetinfo.xml";
}

TEST(TargetInfo, FixtureBoardLoads) {
  TargetInfo info;
  // Starts at a value that is no failure point, so the 0 expected below proves that Load writes
  // the variable on success too.
  unsigned short failure = 99;
  // The name differs in case from the fixture's "QZ-M3 Test Board", so this load also shows that
  // target names match regardless of case.
  ASSERT_EQ(info.Load(&failure, Fixture().c_str(), "", "qz-m3 TEST board"), 1);
  EXPECT_EQ(failure, 0);
  AliasVariableList& r = info.GetResources();
  ASSERT_EQ(r.GetCount(), 7);
  // The flags are written as the parts that are ORed together: IN1 has 0x20000000 | 0x20003000 |
  // 0x00010000 = 0x20013000. The rows follow the order of the loaded list, and "IO1" occurs twice,
  // so rows are compared by index and not by tag. Only the records with a pin id, 400 and 401,
  // carry 0x21000000.
  struct Row {
    const char* tag;
    const char* address;
    uint16_t type;
    uint32_t flags;
    uint8_t lock;
    uint16_t pin;
  } rows[] = {
      {"IN1", "%IX0.0", 1, 0x20000000 | 0x20003000 | 0x00010000, 5, 0},
      {"IN2", "%IX0.1", 1, 0x20000000 | 0x20003000 | 0x00010000, 1, 0},
      {"OUT1", "%QX0.0", 1, 0x20000000 | 0x20004000 | 0x00020000, 2, 0},
      {"IO1", "%IW2", 9, 0x20000000 | 0x20003000 | 0x000F0000, 0, 0},
      {"IO1", "%QX1.0", 1, 0x21000000 | 0x0000D000 | 0x00020000, 0, 400},
      {"IO2", "", 0, 0x21000000 | 0x0000E000, 0, 401},
      {"RET1", "%MW10", 6, 0x20000000 | 0x10002300 | 0x000F0000, 0, 0},
  };
  for (int i = 0; i < 7; ++i) {
    const AliasVariable& v = *r.Get(i);
    EXPECT_EQ(S(v.tagName), rows[i].tag) << i;
    EXPECT_EQ(S(v.resourceName), rows[i].tag) << i;
    EXPECT_EQ(S(v.address), rows[i].address) << i;
    EXPECT_EQ(v.dataType, rows[i].type) << i;
    EXPECT_EQ(v.flags, rows[i].flags) << i;
    EXPECT_EQ(v.lockMask, rows[i].lock) << i;
    EXPECT_EQ(v.pin.id, rows[i].pin) << i;
  }
  EXPECT_EQ(S(r.Get(0)->description), "Digital input 1");
  // This record keeps both an input and an output address, while its plain address, checked in the
  // table, equals the output one.
  EXPECT_EQ(S(r.Get(4)->inputAddress), "%IX1.0");
  EXPECT_EQ(S(r.Get(4)->outputAddress), "%QX1.0");
  EXPECT_EQ(r.Get(4)->indexSlots[0], kAliasNoIndex);
  LibraryNameList& libraries = info.GetLibraries();
  ASSERT_EQ(libraries.GetCount(), 2);
  EXPECT_EQ(S(*libraries.Get(0)), "armrtl.a");
  EXPECT_EQ(S(*libraries.Get(1)), "libqzboard.a");
  MemorySegmentList& segments = info.GetMemoryMapping();
  ASSERT_EQ(segments.GetCount(), 3);
  // Stops the test if the class is absent, because the next lines dereference the result.
  ASSERT_NE(segments.FindByClass('C'), nullptr);
  EXPECT_EQ(segments.FindByClass('C')->start, 0x08000000u);
  EXPECT_EQ(segments.FindByClass('C')->end, 0x0807FFFFu);
  EXPECT_EQ(segments.FindByClass('D')->start, 0x20000000u);
  EXPECT_EQ(segments.Get(2)->classLetter, 0);  // "Code" is no class
}

// The fixture with substitutions applied, loaded from a scratch file.
class CraftedTarget : public ::testing::Test {
 protected:
  using Edits = std::vector<std::pair<std::string, std::string>>;
  // Applies the edits in order, each to the text the earlier ones left, and replaces only the
  // first occurrence. A text that is not found fails the test, but the load still runs. The info
  // member is reused by later calls within a test, so their counts also show that Load drops what
  // an earlier load left.
  int32_t LoadEdited(const Edits& edits, unsigned short& failure) {
    std::string text = qztest::ReadWholeFile(Fixture());
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    qztest::WriteWholeFile(file.path(), text);
    return info.Load(&failure, file.c_str(), "", "QZ-M3 Test Board");
  }
  qztest::TempFile file{"target"};
  TargetInfo info;
};

TEST_F(CraftedTarget, EachFailurePoint) {
  // The counts show how far Load came: resources are read first, then libraries, then the memory
  // mapping, and a failure keeps what was read before it. Failing at point 6 therefore leaves 7
  // resources and 2 libraries. For points 5 and 6 the element is still there but empty, its
  // content moved into <x>, so an empty element counts as a failure.
  struct Case {
    Edits edits;
    unsigned short point;
    int resources;
    int libraries;
  } cases[] = {
      {{{"<hardware>", "<hardware"}}, 1, 0, 0},
      {{{"<target targetname", "<tarjet targetname"}, {"</target>", "</tarjet>"}}, 2, 0, 0},
      {{{"<target targetname=\"QZ-M3 Test Board\">", "<target/><tarjet>"}, {"</target>", "</tarjet>"}}, 2, 0, 0},
      {{{"QZ-M3 Test Board", "Other Board"}}, 4, 0, 0},
      {{{"<libraries>", "<libraries/><x>"}, {"</libraries>", "</x>"}}, 5, 7, 0},
      {{{"<memmapping>", "<memmapping/><x>"}, {"</memmapping>", "</x>"}}, 6, 7, 2},
  };
  for (const Case& c : cases) {
    unsigned short failure = 0;
    EXPECT_EQ(LoadEdited(c.edits, failure), 0) << c.edits[0].first;
    EXPECT_EQ(failure, c.point) << c.edits[0].first;
    EXPECT_EQ(info.GetResources().GetCount(), c.resources) << c.edits[0].first;
    EXPECT_EQ(info.GetLibraries().GetCount(), c.libraries) << c.edits[0].first;
    EXPECT_EQ(info.GetMemoryMapping().GetCount(), 0) << c.edits[0].first;
  }
  unsigned short failure = 0;
  // A file that cannot be opened gives the same point 1 as the malformed XML of the first case.
  EXPECT_EQ(info.Load(&failure, "/nonexistent/targetinfo.xml", "", "x"), 0);
  EXPECT_EQ(failure, 1);
}

TEST(TargetInfoTables, LockMasksTypesClassesDirections) {
  // Reading goes name by name and stops where no name or no '|' follows, keeping the bits found so
  // far. So a leading '|' gives 0, a doubled one keeps only the first name's 1, and a blank
  // between names ends the list. Names 1, 2 and 4 together give 7.
  struct LockCase {
    const char* text;
    uint8_t mask;
  } locks[] = {
      {"LOCKMASK_CANTREMOVE|LOCKMASK_CANTCHANGEDIRECTION", 5},
      {"  LOCKMASK_CANTREMOVE | LOCKMASK_CANTEDITADDRESS | LOCKMASK_CANTCHANGEDIRECTION", 7},
      {"LOCKMASK_CANTREMOVE LOCKMASK_CANTEDITADDRESS", 1},
      {"OTHER", 0},
      {"", 0},
      {"|LOCKMASK_CANTREMOVE", 0},
      {"LOCKMASK_CANTREMOVE|", 1},
      {"lockmask_cantremove", 0},
      {"LOCKMASK_CANTREMOVE||LOCKMASK_CANTEDITADDRESS", 1},
  };
  for (const LockCase& c : locks) EXPECT_EQ(TargetInfo::ParseLockMask(c.text), c.mask) << c.text;
  EXPECT_EQ(TargetInfo::ParseLockMask(nullptr), 0);
  const std::string longName = "A" + std::string(300, 'b');
  EXPECT_EQ(TargetInfo::ParseLockMask(longName.c_str()), 0);
  EXPECT_EQ(IecTypeFromName("BOOL"), 1);
  EXPECT_EQ(IecTypeFromName("bool"), 0);
  EXPECT_EQ(IecTypeFromName("BITFIELD"), 97);
  EXPECT_EQ(IecTypeFromName("*"), 0);
  EXPECT_EQ(VarClassFlagsFromName("input pin"), 0x0000E000u);
  EXPECT_EQ(VarClassFlagsFromName("DELAYED"), 0x10002600u);
  EXPECT_EQ(VarClassFlagsFromName("Local"), 0u);
  EXPECT_EQ(DirectionFlagsFromName("r/w"), 0x000F0000u);
  EXPECT_EQ(DirectionFlagsFromName("IO"), 0u);
}

// Assignment carries over the contents but leaves the target's index slots and owned block alone:
// b keeps kAliasNoIndex although a has 5. Clear spares the owned block as well.
TEST(AliasVariableRecord, CopyKeepsIndexSlotsAndOwnedBlock) {
  AliasVariable a;
  a.tagName = "T";
  a.flags = 7;
  a.pin.name = "P";
  a.pin.id = 3;
  a.indexSlots[0] = 5;
  AliasVariable b;
  b.ownedBlock.reset(new unsigned char[4]);
  b = a;
  EXPECT_EQ(S(b.tagName), "T");
  EXPECT_EQ(b.flags, 7u);
  EXPECT_EQ(S(b.pin.name), "P");
  EXPECT_EQ(b.indexSlots[0], kAliasNoIndex);
  EXPECT_NE(b.ownedBlock, nullptr);
  b.Clear();
  EXPECT_EQ(S(b.tagName), "");
  EXPECT_EQ(b.pin.id, 0);
  EXPECT_NE(b.ownedBlock, nullptr);
  AliasVariableList list;
  EXPECT_EQ(list.AddItem(&a, 1), 0);
  EXPECT_EQ(S(list.Get(0)->tagName), "T");
}

TEST(TargetInfoFuzz, MutatedDescriptionsLoadSafely) {
  const std::string seed = qztest::ReadWholeFile(Fixture());
  qztest::TempFile file("targetfuzz");
  int loaded = 0;
  for (unsigned i = 0; i < 3000; ++i) {
    qztest::WriteWholeFile(file.path(), MutateText(seed, i));
    TargetInfo info;
    unsigned short failure = 0;
    const int32_t result = info.Load(&failure, file.c_str(), "", "QZ-M3 Test Board");
    // Adds 1 for each success, since Load returns 1 or 0.
    loaded += result;
    // A load succeeds with no failure point, or fails at one of the six.
    if (result == 1) {
      EXPECT_EQ(failure, TARGETINFO_OK) << i;
    } else {
      EXPECT_GE(failure, TARGETINFO_FILE) << i;
      EXPECT_LE(failure, TARGETINFO_NO_MEMMAPPING) << i;
    }
  }
  // Without one successful load the success branch above would never have been exercised.
  EXPECT_GT(loaded, 0);
}

}  // namespace
