/*
 * Gets a path from the first source that applies: an installed script, the dialog table's runner
 * for the request, or a plain QFileDialog run through ExecModal. Setup and reading of the result
 * are functions of their own, so a variant can apply them to its own dialog. Captions and filters
 * are converted from code page 1252, paths by Qt's file name encoding.
 */
#include "qzstudio/docview/qt/FileChooser.h"

#include <QFile>
#include <QFileDialog>

#include "platform/TextCodec.h"
#include "qzstudio/docview/FileFilters.h"
#include "qzstudio/docview/qt/DialogTable.h"

namespace {

FileChooserScript& Script() {
  static FileChooserScript script;
  return script;
}

QString Path(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

// The request's caption, or without one at least what the chooser does.
QString Caption(const FileChooserRequest& request) {
  if (!request.caption.empty()) return QString::fromStdString(Cp1252ToUtf8(request.caption.c_str()));
  if (request.chooseFolder) return "Choose Folder";
  return request.save ? "Save As" : "Open";
}

}  // namespace

// Null texts count as empty. Folder, proposed name and dialog id keep their defaults for the
// caller to fill in.
FileChooserRequest FileChooserRequest::Make(bool save, const char* caption, const char* systemFilter,
                                            const char* defaultExtension) {
  FileChooserRequest request;
  request.save = save;
  request.caption = caption != nullptr ? caption : "";
  request.defaultExtension = defaultExtension != nullptr ? defaultExtension : "";
  request.filters = ConvertFileFilters(systemFilter != nullptr ? systemFilter : "");
  return request;
}

std::optional<std::string> ChooseFile(QWidget* parent, const FileChooserRequest& request) {
  if (Script()) return Script()(request);
  if (request.dialogId != 0) {
    FileChoice choice{request, {}};
    // With the id cleared, a runner that passes this request to ChooseFile gets the plain chooser
    // instead of itself again.
    choice.request.dialogId = 0;
    const int result = GetDialogTable().Run(request.dialogId, parent, choice);
    if (result == QDialog::Accepted) return choice.path;
    // Only a missing registration goes on to the plain chooser; any other answer is a cancel and
    // must not open a second window.
    if (result != kDialogNotRegistered) return std::nullopt;
  }
  QFileDialog dialog(parent);
  dialog.setObjectName("FileChooser");
  PrepareFileDialog(dialog, request);
  if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
  return ChosenPath(dialog);
}

void PrepareFileDialog(QFileDialog& dialog, const FileChooserRequest& request) {
  dialog.setWindowTitle(Caption(request));
  if (!request.folder.empty()) dialog.setDirectory(Path(request.folder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A folder request wins over save. Saving accepts a name that does not exist yet, opening does
  // not.
  dialog.setFileMode(request.chooseFolder ? QFileDialog::Directory
                                          : (request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile));
  dialog.setOption(QFileDialog::ShowDirsOnly, request.chooseFolder);
  QStringList filters;
  for (const std::string& filter : request.filters) filters << QString::fromStdString(Cp1252ToUtf8(filter.c_str()));
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(Path(request.fileName));
}

std::optional<std::string> ChosenPath(const QFileDialog& dialog) {
  if (dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void SetFileChooserScript(FileChooserScript script) { Script() = std::move(script); }
