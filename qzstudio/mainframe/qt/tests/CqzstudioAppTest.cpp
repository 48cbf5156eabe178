#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QElapsedTimer>
#include <QSettings>
#include <QSysInfo>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commons/os/dispatcher.h"
#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/diagnostics/Diag.h"
#include "qzstudio/mainframe/qt/CMainFrame.h"
#include "qzstudio/mainframe/qt/CqzstudioApp.h"
#include "qzstudio/mainframe/qt/RecentFilesTool.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/mainframe/tests/DamagedConfigurations.h"
#include "qzstudio/messageview/COutputWnd.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

class CqzstudioAppTest : public ::testing::Test {
 protected:
  CqzstudioAppTest() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(tree_.path() + "settings"));
    qztest::WriteWholeFile(tree_.path() + "config.xml", qztest::ReadWholeFile(QZ_DEFAULT_CONFIG));
    qztest::WriteWholeFile(tree_.path() + "component.xml", qztest::ReadWholeFile(QZ_DATA_DIR "/component.xml"));
    qztest::WriteWholeFile(tree_.path() + "veltrona.dat",
                           "[Root]\nTarvex_ARM=" + tree_.path() + "\nTarvex_ARM_DATA=" + tree_.path() + "\n");
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
  }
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
  ASSERT_NE(GetSymbolLibrary(), nullptr) << "the standard library of the data folder";
  EXPECT_NE(GetSymbolLibrary()->GetSymbolByName("TON", nullptr), nullptr);
  // Internal errors go to the diagnostic log, a box and the build tab.
  SetDiagSettings({tree_.path(), 0, 0});
  RaiseError(-5, 1, 1, "frame.cpp", 12, nullptr);
  const std::string line = "RaiseError : Code=65531 Source=<frame.cpp> Line=<12>";
  EXPECT_EQ(shown_, std::vector<std::string>{"Internal error 65531"});
  EXPECT_NE(qztest::ReadWholeFile(tree_.path() + "corelog.txt").find(line), std::string::npos);
  COutputWnd* output = app_.GetFrame()->GetOutputPane();
  output->PumpMessages();
  kQC_OutputWindow& build = output->BuildWindow();
  EXPECT_EQ(build.GetLine(build.Model().GetLineCount() - 1)->text, line);
  EXPECT_EQ(app_.ExitInstance(), 1);  // the picture was never taken
  EXPECT_EQ(GetSymbolLibrary(), nullptr);
  SetDiagSettings({});
}

// A private copy of the data folder the build made in the test's "data/", and the root
// file "fresh.dat" naming it the only one the start looks for.
std::filesystem::path CopyTheBuildsDataFolder(const std::string& root, CqzstudioApp& app) {
  const std::string data = root + "data/";
  qztest::CopyTheBuildsDataFolder(data);
  qztest::WriteWholeFile(root + "fresh.dat", "[Root]\nTarvex_ARM=" + root + "\nTarvex_ARM_DATA=" + data + "\n");
  app.SetRootFileCandidates({root + "fresh.dat"});
  return root + "data";
}

// A fresh start from the data folder the build made (a private copy of its files): the
// build page of the Output pane starts with the three folders, with no error before
// them, and the default board's description is loaded. The session, to its close,
// writes nothing into the data folder: the user's config.xml is made in his own
// settings folder from the default there.
TEST_F(CqzstudioAppTest, AFreshStartFromTheBuildsDataFolderShowsNoErrorAndWritesNothingThere) {
  const qztest::UserFoldersOfATest user(tree_.path());
  const std::filesystem::path data = CopyTheBuildsDataFolder(tree_.path(), app_);
  const auto before = qztest::FilesBelow(data);
  ASSERT_TRUE(app_.InitInstance(Picturing(), tree_.path()));
  COutputWnd* output = app_.GetFrame()->GetOutputPane();
  output->PumpMessages();
  kQC_OutputWindow& build = output->BuildWindow();
  std::vector<std::string> lines;
  for (int i = 0; i < build.Model().GetLineCount(); ++i) lines.push_back(build.GetLine(i)->text);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "RootFile = " + tree_.path() + "fresh.dat");
  for (const std::string& line : lines) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
  EXPECT_GT(GetIDEConfiguration().targetInfo.GetLibraries().GetCount(), 0);
  EXPECT_TRUE(shown_.empty());
  app_.ExitInstance();
  EXPECT_EQ(qztest::FilesBelow(data), before);
  const std::string own = tree_.path() + "user/config/qzstudio/config.xml";
  ASSERT_TRUE(std::filesystem::is_regular_file(own));
  EXPECT_NE(qztest::ReadWholeFile(own).find("<dockingset"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(tree_.path() + "user/state/qzstudio"));
  EXPECT_TRUE(std::filesystem::is_directory(tree_.path() + "user/cache/qzstudio/tmp"));
}

// A start on a user's config.xml that does not read keeps it aside and says so in the
// Output pane, in the diagnostic log (in the folder the restored settings name, made
// for it) and on stderr.
TEST_F(CqzstudioAppTest, AStartOnADamagedSettingsFileSaysWhatItDid) {
  const qztest::UserFoldersOfATest user(tree_.path());
  CopyTheBuildsDataFolder(tree_.path(), app_);
  const std::string own = tree_.path() + "user/config/qzstudio/config.xml";
  std::filesystem::create_directories(tree_.path() + "user/config/qzstudio");
  qztest::WriteWholeFile(own, "<XML_kQ_Tarvex><configuration><ide>");
  const std::string line = qztest::RestoredLine(own);
  testing::internal::CaptureStderr();
  const bool started = app_.InitInstance(Picturing(), tree_.path());
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started);
  EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: THE FILE \"Tarvex_ARM\" WAS NOT LOADED DUE CONTENT ERRORS"});
  EXPECT_NE(told.find("qzstudio: " + line + "\n"), std::string::npos) << told;
  COutputWnd* output = app_.GetFrame()->GetOutputPane();
  output->PumpMessages();
  kQC_OutputWindow& build = output->BuildWindow();
  std::vector<std::string> lines;
  for (int i = 0; i < build.Model().GetLineCount(); ++i) lines.push_back(build.GetLine(i)->text);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1);
  const std::string log = qztest::ReadWholeFile(tree_.path() + "user/state/qzstudio/corelog.txt");
  EXPECT_NE(log.find("LOG: Msg=<" + line + ">"), std::string::npos) << log;
  app_.ExitInstance();
}

// A sample of the data folder named on the command line opens from the user's own
// copy in his documents folder, which his first start made of every sample, and the
// file choosers start there; to its close the session writes nothing into the data
// folder. A sheet of the data folder opens from its copy the same way.
TEST_F(CqzstudioAppTest, ASampleNamedOnTheCommandLineOpensFromTheUsersCopy) {
  const qztest::UserFoldersOfATest user(tree_.path());
  const std::filesystem::path data = CopyTheBuildsDataFolder(tree_.path(), app_);
  const auto before = qztest::FilesBelow(data);
  const std::string samples = tree_.path() + "user/documents/qzstudio/samples/";
  const QString named = QString::fromStdString((data / "samples/../samples/blinker/blinker.qzw").string());
  ASSERT_TRUE(app_.InitInstance(QStringList{named} + Picturing(), tree_.path()));
  EXPECT_EQ(std::string(GetWorkspaceState().GetProjectFile().GetSafeString()), samples + "blinker/blinker.qzw");
  EXPECT_EQ(app_.GetFrame()->windowTitle().toStdString(), "Tarvex - " + samples + "blinker/blinker.qzw");
  const IDEConfiguration& configuration = GetIDEConfiguration();
  EXPECT_EQ(std::string(configuration.ideOptions.folder_lastprojectdir.GetSafeString()), samples);
  EXPECT_EQ(std::string(configuration.directories.project.GetSafeString()), samples);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "samples")) {
    if (!entry.is_regular_file()) continue;
    const std::string copy = samples + entry.path().lexically_relative(data / "samples").string();
    EXPECT_EQ(qztest::ReadWholeFile(copy), qztest::ReadWholeFile(entry.path().string())) << copy;
  }
  EXPECT_TRUE(shown_.empty()) << shown_.front();
  app_.ExitInstance();
  EXPECT_EQ(qztest::FilesBelow(data), before);
}

TEST_F(CqzstudioAppTest, ASheetNamedOnTheCommandLineOpensFromTheUsersCopy) {
  GetWorkspaceState().ClearPaths();  // no workspace of an earlier start in this process
  const qztest::UserFoldersOfATest user(tree_.path());
  const std::filesystem::path data = CopyTheBuildsDataFolder(tree_.path(), app_);
  const auto before = qztest::FilesBelow(data);
  const QString named = QString::fromStdString((data / "samples/counter/counter.dfb").string());
  ASSERT_TRUE(app_.InitInstance(QStringList{named} + Picturing(), tree_.path()));
  const std::vector<QZ3BaseDoc*> documents = app_.GetFrame()->GetDocuments();
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(std::string(documents.front()->GetDocumentName()),
            tree_.path() + "user/documents/qzstudio/samples/counter/counter.dfb");
  app_.ExitInstance();
  EXPECT_EQ(qztest::FilesBelow(data), before);
}

// A workspace opened from the command line is the first of the recent workspaces, and
// the next start's File menu offers it.
TEST_F(CqzstudioAppTest, AWorkspaceOpenedAtTheStartIsOfferedAfterARestart) {
  // The user's project, outside the data folder.
  const qztest::TempFolder projects;
  const std::filesystem::path sample = std::filesystem::path(QZ_DATA_DIR) / "samples" / "counter";
  std::filesystem::copy(sample, projects.path() + "counter");
  const std::string workspace = projects.path() + "counter/counter.qzw";
  app_.SetRootFileCandidates({tree_.path() + "veltrona.dat"});
  QStringList arguments = Picturing();
  arguments.push_back(QString::fromStdString(workspace));
  ASSERT_TRUE(app_.InitInstance(arguments, tree_.path()));
  EXPECT_EQ(app_.GetFrame()->RecentFiles().Files(), std::vector<std::string>{workspace});
  app_.ExitInstance();

  // The last frame shut the dispatcher down, as a program's end does.
  GetDispatcher().Create(Dispatcher::kDefaultCapacity);
  CqzstudioApp restarted;
  restarted.SetRootFileCandidates({tree_.path() + "veltrona.dat"});
  ASSERT_TRUE(restarted.InitInstance(Picturing(), tree_.path()));
  const QAction* entry = restarted.GetFrame()->FindAction(kCmdRecentFile1);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(entry->text().toStdString(), "&1 " + workspace);
  EXPECT_FALSE(restarted.GetFrame()->FindAction(kCmdRecentFile2)->isVisible());
  restarted.ExitInstance();
}

// A start killed at the wrong moment leaves the settings store's lock empty (made, its
// owner not yet written in it) or naming a process that has ended. The store would wait
// for such a lock until it is 30 s old; the next start takes it at once, and the recent
// workspaces still read and write.
TEST_F(CqzstudioAppTest, AnAbandonedSettingsLockHoldsNoStart) {
  // Far above a start's time even on a loaded machine, far below the store's 30 s.
  constexpr qint64 kStartBoundMs = 10000;
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string store = tree_.path() + "settings/Veltrona Research/qzstudio.ini";
  const std::string earlier = tree_.path() + "earlier/earlier.qzw";
  const std::string later = tree_.path() + "later/later.qzw";
  const struct {
    const char* name;
    std::string text;
  } locks[] = {{"empty", ""},
               {"naming a process that ended",
                std::to_string(ended) + "\nqzstudio\n" + QSysInfo::machineHostName().toStdString() + "\n"}};
  CqzstudioApp::NameApplication();
  QSettings::setDefaultFormat(QSettings::IniFormat);
  for (const auto& lock : locks) {
    SCOPED_TRACE(lock.name);
    QSettings().setValue("Recent File List/File1", QString::fromStdString(earlier));
    qztest::WriteWholeFile(store + ".lock", lock.text);
    // The last frame shut the dispatcher down, as a program's end does.
    if (GetDispatcher().IsShutDown()) GetDispatcher().Create(Dispatcher::kDefaultCapacity);
    CqzstudioApp app;
    app.SetRootFileCandidates({tree_.path() + "veltrona.dat"});
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(app.InitInstance(Picturing(), tree_.path()));
    EXPECT_LT(started.elapsed(), kStartBoundMs);
    EXPECT_EQ(app.GetFrame()->RecentFiles().Files(), std::vector<std::string>{earlier});
    app.GetFrame()->AddRecentFile(later);
    EXPECT_EQ(QSettings().value("Recent File List/File2").toString().toStdString(), earlier);
    EXPECT_EQ(QSettings().value("Recent File List/File1").toString().toStdString(), later);
    app.ExitInstance();
    EXPECT_FALSE(std::filesystem::exists(store + ".lock"));
  }
}

TEST_F(CqzstudioAppTest, WithoutARootFileTheStartEnds) {
  app_.SetRootFileCandidates({tree_.path() + "absent.dat"});
  EXPECT_FALSE(app_.InitInstance(Picturing(), tree_.path()));
  EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: CAN'T FIND ANY OR SUITABLE ROOT FILE"});
  EXPECT_EQ(app_.GetFrame(), nullptr);
}

// A file named on the command line that is not there is told as a recent workspace gone
// is, naming it, and the start goes on with no workspace; one that is there but is no
// workspace keeps its own reason, told on stderr, and ends the start.
TEST_F(CqzstudioAppTest, AFileThatIsNotThereIsToldAndTheStartGoesOn) {
  qztest::WriteWholeFile(tree_.path() + "notes.qzw", "not a workspace\n");
  const struct {
    const char* name;
    bool started;
    std::vector<std::string> boxes;
    std::string told;
  } cases[] = {
      {"nothere/nothere.qzw", true, {WorkspaceManager::MissingDocumentText(tree_.path() + "nothere/nothere.qzw")}, ""},
      {"nothere/nothere.dfb", true, {WorkspaceManager::MissingDocumentText(tree_.path() + "nothere/nothere.dfb")}, ""},
      {"Main.fbd", true, {WorkspaceManager::MissingDocumentText(tree_.path() + "Main.fbd")}, ""},
      {"notes.qzw", false, {}, "qzstudio: cannot open " + tree_.path() + "notes.qzw: not a workspace file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    // The last frame shut the dispatcher down, as a program's end does.
    if (GetDispatcher().IsShutDown()) GetDispatcher().Create(Dispatcher::kDefaultCapacity);
    CqzstudioApp app;
    app.SetRootFileCandidates({tree_.path() + "veltrona.dat"});
    testing::internal::CaptureStderr();
    const bool started = app.InitInstance({QString::fromStdString(tree_.path() + c.name)}, tree_.path());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find(c.told.empty() ? "cannot open" : c.told) != std::string::npos, !c.told.empty()) << told;
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(shown_, c.boxes);
    if (started) {
      EXPECT_TRUE(app.GetFrame()->isVisible());
      EXPECT_EQ(GetWorkspaceManager().IsOpened(), 0);
      EXPECT_TRUE(app.GetFrame()->GetDocuments().empty());
    }
    app.ExitInstance();
  }
}

}  // namespace
