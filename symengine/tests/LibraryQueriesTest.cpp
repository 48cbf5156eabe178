// The queries of a loaded library by symbol name and by symbol index.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commons/text/typ1131.h"
#include "symengine/LibraryObjectsDescription.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/tests/SampleLibrary.h"
#include "testsupport/TempFile.h"

namespace {

// The queries run on a library that went through a file, not on the one built in memory. Each test
// gets a fresh fixture, so a test may rename, remove or add things without affecting the others.
class LibraryQueries : public testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a complete
  // library_.
  void SetUp() override {
    LibraryV200 built;
    BuildSampleLibrary(built);
    ASSERT_EQ(0, built.Save(file_.c_str()));
    ASSERT_EQ(0, library_.Load(file_.c_str(), 0, 0));
  }

  qztest::TempFile file_{"library.slx"};
  LibraryV200 library_;
};

}  // namespace

TEST_F(LibraryQueries, SymbolsByNameAndIndex) {
  // 99 is no valid answer, so the -1 after a miss proves that the call wrote the index. Names are
  // matched with their case, and a null name is a miss. The index pointer itself may be null.
  int index = 99;
  EXPECT_EQ(library_.GetSymbolPtr(kSampleGate), library_.GetSymbolByName("GATE", &index));
  EXPECT_EQ(kSampleGate, index);
  EXPECT_EQ(nullptr, library_.GetSymbolByName("gate", &index));
  EXPECT_EQ(-1, index);
  EXPECT_EQ(nullptr, library_.GetSymbolByName(nullptr, &index));
  EXPECT_EQ(-1, index);
  EXPECT_EQ(kSampleTimer, library_.GetSymbolIndex("TON"));
  EXPECT_EQ(-1, library_.GetSymbolIndex(nullptr));
  EXPECT_STREQ("first gate", library_.GetSymbolByName("GATE", nullptr)->GetDescp());

  EXPECT_EQ(4, library_.GetNumberOfSymbols());
  // Valid indexes run from 0 to 3. One past the end and -1 both give null.
  EXPECT_EQ(nullptr, library_.GetSymbolPtr(4));
  EXPECT_EQ(nullptr, library_.GetSymbolPtr(-1));
  kQC_String name;
  EXPECT_EQ(1, library_.GetSymbolName(&name, kSampleBlock));
  EXPECT_TRUE(name == "BLOCK");
  EXPECT_EQ(0, library_.GetSymbolName(&name, 9));
  EXPECT_STREQ("TON", library_.GetSymbolNamePtr(kSampleTimer));
  EXPECT_EQ(nullptr, library_.GetSymbolNamePtr(9));
  char buffer[64] = {};
  tagSYMHEADERV200 summary{};
  // Success is 0 here, while GetSymbolName returns 1 for success. The name goes into the caller's
  // buffer without a size being passed, so the buffer must have room for it.
  EXPECT_EQ(0, library_.GetSymbolInfo(kSampleGate, buffer, &summary));
  EXPECT_STREQ("GATE", buffer);
  EXPECT_EQ(40, int(summary.pureWidth));
  EXPECT_EQ(1, int(summary.groupCode));
}

TEST_F(LibraryQueries, TypeBitsByName) {
  EXPECT_EQ(1, library_.IsInputBlock("GATE"));
  EXPECT_EQ(0, library_.IsOutputBlock("GATE"));
  EXPECT_EQ(1, library_.IsTerminator("GATE"));
  EXPECT_EQ(1, library_.IsOutputBlock("TON"));
  EXPECT_EQ(1, library_.IsMemoryAccessBlock("TON"));
  EXPECT_EQ(0, library_.IsMemoryAccessBlock("GATE"));
  EXPECT_EQ(1, library_.IsWriteBlock("TON"));
  EXPECT_EQ(0, library_.IsReadBlock("TON"));
  EXPECT_EQ(1, library_.IsReadBlock("GATE"));
  EXPECT_EQ(1, library_.IsReadWriteBlock("GATE"));
  // TON writes but does not read and still counts as a read-write block. The query means "reads or
  // writes", not "does both"; BLOCK does neither.
  EXPECT_EQ(1, library_.IsReadWriteBlock("TON"));
  EXPECT_EQ(0, library_.IsReadWriteBlock("BLOCK"));
  EXPECT_EQ(1, library_.IsIdentBlock("TON"));
  EXPECT_EQ(1, library_.IsBooleanIOBlock("GATE"));
  EXPECT_EQ(1, library_.IsBooleanIOBlock("TON"));  // an output block, extended bit 16 clear
  EXPECT_EQ(0, library_.IsBooleanIOBlock("BLOCK"));
  EXPECT_EQ(1, library_.IsCompTypeEx("TON", kSymExUnderDevelopment | 0x40000000));
  EXPECT_EQ(0, library_.IsCompTypeEx("GATE", kSymExUnderDevelopment));
  EXPECT_EQ(kIecWord, library_.GetGlobalDataType("GATE"));
  // An unknown name and a null name give the same 0 as a symbol without the property, even with a
  // mask of all ones. The cast gives both list elements one type, which the loop needs to deduce
  // it.
  for (const char* missing : {"NONE", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(0, library_.IsInputBlock(missing));
    EXPECT_EQ(0, library_.IsBooleanIOBlock(missing));
    EXPECT_EQ(0, library_.IsCompTypeEx(missing, 0xFFFFFFFF));
    EXPECT_EQ(0, library_.GetGlobalDataType(missing));
    EXPECT_EQ(0, library_.GetSymbolNoOfInputPlugs(missing));
  }
}

TEST_F(LibraryQueries, PinsAndParametersByName) {
  // GATE has five pins, at indexes 0 to 4, of which three are inputs. The bidirectional BUS at
  // index 3 is not counted as an input.
  EXPECT_EQ(3, library_.GetSymbolNoOfInputPlugs("GATE"));
  EXPECT_STREQ("BUS", library_.GetNetPlugBySymbolName("GATE", 3)->GetName());
  EXPECT_EQ(nullptr, library_.GetNetPlugBySymbolName("GATE", 5));
  EXPECT_EQ('O', int(library_.GetNetPlugBySymbolNameAndPlugName("GATE", "OUT")->record.direction));
  EXPECT_EQ(nullptr, library_.GetNetPlugBySymbolNameAndPlugName("GATE", "out"));
  EXPECT_EQ(1, library_.IsSymbolInputPin("GATE", "IN2"));
  EXPECT_EQ(0, library_.IsSymbolInputPin("GATE", "BUS"));
  // A pin that does not exist gives the same 0 as a pin that is no input, so this query cannot be
  // used to test whether a pin exists.
  EXPECT_EQ(0, library_.IsSymbolInputPin("GATE", "NONE"));
  EXPECT_STREQ("REFERENCE", library_.GetResourcePlugBySymbolName("GATE", 0)->name.GetBuffer());
  EXPECT_STREQ("TABLE", library_.GetResourcePlugBySymbolName("GATE", 3)->name.GetBuffer());
  EXPECT_EQ(nullptr, library_.GetResourcePlugBySymbolName("GATE", 4));
  EXPECT_EQ(nullptr, library_.GetResourcePlugBySymbolName("NONE", 0));
}

TEST_F(LibraryQueries, PinOrdinalsByClass) {
  // GATE's pins are I, O, I, B, I; the ordinal of the fifth, "IN3", by class.
  struct Case {
    unsigned char pinClass;
    unsigned char ordinal;
  };
  for (const Case c : {Case{0, 4}, Case{1, 2}, Case{2, 1}, Case{3, 1}, Case{4, 3}, Case{5, 0}}) {
    unsigned char ordinal = 99;
    const kQC_Plugs* pin = library_.GetNetPlugBySymbolIndexAndPlugName(kSampleGate, "IN3", &ordinal, c.pinClass);
    ASSERT_NE(nullptr, pin);
    EXPECT_EQ(c.ordinal, ordinal) << int(c.pinClass);
  }
  // On a miss the ordinal is set to 0, which is also a valid ordinal. The returned pointer, not
  // the ordinal, tells whether the pin was found.
  unsigned char ordinal = 99;
  EXPECT_EQ(nullptr, library_.GetNetPlugBySymbolIndexAndPlugName(kSampleGate, "NONE", &ordinal, 0));
  EXPECT_EQ(0, ordinal);
  ordinal = 99;
  EXPECT_EQ(nullptr, library_.GetNetPlugBySymbolIndexAndPlugName(9, "IN3", &ordinal, 0));
  EXPECT_EQ(0, ordinal);
  EXPECT_STREQ("OUT", library_.GetNetPlugBySymbolIndexAndPlugIndex(kSampleGate, 1)->GetName());
  EXPECT_EQ(nullptr, library_.GetNetPlugBySymbolIndexAndPlugIndex(kSampleGate, 5));
  EXPECT_EQ(5, library_.GetSymbolNoOfNetPlugs(kSampleGate));
  EXPECT_EQ(0, library_.GetSymbolNoOfNetPlugs(9));
  EXPECT_EQ(4, library_.GetSymbolNoOfResourcePlugs(kSampleGate));
  EXPECT_EQ(2, library_.GetSymbolNoOfResourcePlugs(kSampleTimer));
  EXPECT_EQ(0, library_.GetSymbolNoOfResourcePlugs(-1));
}

TEST_F(LibraryQueries, DataStructuresAndDrawings) {
  // A symbol can have one data structure per language, and the language constant selects it. Null
  // stands both for a symbol without a structure for that language and for a bad symbol index.
  const DataStructItemList* compiler = library_.GetLanguagePertinentDataStructure(kSampleGate, kLanguageCompiler);
  ASSERT_NE(nullptr, compiler);
  EXPECT_STREQ("counter", compiler->Get(0)->name.GetBuffer());
  EXPECT_EQ(kIecDint, compiler->Get(0)->dataType);
  EXPECT_EQ(2, compiler->GetCount());
  EXPECT_STREQ("state",
               library_.GetLanguagePertinentDataStructure(kSampleGate, kLanguageV100)->Get(0)->name.GetBuffer());
  EXPECT_EQ(nullptr, library_.GetLanguagePertinentDataStructure(kSampleBlock, kLanguageCompiler));
  EXPECT_EQ(nullptr, library_.GetLanguagePertinentDataStructure(9, kLanguageCompiler));
  const int sizeOfCounter = Typ1131::GetTypeSize(compiler->Get(0)->dataType, 0, 0);
  EXPECT_EQ(4, sizeOfCounter);

  EXPECT_EQ(2, library_.GetDrawingInfoCount(kSampleGate));
  EXPECT_EQ(3, library_.GetDrawingObjectCount(kSampleGate, 0));
  EXPECT_EQ(2, library_.GetDrawingObjectCount(kSampleGate, 1));
  EXPECT_EQ(0, library_.GetDrawingObjectCount(kSampleGate, 2));
  // Drawing 0 holds three objects, so object 1 of drawing 1 is record 3 + 1 = 4 in the symbol's
  // flat list. The pointer comparison below shows that the result points into that list, so it
  // must not be used after the symbol is gone.
  const unsigned char* fifth = library_.GetDrawingInfo(kSampleGate, 1, 1);
  ASSERT_NE(nullptr, fifth);
  EXPECT_EQ(2, fifth[0]);
  EXPECT_EQ(1, fifth[1]);
  EXPECT_EQ(library_.GetSymbolPtr(kSampleGate)->GetDrawingData()->GetRecord(4)->GetData(), fifth);
  EXPECT_EQ(nullptr, library_.GetDrawingInfo(kSampleGate, 1, 2));
  EXPECT_EQ(nullptr, library_.GetBitmapHandle(kSampleGate));
  EXPECT_EQ(1, library_.SetDrawingInfo(0, 0, nullptr));
}

TEST_F(LibraryQueries, SameNameFindsTheSymbolLoadedFirst) {
  EXPECT_EQ(kSampleGate, library_.GetSymbolIndex("GATE"));
  // The second symbol of the same name stays in the library and can be reached by its index.
  EXPECT_STREQ("second gate", library_.GetSymbolPtr(kSampleGateTwin)->GetDescp());
}

// The first symbol of each name by a plain scan, the answer the name index must give.
void ExpectFirstMatches(const LibraryV200& library, const char* step) {
  // These names try an empty text, another case, a trailing space and a name that is not there.
  // The names the library holds at this step are added below, duplicates included.
  std::vector<std::string> names = {"", "gate", "GATE ", "ABSENT"};
  for (short i = 0; i < library.GetNumberOfSymbols(); ++i)
    names.push_back(library.GetSymbolPtr(i)->GetNameString().GetSafeString());
  for (const std::string& name : names) {
    int first = -1;
    for (short i = 0; i < library.GetNumberOfSymbols() && first < 0; ++i) {
      if (library.GetSymbolPtr(i)->GetNameString() == name.c_str()) first = i;
    }
    int index = 99;
    // With no match, first stays -1 and GetSymbolPtr(-1) gives null, the same as a failed search
    // by name. One comparison thus covers hits and misses.
    EXPECT_EQ(library.GetSymbolByName(name.c_str(), &index), library.GetSymbolPtr(static_cast<short>(first)))
        << step << ": " << name;
    EXPECT_EQ(index, first) << step << ": " << name;
  }
}

TEST_F(LibraryQueries, SameNameAnswersTheFirstThroughRenamesRemovalsAndReplacements) {
  // The steps below change the symbols directly through this list and through symbol pointers, not
  // through the library. The search by name must follow such changes as well.
  SymbolV200_List& symbols = *library_.GetSymbols();
  ExpectFirstMatches(library_, "loaded");
  library_.GetSymbolPtr(kSampleGate)->SetName("AND");
  EXPECT_EQ(kSampleGateTwin, library_.GetSymbolIndex("GATE"));
  ExpectFirstMatches(library_, "first renamed");
  // Renaming back puts the name on an earlier symbol than the one now answering, so the answer
  // must return to the first.
  library_.GetSymbolPtr(kSampleGate)->SetName("GATE");
  EXPECT_EQ(kSampleGate, library_.GetSymbolIndex("GATE"));
  // Removal shifts the later symbols down by one, so the kSample indexes no longer fit from here
  // on.
  symbols.Remove(kSampleGate);
  EXPECT_STREQ("second gate", library_.GetSymbolByName("GATE", nullptr)->GetDescp());
  ExpectFirstMatches(library_, "first removed");
  SymbolV200 timer;
  timer.SetName("TON");
  // The new TON goes in front of the loaded one, so it has to take over as the answer for that
  // name.
  symbols.Insert(0, &timer, 1);
  EXPECT_EQ(0, library_.GetSymbolIndex("TON"));
  ExpectFirstMatches(library_, "inserted");
  // After one removal and one insertion there are four symbols again, and index 3 is the last.
  // Assigning over it changes its name without a call of SetName.
  SymbolV200 replacement;
  replacement.SetName("NEW");
  *library_.GetSymbolPtr(3) = replacement;
  ExpectFirstMatches(library_, "replaced");
  // A second BLOCK at the end must not displace an earlier one, and the next symbol is appended
  // without being given a name.
  library_.AppendNewSymbol()->SetName("BLOCK");
  library_.AppendNewSymbol();
  ExpectFirstMatches(library_, "appended");
  symbols.Swap(0, 1);
  ExpectFirstMatches(library_, "swapped");
  symbols.RemoveAllItems();
  ExpectFirstMatches(library_, "emptied");
}

TEST_F(LibraryQueries, GroupsOfTheLibrary) {
  EXPECT_EQ(3, library_.GetNumberOfGroups());
  EXPECT_EQ(1, library_.SearchGroupByName("Timers"));
  EXPECT_EQ(-1, library_.SearchGroupByName("timers"));
  EXPECT_EQ(-1, library_.SearchGroupByName(nullptr));
  // The searches return the position in the list, not the code: code 7 belongs to the group at
  // index 2.
  EXPECT_EQ(2, library_.SearchGroupByCode(7));
  EXPECT_EQ(-1, library_.SearchGroupByCode(3));
  EXPECT_EQ(7, library_.GetHighestGroupCode());
  kQC_String name;
  EXPECT_EQ(1, library_.GetGroups()->CodeToString(&name, 2));
  EXPECT_TRUE(name == "Timers");
  // A miss returns 0 and also clears the output, the string here and the code further down, so no
  // value from an earlier call is left in it.
  EXPECT_EQ(0, library_.GetGroups()->CodeToString(&name, 3));
  EXPECT_TRUE(name == "");
  short code = 99;
  kQC_String io("IO");
  EXPECT_EQ(1, library_.GetGroups()->StringToCode(&io, &code));
  EXPECT_EQ(7, code);
  kQC_String none("none");
  EXPECT_EQ(0, library_.GetGroups()->StringToCode(&none, &code));
  EXPECT_EQ(0, code);

  // A group with an empty name ends the search by name.
  library_.AppendGroup("", 9);
  library_.AppendGroup("Late", 10);
  EXPECT_EQ(-1, library_.SearchGroupByName("Late"));
  // Removing the group with the empty name moves "Late" from index 4 to 3 and makes it findable
  // again.
  EXPECT_EQ(1, library_.RemoveGroupByCode(9));
  EXPECT_EQ(0, library_.RemoveGroupByCode(9));
  EXPECT_EQ(3, library_.SearchGroupByName("Late"));
  EXPECT_EQ(10, library_.GetHighestGroupCode());
  library_.RemoveAllGroups();
  // Without groups the highest code is 0.
  EXPECT_EQ(0, library_.GetHighestGroupCode());
}

TEST(LibraryPoints, ShortToWinWidensBothCoordinates) {
  const LibraryV200 library;
  // The two ends of the 16-bit range show that the sign survives the widening; taken as unsigned,
  // -32768 would become 32768.
  const tagSHORTPOINT in{-32768, 32767};
  platform::Point out{7, 7};
  library.ShortToWin(&in, &out);
  EXPECT_EQ((platform::Point{-32768, 32767}), out);
}

TEST(LibraryObjectsDescription, PinDirectionTexts) {
  // The longest text, "Bidirectional", needs 14 bytes with its closing zero. The function is given
  // no size, so the caller has to provide enough room.
  char text[16];
  EXPECT_EQ(1, LibraryObjectsDescription::PlugDirToString(text, 'I'));
  EXPECT_STREQ("Input", text);
  EXPECT_EQ(1, LibraryObjectsDescription::PlugDirToString(text, 'O'));
  EXPECT_STREQ("Output", text);
  EXPECT_EQ(1, LibraryObjectsDescription::PlugDirToString(text, 'B'));
  EXPECT_STREQ("Bidirectional", text);
  // Directions are matched with their case. An unknown one returns 0 but still writes "?", so the
  // text can be shown either way.
  EXPECT_EQ(0, LibraryObjectsDescription::PlugDirToString(text, 'i'));
  EXPECT_STREQ("?", text);
}
