/*
 * Runs dialogs through a table that maps an id to a runner for one data type, and plays modal
 * windows and file choosers from scripts, with no user at the screen. The scoped objects put a
 * runner or script in place for as long as they live, so their nesting decides what a call meets.
 * ChooseFile is answered here in one of three ways: by its own script, by a registered variant
 * that the request names, or by a real QFileDialog that a modal script drives.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <string>

#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/docview/qt/FileChooser.h"

namespace {

struct Copy {
  int value = 0;
};

// Free outside the scoped registrations, which is why a later test can use the same number for its
// variant.
constexpr int kId = 4242;

TEST(DialogTableTest, ARegisteredDialogRunsOnItsOpenersData) {
  EXPECT_FALSE(GetDialogTable().IsRegistered(kId));
  Copy copy;
  EXPECT_EQ(GetDialogTable().Run(kId, nullptr, copy), kDialogNotRegistered);
  {
    ScopedDialog scripted(kId, DialogTable::Runner<Copy>([](QWidget*, Copy& data) {
                            data.value = 7;
                            return 1;
                          }));
    EXPECT_TRUE(GetDialogTable().IsRegistered(kId));
    EXPECT_EQ(GetDialogTable().Run(kId, nullptr, copy), 1);
    EXPECT_EQ(copy.value, 7);
    // Other data than the dialog was registered for: not run.
    int other = 0;
    EXPECT_EQ(GetDialogTable().Run(kId, nullptr, other), kDialogNotRegistered);
    {
      // Given no runner, the scope empties the id; when it ends, the runner registered outside is
      // back, as the next Run shows.
      ScopedDialog emptied(kId);
      EXPECT_FALSE(GetDialogTable().IsRegistered(kId));
    }
    // Set back to 0 so that the 7 below has to come from the restored runner.
    copy.value = 0;
    EXPECT_EQ(GetDialogTable().Run(kId, nullptr, copy), 1);
    EXPECT_EQ(copy.value, 7);
  }
  EXPECT_FALSE(GetDialogTable().IsRegistered(kId));
}

TEST(DialogTableTest, AModalScriptPlaysTheRealDialog) {
  // The result follows from how the dialog ended: done(0x6FFF) from the button, accept, or
  // Rejected when the script leaves the window open, so ExecModal returns even then.
  const struct {
    const char* name;
    std::function<void(QDialog&)> script;
    int result;
  } cases[] = {
      {"button", [](QDialog& d) { QTest::mouseClick(d.findChild<QPushButton*>("End"), Qt::LeftButton); }, 0x6FFF},
      {"accept", [](QDialog& d) { d.accept(); }, QDialog::Accepted},
      {"left open", [](QDialog&) {}, QDialog::Rejected},
  };
  for (const auto& c : cases) {
    QDialog dialog;
    auto* end = new QPushButton("End", &dialog);
    end->setObjectName("End");
    QObject::connect(end, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(0x6FFF); });
    bool shown = false;
    ScopedModalScript script([&](QDialog& d) {
      shown = d.isVisible();
      c.script(d);
    });
    EXPECT_EQ(ExecModal(dialog), c.result) << c.name;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_FALSE(dialog.isVisible()) << c.name;
  }
}

TEST(DialogTableTest, TheFileChooserAnswersItsScript) {
  FileChooserRequest seen;
  ScopedFileChooserScript script([&seen](const FileChooserRequest& request) -> std::optional<std::string> {
    seen = request;
    // An empty optional stands for a cancelled chooser.
    if (request.save) return std::nullopt;
    return std::string("/tmp/a.bmp");
  });
  const FileChooserRequest open =
      FileChooserRequest::Make(false, "Bitmap", "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");
  EXPECT_EQ(ChooseFile(nullptr, open), "/tmp/a.bmp");
  EXPECT_EQ(seen.caption, "Bitmap");
  EXPECT_EQ(seen.filters, (std::vector<std::string>{"Bitmap Files (*.bmp)", "All Files (*)"}));
  EXPECT_EQ(ChooseFile(nullptr, FileChooserRequest::Make(true, "Save", "Sheets|*.fbd||", "fbd")), std::nullopt);
  EXPECT_TRUE(seen.save);
  EXPECT_EQ(seen.defaultExtension, "fbd");
}

// The real window: non-native, the converted filters, a typed name gets the default
// extension.
TEST(DialogTableTest, TheFileChooserIsANonNativeFileDialog) {
  // A fresh folder holds no new.fbd, so the save dialog has no overwrite question to ask.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  FileChooserRequest request = FileChooserRequest::Make(true, "Save sheet", "Sheet Files (*.fbd)|*.fbd||", "fbd");
  request.folder = folder.path().toStdString();
  QStringList filters;
  // Starts as true so that the check below fails if the script never runs.
  bool native = true;
  ScopedModalScript script([&](QDialog& d) {
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    // A failing ASSERT leaves only the lambda; the checks after ChooseFile still run.
    ASSERT_NE(dialog, nullptr);
    native = !dialog->testOption(QFileDialog::DontUseNativeDialog);
    filters = dialog->nameFilters();
    // The object name of the name field inside Qt's own file dialog; a native window would offer
    // no such child.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText("new");
    QTest::keyClick(name, Qt::Key_Return);
  });
  const std::optional<std::string> chosen = ChooseFile(nullptr, request);
  EXPECT_FALSE(native);
  EXPECT_EQ(filters, QStringList{"Sheet Files (*.fbd)"});
  EXPECT_EQ(chosen, folder.path().toStdString() + "/new.fbd");
}

// A request that names a variant goes to it once registered, with the request and
// without the variant's id; before that (and after) the plain chooser serves it.
TEST(DialogTableTest, ARegisteredVariantServesTheRequestsThatNameIt) {
  constexpr int kVariant = 4242;
  FileChooserRequest request = FileChooserRequest::Make(false, "Picture", "BMP Files (*.bmp)|*.bmp||", "bmp");
  request.dialogId = kVariant;
  const struct {
    const char* name;
    int answer;  // of the variant
    std::optional<std::string> chosen;
  } cases[] = {
      {"accepted", QDialog::Accepted, "/pictures/a.bmp"},
      {"cancelled", QDialog::Rejected, std::nullopt},
  };
  for (const auto& c : cases) {
    FileChoice seen;
    ScopedDialog variant(kVariant, DialogTable::Runner<FileChoice>([&](QWidget*, FileChoice& choice) {
                           seen = choice;
                           // Written in both cases: the path counts with Accepted and is dropped
                           // with Rejected.
                           choice.path = "/pictures/a.bmp";
                           return c.answer;
                         }));
    EXPECT_EQ(ChooseFile(nullptr, request), c.chosen) << c.name;
    EXPECT_EQ(seen.request.caption, "Picture") << c.name;
    EXPECT_EQ(seen.request.defaultExtension, "bmp") << c.name;
    // The id is cleared, so the request would no longer name this variant if it were handed to
    // ChooseFile again.
    EXPECT_EQ(seen.request.dialogId, 0) << c.name;
  }
  bool plain = false;
  ScopedModalScript script([&](QDialog& d) { plain = qobject_cast<QFileDialog*>(&d) != nullptr; });
  // The registrations ended with the loop, so the same request opens the plain chooser; the script
  // leaves it open, which counts as cancelled.
  EXPECT_EQ(ChooseFile(nullptr, request), std::nullopt);
  EXPECT_TRUE(plain);
}

// A chooser is titled with what it chooses; one asked without a caption still says
// what it does.
TEST(DialogTableTest, AChooserSaysWhatItChooses) {
  struct Case {
    bool save, folder;
    const char* caption;
    const char* title;
  };
  // A given caption wins; an empty one is replaced according to the mode, with the folder choice
  // tried while save is off.
  const Case cases[] = {{false, false, "Import Block", "Import Block"},
                        {false, false, "", "Open"},
                        {true, false, "", "Save As"},
                        {false, true, "", "Choose Folder"}};
  for (const Case& c : cases) {
    FileChooserRequest request = FileChooserRequest::Make(c.save, c.caption, "Blocks (*.ieb)|*.ieb||");
    request.chooseFolder = c.folder;
    QFileDialog dialog;
    // The dialog is prepared but not run, so its title can be read without a script.
    PrepareFileDialog(dialog, request);
    EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
  }
}

}  // namespace
