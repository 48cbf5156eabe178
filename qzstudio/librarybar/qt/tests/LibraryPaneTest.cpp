// The Library pane and its shortcut bar in windows of the offscreen platform: a
// library of the groups Logic and Timers read with its component table, the group and
// selection combos, the selection kept in step with the shown group, the bar's
// clicks and hover frame, and pictures of both.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/PostedMessageRecorder.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "symengine/CompTableItem.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::MatchesGolden;
using platform::testing::PostedMessageRecorder;
using platform::testing::TestDataPath;

constexpr uint8_t kLogic = 1;
constexpr uint8_t kTimers = 2;

// A 32 x 32 picture (24 bits, bottom-up): a white margin (transparent in the bar)
// round a square of the colour (red, green, blue).
std::vector<unsigned char> Picture(unsigned char r, unsigned char g, unsigned char b) {
  constexpr int kSide = 32;
  std::vector<unsigned char> dib(40, 0);
  const auto put32 = [&dib](std::size_t at, uint32_t v) {
    for (int n = 0; n < 4; ++n) dib[at + n] = static_cast<unsigned char>(v >> (8 * n));
  };
  put32(0, 40);
  put32(4, kSide);
  put32(8, kSide);
  dib[12] = 1;
  dib[14] = 24;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const bool margin = x < 4 || y < 4 || x >= kSide - 4 || y >= kSide - 4;
      dib.push_back(margin ? 255 : b);
      dib.push_back(margin ? 255 : g);
      dib.push_back(margin ? 255 : r);
    }
  }
  return dib;
}

struct TestSymbol {
  const char* name;
  uint8_t group;
};

// The library file and its component table in a data folder of the test's own.
class LibraryFolder {
 public:
  explicit LibraryFolder(const std::vector<TestSymbol>& symbols) {
    LibraryV200 library;
    library.AppendGroup("Timers", kTimers);
    library.AppendGroup("Logic", kLogic);
    std::string table = "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><comptable>";
    int shade = 0;
    for (const TestSymbol& s : symbols) {
      SymbolV200* symbol = library.AppendNewSymbol();
      symbol->SetName(s.name);
      symbol->SetEnabledFor("ANY");
      symbol->GetHeader().size = tagSYMHEADERV200::kSize;
      symbol->GetHeader().groupCode = s.group;
      const std::vector<unsigned char> dib = Picture(static_cast<unsigned char>(40 * shade), 90, 200);
      symbol->GetBitmap()->SetBitmapData(dib.data(), static_cast<int>(dib.size()));
      ++shade;
      table += std::string("<component name=\"") + s.name + "\" enabledfor=\"ANY\"/>";
    }
    table += "</comptable></XML_kQ_Tarvex>\n";
    library.Save(LibraryPath().c_str());
    qztest::WriteWholeFile(folder_.path() + "component.xml", table);
    SetApplicationFolders(folder_.path().c_str(), folder_.path().c_str(), folder_.path().c_str());
  }
  std::string LibraryPath() const { return folder_.path() + "test.slx"; }
  std::string TablePath() const { return folder_.path() + "component.xml"; }

 private:
  qztest::TempFolder folder_;
};

const std::vector<TestSymbol> kSymbols = {{"INPUT", kLogic}, {"OUTPUT", kLogic}, {"GND", kLogic},
                                          {"TON", kTimers},  {"TOF", kTimers},   {"INPUT_BANK", kTimers}};

class LibraryPane : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) { errors.push_back(report.code); });
    pane.SetNotifyWindow(&frame);
    pane.resize(300, 420);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
  }
  void TearDown() override { SetRaiseErrorHandler(previous_); }
  int Load(const LibraryFolder& folder) {
    const int loaded = pane.LoadLibraries(library, "Kestrel", folder.LibraryPath());
    Pump();
    return loaded;
  }
  // The bar's message to the pane, then the pane's to the frame.
  static void Pump() {
    QApplication::processEvents();
    QApplication::processEvents();
  }
  static std::vector<std::string> Entries(const ide::kQC_ComboBox& combo) {
    std::vector<std::string> texts;
    for (int n = 0; n < combo.count(); ++n) texts.push_back(combo.itemText(n).toStdString());
    return texts;
  }
  std::string Selected() const {
    kQC_String name;
    return GetSelectedLibraryComponent(name) < 0 ? "" : name.GetSafeString();
  }
  // The user picks the entry of the combo.
  static void Choose(ide::kQC_ComboBox& combo, const char* text) {
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text;
    combo.setCurrentIndex(index);
    emit combo.activated(index);
    Pump();
  }
  int ShownCount() {
    int shown = 0;
    for (int n = 0; n < static_cast<int>(pane.Bar().Model().Items().size()); ++n)
      shown += pane.Bar().Model().IsShown(n);
    return shown;
  }

  PostedMessageRecorder frame;
  LibraryV200 library;
  kQC_LibraryDockBar pane{nullptr};
  std::vector<int> errors;

 private:
  RaiseErrorHandler previous_;
};

// INPUT is selected as the pane starts, which nobody picked: the frame is told nothing,
// so that a sheet open when the news would come keeps its pointer.
TEST_F(LibraryPane, LoadingShowsEveryGroupAndSelectsInput) {
  LibraryFolder folder(kSymbols);
  ASSERT_EQ(Load(folder), 1);
  EXPECT_EQ(Entries(pane.GroupCombo()), (std::vector<std::string>{"ALL GROUPS", "Logic", "Timers"}));
  EXPECT_EQ(Entries(pane.SelectionCombo()),
            (std::vector<std::string>{"GND", "INPUT", "INPUT_BANK", "OUTPUT", "TOF", "TON"}));
  EXPECT_EQ(pane.GroupCombo().currentText().toStdString(), "ALL GROUPS");
  EXPECT_EQ(pane.GetCurrentGroup(), ShortcutBarModel::kAllGroups);
  EXPECT_EQ(ShownCount(), 6);
  EXPECT_EQ(Selected(), "INPUT");
  EXPECT_EQ(pane.SelectionCombo().currentText().toStdString(), "INPUT");
  EXPECT_TRUE(frame.Of(USERMSG_INPUT_CHANGED).empty());
  EXPECT_TRUE(pane.HasLibrary());
  EXPECT_TRUE(errors.empty());
}

TEST_F(LibraryPane, WithoutInputNothingIsSelected) {
  LibraryFolder folder({{"GND", kLogic}, {"TON", kTimers}});
  ASSERT_EQ(Load(folder), 1);
  EXPECT_EQ(Selected(), "");
  EXPECT_TRUE(frame.Of(USERMSG_INPUT_CHANGED).empty());
}

TEST_F(LibraryPane, AMissingOrMalformedTableLeavesThePaneEmpty) {
  for (const char* table : {"", "<?xml version=\"1.0\"?><XML_kQ_Tarvex><other/></XML_kQ_Tarvex>", "<comptable"}) {
    LibraryFolder folder(kSymbols);
    if (*table == '\0') {
      std::remove(folder.TablePath().c_str());
    } else {
      qztest::WriteWholeFile(folder.TablePath(), table);
    }
    errors.clear();
    EXPECT_EQ(Load(folder), 0) << table;
    EXPECT_EQ(errors, (std::vector<int>{kQC_LibraryDockBar::kComponentTableError})) << table;
    EXPECT_FALSE(pane.HasLibrary());
    EXPECT_EQ(pane.GroupCombo().count(), 0);
    EXPECT_EQ(Selected(), "");
  }
}

TEST_F(LibraryPane, GroupsAndSelectionStayInStep) {
  LibraryFolder folder(kSymbols);
  ASSERT_EQ(Load(folder), 1);
  Choose(pane.GroupCombo(), "Timers");
  EXPECT_EQ(pane.GetCurrentGroup(), kTimers);
  EXPECT_EQ(ShownCount(), 3);
  // GND lies in Logic: bar and combo follow it.
  EXPECT_EQ(pane.SelectComponent("GND"), 1);
  EXPECT_EQ(pane.Bar().Model().GetGroupFilter(), kLogic);
  EXPECT_EQ(pane.GroupCombo().currentText().toStdString(), "Logic");
  EXPECT_EQ(Selected(), "GND");
  // The selection combo picks TON: Timers is shown again.
  Choose(pane.SelectionCombo(), "TON");
  EXPECT_EQ(Selected(), "TON");
  EXPECT_EQ(pane.Bar().Model().GetGroupFilter(), kTimers);
  // Under ALL GROUPS every component shows and a selection changes no group.
  Choose(pane.GroupCombo(), "ALL GROUPS");
  EXPECT_EQ(ShownCount(), 6);
  EXPECT_EQ(pane.SelectComponent("OUTPUT"), 1);
  EXPECT_EQ(pane.Bar().Model().GetGroupFilter(), ShortcutBarModel::kAllGroups);
  // Names are exact.
  EXPECT_EQ(pane.SelectComponent("output"), 0);
  EXPECT_EQ(SelectLibraryComponentByName("GND"), 1);
  EXPECT_EQ(Selected(), "GND");
}

TEST_F(LibraryPane, AClickOnACellSelectsTheComboEntryAndTellsTheFrame) {
  LibraryFolder folder(kSymbols);
  ASSERT_EQ(Load(folder), 1);
  frame.received.clear();
  kQShortcutBar& bar = pane.Bar();
  const int input = bar.Model().FindItem("INPUT_BANK");
  const platform::Rect cell = *bar.Model().CellRect(input);
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(cell.left + 6, cell.top + 6));
  Pump();
  EXPECT_EQ(Selected(), "INPUT_BANK");
  EXPECT_EQ(pane.SelectionCombo().currentText().toStdString(), "INPUT_BANK");
  ASSERT_EQ(frame.Of(USERMSG_INPUT_CHANGED).size(), 1u);
  EXPECT_EQ(frame.Of(USERMSG_INPUT_CHANGED)[0].wParam, static_cast<uintptr_t>(input));
  // A click beside every cell changes nothing.
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, bar.height() - 3));
  Pump();
  EXPECT_EQ(Selected(), "INPUT_BANK");
  EXPECT_EQ(frame.Of(USERMSG_INPUT_CHANGED).size(), 1u);
}

TEST_F(LibraryPane, TheHoverFrameComesAndGoesWithoutATrace) {
  LibraryFolder folder(kSymbols);
  ASSERT_EQ(Load(folder), 1);
  kQShortcutBar& bar = pane.Bar();
  const QImage before = bar.ScreenImage().copy();
  const platform::Rect cell = *bar.Model().CellRect(bar.Model().FindItem("TON"));
  QTest::mouseMove(&bar, QPoint(cell.left + 5, cell.top + 5));
  EXPECT_NE(bar.ScreenImage(), before);
  const platform::Rect other = *bar.Model().CellRect(bar.Model().FindItem("TOF"));
  QTest::mouseMove(&bar, QPoint(other.left + 5, other.top + 5));
  QTest::mouseMove(&bar, QPoint(bar.Model().ContentRect().right + 5, 5));
  EXPECT_EQ(bar.ScreenImage(), before);
}

TEST_F(LibraryPane, Pictures) {
  LibraryFolder folder(kSymbols);
  ASSERT_EQ(Load(folder), 1);
  EXPECT_TRUE(MatchesGolden(pane.grab().toImage(), TestDataPath("library_pane.png"), {24, 300}));
  // A bar narrower than 32 pixels shows its background only.
  kQShortcutBar narrow(nullptr);
  narrow.AddItem("X", nullptr, 0);
  narrow.resize(28, 200);
  narrow.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow));
  EXPECT_FALSE(narrow.Model().IsLaidOut());
  QImage background(narrow.ScreenImage().size(), QImage::Format_RGB32);
  background.fill(QColor(0xFE, 0xFE, 0xFE));
  EXPECT_EQ(narrow.ScreenImage(), background);
}

// The table the generator writes for the standard library reads back whole.
TEST(ComponentTable, TheGeneratedTableReadsBack) {
  kQT_ClassPtrList<CompTableItem> items;
  ASSERT_TRUE(ReadComponentTable(std::string(QZ_DATA_DIR) + "/component.xml", items));
  LibraryV200 standard;
  ASSERT_EQ(standard.Load(QZ_STDLIB_SLX, 0, 0), LibraryV200::kLoadOk);
  ASSERT_EQ(items.GetCount(), standard.GetNumberOfSymbols());
  for (int n = 0; n < items.GetCount(); ++n) {
    int index = 0;
    EXPECT_NE(standard.GetSymbolByName(items.Get(n)->name.GetSafeString(), &index), nullptr);
  }
}

}  // namespace
