// The dialogs of the sheets and the Help menu, run through the dialog table as their
// openers run them, with the user played by modal scripts: find with its history in
// config.xml, the page properties sheet, the summary and text properties dialogs,
// FBD import, the bitmap file chooser's preview and the about box.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "commons/streams/DiagnosticLog.h"
#include "commons/streams/RaiseError.h"
#include "commons/xml/IdeGlobals.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/CAboutDlg.h"
#include "qzstudio/dialogs/qt/CBmpDialog.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DFBDImport.h"
#include "qzstudio/dialogs/qt/DFBDPageProperties.h"
#include "qzstudio/dialogs/qt/DFind.h"
#include "qzstudio/dialogs/qt/DSummary.h"
#include "qzstudio/dialogs/qt/DTextProps.h"
#include "qzstudio/dialogs/tests/BmpFiles.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "testsupport/TempFile.h"
#include "testsupport/WholeFile.h"

namespace sheetdialogs {
namespace {

// Gives each test a temporary folder of its own holding a config.xml with an empty ide element, so
// no test sees another's history or options. Errors raised while a test runs are collected in
// errors_ as "code source", which lets a test compare the exact list of reports.
class SheetDialogsTest : public ::testing::Test {
 protected:
  SheetDialogsTest() {
    SetUiLanguage(kUiLanguageEnglish);
    RegisterConfigurationDialogs();
    // The same folder is passed three times, so whichever application folder a dialog asks for, it
    // finds the config.xml written just below.
    SetApplicationFolders(folder_.path().c_str(), folder_.path().c_str(), folder_.path().c_str());
    config_ = folder_.path() + "config.xml";
    qztest::WriteWholeFile(config_,
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XML_kQ_Tarvex><ide/></XML_kQ_Tarvex>\n");
    // The handler captures this fixture, so it may stay installed only as long as the fixture
    // lives; the previous one is kept for the destructor.
    previousError_ = SetRaiseErrorHandler([this](const RaiseErrorReport& report) {
      // A report without a source leaves the code and a trailing space, since a null pointer must
      // not be appended to a string.
      errors_.push_back(std::to_string(report.code) + " " + (report.source != nullptr ? report.source : ""));
    });
  }
  // The body runs before the members are destroyed, so no later report can reach an errors_ that
  // is gone.
  ~SheetDialogsTest() override { SetRaiseErrorHandler(previousError_); }

  qztest::TempFolder folder_;
  std::string config_;
  std::vector<std::string> errors_;
  RaiseErrorHandler previousError_;
};

using namespace dialogstest;

// ------------------------------------------------------------------ find

std::vector<std::string> Listed(DFind& dialog) {
  std::vector<std::string> texts;
  auto* combo = Control<QComboBox>(dialog, DFind::kIdText);
  for (int i = 0; i < combo->count(); ++i) texts.push_back(combo->itemText(i).toStdString());
  return texts;
}

// Each row is one run of the dialog on the same config.xml: what the list and the
// check boxes show when it opens, what the user types and ticks, how the dialog is
// accepted, and the request the find command gets.
TEST_F(SheetDialogsTest, FindKeepsItsHistoryAndOptionsFromRunToRun) {
  using Texts = std::vector<std::string>;
  // The rows form a chain: what one shows is what the rows before it left in config.xml, so none
  // can be moved or dropped alone. For example, caseShown is true in the fourth row because the
  // third was accepted with the box ticked.
  const struct {
    Texts shown;
    bool caseShown;
    const char* typed;
    bool enter;  // Enter in the text, else the Find button
    bool caseSensitive, wholeWord;
    const char* requested;
  } runs[] = {
      {{}, false, "A", false, false, false, "A"},
      {{"A"}, false, "B", true, false, false, "B"},
      {{"B", "A"}, false, "C", false, true, false, "C"},
      {{"C", "B", "A"}, true, "C", true, true, true, "C"},               // the first again changes nothing
      {{"C", "B", "A"}, true, "A", false, false, true, "A"},             // the third swaps with the first
      {{"A", "B", "C"}, false, " x ", true, false, false, " x "},        // stored trimmed, searched as typed
      {{"x", "A", "B", "C"}, false, "   ", false, false, false, "   "},  // blanks only: not stored
      {{"x", "A", "B", "C"}, false, "B", false, false, false, "B"},
  };
  for (const auto& run : runs) {
    Texts shown;
    bool caseShown = false;
    FindRequest request;
    // A value other than zero shows that the run itself writes the 0 expected below.
    request.reserved = 7;
    const int result = RunScripted<DFind>(kDialogFind, request, [&](DFind& dialog) {
      // The list and the check box must be read before the script changes them, or the test would
      // see its own input instead of the stored state.
      shown = Listed(dialog);
      caseShown = Control<QCheckBox>(dialog, DFind::kIdCaseSensitive)->isChecked();
      // The boxes are set rather than clicked, because a click would toggle whatever the previous
      // run had stored.
      Control<QCheckBox>(dialog, DFind::kIdCaseSensitive)->setChecked(run.caseSensitive);
      Control<QCheckBox>(dialog, DFind::kIdWholeWord)->setChecked(run.wholeWord);
      QLineEdit* edit = Control<QComboBox>(dialog, DFind::kIdText)->lineEdit();
      TypeInto(edit, run.typed);
      if (run.enter) {
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        Click(dialog, DFind::kIdFind);
      }
    });
    EXPECT_EQ(result, QDialog::Accepted) << run.typed;
    EXPECT_EQ(shown, run.shown) << run.typed;
    EXPECT_EQ(caseShown, run.caseShown) << run.typed;
    EXPECT_STREQ(request.text.GetSafeString(), run.requested);
    EXPECT_EQ(request.caseSensitive, run.caseSensitive ? 1 : 0) << run.typed;
    EXPECT_EQ(request.wholeWord, run.wholeWord ? 1 : 0) << run.typed;
    EXPECT_EQ(request.reserved, 0);
  }
  EXPECT_TRUE(errors_.empty());

  // Cancel adds nothing and keeps the options.
  FindRequest untouched;
  EXPECT_EQ(RunScripted<DFind>(kDialogFind, untouched,
                               [](DFind& dialog) {
                                 TypeInto(Control<QComboBox>(dialog, DFind::kIdText)->lineEdit(), "never");
                                 Control<QCheckBox>(dialog, DFind::kIdWholeWord)->setChecked(true);
                                 // Button 2 is the cancel button of this dialog.
                                 Click(dialog, 2);
                               }),
            QDialog::Rejected);
  // A fresh object is loaded from config.xml, so the checks below see what was saved and not what
  // a dialog still holds in memory.
  FindHistory stored;
  ASSERT_EQ(stored.Load(), 1);
  // The last accepted row typed "B" while the list was x, A, B, C. The third entry swaps with the
  // first, giving B, A, x, C, so "B" is at 0 and "x" at 2.
  EXPECT_STREQ(stored.GetEntryText(0), "B");
  EXPECT_STREQ(stored.GetEntryText(2), "x");
  // The last accepted run had both boxes clear; the whole word box ticked in the cancelled run
  // must not turn up here.
  EXPECT_EQ(stored.options, 0);
}

TEST_F(SheetDialogsTest, AFullHistoryDropsItsOldestText) {
  FindHistory history;
  // AddEntry puts each text in front, so text1 ends up last and is the oldest. The literals below
  // go with a limit of 32: text33 comes in, text1 drops out and text2 becomes the last entry.
  // Another limit needs other literals.
  for (int i = 1; i <= FindHistory::kMaxEntries; ++i) history.AddEntry(("text" + std::to_string(i)).c_str());
  FindRequest request;
  RunScripted<DFind>(kDialogFind, request, [](DFind& dialog) {
    TypeInto(Control<QComboBox>(dialog, DFind::kIdText)->lineEdit(), "text33");
    Click(dialog, DFind::kIdFind);
  });
  FindHistory stored;
  ASSERT_EQ(stored.Load(), 1);
  ASSERT_EQ(stored.GetCount(), FindHistory::kMaxEntries);
  EXPECT_STREQ(stored.GetEntryText(0), "text33");
  EXPECT_STREQ(stored.GetEntryText(FindHistory::kMaxEntries - 1), "text2");
}

// Files written while it lives may hold no more than `bytes` (as root too).
class ScopedFileSizeLimit {
 public:
  // By default SIGXFSZ ends the process when a write passes the limit. Ignoring it first makes
  // such a write fail with an error that the saving code can report.
  explicit ScopedFileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    // Just the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~ScopedFileSizeLimit() {
    // Undone in reverse order: the limit goes back before the signal gets its old handling, so no
    // write can meet the low limit with the signal active.
    setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int);
  rlimit previous_{};
};

TEST_F(SheetDialogsTest, AHistoryThatCannotBeSavedIsReportedAndTheSearchGoesOn) {
  FindHistory history;
  history.AddEntry("old");
  // Taken after "old" is stored, so it is the exact content that a failed save has to leave
  // behind.
  const std::string before = qztest::ReadWholeFile(config_);
  FindRequest request;
  int result = 0;
  {
    // Sixteen bytes are fewer than the XML declaration alone, so the save must fail. The limit
    // holds for every file the process writes, hence the narrow block that ends before the checks.
    const ScopedFileSizeLimit full(16);
    result = RunScripted<DFind>(kDialogFind, request, [](DFind& dialog) {
      TypeInto(Control<QComboBox>(dialog, DFind::kIdText)->lineEdit(), "new");
      // The box starts clear because nothing has stored any options yet, so one click ticks it.
      Click(dialog, DFind::kIdWholeWord);
      Click(dialog, DFind::kIdFind);
    });
  }
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_STREQ(request.text.GetSafeString(), "new");
  EXPECT_EQ(request.wholeWord, 1);
  // Comparing the whole list also proves that the failure is reported once and not for each
  // attempted write.
  EXPECT_EQ(errors_, std::vector<std::string>{"9800 dialogs/dfind"});
  // The old file must survive byte for byte, so a save may not cut config.xml short before the new
  // content is completely written.
  EXPECT_EQ(qztest::ReadWholeFile(config_), before);

  // A config.xml that cannot be read: reported, and the dialog opens empty.
  errors_.clear();
  qztest::WriteWholeFile(config_, "not xml");
  // Starts with a dummy entry, so the check for an empty list fails if the script never ran.
  std::vector<std::string> shown{"?"};
  RunScripted<DFind>(kDialogFind, request, [&](DFind& dialog) {
    shown = Listed(dialog);
    Click(dialog, 2);
  });
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(errors_, std::vector<std::string>{"9800 dialogs/dfind"});
}

// ------------------------------------------------------------------ page properties

TEST_F(SheetDialogsTest, TheSheetSizeIsClampedAndModifiedOnlyWhenItChanged) {
  // Both ends of the range are covered: a typed 100 is raised to 400 and a typed 25000 is lowered
  // to 20000. The fourth row types the values already stored, which must not count as a
  // modification.
  const struct {
    const char* x;
    const char* y;  // null: untouched
    int16_t storedX, storedY;
    bool modified;
  } cases[] = {
      {nullptr, nullptr, 3000, 2500, false}, {"100", nullptr, 400, 2500, true},   {nullptr, "25000", 3000, 20000, true},
      {"3000", "2500", 3000, 2500, false},   {"4000", nullptr, 4000, 2500, true},
  };
  for (const auto& c : cases) {
    SheetSizeRecord record;
    record.sizes[kSheetCurrentX] = 3000;
    record.sizes[kSheetCurrentY] = 2500;
    // Starts at the opposite of the expected value, so only a reading inside the script can make
    // the check pass.
    bool applyEnabled = true;
    std::string inUse;
    const int result = RunScripted<DFBDPageProperties>(kDialogPageProperties, record, [&](DFBDPageProperties& sheet) {
      applyEnabled = sheet.GetControl(kIdApply)->isEnabled();
      sheet.SetupPage().GetControlText(FBDPage_SheetSetup::kIdInUseX, inUse);
      if (c.x != nullptr) TypeInto(Control<QLineEdit>(sheet.SetupPage(), FBDPage_SheetSetup::kIdX), c.x);
      if (c.y != nullptr) TypeInto(Control<QLineEdit>(sheet.SetupPage(), FBDPage_SheetSetup::kIdY), c.y);
      Click(sheet, kIdSheetOk);
    });
    // The sheet returns the id of the pressed button and not QDialog::Accepted, so callers have to
    // compare with kIdSheetOk.
    EXPECT_EQ(result, kIdSheetOk);
    EXPECT_FALSE(applyEnabled);
    // The width in use does not follow the current width: it reads 400 while the current one is
    // 3000.
    EXPECT_EQ(inUse, "400");
    EXPECT_EQ(record.sizes[kSheetCurrentX], c.storedX) << c.x;
    EXPECT_EQ(record.sizes[kSheetCurrentY], c.storedY) << c.y;
    EXPECT_EQ(record.modified, c.modified) << (c.x ? c.x : "-") << " " << (c.y ? c.y : "-");
  }
  // Cancel hands nothing back.
  SheetSizeRecord record;
  EXPECT_EQ(RunScripted<DFBDPageProperties>(kDialogPageProperties, record,
                                            [](DFBDPageProperties& sheet) {
                                              TypeInto(Control<QLineEdit>(sheet.SetupPage(), FBDPage_SheetSetup::kIdX),
                                                       "9000");
                                              Click(sheet, kIdCancel);
                                            }),
            kIdCancel);
  // 400 is the width that a new record starts with, so the typed 9000 has gone nowhere.
  EXPECT_EQ(record.sizes[kSheetCurrentX], 400);
  EXPECT_FALSE(record.modified);
}

// ------------------------------------------------------------------ summary

TEST_F(SheetDialogsTest, TheSummaryRecordComesBackWithOnlyItsEditedFieldsChanged) {
  SummaryInfo given;
  // Fills the record with a recognisable byte, so that anything the dialog writes outside its
  // fields, even behind a text's terminator, shows up in the memcmp below.
  std::memset(&given, 0xA5, sizeof given);
  std::strcpy(given.company, "Veltrona");
  std::strcpy(given.title, "Pump station");
  std::strcpy(given.checkedBy, "JS");
  // Dates are stored as seconds since the start of 2000, so zero is a valid date and is shown as 1
  // January 2000.
  given.value408 = 0;
  // Worked out: 6576 days of 86400 seconds make 568166400, and the remaining 46669 seconds are
  // 12:57:49 on the day 6576 days after 1 January 2000.
  given.date = 568213069;  // 2 January 2018 12:57:49
  SummaryInfo summary = given;
  QDate created, revised;
  std::string company;
  const int result = RunScripted<DSummary>(kDialogSummary, summary, [&](DSummary& dialog) {
    created = Control<QDateTimeEdit>(dialog, DSummary::kIdCreated)->date();
    revised = Control<QDateTimeEdit>(dialog, DSummary::kIdRevised)->date();
    dialog.GetControlText(307, company);
    TypeInto(Control<QLineEdit>(dialog, 308), "Pump station 2");
    TypeInto(Control<QLineEdit>(dialog, 309), std::string(40, 'r').c_str());  // longer than its field
    // The control accepts this year, but the conversion to seconds does not: it reports error 215
    // and the field is stored as 0.
    Control<QDateTimeEdit>(dialog, DSummary::kIdRevised)->setDate(QDate(2201, 5, 1));
    Click(dialog, 1);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(created, QDate(2000, 1, 1));
  EXPECT_EQ(revised, QDate(2018, 1, 2));
  EXPECT_EQ(company, "Veltrona");
  EXPECT_STREQ(summary.title, "Pump station 2");
  // Of the 40 typed characters 31 are kept, which leaves room for the terminator.
  EXPECT_EQ(std::string(summary.revision), std::string(31, 'r'));
  EXPECT_EQ(summary.value408, 0u);  // 1 January 2000 at midnight
  EXPECT_EQ(summary.date, 0u);      // past 2200
  EXPECT_EQ(errors_, std::vector<std::string>{"215 datetime.cpp"});
  // Every byte but those of the edited texts and the dates is as given.
  SummaryInfo expected = given;
  // The edited arrays are copied over whole, so the memcmp does not judge them; the title's tail
  // gets a check of its own further down.
  std::memcpy(expected.title, summary.title, sizeof expected.title);
  std::memcpy(expected.revision, summary.revision, sizeof expected.revision);
  expected.date = 0;
  EXPECT_EQ(std::memcmp(&expected, &summary, sizeof summary), 0);
  // "Pump station 2" takes 14 characters and a terminator, so from byte 15 on the old filler must
  // still be there: the text is copied without clearing the rest of the field.
  EXPECT_EQ(std::memcmp(summary.title + 15, given.title + 15, sizeof summary.title - 15), 0);

  // Cancel hands nothing back.
  SummaryInfo kept = given;
  RunScripted<DSummary>(kDialogSummary, kept, [](DSummary& dialog) {
    TypeInto(Control<QLineEdit>(dialog, 307), "other");
    Click(dialog, 2);
  });
  // The comparison covers the filler too, so Cancel may not even rewrite a field with its own
  // text.
  EXPECT_EQ(std::memcmp(&kept, &given, sizeof kept), 0);
}

// ------------------------------------------------------------------ text properties

TextProperties SampleText() {
  // The values differ from each other where they can, so a swapped or lost field is noticed.
  TextProperties text;
  text.text = "Line one\r\nLine two";
  std::strcpy(text.font.face, "Arial");
  text.font.style = 5;
  text.font.height = 12;
  text.style.placement = 3;
  text.style.applyColors = 1;
  text.style.textColor = 0x112233;
  text.style.fillColor = 0x445566;
  text.style.frame = 0;
  // A byte that the dialog has no control for; it has to come back untouched.
  text.style.reserved2[1] = 0x77;
  text.style.frameColor = 0x8899AA;
  text.style.fill = 0;
  text.style.anchorMarker = 0;
  text.style.horizontalAlign = 3;
  text.style.verticalAlign = 2;
  return text;
}

// Font and style are compared byte for byte, including what follows the face name's terminator.
// Two records built separately are therefore equal only if their unset bytes start out the same.
bool SameRecords(const TextProperties& a, const TextProperties& b) {
  return std::memcmp(&a.font, &b.font, sizeof a.font) == 0 && std::memcmp(&a.style, &b.style, sizeof a.style) == 0 &&
         std::strcmp(a.text.GetSafeString(), b.text.GetSafeString()) == 0;
}

// Returns the label of the first checked origin button, or an empty string when none is checked,
// so a dialog without a selection fails the comparison instead of passing unnoticed.
std::string CheckedOrigin(DTextProps& dialog) {
  for (const OriginButton& button : OriginButtons()) {
    auto* radio = Control<QRadioButton>(dialog, button.id);
    if (radio->isChecked()) return radio->text().toStdString();
  }
  return "";
}

TEST_F(SheetDialogsTest, TextPropertiesShowTheOriginAndSizeAndKeepWhatIsNotShown) {
  // Origins 1 to 9 are shown and stored as they are, while 0 and 10 lie outside and become 7.
  // Sizes missing from the list, such as 9, leave the size box empty.
  const struct {
    uint8_t origin;
    int32_t size;
    const char* shownOrigin;
    const char* shownSize;  // "" without a selection
    uint8_t storedOrigin;
  } cases[] = {
      {7, 12, "7", "12", 7}, {8, 8, "8", "8", 8},   {9, 24, "9", "24", 9},  {4, 9, "4", "", 4},
      {5, 1, "5", "", 5},    {6, 10, "6", "10", 6}, {1, 14, "1", "14", 1},  {2, 0, "2", "", 2},
      {3, 16, "3", "16", 3}, {0, 12, "7", "12", 7}, {10, 12, "7", "12", 7},
  };
  std::vector<std::string> logged;
  // The handler refers to the local list, so it has to be taken out again before the test function
  // ends.
  const LogMessageHandler previous = SetLogMessageHandler(
      [&](const LogMessageReport& report) { logged.push_back(std::string(report.text) + " " + report.source); });
  for (const auto& c : cases) {
    TextProperties text = SampleText();
    text.style.placement = c.origin;
    text.font.height = c.size;
    const TextProperties given = text;
    std::string origin, size;
    const int result = RunScripted<DTextProps>(kDialogTextProperties, text, [&](DTextProps& dialog) {
      origin = CheckedOrigin(dialog);
      size = Control<QComboBox>(dialog, DTextProps::kIdSize)->currentText().toStdString();
      Click(dialog, DTextProps::kIdOk);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(origin, c.shownOrigin) << int{c.origin};
    EXPECT_EQ(size, c.shownSize) << c.size;
    TextProperties expected = given;
    // Only the origin may differ from what was given. A height of 9 stays 9 although the size box
    // showed nothing, so an empty selection must not be written back.
    expected.style.placement = c.storedOrigin;
    EXPECT_TRUE(SameRecords(text, expected)) << int{c.origin} << " " << c.size;
  }
  // Restored before the ASSERT, which would otherwise leave the function with the handler still
  // pointing at the dead list.
  SetLogMessageHandler(previous);
  // Each OK writes three messages, so the eleven cases give 33. It is an ASSERT because the lines
  // below index the list.
  ASSERT_EQ(logged.size(), 3 * std::size(cases));
  EXPECT_EQ(logged[0], "DTextProps: OnOK (1) dialogs/dtextprops");
  EXPECT_EQ(logged[1], "DTextProps: OnOK (2) dialogs/dtextprops");
  EXPECT_EQ(logged[2], "DTextProps: OnOK (3) dialogs/dtextprops");
}

TEST_F(SheetDialogsTest, TextPropertiesEditsComeBackOnOkOnly) {
  TextProperties text = SampleText();
  const int result = RunScripted<DTextProps>(
      kDialogTextProperties, text,
      [](DTextProps& dialog) {
        // The sample starts with colours applied and no frame, so this click clears the first box
        // and the next one ticks the second.
        Click(dialog, DTextProps::kIdApplyColors);
        Click(dialog, DTextProps::kIdApplyBorder);
        Click(dialog, DTextProps::kIdBorder);  // the colour dialog picks 0x123456
        Click(dialog, 253);                    // "2"
        // The first entry of the size list is 8, as the expected height below shows.
        Control<QComboBox>(dialog, DTextProps::kIdSize)->setCurrentIndex(0);
        auto* edit = Control<QPlainTextEdit>(dialog, DTextProps::kIdText);
        // With everything selected, the first typed key replaces the old text instead of adding to
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, "Top");
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);  // a line end
        QTest::keyClicks(edit, "Bottom");
        QTest::keyClick(edit, Qt::Key_Return);  // accepts
      },
      QColor(0x56, 0x34, 0x12));
  ASSERT_EQ(result, QDialog::Accepted);
  TextProperties expected = SampleText();
  // The editor's single line break is stored as a carriage return and a line feed.
  expected.text = "Top\r\nBottom";
  expected.style.applyColors = 0;
  expected.style.frame = 1;
  // Red sits in the lowest byte: the picked colour has red 0x56, green 0x34 and blue 0x12, which
  // gives 0x123456.
  expected.style.frameColor = 0x123456;
  expected.style.placement = 2;
  expected.font.height = 8;
  EXPECT_TRUE(SameRecords(text, expected)) << text.text.GetSafeString();

  TextProperties kept = SampleText();
  RunScripted<DTextProps>(kDialogTextProperties, kept, [](DTextProps& dialog) {
    Click(dialog, DTextProps::kIdApplyColors);
    Click(dialog, DTextProps::kIdApply);  // does nothing
    EXPECT_TRUE(dialog.isVisible());
    Click(dialog, DTextProps::kIdCancel);
  });
  EXPECT_TRUE(SameRecords(kept, SampleText()));
}

TEST_F(SheetDialogsTest, TextPropertiesTakeAtMost512TypedCharactersAndKeepALongerStoredText) {
  // The limit applies to typing and not to what is already stored. 600 characters come back whole,
  // while 510 plus "abcd" stop at 512, with "cd" refused.
  const struct {
    std::size_t stored;
    const char* typed;
    std::size_t kept;
  } cases[] = {{512, "", 512}, {600, "", 600}, {510, "abcd", 512}};
  for (const auto& c : cases) {
    TextProperties text = SampleText();
    text.text = std::string(c.stored, 'w').c_str();
    RunScripted<DTextProps>(kDialogTextProperties, text, [&](DTextProps& dialog) {
      auto* edit = Control<QPlainTextEdit>(dialog, DTextProps::kIdText);
      // The cursor goes to the end so that typed characters are appended to the stored text.
      edit->moveCursor(QTextCursor::End);
      QTest::keyClicks(edit, c.typed);
      Click(dialog, DTextProps::kIdOk);
    });
    EXPECT_EQ(std::strlen(text.text.GetSafeString()), c.kept) << c.stored;
  }
}

// ------------------------------------------------------------------ FBD import

TEST_F(SheetDialogsTest, FbdImportTakesItsSourceFromBrowseOnly) {
  // Differs from the "/prj" given to the dialog, so the checks can tell that the chooser starts in
  // the last project folder while the destination is built from the dialog's own folder.
  GetIDEConfiguration().ideOptions.folder_lastprojectdir = "/projects/last";
  FileChooserRequest asked;
  // Answers the file chooser in place of a user and keeps a copy of the request. It has to outlive
  // the loop, because Browse is clicked inside it.
  ScopedFileChooserScript chooser([&](const FileChooserRequest& request) -> std::optional<std::string> {
    asked = request;
    return std::string("/old/Line 1.fbd");
  });
  const struct {
    bool browse;
    const char* source;
    const char* destination;
  } cases[] = {{true, "/old/Line 1.fbd", "/prj/Line 1.dfb"}, {false, "", ""}};
  for (const auto& c : cases) {
    FbdImportPaths paths;
    paths.folder = "/prj";
    std::string shown, typedSource;
    const int result = RunScripted<DFBDImport>(kDialogFbdImport, paths, [&](DFBDImport& dialog) {
      QTest::keyClicks(Control<QLineEdit>(dialog, DFBDImport::kIdSource), "typed.fbd");
      // Read before Browse fills the field, to show that the keys typed into it had no effect.
      dialog.GetControlText(DFBDImport::kIdSource, typedSource);
      if (c.browse) Click(dialog, DFBDImport::kIdBrowse);
      dialog.GetControlText(DFBDImport::kIdDestination, shown);
      Click(dialog, 1);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(typedSource, "");
    EXPECT_EQ(shown, c.destination);
    EXPECT_STREQ(paths.source.GetSafeString(), c.source);
    EXPECT_STREQ(paths.destination.GetSafeString(), c.destination);
  }
  EXPECT_EQ(asked.folder, "/projects/last");
  EXPECT_EQ(asked.defaultExtension, "fbd");
  EXPECT_EQ(asked.filters, std::vector<std::string>{"FBD Files (*.fbd)"});
}

// ------------------------------------------------------------------ bitmap preview

class BitmapDialogTest : public SheetDialogsTest {
 protected:
  // Writes two good pictures and a damaged one. A 100 by 50 picture of 8 bits needs 5000 bytes for
  // its pixels alone, so the file cut to 900 cannot be complete.
  BitmapDialogTest() {
    Write("pump.bmp", dialogstest::BmpFile(100, 50, 4));
    Write("valve.bmp", dialogstest::BmpFile(40, 80, 24));
    auto damaged = dialogstest::BmpFile(100, 50, 8);
    damaged.resize(900);
    Write("damaged.bmp", damaged);
  }
  // The preview switch is shared by all dialogs of the process, so it is set back on; otherwise a
  // test that left it off would change the next one.
  ~BitmapDialogTest() override { CBmpDialog::SetPreviewOn(true); }
  // The string is built from a range, so zero bytes inside the picture do not end it early.
  void Write(const char* name, const qztest::Bytes& bytes) {
    qztest::WriteWholeFile(folder_.path() + name, std::string(bytes.begin(), bytes.end()));
  }
  // Collects the four labels in a fixed order, width, height, colours and size, which the expected
  // lists follow.
  static std::vector<std::string> PanelTexts(const CBmpDialog& dialog) {
    std::vector<std::string> texts;
    for (int id : {BitmapPreviewPanel::kIdWidth, BitmapPreviewPanel::kIdHeight, BitmapPreviewPanel::kIdColors,
                   BitmapPreviewPanel::kIdSize}) {
      std::string text;
      dialog.Panel().GetControlText(id, text);
      texts.push_back(text);
    }
    return texts;
  }
  FileChooserRequest Request() const {
    FileChooserRequest request = FileChooserRequest::Make(false, nullptr, "BMP Files (*.bmp)|*.bmp||", "bmp");
    request.folder = folder_.path();
    // With this id ChooseFile opens the dialog with the preview instead of the plain file dialog.
    request.dialogId = kDialogBitmapFile;
    return request;
  }
};

TEST_F(BitmapDialogTest, ThePanelShowsWhatThePointedFileHolds) {
  using Texts = std::vector<std::string>;
  // Good and unreadable files alternate, so each failure also has to clear what the file before it
  // showed. The size is cut, not rounded: rows of pump.bmp are padded to 52 bytes, and 50 of them
  // make 2600 bytes, over 2.5 Kb but shown as 2.
  const struct {
    const char* file;
    Texts texts;
    QSize picture;
  } cases[] = {
      {"pump.bmp", {"Width: 100 pixels", "Height: 50 pixels", "Colors: 16", "Size: 2 Kb"}, {100, 50}},
      {"damaged.bmp", {"", "", "", ""}, {0, 0}},
      {"valve.bmp", {"Width: 40 pixels", "Height: 80 pixels", "Colors: 16 millions", "Size: 9 Kb"}, {40, 80}},
      {"missing.bmp", {"", "", "", ""}, {0, 0}},
      {"", {"", "", "", ""}, {0, 0}},  // the folder itself
  };
  CBmpDialog dialog(nullptr, Request());
  // The dialog puts up its own filters, whatever text the request carries.
  EXPECT_EQ(dialog.nameFilters(), (QStringList{"Bitmaps (*.bmp)", "All Files (*)"}));
  // The panel is a widget inside Qt's own dialog; a native chooser would have no place for it.
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  for (const auto& c : cases) {
    // Calls the handler directly, so the cases do not depend on the dialog being shown or on its
    // file list being loaded.
    dialog.OnSelectionChanged(QString::fromStdString(folder_.path() + c.file));
    EXPECT_EQ(PanelTexts(dialog), c.texts) << c.file;
    EXPECT_EQ(dialog.Panel().PictureArea().Picture().size(), c.picture) << c.file;
  }
  // The file dialog's own pointing reaches the panel.
  dialog.show();
  ASSERT_TRUE(PointAtFile(dialog, QString::fromStdString(folder_.path() + "pump.bmp")));
  EXPECT_EQ(PanelTexts(dialog)[0], "Width: 100 pixels");
}

TEST_F(BitmapDialogTest, ThePreviewSwitchStaysAsLeftForTheNextRun) {
  const std::string pump = folder_.path() + "pump.bmp";
  {
    // The first dialog is destroyed at the end of this block, so the second can learn the switch's
    // state only from the shared setting.
    CBmpDialog first(nullptr, Request());
    EXPECT_EQ(first.Panel().GetCheck(BitmapPreviewPanel::kIdPreview), 1);
    first.OnSelectionChanged(QString::fromStdString(pump));
    Click(first.Panel(), BitmapPreviewPanel::kIdPreview);  // off: the panel empties
    EXPECT_EQ(PanelTexts(first)[0], "");
    EXPECT_TRUE(first.Panel().PictureArea().Picture().isNull());
  }
  CBmpDialog second(nullptr, Request());
  EXPECT_EQ(second.Panel().GetCheck(BitmapPreviewPanel::kIdPreview), 0);
  // While the switch is off, pointing at a file shows nothing, but the file is remembered for the
  // click below.
  second.OnSelectionChanged(QString::fromStdString(pump));
  EXPECT_EQ(PanelTexts(second)[0], "");
  Click(second.Panel(), BitmapPreviewPanel::kIdPreview);  // on: the pointed file at once
  EXPECT_EQ(PanelTexts(second)[0], "Width: 100 pixels");
  EXPECT_TRUE(CBmpDialog::IsPreviewOn());
}

TEST_F(BitmapDialogTest, TheFileChooserServesBitmapRequestsWithThePreview) {
  bool preview = false;
  ScopedModalScript script([&](QDialog& shown) {
    auto* dialog = dynamic_cast<CBmpDialog*>(&shown);
    // Fails if the request was given a plain file dialog. Inside the lambda an ASSERT leaves only
    // the script and not the test itself.
    ASSERT_NE(dialog, nullptr);
    // Has to be read before accept() closes the dialog, as a widget in a hidden window does not
    // count as visible.
    preview = dialog->Panel().isVisible();
    dialog->selectFile(QString::fromStdString(folder_.path() + "valve.bmp"));
    dialog->accept();
  });
  EXPECT_EQ(ChooseFile(nullptr, Request()), folder_.path() + "valve.bmp");
  EXPECT_TRUE(preview);
}

// ------------------------------------------------------------------ about

TEST_F(SheetDialogsTest, TheAboutBoxShowsTheVersionBlock) {
  // The caption is the data handed to the dialog, which uses it as its window title.
  kQC_String caption("About ...");
  QString title, text;
  bool readOnly = false, picture = false;
  const int result = RunScripted<CAboutDlg>(kDialogAbout, caption, [&](CAboutDlg& dialog) {
    title = dialog.windowTitle();
    text = dialog.Text().toPlainText();
    readOnly = dialog.Text().isReadOnly();
    auto* shown = dialog.findChild<QLabel*>("picture");
    picture = shown != nullptr && !shown->pixmap().isNull();
    // Without a name findChild returns a single match, so a second push button in the box could
    // change which one is pressed here.
    dialog.findChild<QPushButton*>()->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(title, "About ...");
  EXPECT_TRUE(readOnly);
  EXPECT_TRUE(picture);
  // Only the end of the text is compared, so whatever stands above the version block may change
  // freely.
  EXPECT_TRUE(text.endsWith("\n\nSoftware Version:\n   4.31.N\n   02.01.2018 12:57:49\n   BuildNo 6458"))
      << text.toStdString();
}

}  // namespace
}  // namespace sheetdialogs
