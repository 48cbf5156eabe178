// The program itself, started as a child process on a temporary root file and data
// folder: the picture of its window, one instance per runtime folder, a restart
// after a kill.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>
#include <string>

#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "platform/qt/tests/WindowManagerWindow.h"
#include "qzstudio/workspace/WorkspaceManager.h"
#include "testsupport/ProcessGone.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

constexpr int kRunMs = 60000;

// An X server of the test's own on a display it finds free, to look at the windows a
// program shows there; it ends with the object. No name where Xvfb is not installed.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return;
    // Without -noreset the server starts anew whenever its last client leaves, a look
    // at its windows among them, and refuses the program's connection meanwhile.
    server_.start(xvfb, {"-displayfd", "1", "-noreset", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    QElapsedTimer waited;
    waited.start();
    while (!server_.canReadLine() && server_.state() != QProcess::NotRunning && waited.elapsed() < kRunMs)
      server_.waitForReadyRead(100);
    const QByteArray number = server_.readLine().trimmed();
    if (!number.isEmpty()) name_ = ":" + number.toStdString();
  }
  // Ended as it asks to be, so that it takes its lock and socket files with it.
  ~VirtualDisplay() {
    server_.terminate();
    if (!server_.waitForFinished(kRunMs)) server_.kill();
    server_.waitForFinished();
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  const std::string& Name() const { return name_; }

 private:
  QProcess server_;
  std::string name_;
};

class QzstudioProgramTest : public ::testing::Test {
 protected:
  QzstudioProgramTest() : root_(QString::fromStdString(tree_.path())), rootFile_(root_ + "veltrona.dat") {
    QDir(root_).mkpath("data");
    QDir(root_).mkpath("runtime");
    QFile::setPermissions(root_ + "runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qztest::WriteWholeFile(tree_.path() + "data/config.xml", qztest::ReadWholeFile(QZ_DEFAULT_CONFIG));
    qztest::WriteWholeFile(tree_.path() + "data/component.xml", qztest::ReadWholeFile(QZ_DATA_DIR "/component.xml"));
    qztest::WriteWholeFile(tree_.path() + "veltrona.dat",
                           "[Root]\nTarvex_ARM=" + tree_.path() + "\nTarvex_ARM_DATA=" + tree_.path() + "data\n");
  }

  QProcessEnvironment Environment(bool offscreen) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QZSTUDIO_ROOT_FILE", rootFile_);
    env.insert("XDG_RUNTIME_DIR", root_ + "runtime");
    env.insert("XDG_CONFIG_HOME", root_ + "config");
    env.insert("XDG_STATE_HOME", root_ + "state");
    env.insert("XDG_CACHE_HOME", root_ + "cache");
    env.insert("XDG_DOCUMENTS_DIR", root_ + "documents");
    env.insert("HOME", root_);
    if (offscreen) {
      env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
      env.remove("QT_QPA_PLATFORM");
      // The X platform's system libraries (xkbcommon, D-Bus) read past their strings'
      // ends and keep allocations to the end: a sanitizer build checks this program
      // strictly offscreen only.
      env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0:strict_string_checks=0");
    }
    return env;
  }

  // Starts the program (under `wrapper` when given) with `arguments`.
  void Start(QProcess& process, const QStringList& arguments, bool offscreen = true,
             const QStringList& wrapper = {}) const {
    process.setProcessEnvironment(Environment(offscreen));
    process.setWorkingDirectory(root_);
    if (wrapper.isEmpty()) {
      process.start(QZSTUDIO_EXE, arguments);
    } else {
      process.start(wrapper.front(), wrapper.mid(1) + QStringList{QZSTUDIO_EXE} + arguments);
    }
    ASSERT_TRUE(process.waitForStarted());
  }

  int Finish(QProcess& process) const {
    EXPECT_TRUE(process.waitForFinished(kRunMs)) << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  // The user's config.xml, made from the data folder's default at the first start.
  std::string Config() const { return qztest::ReadWholeFile(tree_.path() + "config/qzstudio/config.xml"); }

  // The picture shows the background, the toolbar area and the Output tabs, and the
  // user's config.xml holds the docking set.
  void CheckScreenshot(const QString& png) const {
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 600);
    int border = 0, field = 0;
    for (int y = 0; y < image.height(); y += 2) {
      for (int x = 0; x < image.width(); x += 2) {
        const QRgb p = image.pixel(x, y) & 0xFFFFFF;
        border += p == 0x000040;
        field += p == 0x2A0000;
      }
    }
    EXPECT_GT(border, 100);
    EXPECT_GT(field, 1000);
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_string(Config().c_str()));
    EXPECT_EQ(saved.select_nodes("//docking/dockingset[@id='1']/toolbars/toolbar").size(), 4u);
  }

  qztest::TempFolder tree_;
  QString root_;
  QString rootFile_;  // the root file the program is told of
};

TEST_F(QzstudioProgramTest, PicturesItsWindowOffscreen) {
  QProcess program;
  Start(program, {"--screenshot", root_ + "shot.png"});
  EXPECT_EQ(Finish(program), 0);
  CheckScreenshot(root_ + "shot.png");
}

// Without a display the program says so and how to run it, and ends with 1 (the
// toolkit would abort it), whatever its command line.
TEST_F(QzstudioProgramTest, WithoutADisplayItSaysSoAndEndsWithOne) {
  for (const QStringList& arguments : {QStringList{}, QStringList{"--bogus"}}) {
    QProcess program;
    QProcessEnvironment env = Environment(true);
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
    program.setProcessEnvironment(env);
    program.start(QZSTUDIO_EXE, arguments);
    ASSERT_TRUE(program.waitForStarted());
    EXPECT_EQ(Finish(program), 1) << arguments.join(' ').toStdString();
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(told.contains("qzstudio: there is no display to show the window on (DISPLAY is not set)"))
        << told.toStdString();
    EXPECT_TRUE(told.contains("scripts/run.sh")) << told.toStdString();
    EXPECT_TRUE(told.contains(QString("xvfb-run -a ") + QZSTUDIO_EXE)) << told.toStdString();
  }
}

TEST_F(QzstudioProgramTest, PicturesItsWindowOnAVirtualDisplay) {
  const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
  if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
  QProcess program;
  Start(program, {"--screenshot", root_ + "shot.png"}, false, {xvfb, "-a", "-s", "-screen 0 1280x1024x24"});
  EXPECT_EQ(Finish(program), 0);
  CheckScreenshot(root_ + "shot.png");
  EXPECT_EQ(QImage(root_ + "shot.png").width(), 1280);
}

// A workspace file on the command line opens in the WorkSpace pane; a file that is
// not a workspace ends the start.
TEST_F(QzstudioProgramTest, OpensAWorkspaceFileFromTheCommandLine) {
  WorkspaceManager& ws = GetWorkspaceManager();
  ws.CreateDefaultTree(0, nullptr, 1);
  TreeNode project = kNoNode, sources = kNoNode;
  ws.AddProject("Plant", &project, &sources);
  const std::string folder = tree_.path();
  ws.AddSheetItem(nullptr, sources, "Main", (folder + "Main.fbd").c_str(), folder.c_str(), nullptr, 1, 88);
  ASSERT_EQ(ws.SaveWorkspaceFile((folder + "plant.qzw").c_str()), 1);
  ws.Close();
  const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
  QProcess program;
  if (xvfb.isEmpty()) {
    Start(program, {root_ + "plant.qzw", "--screenshot", root_ + "shot.png"});
  } else {
    Start(program, {root_ + "plant.qzw", "--screenshot", root_ + "shot.png"}, false,
          {xvfb, "-a", "-s", "-screen 0 1280x1024x24"});
  }
  EXPECT_EQ(Finish(program), 0);
  CheckScreenshot(root_ + "shot.png");

  qztest::WriteWholeFile(folder + "not.qzw", "plain text");
  QProcess refused;
  Start(refused, {root_ + "not.qzw", "--screenshot", root_ + "refused.png"});
  EXPECT_NE(Finish(refused), 0);
  EXPECT_FALSE(QFile::exists(root_ + "refused.png"));
}

// A workspace named relative to the folder the program starts in, as from a shell in
// the folder that holds a copy of the scaling sample, is taken from that folder once:
// the title of the program's window on the screen and the File menu's recent
// workspaces name it whole.
TEST_F(QzstudioProgramTest, OpensAWorkspaceNamedRelativeToTheStartingFolder) {
  const VirtualDisplay display;
  if (display.Name().empty()) GTEST_SKIP() << "Xvfb is not installed";
  std::filesystem::copy(QZ_DATA_DIR "/samples/scaling", tree_.path() + "scaling",
                        std::filesystem::copy_options::recursive);
  const QString settings = root_ + "config/Veltrona Research/qzstudio.ini";
  const auto firstRecent = [&settings] {
    return QSettings(settings, QSettings::IniFormat).value("Recent File List/File1").toString();
  };
  QProcess program;
  Start(program, {"scaling/scaling.qzw"}, false, {"env", QString::fromStdString("DISPLAY=" + display.Name())});
  // The window is titled before the recent workspaces are written: both are waited for.
  std::string title;
  QElapsedTimer waited;
  waited.start();
  while ((title.empty() || firstRecent().isEmpty()) && program.state() == QProcess::Running &&
         waited.elapsed() < kRunMs) {
    for (const std::string& shown : platform::testing::WindowTitlesShown(display.Name())) {
      if (shown.rfind("Tarvex - ", 0) == 0) title = shown;
    }
    program.waitForFinished(20);
  }
  program.kill();
  program.waitForFinished();
  EXPECT_EQ(title, "Tarvex - " + tree_.path() + "scaling/scaling.qzw") << program.readAllStandardError().toStdString();
  EXPECT_EQ(firstRecent(), root_ + "scaling/scaling.qzw");
}

// A sheet file on the command line opens in its window: the picture, taken once the
// window has settled, shows the sheet between its rulers, with the "Diagram" and
// "Summary" tabs, as the active document with its commands offered. The run starts in
// the test's folder and names the files relative to it, as a run from a shell in the
// user's folder does: the picture holds no name of the random folder.
TEST_F(QzstudioProgramTest, OpensASheetFileFromTheCommandLine) {
  qztest::WriteWholeFile(tree_.path() + "start_stop.dfb",
                         qztest::ReadWholeFile(QZ_DATA_DIR "/samples/start_stop/start_stop.dfb"));
  qztest::WriteWholeFile(tree_.path() + "here.dat", "[Root]\nTarvex_ARM=./\nTarvex_ARM_DATA=data\n");
  rootFile_ = "here.dat";
  QProcess program;
  Start(program, {"start_stop.dfb", "--screenshot", root_ + "sheet.png"});
  EXPECT_EQ(Finish(program), 0) << program.readAllStandardError().toStdString();
  EXPECT_TRUE(MatchesGolden(QImage(root_ + "sheet.png").convertToFormat(QImage::Format_RGB32),
                            TestDataPath("program_start_stop_sheet.png"), ImageTolerance{24, 40}));
}

// The usage needs no screen at all.
TEST_F(QzstudioProgramTest, HelpPrintsTheUsageWithoutAScreen) {
  QProcess program;
  QProcessEnvironment env = Environment(false);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  program.setProcessEnvironment(env);
  program.start(QZSTUDIO_EXE, {"--help"});
  ASSERT_TRUE(program.waitForStarted());
  EXPECT_EQ(Finish(program), 0);
  EXPECT_TRUE(program.readAllStandardOutput().startsWith("usage: qzstudio"));
}

// Every refused start says why on stderr (no screen is visible offscreen) and ends
// with a non-zero exit.
TEST_F(QzstudioProgramTest, RefusedStartsSayWhy) {
  WorkspaceManager& ws = GetWorkspaceManager();
  ws.CreateDefaultTree(0, nullptr, 1);
  TreeNode project = kNoNode, sources = kNoNode;
  ws.AddProject("Plant", &project, &sources);
  ASSERT_EQ(ws.SaveWorkspaceFile((tree_.path() + "plant.qzw").c_str()), 1);
  ws.Close();
  const std::string whole = qztest::ReadWholeFile(tree_.path() + "plant.qzw");
  qztest::WriteWholeFile(tree_.path() + "cut.qzw", whole.substr(0, 40));
  qztest::WriteWholeFile(tree_.path() + "damaged.qzw", "plain text");
  qztest::WriteWholeFile(tree_.path() + "Main.dfb", whole);
  qztest::WriteWholeFile(tree_.path() + "Main.txt", whole);
  const struct {
    QStringList arguments;
    const char* told;
  } cases[] = {
      {{root_ + "damaged.qzw"}, "damaged.qzw: not a workspace file"},
      {{root_ + "cut.qzw"}, "cut.qzw: not a workspace file"},
      {{root_ + "Main.dfb"}, "Main.dfb: it is not a sheet file"},
      {{root_ + "Main.txt"}, "Main.txt: only a workspace file (.qzw) or a sheet file (.dfb, .fbd) opens"},
      {{"--verbose"}, "unknown option --verbose"},
      {{root_ + "plant.qzw", root_ + "cut.qzw"}, "only one workspace file opens at a time"},
  };
  for (const auto& c : cases) {
    QProcess program;
    Start(program, c.arguments);
    EXPECT_EQ(Finish(program), 1) << c.told;
    const QByteArray told = program.readAllStandardError();
    EXPECT_NE(told.indexOf(c.told), -1) << told.toStdString();
  }
}

// Without a runtime folder the lock lives in the user's own folder of the temporary
// folder, named after the display.
TEST_F(QzstudioProgramTest, WithoutARuntimeFolderTheLockIsTheUsersOwn) {
  QDir(root_).mkpath("tmp");
  QProcessEnvironment env = Environment(true);
  env.remove("XDG_RUNTIME_DIR");
  env.insert("TMPDIR", root_ + "tmp");
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(QZSTUDIO_EXE, QStringList{});
  ASSERT_TRUE(first.waitForStarted());
  const QString socket = QString("%1tmp/qzstudio-%2/qzstudio.offscreen.instance").arg(root_).arg(::getuid());
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(socket) && waited.elapsed() < kRunMs) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(socket));
  EXPECT_EQ(QFile::permissions(QFileInfo(socket).path()) & 0x0077, 0);  // no group or other bits
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(QZSTUDIO_EXE, QStringList{});
  ASSERT_TRUE(second.waitForStarted());
  EXPECT_EQ(Finish(second), 1);
  EXPECT_NE(second.readAllStandardError().indexOf("qzstudio: A program instance is already active."), -1);
  first.kill();
  first.waitForFinished();
}

TEST_F(QzstudioProgramTest, ASecondInstanceReportsAndLeavesConfigXmlAloneAndAKilledOneIsReplaced) {
  QProcess first;
  Start(first, {});
  QElapsedTimer waited;
  waited.start();
  while ((!QFile::exists(root_ + "runtime/qzstudio.offscreen.instance") || Config().empty()) &&
         waited.elapsed() < kRunMs)
    QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(root_ + "runtime/qzstudio.offscreen.instance"));
  const std::string before = Config();
  ASSERT_FALSE(before.empty()) << "the user's config.xml made at the first start";

  QProcess second;
  Start(second, {"--screenshot", root_ + "second.png"});
  EXPECT_EQ(Finish(second), 1);
  EXPECT_NE(second.readAllStandardError().indexOf("A program instance is already active."), -1);
  EXPECT_FALSE(QFile::exists(root_ + "second.png"));
  EXPECT_EQ(Config(), before);

  first.kill();
  first.waitForFinished();
  EXPECT_EQ(Config(), before);
  QProcess third;
  Start(third, {"--screenshot", root_ + "third.png"});
  EXPECT_EQ(Finish(third), 0);
  EXPECT_TRUE(QFile::exists(root_ + "third.png"));
}

// The process id the line of a started simulated controller names; -1 without one.
int SimulatorId(const std::string& told) {
  const std::string marker = "(plcsim_link, process ";
  const std::size_t at = told.find(marker);
  return at == std::string::npos ? -1 : std::atoi(told.c_str() + at + marker.size());
}

// With --simulator the program starts the simulated controller for a configuration
// that names no controller, tells where it answers in one line, and ends it as it
// ends; a configuration naming a controller, or a program that cannot be started,
// is told instead.
TEST_F(QzstudioProgramTest, StartsTheSimulatedControllerForAConfigurationThatNamesNone) {
  const std::string fresh = qztest::ReadWholeFile(QZ_DEFAULT_CONFIG);
  std::string lan = fresh;
  const std::string serialType = "<port_type type=\"1\"";
  ASSERT_NE(lan.find(serialType), std::string::npos);
  lan.replace(lan.find(serialType), serialType.size(), "<port_type type=\"3\"");
  const struct {
    const std::string* config;
    const char* program;
    std::string told;
  } cases[] = {
      {&fresh, PLCSIM_LINK, "qzstudio: The simulated controller (plcsim_link, process "},
      {&lan, PLCSIM_LINK,
       "qzstudio: Project > Port... names the controller at 192.168.1.100: no simulated controller was started.\n"},
      {&fresh, "/nonexistent/plcsim_link",
       "qzstudio: The simulated controller could not be started: /nonexistent/plcsim_link: No such file or "
       "directory\n"},
  };
  for (const auto& c : cases) {
    QDir().mkpath(QString::fromStdString(tree_.path() + "config/qzstudio"));
    qztest::WriteWholeFile(tree_.path() + "config/qzstudio/config.xml", *c.config);
    QProcess program;
    Start(program, {"--simulator", c.program, "--screenshot", root_ + "shot.png"});
    EXPECT_EQ(Finish(program), 0) << c.told;
    const std::string told = program.readAllStandardOutput().toStdString();
    EXPECT_EQ(told.rfind(c.told, 0), 0u) << told;
    const int simulator = SimulatorId(told);
    EXPECT_EQ(simulator > 0, c.program == std::string(PLCSIM_LINK) && c.config == &fresh) << told;
    if (simulator > 0) {
      EXPECT_NE(told.find(" answers at 127.0.0.1:"), std::string::npos) << told;
      EXPECT_TRUE(qztest::WaitProcessGone(simulator, std::chrono::seconds(30))) << told;
    }
  }
}

// A killed program leaves no simulated controller behind: it ends with its parent.
TEST_F(QzstudioProgramTest, AKilledProgramLeavesNoSimulatedController) {
  QProcess program;
  Start(program, {"--simulator", PLCSIM_LINK});
  std::string told;
  QElapsedTimer waited;
  waited.start();
  while (told.find('\n') == std::string::npos && waited.elapsed() < kRunMs) {
    program.waitForReadyRead(100);
    told += program.readAllStandardOutput().toStdString();
  }
  const int simulator = SimulatorId(told);
  ASSERT_GT(simulator, 0) << told;
  program.kill();
  program.waitForFinished();
  EXPECT_TRUE(qztest::WaitProcessGone(simulator, std::chrono::seconds(30)));
}

}  // namespace
