/*
 * Places the button over the requested rectangle in the grid's font, shows it at once and turns
 * each click into a command event for the grid.
 */
#include "qzstudio/controls/grid/qt/CInPlacePushbutton.h"

#include <QCoreApplication>

#include "platform/qt/QtFont.h"
#include "platform/qt/QtMessageSink.h"
#include "qzstudio/controls/grid/qt/CGridCtrl.h"

CInPlacePushbutton::CInPlacePushbutton(CGridCtrl* grid, const GridEditorRequest& request)
    : QPushButton(QStringLiteral("Button"), grid->viewport()) {
  const platform::Rect& r = request.rect;
  setGeometry(r.left, r.top, r.Width(), r.Height());
  setFont(platform::ToQFont(grid->GetGridFont()));
  connect(this, &QPushButton::clicked, grid, [grid] {
    // sendEvent delivers before it returns, so an event on the stack is enough.
    platform::PostedMessageEvent command(
        platform::PostedMessage{WM_COMMAND, static_cast<uintptr_t>(IDC_INPLACE_BUTTON) | (BN_CLICKED << 16), 0});
    QCoreApplication::sendEvent(grid, &command);
  });
  show();
}
