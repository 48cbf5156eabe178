// The name entry dialogs run through the dialog table: the characters a name edit
// takes typed and pasted, the longest name, the validity rule enabling OK, the file
// a new name makes (in the case typed), Browse, and what the opener gets back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>

#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/UiTexts.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/qt/NameEntryDialogs.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"

namespace {

// What a script saw of the dialog.
struct Seen {
  // Run fills these just before it presses OK or Cancel, so they show the dialog while it was
  // still open; what reached the opener is read from the entry instead.
  std::string caption;
  std::string name;
  std::string file;
  // Decides which button Run presses, and tells a test afterwards whether the dialog took the name
  // as valid.
  bool okEnabled = false;
};

// Each call of Run overwrites `seen`, so a test that runs several dialogs has to check it before
// the next run.
class NameDialogs : public ::testing::Test {
 protected:
  NameDialogs() {
    // The captions are compared with English texts, so the language is set before any dialog is
    // made.
    SetUiLanguage(kUiLanguageEnglish);
    RegisterNameEntryDialogs();
  }
  // Runs the dialog of `id` on the entry; `act` works on it, then OK is pressed
  // (when enabled) or Cancel.
  int Run(int id, NameEntry& entry, const std::function<void(NameEntryDialog&)>& act) {
    // The script has to be in place before the table runs the dialog, because that modal call
    // comes back only once the script has closed it.
    ScopedModalScript script([&](QDialog& shown) {
      // The cast is unchecked: `id` must be one that opens a NameEntryDialog, otherwise the calls
      // below have undefined behaviour.
      auto& dialog = static_cast<NameEntryDialog&>(shown);
      dialog.NameEdit().setFocus();
      act(dialog);
      seen.caption = dialog.windowTitle().toStdString();
      seen.name = dialog.NameEdit().text().toStdString();
      seen.file = dialog.GetFileName();
      auto* ok = static_cast<QPushButton*>(dialog.GetControl(1));
      seen.okEnabled = ok->isEnabled();
      if (seen.okEnabled) {
        ok->click();
      } else {
        // A click on a disabled button does nothing and the modal call would not end, so an
        // invalid name leaves through Cancel, and Run returns Rejected.
        dialog.reject();
      }
    });
    return GetDialogTable().Run(id, nullptr, entry);
  }
  static void Type(NameEntryDialog& dialog, const char* keys) { QTest::keyClicks(&dialog.NameEdit(), keys); }

  Seen seen;
};

// Typing loses the slash and the dot and leaves "MainSheet1 x"; the paste adds "_abcd" at the
// cursor, having lost its dot, slash and backslash. Typed keys arrive one at a time and a paste as
// one text, so both ways into the edit are tried.
TEST_F(NameDialogs, TypedAndPastedTextKeepsNameCharactersOnly) {
  for (const int id : {kDialogNewSheet, kDialogNewScript, kDialogNewWorkspace, kDialogRename, kDialogNewFolder}) {
    NameEntry entry;
    entry.folder = "/prj";
    Run(id, entry, [](NameEntryDialog& dialog) {
      Type(dialog, "Main/Sheet.1 x");
      QApplication::clipboard()->setText("_a.b/c\\d");
      dialog.NameEdit().paste();
    });
    EXPECT_EQ(seen.name, "MainSheet1 x_abcd") << id;
    EXPECT_EQ(entry.name, "MainSheet1 x_abcd") << id;
  }
}

// The 64th typed character is dropped, and a paste of 70 is cut to its first 63 rather than
// refused as a whole.
TEST_F(NameDialogs, NamesHoldSixtyThreeCharacters) {
  for (const int id : {kDialogNewScript, kDialogRename}) {
    NameEntry entry;
    Run(id, entry, [](NameEntryDialog& dialog) { Type(dialog, std::string(64, 'k').c_str()); });
    EXPECT_EQ(seen.name, std::string(63, 'k')) << id;
    Run(id, entry, [](NameEntryDialog& dialog) {
      // The same entry is used again and may still bring the 63 characters of the first run;
      // without clearing, the field would have no room for the paste.
      dialog.NameEdit().clear();
      QApplication::clipboard()->setText(QString(70, 'p'));
      dialog.NameEdit().paste();
    });
    EXPECT_EQ(seen.name, std::string(63, 'p')) << id;
  }
}

TEST_F(NameDialogs, OkIsEnabledForValidNamesOnly) {
  struct Case {
    const char* text;
    bool valid;
  };
  // One space inside a name is valid; an empty name, a space at either end and two spaces in a row
  // are not.
  const Case cases[] = {{"ab", true}, {"a b", true}, {"", false}, {" a", false}, {"a ", false}, {"a  b", false}};
  for (const int id : {kDialogNewSheet, kDialogRename}) {
    for (const Case& c : cases) {
      NameEntry entry;
      // A name set beforehand shows that the cancelled run of an invalid text leaves the entry as
      // it was.
      entry.name = "kept";
      const int result = Run(id, entry, [&c](NameEntryDialog& dialog) { dialog.NameEdit().setText(c.text); });
      EXPECT_EQ(seen.okEnabled, c.valid) << id << " '" << c.text << "'";
      EXPECT_EQ(result, c.valid ? QDialog::Accepted : QDialog::Rejected);
      EXPECT_EQ(entry.name, c.valid ? c.text : "kept");
    }
  }
}

TEST_F(NameDialogs, TheNewFileKeepsTheCaseTyped) {
  struct Case {
    int id;
    const char* folder;
    const char* name;
    const char* file;
    const char* caption;
  };
  // The first folder ends in a slash and the others do not, yet each file name has exactly one
  // before the name: "/Prj/" with "Main Sheet" gives "/Prj/Main Sheet.dfb". The extension depends
  // on the dialog.
  const Case cases[] = {
      {kDialogNewSheet, "/Prj/", "Main Sheet", "/Prj/Main Sheet.dfb", "New FBD"},
      {kDialogNewScript, "/Ws", "Main", "/Ws/Main.bas", "New BrioBASIC Script Source"},
      {kDialogNewWorkspace, "/Work", "Plant", "/Work/Plant.qzw", "New Workspace"},
  };
  for (const Case& c : cases) {
    NameEntry entry;
    entry.folder = c.folder;
    ASSERT_EQ(Run(c.id, entry, [&c](NameEntryDialog& dialog) { Type(dialog, c.name); }), QDialog::Accepted);
    EXPECT_EQ(seen.file, c.file);
    EXPECT_EQ(seen.caption, c.caption);
    EXPECT_EQ(entry.name, c.name);
    EXPECT_EQ(entry.fileName, c.file);
    // An empty name shows the folder alone and cannot be taken.
    NameEntry empty;
    empty.folder = c.folder;
    Run(c.id, empty, [](NameEntryDialog&) {});
    std::string folder = c.folder;
    // The dialog shows the folder without its closing slash, so "/Prj/" is expected as "/Prj".
    // None of the cases has an empty folder, which back() requires.
    if (folder.back() == '/') folder.pop_back();
    EXPECT_EQ(seen.file, folder);
    EXPECT_FALSE(seen.okEnabled);
  }
}

TEST_F(NameDialogs, BrowseChoosesTheWorkspaceFolder) {
  FileChooserRequest asked;
  ScopedFileChooserScript chooser([&asked](const FileChooserRequest& request) -> std::optional<std::string> {
    // The request is copied out because it is checked after the dialog has closed.
    asked = request;
    return std::string("/Plants/North");
  });
  NameEntry entry;
  entry.folder = "/Work";
  ASSERT_EQ(Run(kDialogNewWorkspace, entry,
                [](NameEntryDialog& dialog) {
                  Type(dialog, "Plant");
                  // Browse is clicked after the name is typed, so the test also shows that a new
                  // folder keeps the name: "/Plants/North" and "Plant" give
                  // "/Plants/North/Plant.qzw".
                  static_cast<QPushButton*>(dialog.GetControl(1079))->click();
                }),
            QDialog::Accepted);
  EXPECT_TRUE(asked.chooseFolder);
  EXPECT_EQ(asked.caption, "Folder of the Workspace");  // the chooser says what it chooses
  EXPECT_EQ(entry.folder, "/Plants/North");
  EXPECT_EQ(entry.fileName, "/Plants/North/Plant.qzw");
}

// The name of a new file is typed in an ordinary field, dark text on a light ground;
// the file it makes shows white on black, as does the name of the plain dialogs.
TEST_F(NameDialogs, TheNewFileNamesAreTypedInOrdinaryFields) {
  const struct {
    int id;
    bool ordinaryName;
  } cases[] = {{kDialogNewSheet, true},
               {kDialogNewScript, true},
               {kDialogNewWorkspace, true},
               {kDialogRename, false},
               {kDialogNewFolder, false}};
  // Lightness runs from 0 to 255, so this splits it in the middle and the test doesn't depend on
  // exact colours.
  const auto dark = [](const QColor& colour) { return colour.lightness() < 128; };
  for (const auto& c : cases) {
    NameEntry entry;
    // The palettes are copied while the dialog is open and compared after Run, when its controls
    // can no longer be relied on.
    QPalette name, file;
    bool hasFile = false;
    Run(c.id, entry, [&](NameEntryDialog& dialog) {
      name = dialog.NameEdit().palette();
      hasFile = dialog.IsNewFileDialog();
      // The field that shows the file has a different control id in each of the three new-file
      // dialogs, and the plain dialogs are not asked for one.
      if (hasFile)
        file = dialog.GetControl(c.id == kDialogNewSheet ? 661 : c.id == kDialogNewScript ? 950 : 1077)->palette();
    });
    // Ground and text must be opposites: an ordinary field has a light ground and dark text, the
    // others a dark ground and light text.
    EXPECT_EQ(dark(name.color(QPalette::Base)), !c.ordinaryName) << c.id;
    EXPECT_EQ(dark(name.color(QPalette::Text)), c.ordinaryName) << c.id;
    if (hasFile) {
      EXPECT_TRUE(dark(file.color(QPalette::Base))) << c.id;
    }
  }
}

TEST_F(NameDialogs, PlainDialogsShowTheirTitleAndName) {
  NameEntry rename;
  rename.title = "Rename";
  rename.name = "Calc";
  // The keys are added to the name the dialog opened with, so "Calc" becomes "Calc 2". The space
  // is at the end for a moment, which is no valid name, but OK is looked at only after the last
  // key.
  ASSERT_EQ(Run(kDialogRename, rename, [](NameEntryDialog& dialog) { Type(dialog, " 2"); }), QDialog::Accepted);
  EXPECT_EQ(seen.caption, "Rename");
  EXPECT_EQ(rename.name, "Calc 2");
  NameEntry folder;
  folder.title = "New Folder";
  EXPECT_EQ(Run(kDialogNewFolder, folder, [](NameEntryDialog&) {}), QDialog::Rejected);
  EXPECT_EQ(seen.caption, "New Folder");
  EXPECT_FALSE(seen.okEnabled);
}

}  // namespace
