/*
 * Starts the application object inside a temporary folder tree and checks what a start leaves
 * behind: templates, folders, the main frame and the message boxes raised. The fixture prepares a
 * settings folder, a config.xml and a root file, and swaps in a message handler that records each
 * text and answers OK. Each test then sets its own root file candidates before it calls
 * InitInstance.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <string>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "platform/MessageBox.h"
#include "qzstudio/mainframe/CMainFrame.h"
#include "qzstudio/mainframe/CqzstudioApp.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class CqzstudioAppTest : public ::testing::Test {
 protected:
  CqzstudioAppTest() {
    // QSettings takes a new path only for objects created afterwards, so this has to come before
    // InitInstance.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(tree_.path() + "settings"));
    qztest::WriteWholeFile(tree_.path() + "config.xml", qztest::ReadWholeFile(QZ_DEFAULT_CONFIG));
    // Both keys name the tree itself, so the config.xml written above lies in the data folder this
    // root file points to.
    qztest::WriteWholeFile(tree_.path() + "veltrona.dat",
                           "[Root]\nTarvex_ARM=" + tree_.path() + "\nTarvex_ARM_DATA=" + tree_.path() + "\n");
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
  }
  // The handler captures this fixture, so the previous one must be back before shown_ is
  // destroyed.
  ~CqzstudioAppTest() override { platform::SetMessageHandler(previous_); }

  QStringList Picturing() const { return {"--screenshot", QString::fromStdString(tree_.path() + "shot.png")}; }

  qztest::TempFolder tree_;
  std::vector<std::string> shown_;
  platform::MessageHandler previous_;
  CqzstudioApp app_;
};

TEST_F(CqzstudioAppTest, StartsWithItsTemplatesFoldersAndFrame) {
  app_.SetRootFileCandidates({tree_.path() + "absent.dat", tree_.path() + "veltrona.dat"});
  ASSERT_TRUE(app_.InitInstance(Picturing(), tree_.path()));
  std::vector<int> ids;
  for (const DocumentTemplate& entry : app_.GetTemplates()) ids.push_back(entry.id);
  EXPECT_EQ(ids, (std::vector<int>{88, 974, 1075, 930}));
  EXPECT_STREQ(app_.GetTemplates()[1].name, "BASIC");
  EXPECT_EQ(app_.NewDocumentFromTemplate(974), 1);
  EXPECT_EQ(app_.GetFolders().rootFile, tree_.path() + "veltrona.dat");
  ASSERT_NE(app_.GetFrame(), nullptr);
  EXPECT_TRUE(app_.GetFrame()->isVisible());
  EXPECT_TRUE(app_.GetFrame()->HasScreenshotRequest());
  EXPECT_TRUE(shown_.empty());
  // Internal errors also reach the build tab.
  RaiseError(-5, 0, 0, "frame.cpp", 12, nullptr);
  kQC_OutputWindow& build = app_.GetFrame()->GetOutputPane()->BuildWindow();
  // Lines count from 0, so the newest one is at the count minus 1.
  EXPECT_EQ(build.GetLine(build.Model().GetLineCount() - 1)->text, "RaiseError : Code=-5 Source=<frame.cpp> Line=<12>");
  EXPECT_EQ(app_.ExitInstance(), 1);  // the picture was never taken
}

TEST_F(CqzstudioAppTest, WithoutARootFileTheStartEnds) {
  app_.SetRootFileCandidates({tree_.path() + "absent.dat"});
  EXPECT_FALSE(app_.InitInstance(Picturing(), tree_.path()));
  EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: CAN'T FIND ANY OR SUITABLE ROOT FILE"});
  EXPECT_EQ(app_.GetFrame(), nullptr);
}

TEST_F(CqzstudioAppTest, ADocumentPathNeedsADocumentClass) {
  app_.SetRootFileCandidates({tree_.path() + "veltrona.dat"});
  // The first test starts with this same root file, so the refusal comes from the arguments.
  EXPECT_FALSE(app_.InitInstance({QString::fromStdString(tree_.path() + "Main.fbd")}, tree_.path()));
}

}  // namespace
