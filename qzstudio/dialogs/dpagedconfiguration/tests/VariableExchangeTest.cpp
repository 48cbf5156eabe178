// Variables moved through files: the exported text line and file, reading it back,
// the XML form, the kinds by extension, the merge with its questions and the
// conflicts a user fixes by hand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariableExchange.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariablesTable.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Only the five given fields are set; the others, such as the pin and the lock mask, keep their
// defaults.
AliasVariable Variable(const char* name, uint16_t type, const char* address, uint32_t flags, const char* comment) {
  AliasVariable v;
  v.tagName = name;
  v.dataType = type;
  v.address = address;
  v.flags = flags;
  v.description = comment;
  return v;
}

void Append(AliasVariableList& list, const AliasVariable& v) {
  // The copy ends with this function while the tests read the items back later, so the list has to
  // hold its own.
  AliasVariable copy = v;
  list.AddItem(&copy, 1);
}

AliasVariableList Named(std::initializer_list<const char*> names) {
  AliasVariableList list;
  for (const char* name : names) Append(list, Variable(name, 1, "", 0, ""));
  return list;
}

std::vector<std::string> Names(const AliasVariableList& list) {
  std::vector<std::string> out;
  // The names are copied into strings, so the result stays usable when the list changes
  // afterwards.
  for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.Get(i)->tagName.GetSafeString());
  return out;
}

// The class text comes from the flags: with 0x10000000 set, 0x2000 gives Global, 0x2300 Retain and
// 0x2600 Delayed, while 0xD000 and 0xE000 give the pin classes. Flags of 0 leave the field empty
// but keep its comma, so the number of fields stays the same. Type 0 is written as "*".
TEST(VariableExportLine, FieldsAndClassTexts) {
  const struct {
    AliasVariable v;
    const char* line;
  } cases[] = {
      {Variable("Pump", 9, "%MW1000", 0x10002000, "main"), "1,Pump,WORD,%MW1000,Global,main\r\n"},
      {Variable("Lamp", 1, "", 0x0000D000, ""), "1,Lamp,BOOL,,Output Pin,\r\n"},
      {Variable("Key", 1, "%IX0.1", 0x0000E000, "k"), "1,Key,BOOL,%IX0.1,Input Pin,k\r\n"},
      {Variable("Keep", 10, "", 0x10002300, ""), "1,Keep,DWORD,,Retain,\r\n"},
      {Variable("Late", 1, "", 0x10002600, ""), "1,Late,BOOL,,Delayed,\r\n"},
      {Variable("Star", 0, "", 0, ""), "1,Star,*,,,\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(VariableExportLine(1, c.v), c.line);
}

TEST(VariableExchange, TextRoundTripKeepsNamesAddressesAndComments) {
  AliasVariableList table;
  Append(table, Variable("Pump", 9, "%MW1000", 0x10002000, "main"));
  Append(table, Variable("Lamp", 1, "%QX0.2", 0x10002000, "hall"));
  Append(table, Variable("Free", 1, "", 0x10002000, "no address"));   // no address: skipped
  Append(table, Variable("Star", 0, "%MW4", 0x10002000, "no type"));  // type "*": skipped
  Append(table, Variable("Pin", 1, "%IX0.3", 0x0000E000, "lost"));    // "Input Pin" ends the line
  qztest::TempFile file("vars.txt");
  ASSERT_TRUE(ExportVariablesText(file.path(), table));

  AliasVariableList read;
  uint32_t count = 0;
  // The return value 1 only says that the import worked; the number of variables comes back
  // through count.
  ASSERT_EQ(ImportVariablesFile(VariableFileKind::kText, file.path(), read, &count), 1);
  EXPECT_EQ(Names(read), (std::vector<std::string>{"Pump", "Lamp", "Pin"}));
  EXPECT_EQ(count, 3u);
  EXPECT_STREQ(read.Get(0)->address.GetSafeString(), "%MW1000");
  EXPECT_EQ(read.Get(0)->dataType, 9);
  EXPECT_STREQ(read.Get(0)->description.GetSafeString(), "main");
  // The class text is written for people to read but is not turned back into flags, so a text
  // import loses them.
  EXPECT_EQ(read.Get(0)->flags, 0u);
  EXPECT_STREQ(read.Get(1)->description.GetSafeString(), "hall");
  EXPECT_STREQ(read.Get(2)->description.GetSafeString(), "");
}

TEST(VariableExchange, XmlRoundTripAndKindsByExtension) {
  AliasVariableList table;
  // The flags, the lock mask and the pin id are set because the XML form has to bring them back,
  // while the text form drops the flags.
  AliasVariable v = Variable("Pump", 9, "%MW1000", 0x10002000, "main");
  v.lockMask = 3;
  v.pin.id = 7;
  Append(table, v);
  qztest::TempFile file("VARS.XML");
  uint32_t count = 0;
  ASSERT_TRUE(ExportVariablesXml(file.path(), table));
  const std::string extension = "XML";
  AliasVariableList read;
  ASSERT_EQ(ImportVariablesFile(VariableFileKindOf(extension), file.path(), read, &count), 1);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(read.Get(0)->flags, 0x10002000u);
  EXPECT_EQ(read.Get(0)->lockMask, 3);
  EXPECT_EQ(read.Get(0)->pin.id, 7);

  // The extension is matched without regard to case, as with "XML" above.
  EXPECT_EQ(VariableFileKindOf("Fbd"), VariableFileKind::kSheet);
  EXPECT_EQ(VariableFileKindOf("txt"), VariableFileKind::kText);
  EXPECT_EQ(VariableFileKindOf("csv"), VariableFileKind::kNone);
  // The list still holds Pump from the import before. An unknown kind returns 0 and empties the
  // list all the same, so a caller cannot count on its old contents after a failure.
  EXPECT_EQ(ImportVariablesFile(VariableFileKind::kNone, file.path(), read, &count), 0);
  EXPECT_EQ(read.GetCount(), 0) << "emptied first";
}

TEST(VariableExchange, ShortSheetFileIsAFailedImport) {
  qztest::TempFile file("old.fbd");
  // Forty bytes are too few for a sheet file. The import has to report this by returning 0.
  qztest::WriteWholeFile(file.path(), std::string(40, 'x'));
  AliasVariableList read;
  uint32_t count = 0;
  EXPECT_EQ(ImportVariablesFile(VariableFileKind::kSheet, file.path(), read, &count), 0);
}

TEST(VariableExchange, ExportIntoAReadOnlyFolderKeepsTheOldFile) {
  qztest::TempFile file("vars.txt");
  qztest::WriteWholeFile(file.path(), "old");
  AliasVariableList table = Named({"A"});
  // Without write permission on the folder no file can be created, renamed or removed in it, so
  // the export cannot put a new file in place of the old one.
  ASSERT_EQ(chmod(file.folder().c_str(), 0555), 0);
  // Root is not held back by permission bits, so the export has to run without root rights. The
  // lambda returns 1 when the export wrongly succeeds, which makes the result a count of failures.
  const int failures = qztest::RunWithoutRoot([&] { return ExportVariablesText(file.path(), table) ? 1 : 0; });
  // The permissions are restored before the checks, so that the temporary folder can be removed
  // again even if one of them fails.
  chmod(file.folder().c_str(), 0700);
  EXPECT_EQ(qztest::ReadWholeFile(file.path()), "old");
  EXPECT_EQ(failures, 0);
}

// Answers in a script; records what was asked.
class ScriptedQuestions : public VariableImportQuestions {
 public:
  // The answers used by the cases are 1 to replace the table, 2 to append to it and 0 to cancel.
  int option = 2;
  // Here 0 adds number suffixes, 1 lets the user rename by hand and -1 cancels.
  int duplicates = 0;
  const char* rename = nullptr;  // AlterTagNames: the new name of every conflict; null cancels
  std::vector<std::string> asked;

  // The comma operator records the question first and then returns the answer, in one statement.
  int AskImportOption() override { return asked.push_back("options"), option; }
  int AskDuplicateOption() override { return asked.push_back("duplicates"), duplicates; }
  bool AlterTagNames(const AliasVariableList& existing, AliasVariableList& imported) override {
    // The question is recorded before the cancel is decided, so a cancelled renaming still shows
    // up in the list.
    asked.push_back("alter");
    if (rename == nullptr) return false;
    TagNameConflicts conflicts(existing, imported);
    // Each Apply settles the current conflict, and the running number keeps the new names apart:
    // New0, New1 and so on. A name that was already taken would leave Count above 0 and the loop
    // running.
    for (int n = 0; conflicts.Count() != 0; ++n) conflicts.Apply(rename + std::to_string(n));
    return true;
  }
};

TEST(MergeImport, OptionFlows) {
  // The asked field holds the expected questions in order, so a case fails also when a question is
  // asked needlessly. The duplicates question comes only when appending meets a name already in
  // the table.
  struct Case {
    const char* what;
    std::vector<const char*> working;
    std::vector<const char*> imported;
    int option, duplicates;
    const char* rename;
    bool merged;
    std::vector<std::string> result;
    std::vector<std::string> asked;
  };
  // Suffixes take the next free number: with A and A_1 in the table, two imported A become A_2 and
  // A_3. The first row shows that doubles within the import itself are numbered too, without any
  // question.
  const Case cases[] = {
      {"empty table asks nothing", {}, {"A", "A"}, 2, 0, nullptr, true, {"A", "A_1"}, {}},
      {"replace", {"A", "B"}, {"A"}, 1, 0, nullptr, true, {"A"}, {"options"}},
      {"append", {"A"}, {"B"}, 2, 0, nullptr, true, {"A", "B"}, {"options"}},
      {"suffixes",
       {"A", "A_1"},
       {"A", "A"},
       2,
       0,
       nullptr,
       true,
       {"A", "A_1", "A_2", "A_3"},
       {"options", "duplicates"}},
      {"cancel options", {"A"}, {"A"}, 0, 0, nullptr, false, {"A"}, {"options"}},
      {"cancel duplicates", {"A"}, {"A"}, 2, -1, nullptr, false, {"A"}, {"options", "duplicates"}},
      {"renamed by hand", {"A"}, {"A", "B"}, 2, 1, "New", true, {"A", "New0", "B"}, {"options", "duplicates", "alter"}},
      {"renaming cancelled", {"A"}, {"A"}, 2, 1, nullptr, false, {"A"}, {"options", "duplicates", "alter"}},
  };
  for (const Case& c : cases) {
    AliasVariableList working;
    AliasVariableList imported;
    for (const char* n : c.working) Append(working, Variable(n, 1, "", 0, ""));
    for (const char* n : c.imported) Append(imported, Variable(n, 1, "", 0, ""));
    // The table works on the list it is given, so the merged result is read from working. Each
    // case builds new lists, and nothing carries over.
    VariablesTable table(working);
    ScriptedQuestions questions;
    questions.option = c.option;
    questions.duplicates = c.duplicates;
    questions.rename = c.rename;
    EXPECT_EQ(MergeImport(table, working, imported, questions), c.merged) << c.what;
    EXPECT_EQ(Names(working), c.result) << c.what;
    EXPECT_EQ(questions.asked, c.asked) << c.what;
    EXPECT_EQ(imported.GetCount(), static_cast<int>(c.imported.size())) << c.what << ": the import list stays";
  }
}

TEST(MergeImport, ASuffixedVariableKeepsItsOldNameAsIoAndPinName) {
  AliasVariableList working = Named({"A"});
  AliasVariableList imported;
  AliasVariable v = Variable("A", 1, "", 0, "");
  // The pin id is set so that the check for 0 at the end proves it was cleared.
  v.pin.id = 4;
  Append(imported, v);
  // With false as the second argument the working list keeps its own A, so the imported one needs
  // a suffix.
  VariablesTable(working).MergeImported(imported, false);
  ASSERT_EQ(working.GetCount(), 2);
  EXPECT_STREQ(working.Get(1)->tagName.GetSafeString(), "A_1");
  EXPECT_STREQ(working.Get(1)->resourceName.GetSafeString(), "A");
  EXPECT_STREQ(working.Get(1)->pin.name.GetSafeString(), "A");
  // The renamed variable keeps the pin's name but loses the id 4, so it is no longer tied to that
  // pin.
  EXPECT_EQ(working.Get(1)->pin.id, 0);
}

TEST(TagNameConflicts, StatusTextsFollowTheTypedName) {
  AliasVariableList existing = Named({"A", "B"});
  AliasVariableList imported = Named({"B", "A", "C"});
  TagNameConflicts conflicts(existing, imported);
  // B and A clash with existing names and C does not, which makes two conflicts.
  EXPECT_EQ(conflicts.Count(), 2);
  EXPECT_EQ(conflicts.ExistingName(), "B") << "the last pair found";
  EXPECT_EQ(conflicts.ImportedName(), "B");
  using V = TagNameConflicts::Verdict;
  // Checking changes nothing, so the count in the texts stays at 2 through all rows. "A" is
  // refused because another variable has it, while "2B" and the empty text are no valid names.
  const struct {
    const char* typed;
    V verdict;
    const char* text;
  } cases[] = {
      {"B2", V::kGood, "This tag name is OK, press <Apply> to continue, 2 tag(s) to fix"},
      {"A", V::kDuplicated, "WARNING: This tag name is duplicated! 2 tag(s) to fix"},
      {"2B", V::kInvalid, "WARNING: This tag name is invalid! 2 tag(s) to fix"},
      {"", V::kInvalid, "WARNING: This tag name is invalid! 2 tag(s) to fix"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(conflicts.Check(c.typed), c.verdict) << c.typed;
    EXPECT_EQ(conflicts.StatusText(conflicts.Check(c.typed)), c.text) << c.typed;
  }
  // Apply renames the variable in the imported list itself and moves on to the next conflict, here
  // A. The existing list is never changed, as the last check confirms.
  conflicts.Apply("B2");
  EXPECT_EQ(conflicts.Count(), 1);
  EXPECT_EQ(conflicts.ImportedName(), "A");
  conflicts.Apply("A2");
  EXPECT_EQ(conflicts.Count(), 0);
  // With no conflict left the typed name no longer matters: the verdict is kDone.
  EXPECT_EQ(conflicts.Check("x"), V::kDone);
  EXPECT_EQ(conflicts.StatusText(V::kDone), "No more duplicated ... press OK");
  EXPECT_EQ(Names(imported), (std::vector<std::string>{"B2", "A2", "C"}));
  EXPECT_EQ(Names(existing), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
