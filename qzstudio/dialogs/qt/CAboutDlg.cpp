/*
 * Builds a fixed-size about box in two stages. The constructor creates the picture, frame, text
 * and OK button under a placeholder title; OnInitDialog then positions the box and fills in the
 * real title, font, colours and text. A caption therefore has to be set before OnInitDialog runs,
 * because SetCaption only stores it.
 */
#include "qzstudio/dialogs/qt/CAboutDlg.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/DeviceContext.h"
#include "platform/SystemColors.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtSystemColors.h"
#include "qzstudio/dialogs/AboutText.h"
#include "qzstudio/dialogs/qt/ColorPicker.h"
#include "qzstudio/splashscreen/BitmapResources.h"

namespace {

// The program's main window, or null.
QWidget* MainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    // A hidden main window does not count, and a null result leaves the dialog where it is.
    if (qobject_cast<QMainWindow*>(top) != nullptr && top->isVisible()) return top;
  }
  return nullptr;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : kQC_DialogBase(100, parent), text_(new QPlainTextEdit(this)), centreOn_(parent) {
  setObjectName("CAboutDlg");
  setWindowTitle("@@TA@@");
  setFixedSize(480, 230);
  auto* picture = new QLabel(this);
  picture->setObjectName("picture");
  picture->setGeometry(10, 10, 120, 180);
  picture->setPixmap(QPixmap::fromImage(LoadBitmapResource(kBitmapAbout)));
  auto* frame = new QGroupBox(this);
  frame->setGeometry(140, 6, 330, 184);
  text_->setGeometry(150, 16, 310, 164);
  auto* ok = new QPushButton("OK", this);
  ok->setGeometry(390, 198, 80, 24);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
}

int CAboutDlg::OnInitDialog() {
  kQC_DialogBase::OnInitDialog();
  QWidget* centre = centreOn_ != nullptr ? centreOn_.data() : MainWindow();
  // Lines up the two centre points. A 1000 by 800 window at (100, 50) has its centre at (599,
  // 449), this 480 by 230 box at (239, 114), so the box moves to (360, 335).
  if (centre != nullptr) move(centre->geometry().center() - rect().center());
  setWindowTitle(QString::fromStdString(Cp1252ToUtf8(caption_.GetSafeString())));
  QFont font(QString::fromLatin1(platform::SubstituteFontFace("Verdana")));
  font.setPixelSize(14);
  font.setWeight(QFont::Normal);
  text_->setFont(font);
  QPalette colours = text_->palette();
  colours.setColor(QPalette::Text, Qt::black);
  // The base colour is the button face, so the text reads as part of the dialog instead of an
  // input field.
  colours.setColor(QPalette::Base, ToQColor(platform::QtSysColor(platform::kColorButtonFace)));
  text_->setPalette(colours);
  text_->setReadOnly(true);
  text_->setPlainText(QString::fromStdString(Cp1252ToUtf8(AboutText())).replace(QStringLiteral("\r\n"), "\n"));
  return 1;
}
