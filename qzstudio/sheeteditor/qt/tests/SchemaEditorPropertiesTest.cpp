// The properties of the fixture sheet's objects through a scripted host: the page
// summary component's dialog edits the sheet's summary (and, where its symbol shows
// them, the summary component's six fields), a text's properties become one
// step that undo takes back, and an on-line command whose reference the mapping
// does not know reports -5 and opens nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "qzstudio/core/ActionTable.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "symengine/compnent/ComponentV200.h"
#include "testsupport/TestSymbolLibrary.h"

namespace {

// Answers every dialog with OK and what a test put in it, and counts the runs.
class ScriptedHost : public SheetEditorHost {
 public:
  int RunSummaryDialog(SummaryInfo& summary) override {
    ++runs;
    if (ok == 1) summary = answer;
    return ok;
  }
  int RunTextPropertiesDialog(SchemaText& text) override {
    ++runs;
    text.SetText("Pump room 2");
    return 1;
  }
  int RunIOStatusDialog(IOStatusRequest& request) override {
    status = request;
    return ++runs, 1;
  }
  int RunChangeValueDialog(OnlineValueRequest& request) override {
    value = request;
    return ++runs, 1;
  }
  SummaryInfo answer{};
  IOStatusRequest status{99, 99};  // the last I/O status dialog's
  OnlineValueRequest value;        // the last change-value dialog's
  int ok = 1;                      // the summary dialog's answer
  int runs = 0;
};

class SheetProperties : public viewtest::SheetViewFixture {
 protected:
  void SetUp() override {
    SheetViewFixture::SetUp();
    SetSheetEditorHost(&host);
  }
  void TearDown() override {
    SetSheetEditorHost(nullptr);
    SheetViewFixture::TearDown();
  }
  uint16_t First(uint8_t type, uint8_t subType = 0) {
    uint16_t index = 0;
    for (SchemaItem* item = DocSheet().GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = DocSheet().GetNextItem(index, kMaskInUse, kAtCurrentTime))
      if (item->object != nullptr && item->object->GetType() == type &&
          (subType == 0 || item->object->GetSubType() == subType))
        return index;
    return kNoIndex;
  }
  ScriptedHost host;
};

TEST_F(SheetProperties, ThePageSummarysDialogTakesTheSheetsSummary) {
  std::strcpy(host.answer.company, "Veltrona");
  std::strcpy(host.answer.title, "Pumps");
  std::strcpy(host.answer.documentNumber, "D-17");
  std::strcpy(host.answer.section, "B");
  std::strcpy(host.answer.revision, "3");
  host.answer.date = 86400 * 365;  // 01/01/1971
  const uint16_t index = First(kSchemaComponent, SchemaEditor::kPageSummarySubType);
  ASSERT_NE(index, kNoIndex);
  ASSERT_EQ(view.OpenObjectProperties(index), 1);
  EXPECT_EQ(host.runs, 1);
  EXPECT_STREQ(DocSheet().GetSummary().title, "Pumps");
  EXPECT_STREQ(DocSheet().GetSummary().documentNumber, "D-17");
  // The standard library's summary symbol shows no fields: none is written over.
  const ComponentV200& data = *static_cast<SchemaComponent*>(DocSheet().GetObject(index))->GetData();
  for (int i = 0; i < data.GetFieldCount(); ++i) EXPECT_STREQ(data.GetField(i)->text.GetSafeString(), "");
}

// A library whose summary symbol shows the six fields: OK writes the summary into
// every one of them, a cancelled dialog leaves them and the summary as they were.
TEST(SheetPageSummary, TheDialogsOkRewritesTheSixFields) {
  LibraryV200 library;
  qztest::BuildTestSymbolLibrary(library);
  SchemaEditorDoc doc;
  doc.GetSheet()->SetLibrary(&library);
  ComponentPlacement placement;
  placement.symbolName = "PAGSUMRY";
  placement.rect = platform::Rect{600, 600, 664, 632};
  uint16_t index = kNoIndex;
  ASSERT_EQ(doc.GetSheet()->PlaceComponent(placement, nullptr, &index), 1);
  SchemaEditorView view(doc);
  ScriptedHost host;
  SetSheetEditorHost(&host);
  const auto summary = [](const char* company, const char* title, const char* number, const char* section,
                          const char* revision, uint32_t date) {
    SummaryInfo s{};
    std::strcpy(s.company, company);
    std::strcpy(s.title, title);
    std::strcpy(s.documentNumber, number);
    std::strcpy(s.section, section);
    std::strcpy(s.revision, revision);
    s.date = date;
    return s;
  };
  const SummaryInfo first = summary("Veltrona", "Pumps", "D-17", "B", "3", 86400 * 366);     // 01/01/2001
  const SummaryInfo second = summary("Veltrona AG", "Tanks", "D-18", "C", "4", 86400 * 31);  // 01/02/2000
  struct Case {
    int ok;
    SummaryInfo answer;
    std::array<const char*, 6> fields;  // COMPANY, TITLE, DOCUMENT_NUMBER, SECTION, REVISION, DATE
  };
  const Case cases[] = {
      {1, first, {"Veltrona", "Pumps", "D-17", "B", "3", "01/01/2001"}},
      {0, second, {"Veltrona", "Pumps", "D-17", "B", "3", "01/01/2001"}},
      {1, second, {"Veltrona AG", "Tanks", "D-18", "C", "4", "01/02/2000"}},
  };
  const char* const names[] = {"COMPANY", "TITLE", "DOCUMENT_NUMBER", "SECTION", "REVISION", "DATE"};
  const ComponentV200& data = *static_cast<SchemaComponent*>(doc.GetSheet()->GetObject(index))->GetData();
  ASSERT_EQ(data.GetFieldCount(), 6);
  for (const Case& c : cases) {
    host.ok = c.ok;
    host.answer = c.answer;
    ASSERT_EQ(view.OpenObjectProperties(index), 1);
    for (std::size_t i = 0; i < c.fields.size(); ++i)
      EXPECT_STREQ(data.pSearchFieldByName(names[i])->text.GetSafeString(), c.fields[i]) << names[i] << " " << c.ok;
    EXPECT_STREQ(doc.GetSheet()->GetSummary().title, c.fields[1]) << c.ok;
  }
  EXPECT_EQ(host.runs, 3);
  SetSheetEditorHost(nullptr);
}

TEST_F(SheetProperties, ATextsPropertiesAreOneStepOfTheSheet) {
  const uint16_t index = First(kSchemaText);
  DocSheet().SelectItem(index, true);
  const std::string before = static_cast<const SchemaText*>(DocSheet().GetObject(index))->GetText();
  ASSERT_EQ(view.DoTextProperties(index), 1);
  const uint16_t changed = First(kSchemaText);
  EXPECT_STREQ(static_cast<const SchemaText*>(DocSheet().GetObject(changed))->GetText(), "Pump room 2");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(view.OnCommand(kCmdUndo));
  EXPECT_EQ(static_cast<const SchemaText*>(DocSheet().GetObject(First(kSchemaText)))->GetText(), before);
}

// A contact stands for the bit its reference names: Change I/O Status opens on it.
// A reference the mapping does not know (or none) reports -5 and opens nothing, so
// nothing is written at a bit it does not name.
TEST_F(SheetProperties, AContactsBitOpensTheIoStatusDialogAndAnUnknownReferenceNothing) {
  const uint16_t contact = First(kSchemaComponent);
  auto& component = *static_cast<SchemaComponent*>(DocSheet().GetObject(contact));
  // Named as the property dialog names it: the reference and the address it stands for.
  const auto name = [&](const char* reference) { component.reference = component.address = reference; };
  name("%IX2.5");
  view.RunComponentCommand(kCmdChangeIoStatus, contact);
  EXPECT_TRUE(faults.codes.empty());
  ASSERT_EQ(host.runs, 1);
  EXPECT_EQ(host.status.word, 2);
  EXPECT_EQ(host.status.bit, 5);

  name("Nobody");
  for (const uint16_t index : {contact, unnamed}) {
    for (const int command : {kCmdChangeIoStatus, kCmdChangeValue}) {
      faults.codes.clear();
      view.RunComponentCommand(command, index);
      EXPECT_EQ(faults.codes, std::vector<int>{-5}) << command << " " << index;
    }
  }
  EXPECT_EQ(host.runs, 1);
}

// A variable reader's Change Value opens on the word its reference names, with the
// address in its canonical form and the reader's width.
TEST_F(SheetProperties, AVariableReadersValueDialogOpensOnItsWordAndWidth) {
  const struct {
    const char* symbol;
    const char* reference;
    uint16_t word;
    const char* address;
    int width;
  } cases[] = {{"READVAR", "%MW10", 10, "%MW10", 16}, {"RDVAR32", "%MD6", 6, "%MD6", 32}};
  int32_t x = 104;
  for (const auto& c : cases) {
    const uint16_t index = PlaceOnDocument(c.symbol, {x, 720}, c.reference);
    ASSERT_NE(index, kNoIndex) << c.symbol;
    x += 200;
    host.value = OnlineValueRequest{};
    faults.codes.clear();
    view.RunComponentCommand(kCmdChangeValue, index);
    EXPECT_TRUE(faults.codes.empty()) << c.symbol;
    EXPECT_EQ(host.value.word, c.word) << c.symbol;
    EXPECT_EQ(host.value.reference, c.reference) << c.symbol;
    EXPECT_EQ(host.value.address, c.address) << c.symbol;
    EXPECT_EQ(host.value.width, c.width) << c.symbol;
  }
}

}  // namespace
