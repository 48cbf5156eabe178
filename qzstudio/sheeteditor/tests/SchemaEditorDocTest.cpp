// The sheet document: new sheets, the sheet size kept in its five places, opening and
// saving the sheet file with its refusals and failures, the item state by mode, closing,
// and no change while the build copies the open sheets.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/docbase/tests/ItemStateRecorder.h"
#include "qzstudio/graphicaleditor/Quadrants.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/schemaeditor/ViewGeometry.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A view as the document sees it: the sheet editor's geometry and spatial index,
// with the calls counted.
class RecordingView : public SheetDocumentView {
 public:
  RecordingView() : geometry(4000, 20000) {}
  ViewGeometry& Geometry() override { return geometry; }
  Quadrants& GetQuadrants() override { return quadrants; }
  int ResetView() override {
    ++resets;
    return 1;
  }
  void SetLoading(bool on) override { loadingSeen = loadingSeen || on; }
  void SetReady(bool on) override { ready = on; }
  void OnEditRefresh() override { ++refreshes; }
  void OnViewTick() override { ++ticks; }

  ViewGeometry geometry;
  Quadrants quadrants;
  int resets = 0, refreshes = 0, ticks = 0;
  bool ready = false, loadingSeen = false;
};

class SheetDocument : public rendertest::SheetFixture {
 protected:
  void SetUp() override {
    SheetFixture::SetUp();
    previousBox_ = platform::SetMessageHandler([this](const std::string&, const std::string& text, auto, auto) {
      boxes.push_back(text);
      return 1;
    });
    doc.SetEditorView(&view);
    doc.SetDocumentId(7);
    doc.GetSheet()->SetLibrary(&library);
  }
  void TearDown() override {
    platform::SetMessageHandler(previousBox_);
    GetRunningProcessMask() = 0;
  }
  // The fixture sheet in the document.
  void Fill() { ASSERT_EQ(doc.GetSheet()->CopyFrom(&Sheet()), 1); }
  // The sizes the document keeps in its five places; the spatial index's as the
  // size it covers in whole cells, when it does.
  std::vector<int32_t> Places() {
    SchemaEditor& sheet = *doc.GetSheet();
    const int32_t w = sheet.GetSheetWidth(), h = sheet.GetSheetHeight();
    const auto covers = [](int32_t index, int32_t size) { return index >= size && index - size < 32 ? size : index; };
    return {view.geometry.GetLogicalWidth(),
            view.geometry.GetLogicalHeight(),
            w,
            h,
            doc.GetBackView().GetSheetSize().cx,
            doc.GetBackView().GetSheetSize().cy,
            covers(view.quadrants.GetWidth(), w),
            covers(view.quadrants.GetHeight(), h),
            view.geometry.GetUsableSheetSize().cx - sheet.GetNodeManager().GetRightRail() + w};
  }

  RecordingView view;
  SchemaEditorDoc doc;
  qztest::ItemStateRecorder items;
  std::vector<std::string> boxes;
  qztest::TempFolder folder;

 private:
  platform::MessageHandler previousBox_;
};

TEST_F(SheetDocument, NewSheetIsAThousandSquareCleanAndReady) {
  Fill();
  ASSERT_EQ(doc.OnNewDocument(), 1);
  EXPECT_EQ(Places(), (std::vector<int32_t>(9, 1000)));
  EXPECT_EQ(doc.GetSheet()->GetActiveCount(), 0);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetWorkspaceItemState(), 0);
  EXPECT_TRUE(view.ready);
  EXPECT_GE(view.resets, 1);
}

TEST_F(SheetDocument, SheetSizeStaysTheSameInEveryPlace) {
  struct Case {
    int32_t width, height;
  };
  for (const Case c : {Case{1000, 700}, Case{4000, 20000}, Case{800, 3200}}) {
    doc.SetSheetSize(c.width, c.height);
    EXPECT_EQ(Places(), (std::vector<int32_t>{c.width, c.height, c.width, c.height, c.width, c.height, c.width,
                                              c.height, c.width}));
    const SchemaEditorDoc::PageSize page = doc.GetPageSize();  // what a copy for the build takes
    EXPECT_EQ(page.width, c.width);
    EXPECT_EQ(page.height, c.height);
  }
  SchemaEditorDoc other;
  other.SetSheetSize(1200, 900);
  EXPECT_EQ(doc.CopySheetSizeFrom(other), 1);
  EXPECT_EQ(Places(), (std::vector<int32_t>{1200, 900, 1200, 900, 1200, 900, 1200, 900, 1200}));
}

TEST_F(SheetDocument, SaveOpenSaveGivesTheSameBytesButTheTimeStamp) {
  Fill();
  doc.SetSheetSize(1000, 700);  // its rails where it draws them, as every new or opened sheet has them
  uint16_t index = 0;           // error marks belong to a build and are not read back
  for (SchemaItem* item = doc.GetSheet()->GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = doc.GetSheet()->GetNextItem(index, kMaskInUse, kAtCurrentTime))
    if (item->object != nullptr && item->object->GetType() == kSchemaError) doc.GetSheet()->DeleteItem(index);
  const std::string first = folder.path() + "/first.dfb", second = folder.path() + "/second.dfb";
  ASSERT_EQ(doc.OnSaveDocument(first.c_str()), 1);
  SchemaEditorDoc reopened;
  reopened.GetSheet()->SetLibrary(&library);
  RecordingView otherView;
  reopened.SetEditorView(&otherView);
  ASSERT_EQ(reopened.OnOpenDocument(first.c_str()), 1);
  EXPECT_TRUE(otherView.loadingSeen);
  EXPECT_EQ(otherView.refreshes, 1);
  EXPECT_FALSE(reopened.IsPartial());
  EXPECT_STREQ(reopened.GetDocumentName(), first.c_str());
  ASSERT_EQ(reopened.OnSaveDocument(second.c_str()), 1);
  EXPECT_EQ(sheettest::WithoutSaveTime(qztest::ReadFileBytes(second)),
            sheettest::WithoutSaveTime(qztest::ReadFileBytes(first)));
}

TEST_F(SheetDocument, OpeningMakesTheItemCleanOnlyInANormalDocument) {
  Fill();
  const std::string path = folder.path() + "/sheet.dfb";
  ASSERT_EQ(doc.OnSaveDocument(path.c_str()), 1);
  struct Case {
    char mode;
    std::vector<int32_t> states;
  };
  for (const Case& c : {Case{'N', {0}}, Case{'D', {}}, Case{'L', {}}}) {
    items.states.clear();
    SchemaEditorDoc opened;
    opened.SetDocumentId(7);
    opened.SetMode(c.mode);
    EXPECT_EQ(opened.GetBackView().GetMode(), c.mode);
    ASSERT_EQ(opened.OnOpenDocument(path.c_str()), 1);
    EXPECT_EQ(items.states, c.states) << c.mode;
  }
}

// The frame saves an item's document through the document base alone: a sheet writes
// its file and reports its database; a component-edit unit keeps no file and writes nothing.
TEST_F(SheetDocument, ASheetSavesItselfForItsItemAndAUnitWritesNothing) {
  Fill();
  for (const char mode : {'N', 'L'}) {
    SCOPED_TRACE(mode);
    doc.SetMode(mode);
    QZ3BaseDoc& document = doc;
    const std::string path = folder.path() + "/" + mode + ".dfb";
    const std::string report = folder.path() + "/" + mode + ".txt";
    EXPECT_EQ(document.ReportsOnSave(), mode == 'N');
    if (document.ReportsOnSave()) document.WriteSaveReport(report.c_str());
    EXPECT_EQ(document.SaveItemFile(path.c_str()), 1);
    EXPECT_EQ(std::filesystem::exists(path), mode == 'N');
    EXPECT_EQ(std::filesystem::exists(report), mode == 'N');
  }
}

TEST_F(SheetDocument, ClosingOnlyANormalDocumentGoesToTheWorkspace) {
  std::vector<char> closed;
  SchemaEditorDoc::SetOtherDocumentCloser([&](SchemaEditorDoc& d) { closed.push_back(d.GetMode()); });
  for (char mode : {'N', 'D', 'L'}) {
    SchemaEditorDoc closing;
    closing.SetMode(mode);
    closing.OnCloseDocument();
  }
  SchemaEditorDoc::SetOtherDocumentCloser(nullptr);
  EXPECT_EQ(closed, (std::vector<char>{'D', 'L'}));
}

// A file that is not a whole sheet opens as no document: a foreign file, a text of
// five bytes, a sheet cut to half, a sheet with a chunk marker's byte flipped. The
// box names the file and what is wrong, the log has the line, the file and the
// document's sheet stay as they were; with a place for the reason, no box.
TEST_F(SheetDocument, AFileThatIsNoWholeSheetIsRefusedAndLeftAlone) {
  Fill();
  const std::string good = folder.path() + "/good.dfb";
  ASSERT_EQ(doc.OnSaveDocument(good.c_str()), 1);
  const Bytes whole = qztest::ReadFileBytes(good);
  Bytes flipped = whole;
  const std::string marker = "@@CHUNK@@FBD_OBJECTS_END@@";
  const auto at = std::search(flipped.begin(), flipped.end(), marker.begin(), marker.end());
  ASSERT_NE(at, flipped.end());
  at[9] ^= 0x20;
  const struct {
    const char* name;
    Bytes bytes;
    const char* why;
  } cases[] = {
      {"notes.dfb", Bytes(400, 'x'), "it is not a sheet file"},
      {"five.dfb", Bytes{'h', 'e', 'l', 'l', 'o'}, "it is not a sheet file"},
      {"half.dfb", Bytes(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)), "it is cut short"},
      {"flipped.dfb", flipped, "it is damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder.path() + "/" + c.name;
    qztest::WriteFileBytes(path, c.bytes);
    boxes.clear();
    faults.traces.clear();
    SchemaEditorDoc opened;
    opened.GetSheet()->SetLibrary(&library);
    EXPECT_EQ(opened.OnOpenDocument(path.c_str()), 0);
    const std::string told = "Unable to open file \"" + path + "\": " + c.why;
    EXPECT_EQ(boxes, std::vector<std::string>{told});
    EXPECT_NE(std::find(faults.traces.begin(), faults.traces.end(), told), faults.traces.end());
    EXPECT_EQ(opened.GetDocumentName(), nullptr);
    EXPECT_EQ(qztest::ReadFileBytes(path), c.bytes);
    std::string why;
    EXPECT_EQ(opened.OnOpenDocument(path.c_str(), &why), 0);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(boxes.size(), 1u);
  }
  // A file read as a foreign one leaves the document's sheet as it was.
  EXPECT_EQ(doc.OnOpenDocument((folder.path() + "/notes.dfb").c_str()), 0);
  EXPECT_EQ(doc.GetSheet()->GetActiveCount(), Sheet().GetActiveCount());
  // A missing file: refused without a box.
  boxes.clear();
  std::string why;
  EXPECT_EQ(doc.OnOpenDocument((folder.path() + "/none.dfb").c_str()), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(doc.OnOpenDocument((folder.path() + "/none.dfb").c_str(), &why), 0);
  EXPECT_EQ(why, "it cannot be read");
}

TEST_F(SheetDocument, APartialSheetRefusesToSaveOverItsFile) {
  Fill();
  const std::string path = folder.path() + "/sheet.dfb";
  ASSERT_EQ(doc.OnSaveDocument(path.c_str()), 1);
  const Bytes before = qztest::ReadFileBytes(path);
  LibraryV200 empty;
  SchemaEditorDoc partial;
  partial.GetSheet()->SetLibrary(&empty);
  ASSERT_EQ(partial.OnOpenDocument(path.c_str()), 1);
  EXPECT_TRUE(partial.IsPartial());
  EXPECT_NE(std::find(faults.codes.begin(), faults.codes.end(), SchemaEditorDoc::kSheetFileError), faults.codes.end());
  EXPECT_EQ(partial.OnSaveDocument(path.c_str()), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("missing"), std::string::npos);
  EXPECT_EQ(qztest::ReadFileBytes(path), before);
  // Elsewhere it may be saved, and then it is whole.
  EXPECT_EQ(partial.OnSaveDocument((folder.path() + "/copy.dfb").c_str()), 1);
  EXPECT_FALSE(partial.IsPartial());
}

// The workspace's save writes every open document through WriteItemFile: a whole sheet
// is written with its modified state kept, a partial one leaves its file as it was.
TEST_F(SheetDocument, TheWorkspacesWriteKeepsTheModifiedStateAndNeverWritesAPartialSheet) {
  Fill();
  const std::string path = folder.path() + "/sheet.dfb";
  ASSERT_EQ(doc.OnSaveDocument(path.c_str()), 1);
  const Bytes before = qztest::ReadFileBytes(path);
  doc.SetModifiedFlag(true);
  std::filesystem::remove(path);
  EXPECT_EQ(doc.WriteItemFile(path.c_str()), 1);
  EXPECT_EQ(qztest::ReadFileBytes(path), before);
  EXPECT_TRUE(doc.IsModified());

  LibraryV200 empty;
  SchemaEditorDoc partial;
  partial.GetSheet()->SetLibrary(&empty);
  ASSERT_EQ(partial.OnOpenDocument(path.c_str()), 1);
  ASSERT_TRUE(partial.IsPartial());
  EXPECT_EQ(partial.WriteItemFile(path.c_str()), 0);
  EXPECT_EQ(qztest::ReadFileBytes(path), before) << "the symbols the library lacks stay in the file";
}

TEST_F(SheetDocument, AFailedSaveKeepsTheOldFileAndTheModifiedState) {
  Fill();
  const std::string path = folder.path() + "/sheet.dfb";
  ASSERT_EQ(doc.OnSaveDocument(path.c_str()), 1);
  const Bytes before = qztest::ReadFileBytes(path);
  doc.GetSheet()->SelectItem(contact, true);
  ASSERT_EQ(doc.DeleteSelection(), 1);
  doc.SetWorkspaceItemState(1);
  ASSERT_EQ(chmod(folder.path().c_str(), 0555), 0);
  const int failures = qztest::RunWithoutRoot([&] {
    const int answer = doc.OnSaveDocument(path.c_str());
    return (answer == 0 ? 0 : 1) + (doc.GetWorkspaceItemState() == 1 ? 0 : 1) +
           (faults.codes == std::vector<int>{SchemaEditorDoc::kSheetFileError} ? 0 : 1);
  });
  chmod(folder.path().c_str(), 0700);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(qztest::ReadFileBytes(path), before);
}

TEST_F(SheetDocument, NothingChangesWhileTheBuildRunsOrInADebugDiagram) {
  Fill();
  SchemaEditor& sheet = *doc.GetSheet();
  sheet.SelectItem(contact, true);
  const int32_t x = sheet.GetObject(contact)->GetPick(0)->x;
  const uint32_t time = sheet.GetTimeStamp();
  struct Case {
    uint32_t mask;
    char mode;
    bool allowed;
  };
  for (const Case c : {Case{SchemaEditorDoc::kBuildProcess, 'N', false}, Case{0x100, 'N', false}, Case{0, 'D', false},
                       Case{SchemaEditorDoc::kLiveControlProcess, 'N', true}}) {
    GetRunningProcessMask() = c.mask;
    doc.SetMode(c.mode);
    EXPECT_EQ(doc.IsEditingAllowed(), c.allowed);
    if (c.allowed) continue;
    EXPECT_EQ(doc.MoveSelection(16, 0), 0);
    EXPECT_EQ(doc.DeleteSelection(), 0);
    EXPECT_EQ(sheet.GetTimeStamp(), time);
    EXPECT_EQ(sheet.GetActiveCount(), Sheet().GetActiveCount());
    EXPECT_EQ(sheet.GetObject(sheet.GetSelectionObjectIndex(0))->GetPick(0)->x, x);
  }
  // Allowed, a move is one step that undo takes back.
  doc.SetMode('N');
  GetRunningProcessMask() = 0;
  ASSERT_EQ(doc.MoveSelection(16, 0), 1);
  EXPECT_EQ(sheet.GetObject(sheet.GetSelectionObjectIndex(0))->GetPick(0)->x, x + 16);
  sheet.Undo();
  EXPECT_EQ(sheet.GetObject(contact)->GetPick(0)->x, x);
}

TEST_F(SheetDocument, TickReachesTheView) {
  doc.OnTick();
  doc.SetEditorView(nullptr);
  doc.OnTick();
  EXPECT_EQ(view.ticks, 1);
}

}  // namespace
