// The chooser of bitmap files: the IDE's non-native file dialog with a preview panel
// beside its file list. While the preview switch is on, the file the user points at
// is loaded and shows fitted into the picture area, with its width, height, colours
// and size; a file that cannot be loaded empties the four texts. The switch keeps its
// state for the program's run. The filter is always "Bitmaps (*.bmp)" and "All Files".
// It serves the file chooser's requests for kDialogBitmapFile (RegisterSheetDialogs).
#pragma once

#include <QFileDialog>
#include <QImage>

#include "qzstudio/dialogs/BitmapPreview.h"
#include "qzstudio/docview/qt/DialogControls.h"
#include "qzstudio/docview/qt/FileChooser.h"

class CBmpDialog;

// The panel's picture area: the loaded picture stretched into its aspect-fit rectangle.
class BitmapPictureArea : public QWidget {
 public:
  explicit BitmapPictureArea(QWidget* parent) : QWidget(parent) {}
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

class BitmapPreviewPanel : public QWidget, public DialogControls {
 public:
  enum : int {
    kIdPicture = 5001,
    kIdWidth = 5002,
    kIdHeight = 5003,
    kIdColors = 5004,
    kIdSize = 5005,
    kIdPreview = 5006,
  };
  explicit BitmapPreviewPanel(QWidget* parent);
  int OnInitDialog() override { return 1; }

  // Shows the preview (its picture and texts; an empty one shows neither).
  void Show(const BitmapPreview& preview);
  BitmapPictureArea& PictureArea() const { return *area_; }

 private:
  BitmapPictureArea* area_;
};

class CBmpDialog : public QFileDialog {
 public:
  CBmpDialog(QWidget* parent, const FileChooserRequest& request);

  // The preview switch of the program's run (on at start).
  static bool IsPreviewOn();
  static void SetPreviewOn(bool on);

  BitmapPreviewPanel& Panel() const { return *panel_; }
  const BitmapPreview& Preview() const { return preview_; }

  // The file pointed at: loaded and shown while the switch is on.
  void OnSelectionChanged(const QString& path);
  // The check box: the switch takes its state; on, the file pointed at is loaded
  // at once; off, the panel empties.
  void OnPreviewClicked(bool on);
  void accept() override;

 private:
  BitmapPreviewPanel* panel_;
  BitmapPreview preview_;
  QString current_;
};

// Runs the chooser for a file chooser request: QDialog::Accepted with the path chosen.
int RunBitmapFileDialog(QWidget* parent, FileChoice& choice);
