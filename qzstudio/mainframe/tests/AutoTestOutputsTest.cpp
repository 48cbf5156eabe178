// The automatic test's reference files: validating copies a project's build output
// into "ate" (an extra file there survives, a second validation replaces the
// copies); verifying compares it again, with its answers, beeps and trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/MessageBox.h"
#include "qzstudio/core/OutputChannels.h"
#include "qzstudio/mainframe/AutoTestOutputs.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace {

namespace fs = std::filesystem;

// Keeps each line as its kind character followed by its text, so the kind can be checked with the
// wording: "MATE validation complete...\n" is kind M with the text "ATE validation complete...\n".
class AteTraceTab : public OutputReceiver {
 public:
  void AddMessage(char kind, const char* text) override { lines.push_back(std::string(1, kind) + text); }
  // Matches whole lines only, the closing newline included.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::vector<std::string> lines;
};

class AutoTestOutputsTest : public ::testing::Test {
 protected:
  // The output receiver and the beep handler are process-wide and refer to members of this
  // fixture, so TearDown has to withdraw both before the fixture goes.
  void SetUp() override {
    SetOutputWnd(&tab_);
    previous_ = platform::SetBeepHandler([this](platform::BeepKind kind) { beeps_.push_back(kind); });
    // The second source lies in a subfolder, yet its output is expected as Valves.asm directly in
    // Out: the source's folder plays no part in the output's name.
    project_ = {folder_.path() + "Plant", "Plant", folder_.path() + "Plant/Plant.qzw", {"Pumps.dfb", "sub/Valves.dfb"}};
    WriteOutput();
  }
  // A fresh build output: each file holds its name.
  void WriteOutput() {
    fs::create_directories(Out(""));
    for (const char* file : {"Pumps.asm", "Valves.asm", "Plant.hex"}) qztest::WriteWholeFile(Out(file), file);
  }
  void TearDown() override {
    platform::SetBeepHandler(previous_);
    SetOutputWnd(nullptr);
  }
  // An empty name gives the folder itself with a closing slash, which is the form the messages
  // use.
  std::string Out(const char* file) const { return folder_.path() + "Plant/Out/" + file; }
  std::string Ate(const char* file) const { return folder_.path() + "Plant/ate/" + file; }

  qztest::TempFolder folder_;
  AteProject project_;
  AteTraceTab tab_;
  std::vector<platform::BeepKind> beeps_;
  platform::BeepHandler previous_;
};

// The second validation meets a changed, a missing and an extra file at once. It still answers 1,
// because a copy that fails is told as an error line and does not fail the validation.
TEST_F(AutoTestOutputsTest, ValidateCopiesTheOutputAndKeepsOtherFiles) {
  ASSERT_EQ(AteValidate(project_), 1);
  for (const char* file : {"Pumps.asm", "Valves.asm", "Plant.hex"}) EXPECT_EQ(qztest::ReadWholeFile(Ate(file)), file);
  EXPECT_TRUE(tab_.Has("MCopy(ing) <" + Out("Pumps.asm") + "> -> <" + Ate("Pumps.asm") + ">\n"));
  EXPECT_TRUE(tab_.Has("MATE validation complete...\n"));

  qztest::WriteWholeFile(Ate("notes.txt"), "kept by hand");
  qztest::WriteWholeFile(Out("Pumps.asm"), "compiled again");
  fs::remove(Out("Valves.asm"));
  // Without this the checks below could be met by lines of the first validation.
  tab_.lines.clear();
  ASSERT_EQ(AteValidate(project_), 1);
  EXPECT_EQ(qztest::ReadWholeFile(Ate("Pumps.asm")), "compiled again");
  EXPECT_EQ(qztest::ReadWholeFile(Ate("Valves.asm")), "Valves.asm") << "a failed copy keeps the old one";
  EXPECT_EQ(qztest::ReadWholeFile(Ate("notes.txt")), "kept by hand");
  EXPECT_TRUE(tab_.Has("EERROR copy(ing) <" + Out("Valves.asm") + "> -> <" + Ate("Valves.asm") + ">\n"));
  EXPECT_TRUE(beeps_.empty());
}

// With no workspace open the project has no folder: validating and verifying report
// it and touch nothing, neither the current folder's "ate" nor its "Out".
TEST_F(AutoTestOutputsTest, WithoutAFolderNothingIsValidatedNorVerified) {
  const AteProject none{"", "", "", {"Pumps.dfb"}};
  // An empty project folder could turn into the relative path "ate". The test's current folder may
  // already hold one, so its presence is compared before and after.
  const bool ateBefore = fs::exists("ate");
  ASSERT_EQ(AteValidate(none), 0);
  EXPECT_EQ(fs::exists("ate"), ateBefore);
  EXPECT_TRUE(tab_.Has("E\nERROR: No workspace is open: there is no project for the validation\n"));
  ASSERT_EQ(AteVerify(none), 0);
  EXPECT_TRUE(tab_.Has("E\nERROR: No workspace is open: there is no project for the verification\n"));
  EXPECT_TRUE(beeps_.empty());
}

// Each case starts from a fresh Out and no "ate", then spoils Out after the validation, so the
// difference lies between the stored copies and the present build. Only the case without an "ate"
// folder expects no beep.
TEST_F(AutoTestOutputsTest, VerifyAnswersAndBeeps) {
  using platform::BeepKind;
  const struct Case {
    const char* name;
    bool validated;
    // Null in this field or the next leaves Out as it was validated.
    const char* removed;  // from Out after validating
    const char* changed;  // in Out after validating
    int answer;
    std::vector<BeepKind> beeps;
    // The last line expected. %ate and %path stand for paths that are known only once the
    // temporary folder exists.
    std::string last;
  } cases[] = {
      {"no ate folder", false, nullptr, nullptr, 0, {}, "E\nERROR: Can't find ATE path <%ate>\n"},
      {"all match", true, nullptr, nullptr, 1, {BeepKind::Ok}, "MATE Verification complete...\n"},
      {"missing asm", true, "Valves.asm", nullptr, 0, {BeepKind::Error}, "EProject <%path> contain 1 errors\n"},
      {"hex differs", true, nullptr, "Plant.hex", 0, {BeepKind::Error}, "EProject <%path> contain 2 errors\n"},
  };
  for (const Case& c : cases) {
    WriteOutput();
    fs::remove_all(folder_.path() + "Plant/ate");
    if (c.validated) AteValidate(project_);
    if (c.removed != nullptr) fs::remove(Out(c.removed));
    if (c.changed != nullptr) qztest::WriteWholeFile(Out(c.changed), "another build");
    // Validating writes lines of its own; they are dropped so that only the verification is
    // judged.
    tab_.lines.clear();
    beeps_.clear();
    EXPECT_EQ(AteVerify(project_), c.answer) << c.name;
    EXPECT_EQ(beeps_, c.beeps) << c.name;
    std::string last = c.last;
    // The lengths 4 and 5 are those of "%ate" and "%path"; the angle brackets around them stay.
    if (const auto at = last.find("%ate"); at != std::string::npos) last.replace(at, 4, Ate(""));
    if (const auto at = last.find("%path"); at != std::string::npos) last.replace(at, 5, project_.path);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // written.
    ASSERT_FALSE(tab_.lines.empty()) << c.name;
    EXPECT_EQ(tab_.lines.back(), last) << c.name;
  }
}

}  // namespace
