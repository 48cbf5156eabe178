// The properties of the fixture sheet's objects through a scripted host: the page
// summary component's dialog edits the sheet's summary, a text's properties become one
// step that undo takes back, and an on-line command whose reference the mapping
// does not know reports -5 and opens nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/SchemaText.h"
#include "qzstudio/sheeteditor/SheetEditorHost.h"
#include "qzstudio/sheeteditor/qt/tests/SheetViewFixture.h"
#include "symengine/compnent/ComponentV200.h"

namespace {

// Answers every dialog with OK and what a test put in it, and counts the runs.
class ScriptedHost : public SheetEditorHost {
 public:
  int RunSummaryDialog(SummaryInfo& summary) override {
    ++runs;
    summary = answer;
    return 1;
  }
  int RunTextPropertiesDialog(SchemaText& text) override {
    ++runs;
    text.SetText("Pump room 2");
    return 1;
  }
  int RunIOStatusDialog(IOStatusRequest&) override { return ++runs, 1; }
  int RunChangeValueDialog(OnlineValueRequest&) override { return ++runs, 1; }
  SummaryInfo answer{};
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

TEST_F(SheetProperties, ATextsPropertiesAreOneStepOfTheSheet) {
  const uint16_t index = First(kSchemaText);
  DocSheet().SelectItem(index, true);
  const std::string before = static_cast<const SchemaText*>(DocSheet().GetObject(index))->GetText();
  ASSERT_EQ(view.DoTextProperties(index), 1);
  const uint16_t changed = First(kSchemaText);
  EXPECT_STREQ(static_cast<const SchemaText*>(DocSheet().GetObject(changed))->GetText(), "Pump room 2");
  EXPECT_TRUE(doc.IsModified());
  ASSERT_TRUE(view.OnCommand(kSheetCmdUndo));
  EXPECT_EQ(static_cast<const SchemaText*>(DocSheet().GetObject(First(kSchemaText)))->GetText(), before);
}

TEST_F(SheetProperties, AReferenceTheMappingDoesNotKnowOpensNoOnlineDialog) {
  const uint16_t contact = First(kSchemaComponent);
  for (const int command : {32849, 32850}) {
    faults.codes.clear();
    view.RunComponentCommand(command, contact);
    EXPECT_EQ(faults.codes, std::vector<int>{-5}) << command;
  }
  EXPECT_EQ(host.runs, 0);
}

}  // namespace
