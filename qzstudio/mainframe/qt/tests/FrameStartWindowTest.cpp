// The main frame started in a real window on a user's config.xml found damaged: the
// start says what it did and runs with the data folder's default settings, and so does
// the next start, from the file the first one saved at its close: the Library pane
// lists the standard library's components and a sample's sheet shows its symbols.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/mainframe/tests/DamagedConfigurations.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/WholeFile.h"

namespace {

class FrameStartWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  // The lines of the Output pane's build tab.
  std::vector<std::string> BuildLines() const {
    COutputWnd& pane = *frame_->GetOutputPane();
    pane.PumpMessages();
    std::vector<std::string> lines;
    for (int i = 0; i < pane.BuildWindow().Model().GetLineCount(); ++i)
      lines.push_back(pane.BuildWindow().GetLine(i)->text);
    return lines;
  }
  // The Library pane, brought to the front, lists every component of the library, and
  // the sample's sheet shows the symbol of each of its components.
  void ExpectTheLibraries() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
    ASSERT_NE(GetSymbolLibrary(), nullptr);
    EXPECT_GT(GetSymbolLibrary()->GetNumberOfSymbols(), 0);
    kQC_LibraryDockBar& pane = *frame_->GetLibraryPane();
    pane.raise();
    kQShortcutBar& bar = pane.Bar();
    ASSERT_TRUE(qztest::PumpUntil([&bar] { return bar.isVisible() && bar.Model().IsLaidOut(); }));
    EXPECT_EQ(static_cast<int>(bar.Model().Items().size()), GetSymbolLibrary()->GetNumberOfSymbols());
    SchemaEditorDoc* document = OpenFirstSheet("start_stop");
    ASSERT_NE(document, nullptr);
    const std::vector<const SchemaComponent*> components = qztest::ComponentsOf(*document->GetSheet());
    const auto drawn = std::count_if(components.begin(), components.end(), [](const SchemaComponent* component) {
      return component->GetData() != nullptr && component->GetData()->GetSymbol() != nullptr;
    });
    EXPECT_GT(components.size(), 0u);
    EXPECT_EQ(static_cast<std::size_t>(drawn), components.size());
  }
};

// Each damage at a start and the next one: the content box and the line naming the
// file kept aside at the first (for a file that does not read), the libraries at both.
TEST_F(FrameStartWindowTest, ADamagedSettingsFileGivesWayToTheDefaultAtThisStartAndTheNext) {
  const std::string good = qztest::ReadWholeFile(UserConfigPath());
  const std::string line = qztest::RestoredLine(UserConfigPath());
  for (const qztest::ConfigurationDamage& damage : qztest::kConfigurationDamages) {
    SCOPED_TRACE(damage.name);
    CloseFrame();
    qztest::WriteWholeFile(UserConfigPath(), damage.make(good));
    std::filesystem::remove(UserConfigPath() + ".bad");
    shown_.clear();
    for (int start = 0; start < 2; ++start) {
      if (start > 0) CloseFrame();
      StartFrame();
      ASSERT_EQ(created_, 0);
      const std::vector<std::string> lines = BuildLines();
      const bool told = std::find(lines.begin(), lines.end(), line) != lines.end();
      EXPECT_EQ(told, damage.kept && start == 0);
      ExpectTheLibraries();
    }
    const std::vector<std::string> boxes{"FATAL: THE FILE \"Tarvex_ARM\" WAS NOT LOADED DUE CONTENT ERRORS"};
    EXPECT_EQ(shown_, damage.kept ? boxes : std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::exists(UserConfigPath() + ".bad"), damage.kept);
  }
}

}  // namespace
