/*
 * Checks how the program finds its folders: IniFile reads single values from ini text,
 * RootFile::Read takes the program and data folders from one root file, Search tries candidates in
 * turn, and Candidates lists where to look. The fixture builds folders and root files in a
 * temporary tree while ShownMessages records the boxes, so a test can tell a silent refusal from
 * one that shows a message.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/MessageBox.h"
#include "qzstudio/mainframe/IniFile.h"
#include "qzstudio/mainframe/RootFile.h"
#include "testsupport/Mutate.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

// Records the message boxes while it lives.
class ShownMessages {
 public:
  ShownMessages() {
    // The handler holds a pointer to this object, so the destructor must put the previous one back
    // before texts goes away.
    previous_ = platform::SetMessageHandler(
        [this](const std::string&, const std::string& text, platform::MessageButtons, platform::MessageIcon) {
          texts.push_back(text);
          return int{platform::kAnswerOk};
        });
  }
  ~ShownMessages() { platform::SetMessageHandler(previous_); }
  std::vector<std::string> texts;

 private:
  platform::MessageHandler previous_;
};

TEST(IniFileTest, NamesIgnoreCaseLinesMayEndInCrLfValuesAreTrimmedAndCut) {
  const std::string longValue(600, 'v');
  // The key under [Other] must not leak into [Root]: asking Root for it has to give the default
  // "d" and not "wrong".
  const IniFile ini("; comment\r\n[Other]\r\nkey=wrong\r\n[ root ]\r\n  TARVEX_arm = \"/opt/q\" \r\nlong=" + longValue +
                    "\r\nempty=\r\n");
  // Section and key match although their case and the blanks around them differ, and the value
  // loses its quotes and outer blanks.
  EXPECT_EQ(ini.Read("Root", "Tarvex_ARM", "d"), "/opt/q");
  EXPECT_EQ(ini.Read("ROOT", "long", "d"), std::string(IniFile::kMaxValue, 'v'));
  // A key that is present but empty gives the empty string; the default is for a missing key or
  // section.
  EXPECT_EQ(ini.Read("Root", "empty", "d"), "");
  EXPECT_EQ(ini.Read("Root", "key", "d"), "d");
  EXPECT_EQ(ini.Read("Missing", "key", "d"), "d");
}

// A tree of folders and root files under one temporary folder.
class RootFileTest : public ::testing::Test {
 protected:
  // The returned path has no trailing separator, which lets the tests see Read add one.
  std::string Folder(const std::string& name) {
    const std::string path = tree_.path() + name;
    platform::MakeDirectory(path);
    return path;
  }
  std::string RootFileNaming(const std::string& name, const std::string& program, const std::string& data) {
    const std::string path = tree_.path() + name;
    qztest::WriteWholeFile(path, "[Root]\r\nTarvex_ARM=" + program + "\r\nTarvex_ARM_DATA=" + data + "\r\n");
    return path;
  }
  std::string DataFolderWithConfig(const std::string& name) {
    const std::string folder = Folder(name);
    qztest::WriteWholeFile(folder + "/config.xml", "<XML_kQ_Tarvex/>");
    return folder;
  }

  qztest::TempFolder tree_;
  ShownMessages shown_;
};

TEST_F(RootFileTest, FoldersGainTheirSeparatorAndBackslashesBecomeSlashes) {
  const std::string program = Folder("prog");
  const std::string data = DataFolderWithConfig("data");
  RootFileFolders folders;
  // One folder is given without a separator and one with it; both must come back ending in a
  // single '/'.
  ASSERT_EQ(RootFile::Read(RootFileNaming("a.dat", program, data + "/"), folders), 1);
  EXPECT_EQ(folders.program, program + "/");
  EXPECT_EQ(folders.data, data + "/");
  std::string windowsStyle = data;
  // Every slash of the data path is turned round, so "/t/data" would be written as "\t\data" and
  // must be read back with slashes.
  for (char& c : windowsStyle) c = c == '/' ? '\\' : c;
  ASSERT_EQ(RootFile::Read(RootFileNaming("b.dat", program, windowsStyle), folders), 1);
  EXPECT_EQ(folders.data, data + "/");
  EXPECT_TRUE(shown_.texts.empty());
}

TEST_F(RootFileTest, TheSearchTakesTheFirstUsableCandidate) {
  const std::string program = Folder("prog");
  const std::string good = DataFolderWithConfig("good");
  const std::string bare = Folder("bare");
  const std::string withoutDataKey = tree_.path() + "nodata.dat";
  qztest::WriteWholeFile(withoutDataKey, "[Root]\nTarvex_ARM=" + program + "\n");
  const std::string missingConfig = RootFileNaming("noconfig.dat", program, bare);
  const std::string missingProgram = RootFileNaming("noprog.dat", tree_.path() + "gone", good);
  const std::string usable = RootFileNaming("usable.dat", program, good);
  RootFileFolders folders;
  // Each candidate before the last fails for a different reason: no file, no data key, no
  // config.xml, no program folder. The usable one therefore has to come last.
  ASSERT_EQ(
      RootFile::Search({tree_.path() + "absent.dat", withoutDataKey, missingConfig, missingProgram, usable}, folders),
      1);
  EXPECT_EQ(folders.rootFile, usable);
  EXPECT_EQ(folders.data, good + "/");
  // The file without the data key is refused silently; the others each show one box.
  EXPECT_EQ(shown_.texts, (std::vector<std::string>{"FATAL: PATH \"" + bare + "/config.xml\" does not exists",
                                                    "FATAL: PATH \"" + tree_.path() + "gone/\" does not exists"}));
}

TEST_F(RootFileTest, WithoutAnyUsableRootFileTheFinalBoxShows) {
  RootFileFolders folders;
  // A single absent file shows no box of its own, so only the final message is recorded.
  EXPECT_EQ(RootFile::Search({tree_.path() + "absent.dat"}, folders), 0);
  EXPECT_EQ(shown_.texts, std::vector<std::string>{"FATAL: CAN'T FIND ANY OR SUITABLE ROOT FILE"});
  EXPECT_TRUE(folders.rootFile.empty());
}

TEST_F(RootFileTest, CandidatesFollowTheEnvironment) {
  setenv("QZSTUDIO_ROOT_FILE", "/x/named.dat", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  // The order is the search order: the file named by the environment comes first, then the
  // program's folder, the user's configuration folder and the system one.
  EXPECT_EQ(RootFile::Candidates("/opt/qz"),
            (std::vector<std::string>{"/x/named.dat", "/opt/qz/veltrona.dat", "/cfg/Veltrona Research/veltrona.dat",
                                      "/etc/Veltrona/veltrona.dat"}));
  unsetenv("QZSTUDIO_ROOT_FILE");
  EXPECT_EQ(RootFile::Candidates("/opt/qz").front(), "/opt/qz/veltrona.dat");
}

// Mutated root files are accepted or refused; the folders of an accepted one end in '/'.
TEST_F(RootFileTest, MutatedRootFilesAreReadSafely) {
  const std::string program = Folder("prog");
  const std::string data = DataFolderWithConfig("data");
  const std::string original = "[Root]\r\nTarvex_ARM=" + program + "\r\nTarvex_ARM_DATA=" + data + "\r\n";
  const std::string path = tree_.path() + "m.dat";
  // The fixed seed repeats the same sequence of mutations on each run, so a failing round can be
  // reproduced.
  std::mt19937 rng(38);
  for (int round = 0; round < 400; ++round) {
    qztest::WriteWholeFile(path, qztest::Mutated(original, rng, 6));
    // Fresh folders each round keep an earlier accepted file from supplying the values checked
    // below.
    RootFileFolders folders;
    if (RootFile::Read(path, folders) == 1) {
      EXPECT_EQ(folders.program.back(), '/');
      EXPECT_EQ(folders.data.back(), '/');
    }
  }
}

}  // namespace
