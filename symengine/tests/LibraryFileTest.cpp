// The library file: saving and loading the current format, patterns, refused and
// failed files.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commons/records/LittleEndian.h"
#include "commons/text/typ1131.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/tests/SampleLibrary.h"
#include "testsupport/ByteFixture.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

using qztest::ByteFixture;
using qztest::Bytes;
using qztest::ReadFileBytes;
using qztest::WriteFileBytes;

namespace {

// The header's text, with the time stamp in it, lies below offset 256; the first of the two
// version words sits at 256. Two saves made at different times can therefore be compared from here
// on.
constexpr std::size_t kHeaderText = 256;

// The bytes after the header's text (which holds the time stamp).
Bytes AfterTimeStamp(const Bytes& file) { return Bytes(file.begin() + std::min(file.size(), kHeaderText), file.end()); }

}  // namespace

TEST(LibraryFile, SaveLoadSaveIsByteIdenticalApartFromTheTimeStamp) {
  qztest::TempFile first("library.slx"), second("library.slx");
  LibraryV200 original;
  BuildSampleLibrary(original);
  // Both flags are raised by hand, one on the library and one on a symbol, so that the zeros read
  // after Save show that Save cleared them.
  original.SetModifiedFlag(1);
  original.GetSymbolPtr(0)->SetModifiedFlag(1);
  ASSERT_EQ(0, original.Save(first.c_str()));
  EXPECT_EQ(0, original.IsModified());
  EXPECT_EQ(0, original.GetSymbolPtr(0)->IsModified());
  // This library was never loaded. After a save it still reports version 200, and a file name
  // without folder and extension.
  EXPECT_EQ(200, original.GetLoadedVer());
  EXPECT_STREQ("library", original.GetFileName());

  LibraryV200 loaded;
  ASSERT_EQ(0, loaded.Load(first.c_str(), 0, 0));
  ASSERT_EQ(0, loaded.Save(second.c_str()));
  const Bytes a = ReadFileBytes(first.path());
  const Bytes b = ReadFileBytes(second.path());
  // AfterTimeStamp cuts at the file's size, so two files that are too short would both give an
  // empty rest and compare equal. A size above 344, where the header ends, proves that there are
  // records to compare.
  ASSERT_GT(a.size(), 344u);
  EXPECT_EQ(AfterTimeStamp(a), AfterTimeStamp(b));
}

TEST(LibraryFile, HeaderRecordOfTheCurrentVersion) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  BuildSampleLibrary(library);
  ASSERT_EQ(0, library.Save(file.c_str()));
  const Bytes bytes = ReadFileBytes(file.path());
  // Built from a char pointer, the string ends at the first zero byte. Its size is thus the length
  // of the header's text, which the loop at the end uses as the start of the zero filling.
  const std::string text(reinterpret_cast<const char*>(bytes.data()));
  EXPECT_EQ(0u, text.find("Veltrona Tarvex Symbol Library V2.42,\nFile timestamp: "));
  // The ctime layout: "Www Mmm dd hh:mm:ss yyyy\n", then "\r\n\x1a$".
  const std::string stamp = text.substr(std::strlen("Veltrona Tarvex Symbol Library V2.42,\nFile timestamp: "));
  // 24 characters of date and time, the newline of ctime and four closing characters make 29. The
  // first colon stands at 13, after "Www Mmm dd hh". The assertion is fatal because substr(24)
  // throws on a shorter string.
  ASSERT_EQ(29u, stamp.size());
  EXPECT_EQ(':', stamp[13]);
  EXPECT_EQ("\n\r\n\x1a$", stamp.substr(24));
  // The version is stored twice as a 16-bit little-endian number, at 256 and at 268. Version 2.42
  // in the text is 242 here.
  EXPECT_EQ(242, DecodeLittleEndian<uint16_t>(bytes.data() + 256));
  EXPECT_EQ(242, DecodeLittleEndian<uint16_t>(bytes.data() + 268));
  // From the end of the text up to offset 344, everything but the two version words must be zero.
  // Stray memory contents in this gap would make two saves of the same library differ.
  for (std::size_t i = text.size(); i < 344; ++i) {
    const bool version = (i >= 256 && i < 258) || (i >= 268 && i < 270);
    if (!version) {
      EXPECT_EQ(0, bytes[i]) << i;
    }
  }
}

TEST(LibraryFile, LoadedLibraryHoldsWhatWasSaved) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 original;
  BuildSampleLibrary(original);
  ASSERT_EQ(0, original.Save(file.c_str()));
  LibraryV200 loaded;
  ASSERT_EQ(0, loaded.Load(file.c_str(), 0, 0));

  // The library has five strings, 0 to 4. Index 5 is one past the last and gives null.
  for (unsigned char i = 0; i < 5; ++i) EXPECT_STREQ(original.GetString(i), loaded.GetString(i)) << int(i);
  EXPECT_EQ(nullptr, loaded.GetString(5));
  EXPECT_EQ(0x12345678, loaded.GetAuthoringCode());
  ASSERT_EQ(3, loaded.GetNumberOfGroups());
  EXPECT_STREQ("Timers", loaded.GetGroup(1)->GetName());
  EXPECT_EQ(7, loaded.GetGroup(2)->GetCode());
  EXPECT_EQ(1, loaded.GetGroup(0)->GetFlag());
  ASSERT_EQ(4, loaded.GetNumberOfSymbols());

  // The expected side comes from the library in memory and the other from the file, so a field
  // that is lost in saving or in loading shows up as a difference. The const_casts below are there
  // for getters that are not const.
  const SymbolV200& a = *original.GetSymbolPtr(kSampleGate);
  const SymbolV200& b = *loaded.GetSymbolPtr(kSampleGate);
  EXPECT_STREQ("first gate", b.GetDescp());
  EXPECT_STREQ("G?", b.GetPrefix());
  EXPECT_STREQ("__gate", b.GetActionFx());
  EXPECT_STREQ("GateDlg", b.GetDefaultDlg());
  EXPECT_STREQ("gatedlg", b.GetDlgDLLName());
  EXPECT_STREQ("ShowGate", b.GetDlgDLLFxName());
  EXPECT_EQ(3, b.GetSectionEnable());
  EXPECT_EQ(2, b.GetDlgSrc());
  EXPECT_EQ(0xA, b.GetOptionByteA());
  EXPECT_EQ(0xB, b.GetOptionByteB());
  EXPECT_EQ(0, std::memcmp(const_cast<SymbolV200&>(a).GetOptions(), const_cast<SymbolV200&>(b).GetOptions(), 32));
  EXPECT_EQ(0, std::memcmp(const_cast<SymbolV200&>(a).GetOptions2(), const_cast<SymbolV200&>(b).GetOptions2(), 8));
  EXPECT_EQ(241u, b.GetSymbolVersion());
  // The header is compared as raw memory, so a field added to the structure is covered without a
  // new line here.
  EXPECT_EQ(0, std::memcmp(&a.GetHeader(), &b.GetHeader(), sizeof(tagSYMHEADERV200)));
  EXPECT_EQ(a.GetExtendedTypeMask(), b.GetExtendedTypeMask());
  EXPECT_EQ(kIecWord, b.GetGlobalDataType());
  EXPECT_EQ(16, const_cast<SymbolV200&>(b).GetBitmap()->GetBitmapData().GetSize());
  EXPECT_STREQ("gate.bmp", const_cast<SymbolV200&>(b).GetBitmap()->GetFileName());
  EXPECT_EQ(5, b.GetPlugList()->GetCount());
  EXPECT_STREQ("help of BUS", b.GetPlugList()->Get(3)->GetHelpText());
  EXPECT_EQ(2, b.GetDrawingInfoCount());
  EXPECT_EQ(2, b.GetDrawingObjectCount(1));
  EXPECT_EQ(2, b.GetDrawingInfo(1, 1)[0]);
  EXPECT_STREQ("Gate settings", const_cast<SymbolV200&>(b).GetPropertyDialog()->GetCaption().GetBuffer());
  EXPECT_EQ(1, const_cast<SymbolV200&>(b).GetPropertyDialog()->GetControls().GetCount());
  EXPECT_EQ(2, b.GetDataStruct()->GetCount());
  // Parameters are looked up by name, so these checks do not depend on their order in the list.
  const ResourcePlugItemList& params = *b.GetResourcePlugItemList();
  ASSERT_EQ(4, params.GetCount());
  EXPECT_EQ(1, params.SearchResourceItemByName("REFERENCE")->resourceBrowse);
  EXPECT_EQ(2, params.SearchResourceItemByName("TABLE")->subscriptCount);
  EXPECT_EQ(7, params.SearchResourceItemByName("TABLE")->identifier);
  EXPECT_TRUE(params.SearchResourceItemByName("FAST")->containerName == "MODE");
  // Loading does not attach a symbol to its library. Code that needs the library from the symbol
  // has to call SetLibrary first, as the next test does.
  EXPECT_EQ(nullptr, b.GetLibrary());
}

// Outside the editor the body moves by the origin of 8 and the side pins move out. The right pin
// goes from x 40 to 40 + 8 + 8 = 56 and from y 16 to 24; the left pin stays at x 0 and also goes
// to y 24. In the editor both keep their saved positions. The top pin is at (8, 0) in both cases.
TEST(LibraryFile, BlockKindOneMovesItsSidePinsOutUnlessEditing) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 original;
  BuildSampleLibrary(original);
  ASSERT_EQ(0, original.Save(file.c_str()));

  for (int editor : {0, 1}) {
    LibraryV200 loaded;
    // The editor flag must be set before Load, because it decides which pin positions the loaded
    // symbols get.
    loaded.SetEditor(editor);
    ASSERT_EQ(0, loaded.Load(file.c_str(), 0, 0));
    SymbolV200& block = *loaded.GetSymbolPtr(kSampleBlock);
    const kQC_Plugs& left = *block.GetPlugList()->Get(0);
    const kQC_Plugs& right = *block.GetPlugList()->Get(1);
    const kQC_Plugs& top = *block.GetPlugList()->Get(2);
    EXPECT_EQ(8, block.GetDrawingOriginX());
    EXPECT_EQ(8, block.GetDrawingOriginY());
    EXPECT_EQ(editor ? 40 : 56, int(right.record.x));
    EXPECT_EQ(editor ? 16 : 24, int(right.record.y));
    EXPECT_EQ(0, int(left.record.x));
    EXPECT_EQ(editor ? 16 : 24, int(left.record.y));
    EXPECT_EQ(8, int(top.record.x));
    EXPECT_EQ(0, int(top.record.y));
    EXPECT_EQ(40, block.GetFullXSize());  // a loaded symbol has no library
    // With a library attached the full width grows from 40 to 56, that is by twice the default pin
    // length of 8. The symbol gets a plain pointer, so the library has to outlive this use.
    block.SetLibrary(&loaded);
    EXPECT_EQ(56, block.GetFullXSize());
    EXPECT_EQ(48, block.GetFullYSize());
    // The gate symbol comes from the same file and keeps origin 0, so the move depends on the kind
    // of block.
    EXPECT_EQ(0, loaded.GetSymbolPtr(kSampleGate)->GetDrawingOriginX());
  }
}

TEST(LibraryFile, FolderPatternLoadsEveryFileAndKeepsTheFirstGroupOfACode) {
  // This object just supplies a folder. Its own library.slx is not written, since the pattern
  // *.slx would pick it up as a third library.
  qztest::TempFile a{"library.slx"};
  const std::string folder = a.folder();
  LibraryV200 one;
  BuildSampleLibrary(one);
  ASSERT_EQ(0, one.Save((folder + "a.slx").c_str()));
  LibraryV200 two;
  // Code 1 is already taken by "Logic" in a.slx, and the flag 9 makes the two groups easy to tell
  // apart. Code 9 is new, so "Extra" has to be added.
  two.AppendGroup("Other", 1);
  two.GetGroup(0)->SetFlag(9);
  two.AppendGroup("Extra", 9);
  two.AppendNewSymbol()->SetName("EXTRA");
  ASSERT_EQ(0, two.Save((folder + "b.slx").c_str()));

  LibraryV200 both;
  // A symbol that is there before the load must be gone after it: the count of 5 is four from
  // a.slx and one from b.slx.
  both.AppendNewSymbol()->SetName("gone");
  ASSERT_EQ(0, both.Load((folder + "*.slx").c_str(), 0, 1));
  EXPECT_EQ(5, both.GetNumberOfSymbols());
  // Index 4 follows the four symbols of a.slx, which shows that a.slx was read before b.slx.
  EXPECT_STREQ("EXTRA", both.GetSymbolPtr(4)->GetName());
  // Three groups from a.slx and two from b.slx, less the repeated code 1, make four. The first
  // group keeps its name and flag, so the later one is dropped and not merged.
  ASSERT_EQ(4, both.GetNumberOfGroups());
  EXPECT_STREQ("Logic", both.GetGroup(0)->GetName());
  EXPECT_EQ(1, both.GetGroup(0)->GetFlag());
  EXPECT_EQ(9, both.GetGroup(3)->GetCode());
  EXPECT_STREQ("*", both.GetFileName());
  EXPECT_EQ(200, both.GetLoadedVer());

  // The two calls fail differently. Load gives kNotALibrary for a pattern with an extension it
  // does not know, while LoadV200 gives kNoFileMatches when a .slx pattern finds no file.
  EXPECT_EQ(LibraryV200::kNotALibrary, both.Load((folder + "*.none").c_str(), 0, 0));
  EXPECT_EQ(LibraryV200::kNoFileMatches, both.LoadV200((folder + "nothing*.slx").c_str()));
}

TEST(LibraryFile, KindsOfLibraryPaths) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  // A pattern is judged by its extension, even in a folder that need not exist. A plain path is
  // judged by the file's content, so a file not yet written is of unknown kind.
  EXPECT_EQ(LibraryV200::kKindV100, library.IsSLIv100Library("/x/*.sli", 0));
  EXPECT_EQ(LibraryV200::kKindV200, library.IsSLIv100Library("/x/*.slx", 0));
  EXPECT_EQ(LibraryV200::kKindUnknown, library.IsSLIv100Library(file.c_str(), 0));
  struct Case {
    uint16_t version;
    uint16_t count;
    unsigned short flags;
    int kind;
  };
  // The version alone separates kinds 10, 1, 2 and 3. Flag 1 turns version 100 from kind 3 into
  // kind 1. With version 130 a count of 5 is accepted but 401 gives the unknown kind, so an
  // implausible count overrules a known version.
  for (const Case c : {Case{200, 0, 0, 10}, Case{130, 5, 0, 1}, Case{110, 5, 0, 2}, Case{100, 5, 0, 3},
                       Case{100, 5, 1, 1}, Case{130, 401, 0, 0}}) {
    // The probe has 100 bytes, with the version at offset 64 and the count at 92, both 16-bit
    // little-endian. The rest stays zero.
    Bytes probe(100, 0);
    EncodeLittleEndian(c.version, probe.data() + 64);
    EncodeLittleEndian(c.count, probe.data() + 92);
    WriteFileBytes(file.path(), probe);
    EXPECT_EQ(c.kind, library.IsSLIv100Library(file.c_str(), c.flags)) << c.version;
  }
  // This file is one byte shorter than the probes above and holds zeros. Its kind is unknown, and
  // Load reports that as kNotALibrary.
  WriteFileBytes(file.path(), Bytes(99, 0));
  EXPECT_EQ(LibraryV200::kKindUnknown, library.IsSLIv100Library(file.c_str(), 0));
  EXPECT_EQ(LibraryV200::kNotALibrary, library.Load(file.c_str(), 0, 0));
}

TEST(LibraryFile, NewerVersionIsRefusedInBothHeaderForms) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 sample;
  BuildSampleLibrary(sample);
  ASSERT_EQ(0, sample.Save(file.c_str()));
  Bytes current = ReadFileBytes(file.path());
  // 243 is one above the version that Save writes. The word at 256 still says 242, so it is the
  // one at 268 that makes the loader refuse the file.
  EncodeLittleEndian(uint16_t{243}, current.data() + 268);
  WriteFileBytes(file.path(), current);
  LibraryV200 library;
  EXPECT_EQ(LibraryV200::kVersionTooNew, library.LoadSingleV200(file.c_str()));
  EXPECT_TRUE(library.IsEmpty());

  // The older form has a header of 100 bytes with its version at offset 64. The marker is copied
  // without its closing zero and takes 36 bytes, so it ends well before the version.
  Bytes old = ByteFixture().Raw(Bytes(100, 0)).Text("Name").Get();
  const char marker[] = "Veltrona Tarvex Symbol Library V2.07";
  std::memcpy(old.data(), marker, sizeof marker - 1);
  EncodeLittleEndian(uint16_t{243}, old.data() + 64);
  WriteFileBytes(file.path(), old);
  EXPECT_EQ(0x600, library.LoadSingleV200(file.c_str()));
  // Load passes the loader's result on. A file that is too new stays distinguishable from one that
  // is no library, which would give kNotALibrary.
  EXPECT_EQ(0x600, library.Load(file.c_str(), 0, 0));
  EXPECT_TRUE(library.IsEmpty());
}

TEST(LibraryFile, SymbolsBelowTheMinimumVersionAreSkipped) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 sample;
  BuildSampleLibrary(sample);
  ASSERT_EQ(0, sample.Save(file.c_str()));
  LibraryV200 library;
  // The gate symbol has version 241 and falls below 242. Skipping is not an error: Load still
  // returns 0, so the count is what tells a caller that symbols were left out.
  library.SetSymbolMinVer(242);
  ASSERT_EQ(0, library.Load(file.c_str(), 0, 0));
  ASSERT_EQ(1, library.GetNumberOfSymbols());
  EXPECT_STREQ("TON", library.GetSymbolPtr(0)->GetName());
}

TEST(LibraryFile, FilterKeepsSymbolsTheComponentTableEnables) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 sample;
  BuildSampleLibrary(sample);
  ASSERT_EQ(0, sample.Save(file.c_str()));

  kQT_ClassPtrList<CompTableItem> table;
  const char* entries[][2] = {{"GATE", "ANY"}, {"BLOCK", "BOARD7"}, {"TON", "BOARD9"}};
  for (auto& e : entries) {
    CompTableItem item;
    item.name = e[0];
    item.enabledFor = e[1];
    table.AddItem(&item, 1);
  }
  struct Case {
    const char* key;
    int underDevelopment;
    int symbols;
  };
  // Two of the four symbols are named GATE and pass for each key because of "ANY". BOARD7 adds
  // BLOCK and BOARD9 adds TON, which makes 3, while BOARD1 leaves 2. With components under
  // development enabled, BOARD1 gets one more, 3.
  for (const Case c : {Case{"BOARD7", 0, 3}, Case{"BOARD1", 0, 2}, Case{"BOARD1", 1, 3}, Case{"BOARD9", 0, 3}}) {
    LibraryV200 library;
    // Table, key and development flag are set before Load, since symbols are filtered while they
    // are loaded. The table is handed over by address and therefore lives outside the loop.
    library.SetComponentTable(&table);
    library.SetComponentFilter(c.key);
    library.SetEnableUnderDevComp(c.underDevelopment);
    ASSERT_EQ(0, library.Load(file.c_str(), 0, 0));
    EXPECT_EQ(c.symbols, library.GetNumberOfSymbols()) << c.key << c.underDevelopment;
    EXPECT_STREQ(c.key, library.GetFilter());
  }
  // A table without a key filters nothing: even a name missing from the table is accepted, and all
  // four symbols load.
  LibraryV200 unfiltered;
  unfiltered.SetComponentTable(&table);
  EXPECT_EQ(1, unfiltered.IsFilterHonouring("UNLISTED", "X"));
  ASSERT_EQ(0, unfiltered.Load(file.c_str(), 0, 0));
  EXPECT_EQ(4, unfiltered.GetNumberOfSymbols());
}

TEST(LibraryFile, FailedSaveKeepsTheOldFileAndTheModifiedFlags) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  BuildSampleLibrary(library);
  library.SetModifiedFlag(1);
  // Save does not create missing folders, so this path cannot be written. The flag raised above
  // must survive, or the user's changes would count as saved.
  const std::string missingFolder = file.folder() + "no/such/folder/lib.slx";
  EXPECT_EQ(LibraryV200::kWriteFailed, library.Save(missingFolder.c_str()));
  EXPECT_EQ(1, library.IsModified());
  EXPECT_FALSE(std::filesystem::exists(missingFolder));
  EXPECT_EQ(LibraryV200::kWriteFailed, library.Save(nullptr));
}

// Returns bare file names of one folder, without descending into subfolders. The iterator's order
// is unspecified, so a caller that expects more than one name would have to sort first.
std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// One temporary file beside the target, renamed over it: nothing is left beside it
// nor in the temporary folder.
TEST(LibraryFile, SaveWritesOneTemporaryFileBesideTheTargetAndRenamesIt) {
  qztest::TempFile file{"library.slx"};
  qztest::TempFolder temp;
  const char* previous = std::getenv("TMPDIR");
  // The value is copied because setenv may invalidate the pointer from getenv. After that, the
  // pointer just tells whether the variable was set at all, so that it can be unset again instead
  // of left empty.
  const std::string kept = previous ? previous : "";
  setenv("TMPDIR", temp.path().c_str(), 1);
  LibraryV200 library;
  BuildSampleLibrary(library);
  EXPECT_EQ(LibraryV200::kLoadOk, library.Save(file.c_str()));
  // The second save meets an existing target, so the rename has to replace a file and not merely
  // create one.
  EXPECT_EQ(LibraryV200::kLoadOk, library.Save(file.c_str()));
  previous ? setenv("TMPDIR", kept.c_str(), 1) : unsetenv("TMPDIR");
  EXPECT_EQ(FolderNames(file.folder()), std::vector<std::string>{"library.slx"});
  EXPECT_TRUE(FolderNames(temp.path()).empty());
}

// A save that cannot be written whole (a file-size limit stands in for a full disk)
// fails and leaves the old file and no temporary file.
TEST(LibraryFile, AnIncompleteSaveLeavesTheOldFileAndNoTemporaryFile) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  BuildSampleLibrary(library);
  ASSERT_EQ(LibraryV200::kLoadOk, library.Save(file.c_str()));
  const Bytes old = ReadFileBytes(file.path());

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that Save can report.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  // Half the size of the good file makes the write fail midway. Just the soft limit is lowered, so
  // it can be raised again without special rights.
  limited.rlim_cur = old.size() / 2;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int result = library.Save(file.c_str());
  // Limit and handler go back before the checks, so that a failing check can still write its
  // output.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(LibraryV200::kWriteFailed, result);
  EXPECT_EQ(ReadFileBytes(file.path()), old);
  EXPECT_EQ(FolderNames(file.folder()), std::vector<std::string>{"library.slx"});
}

TEST(LibraryFile, ASaveIntoAReadOnlyFolderFailsAndLeavesTheOldFile) {
  qztest::TempFile file{"library.slx"};
  LibraryV200 library;
  BuildSampleLibrary(library);
  ASSERT_EQ(LibraryV200::kLoadOk, library.Save(file.c_str()));
  const Bytes old = ReadFileBytes(file.path());
  namespace fs = std::filesystem;
  // The folder can still be listed and entered, but no file can be created in it. The library file
  // keeps its own permissions, so a Save that wrote straight into it would succeed and change it.
  fs::permissions(file.folder(), fs::perms::owner_read | fs::perms::owner_exec);
  // Some users, such as root, are not bound by permission bits. Trying to create a file shows
  // whether the folder really refuses, and the test is skipped if it does not.
  const bool refused = !std::ofstream(file.folder() + "probe");
  const int result = library.Save(file.c_str());
  // The permissions are restored before any exit from the test, as a read-only folder could not be
  // emptied afterwards.
  fs::permissions(file.folder(), fs::perms::owner_all);
  if (!refused) GTEST_SKIP() << "this user writes into read-only folders";
  EXPECT_EQ(LibraryV200::kWriteFailed, result);
  EXPECT_EQ(ReadFileBytes(file.path()), old);
}

TEST(LibraryFile, DefaultsOfANewLibrary) {
  LibraryV200 library;
  EXPECT_STREQ("NoName", library.GetName());
  EXPECT_STREQ("NoName", library.GetFileName());
  EXPECT_STREQ("Describe your library here", library.GetString(1));
  EXPECT_STREQ("Your company here", library.GetString(2));
  EXPECT_STREQ("Your name here", library.GetString(3));
  EXPECT_STREQ("1.00", library.GetString(4));
  EXPECT_EQ(8, library.GetPinLen());
  EXPECT_EQ(1, library.GetEnableChannelField());
  EXPECT_EQ(0, library.IsEditor());
  EXPECT_STREQ("", library.GetFilter());
  EXPECT_TRUE(library.IsEmpty());
  // The symbol list points back to its library from construction on, before a symbol is added.
  EXPECT_EQ(library.GetSymbols()->GetLibrary(), &library);
}
