/*
 * Creates two line edits owned by the dialog and registers them under their ids.
 */
#include "qzstudio/dialogs/qt/CNewProjectDlg.h"

#include <QLineEdit>

CNewProjectDlg::CNewProjectDlg(QWidget* parent) : kQC_DialogBase(31, parent) {
  setObjectName("CNewProjectDlg");
  for (const int id : {kIdFirstEdit, kIdSecondEdit}) AddControl(id, new QLineEdit(this));
}
