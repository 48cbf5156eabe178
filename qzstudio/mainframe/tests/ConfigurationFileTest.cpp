/*
 * Loads, changes and saves the IDE's XML configuration in a temporary folder, and checks both the
 * session's values and the file left behind. The fixture binds one configuration and one docking
 * layout to the file object: Load fills the configuration, a test alters it, and Save writes it
 * back. Saved files are parsed again directly, apart from Load. Message boxes and output lines are
 * recorded, as a load or save that goes wrong is told there. The later tests cover damaged,
 * unwritable and randomly altered files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/UserFolders.h"
#include "commons/xml/IDEConfiguration.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "qzstudio/core/DockingLayout.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/mainframe/ConfigurationFile.h"
#include "qzstudio/mainframe/tests/DamagedConfigurations.h"
#include "testsupport/Mutate.h"
#include "testsupport/RunWithoutRoot.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Most sections are empty; the few values serve as marks to find again after a save. The `keep`
// element is there to show that a save carries over what it has no section for.
constexpr const char* kConfig =
    "<?xml version=\"1.0\"?>\n"
    "<XML_kQ_Tarvex><configuration>"
    "<ide><misc/><docking/><colors><colorid_5 rgb=\"255\"/></colors><sheet/><printer/><debug/>"
    "<comm><port_type type=\"3\"/><serial_commport port=\"4\" baudrate=\"9600\"/></comm></ide>"
    "<directories><project path=\"/custom/projects\"/></directories>"
    "<modbus/><devandperiph/><keep me=\"1\"/>"
    "</configuration></XML_kQ_Tarvex>\n";

using qztest::RunWithoutRoot;

// Stores the kind character before the text, so a warning line begins with W and an error line
// with E.
class BuildTab : public OutputReceiver {
 public:
  void AddMessage(char kind, const char* text) override { lines.push_back(std::string(1, kind) + text); }
  std::vector<std::string> lines;
};

// The order of the members matters, since they are built in the order they are declared: file_
// takes configuration_ and layout_, and path_ and defaults_ are made from folder_.
class ConfigurationFileTest : public ::testing::Test {
 protected:
  ConfigurationFileTest()
      : layout_([](uint8_t, int32_t id, DockingPaneState& out) {
          // Only the standard toolbar gets row 1, so a saved row shows that the state of the right
          // toolbar was stored.
          out.row = id == kToolbarStandard ? 1 : 0;
          return 1;
        }),
        file_(configuration_, layout_,
              [this] {
                // Handed to the file object to bring the layout's state up to date for a save. The
                // count shows how often it was asked.
                ++captures_;
                for (const int32_t id : {kToolbarLibrary, kToolbarStandard, kToolbarCompile, kToolbarDiagramTools})
                  layout_.CaptureState(DOCKINGSET_EDIT, id);
              }),
        path_(folder_.path() + "config.xml") {
    // Boxes are recorded and answered with OK, so no test waits for a user.
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          shown_.push_back(text);
          return int{platform::kAnswerOk};
        });
    SetOutputWnd(&buildTab_);
  }
  // The receiver and the message handler refer to this fixture and must be withdrawn before its
  // members are destroyed.
  ~ConfigurationFileTest() override {
    SetOutputWnd(nullptr);
    platform::SetMessageHandler(previous_);
  }

  int32_t Load() { return file_.Load(path_, defaults_, folder_.path(), folder_.path()); }
  pugi::xml_document Saved() const {
    pugi::xml_document doc;
    doc.load_file(path_.c_str());
    return doc;
  }
  // A missing node or attribute gives an empty string, so comparing with a non-empty text also
  // proves that the attribute is there.
  static std::string Attribute(const pugi::xml_document& doc, const char* path, const char* name) {
    return doc.select_node(path).node().attribute(name).value();
  }

  qztest::TempFolder folder_;
  IDEConfiguration configuration_;
  DockingLayout layout_;
  ConfigurationFile file_;
  std::string path_;
  // The data folder's default; none unless a test writes it.
  std::string defaults_ = folder_.path() + "defaults.xml";
  int captures_ = 0;
  std::vector<std::string> shown_;
  BuildTab buildTab_;
  platform::MessageHandler previous_;
};

// No default exists here either, so nothing can replace the missing file and the load answers 0.
TEST_F(ConfigurationFileTest, AMissingFileNamesTarvexArmAndKeepsTheDefaults) {
  const uint32_t baud = configuration_.comm.serialBaudRate;
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: CAN'T OPEN THE XML CONFIGURATION FILE \"Tarvex_ARM\""});
  EXPECT_EQ(configuration_.comm.serialBaudRate, baud);
}

// The first start makes the user's file from the data folder's default, giving the
// folders a session writes to the user; after that the user's file is his own. The
// data folder is only read.
TEST_F(ConfigurationFileTest, TheUsersFileIsMadeFromTheDefaultOnce) {
  // The data folder is kept apart from the user's, so that listing it at the end shows whether
  // anything was written into it.
  const qztest::TempFolder data;
  const std::string defaults = data.path() + "config.xml";
  const std::string text =
      "<?xml version=\"1.0\"?>\n<XML_kQ_Tarvex><configuration><ide><misc><folder_log path=\"" + data.path() +
      "log\"/></misc></ide><directories><project path=\"/custom/projects\"/></directories></configuration>"
      "</XML_kQ_Tarvex>\n";
  qztest::WriteWholeFile(defaults, text);
  // Neither "home" nor ".config" exists yet; making the user's file has to create them.
  const std::string own = folder_.path() + "home/.config/qzstudio/config.xml";
  ASSERT_TRUE(ConfigurationFile::MakeUserFile(own, defaults, data.path()));
  path_ = own;
  EXPECT_EQ(Load(), 1);
  // The log folder lay inside the data folder and is moved to the user's state folder. The project
  // folder lay outside it and stays as it was.
  EXPECT_EQ(std::string(configuration_.ideOptions.folder_log.GetSafeString()), UserFolders::State());
  EXPECT_EQ(std::string(configuration_.directories.project.GetSafeString()), "/custom/projects");
  struct stat st {};
  ASSERT_EQ(::stat((folder_.path() + "home/.config").c_str(), &st), 0);
  // The new folder is open to its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  file_.Save(own, 1);
  const std::string saved = qztest::ReadWholeFile(own);
  // The default now differs from the user's file, so a second copy would show in the comparison
  // below.
  qztest::WriteWholeFile(defaults, kConfig);
  EXPECT_TRUE(ConfigurationFile::MakeUserFile(own, defaults, data.path()));
  EXPECT_EQ(qztest::ReadWholeFile(own), saved);
  EXPECT_EQ(qztest::ReadWholeFile(defaults), kConfig);
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFolder(data.path(), names));
  EXPECT_EQ(names, std::vector<std::string>{"config.xml"});
}

// Without a default, or where the user's folder cannot be made, there is no file.
TEST_F(ConfigurationFileTest, NoUsersFileWithoutADefaultOrAPlace) {
  EXPECT_FALSE(ConfigurationFile::MakeUserFile(folder_.path() + "own/config.xml", folder_.path() + "none.xml", "/"));
  EXPECT_FALSE(platform::PathExists(folder_.path() + "own/config.xml"));
  qztest::WriteWholeFile(path_, kConfig);
  // path_ is a plain file here, so no folder can be made beneath it, whatever the rights of the
  // account.
  EXPECT_FALSE(ConfigurationFile::MakeUserFile(path_ + "/own/config.xml", path_, folder_.path()));
}

// With no default the session goes on with its built-in values. Saving then writes a complete file
// with directories and four toolbars, and the damaged text is found beside it under ".bad".
TEST_F(ConfigurationFileTest, ADamagedFileWithoutADefaultShowsTheOtherBoxAndIsKeptAsBad) {
  qztest::WriteWholeFile(path_, "<XML_kQ_Tarvex><configuration>");
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: THE FILE \"Tarvex_ARM\" WAS NOT LOADED DUE CONTENT ERRORS"});
  file_.Save(path_, 1);
  EXPECT_EQ(qztest::ReadWholeFile(path_ + ".bad"), "<XML_kQ_Tarvex><configuration>");
  const pugi::xml_document saved = Saved();
  EXPECT_EQ(saved.select_nodes("//docking/dockingset[@id='1']/toolbars/toolbar").size(), 4u);
  EXPECT_FALSE(saved.select_node("//directories/project").node().empty());
}

// The data folder's default, as the user's file is at his first start.
constexpr const char* kDefaults =
    "<?xml version=\"1.0\"?>\n"
    "<XML_kQ_Tarvex><configuration>"
    "<ide><misc><folder_lastprojectdir path=\"/data/samples/\"/><folder_log path=\"{default}\"/></misc>"
    "<docking/><colors/><sheet/><printer/><debug/><comm/></ide>"
    "<directories><appdata path=\"/data/targets/Kestrel/\"/><slifiles path=\"/data/\"/>"
    "<project path=\"/data/samples/\"/></directories>"
    "<modbus/></configuration></XML_kQ_Tarvex>\n";

// A damaged file gives way to the default at its start, and the next start finds the
// default's folders (the symbol libraries, the boards, the projects) in the file the
// first one saved, with nothing more to say.
TEST_F(ConfigurationFileTest, ADamagedFileGivesWayToTheDefaultAtThisStartAndTheNext) {
  qztest::WriteWholeFile(defaults_, kDefaults);
  std::vector<std::string> logged;
  // The handler refers to the local `logged`, so the previous one is put back at the end of the
  // test.
  const LogMessageHandler previous =
      SetLogMessageHandler([&logged](const LogMessageReport& report) { logged.emplace_back(report.text); });
  for (const qztest::ConfigurationDamage& damage : qztest::kConfigurationDamages) {
    SCOPED_TRACE(damage.name);
    const std::string damaged = damage.make(kDefaults);
    qztest::WriteWholeFile(path_, damaged);
    // Removes the copy kept in the round before, so that a ".bad" file found below belongs to this
    // damage.
    std::remove((path_ + ".bad").c_str());
    shown_.clear();
    buildTab_.lines.clear();
    logged.clear();
    testing::internal::CaptureStderr();
    // Two starts in one process. The configuration is reset before each, so the second start can
    // take the folders only from what it loads and not from values left in memory.
    for (int start = 0; start < 2; ++start) {
      configuration_ = IDEConfiguration();
      EXPECT_EQ(Load(), 1);
      EXPECT_EQ(std::string(configuration_.directories.slifiles.GetSafeString()), "/data/");
      EXPECT_EQ(std::string(configuration_.directories.appdata.GetSafeString()), "/data/targets/Kestrel/");
      EXPECT_EQ(std::string(configuration_.ideOptions.folder_lastprojectdir.GetSafeString()), "/data/samples/");
      file_.Save(path_, 1);
    }
    // The capture spans both starts. Exactly one line, one box and one log entry are expected
    // below, which proves that the second start had nothing to tell.
    const std::string told = testing::internal::GetCapturedStderr();
    const std::string line = qztest::RestoredLine(path_);
    // Damage that is not marked as kept still ends with the default's folders, but without a box,
    // a copy or an output line.
    if (!damage.kept) {
      EXPECT_TRUE(shown_.empty());
      EXPECT_FALSE(platform::PathExists(path_ + ".bad"));
      EXPECT_TRUE(buildTab_.lines.empty());
      continue;
    }
    EXPECT_EQ(shown_, std::vector<std::string>{"FATAL: THE FILE \"Tarvex_ARM\" WAS NOT LOADED DUE CONTENT ERRORS"});
    EXPECT_EQ(qztest::ReadWholeFile(path_ + ".bad"), damaged);
    EXPECT_EQ(buildTab_.lines, std::vector<std::string>{"W" + line + "\n"});
    EXPECT_EQ(logged, std::vector<std::string>{line});
    EXPECT_EQ(told, "qzstudio: " + line + "\n");
  }
  SetLogMessageHandler(previous);
}

// A folder the session does not know is saved as the file names it, never empty.
TEST_F(ConfigurationFileTest, ASaveKeepsAKnownFolderThatTheSessionLacks) {
  qztest::WriteWholeFile(path_, kConfig);
  ASSERT_EQ(Load(), 1);
  // The first save puts "/mine/" into the file. Then both folders are emptied in the session, and
  // the second save must leave the file's "/custom/projects" and "/mine/" in place.
  configuration_.ideOptions.folder_lastprojectdir = "/mine/";
  file_.Save(path_, 1);
  configuration_.directories.project = "";
  configuration_.ideOptions.folder_lastprojectdir = "";
  file_.Save(path_, 1);
  const pugi::xml_document saved = Saved();
  EXPECT_EQ(Attribute(saved, "//directories/project", "path"), "/custom/projects");
  EXPECT_EQ(Attribute(saved, "//ide/misc/folder_lastprojectdir", "path"), "/mine/");
}

// With 0 as its second argument Save writes the modified sections only. The project folder and the
// port type are changed in memory as well, and the file must still hold the values it was read
// with.
TEST_F(ConfigurationFileTest, SavingModifiedSectionsLeavesDirectoriesAndCommunicationAsRead) {
  qztest::WriteWholeFile(path_, kConfig);
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(configuration_.comm.portType, 3);
  configuration_.directories.project = "/elsewhere";
  configuration_.comm.portType = 1;
  configuration_.ideOptions.display.colours[5].colour = 0x123456;
  configuration_.ideOptions.SetModified(1);
  // Starts as false, so that true can come only from Save. The return value is 0 here although the
  // file was written, so it does not tell success.
  bool written = false;
  EXPECT_EQ(file_.Save(path_, 0, &written), 0);
  EXPECT_TRUE(written);
  const pugi::xml_document saved = Saved();
  EXPECT_EQ(Attribute(saved, "//directories/project", "path"), "/custom/projects");
  EXPECT_EQ(Attribute(saved, "//ide/comm/port_type", "type"), "3");
  // Colours are stored in decimal: 0x123456 is saved as 1193046.
  EXPECT_EQ(Attribute(saved, "//ide/colors/colorid_5", "rgb"), std::to_string(0x123456));
  EXPECT_EQ(Attribute(saved, "//configuration/keep", "me"), "1");
  // The docking state is captured in a partial save too, and just once.
  EXPECT_EQ(captures_, 1);
}

// With 1 as its second argument Save also writes sections that were not marked as modified, so the
// new project folder reaches the file this time.
TEST_F(ConfigurationFileTest, TheFullSaveWritesEverySectionAndTheDockingSet) {
  qztest::WriteWholeFile(path_, kConfig);
  ASSERT_EQ(Load(), 1);
  configuration_.directories.project = "/elsewhere";
  file_.Save(path_, 1);
  const pugi::xml_document saved = Saved();
  EXPECT_EQ(Attribute(saved, "//directories/project", "path"), "/elsewhere");
  std::vector<std::string> ids;
  for (const pugi::xpath_node& toolbar : saved.select_nodes("//docking/dockingset[@id='1']/toolbars/toolbar"))
    ids.push_back(toolbar.node().attribute("id").value());
  EXPECT_EQ(ids, (std::vector<std::string>{"89", "738", "117", "93"}));
  // The standard toolbar is the one with id 117, the only one given row 1 by the fixture.
  EXPECT_EQ(Attribute(saved, "//docking/dockingset[@id='1']/toolbars/toolbar[@id='117']", "rowidx"), "1");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ConfigurationFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  qztest::WriteWholeFile(path_, kConfig);
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(chmod(path_.c_str(), 0644), 0);
  // A folder without write permission takes no new or renamed files, although the configuration
  // file itself remains writable to its owner.
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  // Root is not held back by permission bits, so the save goes through RunWithoutRoot. The lambda
  // returns the number of failed checks: 0 means that nothing was reported as written, one box was
  // shown and one output line of kind E was sent.
  const int failures = RunWithoutRoot([&] {
    bool written = true;
    file_.Save(path_, 1, &written);
    return (written ? 1 : 0) + (shown_.size() == 1 ? 0 : 1) + (buildTab_.lines.size() == 1 ? 0 : 1) +
           (buildTab_.lines.empty() || buildTab_.lines[0][0] != 'E' ? 1 : 0);
  });
  // Gives the folder its write permission back, without which its contents could not be removed.
  chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(qztest::ReadWholeFile(path_), kConfig);
}

// Mutated files load, filled from the default, or give way to it after a box; a loaded
// one saves into a file that parses and loads again.
TEST_F(ConfigurationFileTest, MutatedFilesAreReadSafely) {
  qztest::WriteWholeFile(defaults_, kDefaults);
  // A fixed seed gives the same 150 files on every run, so a failing round can be repeated.
  std::mt19937 rng(1430);
  for (int round = 0; round < 150; ++round) {
    qztest::WriteWholeFile(path_, qztest::Mutated(std::string(kConfig), rng, 6));
    shown_.clear();
    // A new configuration for each round keeps values of an earlier file out of this one. The file
    // object gets no capture callback, so saving must also work without one.
    IDEConfiguration fresh;
    ConfigurationFile file(fresh, layout_, {});
    if (file.Load(path_, defaults_, folder_.path(), folder_.path()) == 0) {
      // A refused file must be told in exactly one box; there is nothing to save, and the round
      // ends.
      EXPECT_EQ(shown_.size(), 1u);
      continue;
    }
    bool written = false;
    file.Save(path_, 1, &written);
    EXPECT_TRUE(written);
    EXPECT_EQ(file.Load(path_, defaults_, folder_.path(), folder_.path()), 1);
  }
}

}  // namespace
