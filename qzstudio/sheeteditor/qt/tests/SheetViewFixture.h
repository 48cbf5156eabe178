// The sheet view's test equipment: a sheet document holding the renderer's fixture
// sheet (standard library), shown in an 800 x 600 view at zoom 1 with the sheet's
// corner at the window's, and the mouse and keys driven through QTest in sheet
// coordinates. The view counts its paints, the tooltips it was asked for and the
// animation placeholders it drew; its right-button menus are dismissed unless a test
// installs a runner of its own.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/schemaeditor/renderer/tests/SheetFixture.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"

namespace viewtest {

class CountingView : public SchemaEditorView {
 public:
  using SchemaEditorView::SchemaEditorView;
  int paints = 0;
  int pinTooltips = 0;
  int placeholders = 0;

 protected:
  void OnDraw(platform::MappedDeviceContext& dc) override {
    ++paints;
    SchemaEditorView::OnDraw(dc);
  }
  bool ShowPinTooltip(platform::Point) override {
    ++pinTooltips;
    return true;
  }
  int DrawAnimationPlaceholders() override {
    ++placeholders;
    return 1;
  }
};

class SheetViewFixture : public rendertest::SheetFixture {
 protected:
  void SetUp() override {
    SheetFixture::SetUp();
    doc.GetSheet()->SetLibrary(&library);
    ASSERT_EQ(doc.GetSheet()->CopyFrom(&Sheet()), 1);
    doc.GetSheet()->GetNodeManager().RebuildNet(true);
    view.SetClock(clock);
    // Right-button menus are dismissed unless a test records or answers them.
    view.SetContextMenuRunner([](QMenu&, const QPoint&) -> QAction* { return nullptr; });
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.SetReady(true);
    view.OnEditRefresh();  // as after a load
    Settle();
    view.ResetView();  // again, once the scroll bars have taken their room
    Settle();
  }
  void TearDown() override {
    SetLibrarySelectionSource(nullptr);
    GetRunningProcessMask() = 0;
  }

  // A component of the symbol placed on the document's sheet at the point with the
  // reference, as large as the symbol, as the place tool puts it; its index, kNoIndex
  // when it could not be placed.
  uint16_t PlaceOnDocument(const char* symbol, platform::Point at, const char* reference) {
    int symbolIndex = 0;
    const SymbolV200* drawn = library.GetSymbolByName(symbol, &symbolIndex);
    if (drawn == nullptr) return kNoIndex;
    ComponentPlacement placement;
    placement.symbolName = symbol;
    placement.reference = reference;
    placement.symbolIndex = static_cast<int16_t>(symbolIndex);
    placement.rect = platform::Rect{at.x, at.y, at.x + drawn->GetPureXSize(), at.y + drawn->GetPureYSize()};
    uint16_t index = kNoIndex;
    return DocSheet().PlaceComponent(placement, nullptr, &index) == 1 ? index : kNoIndex;
  }
  // Pending events handled and the view painted.
  void Settle() {
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    QCoreApplication::processEvents();
  }
  QPoint At(platform::Point sheet) {
    const platform::Point d = view.Geometry().SheetToDevice(sheet);
    return QPoint(d.x, d.y);
  }
  void Press(platform::Point p) { QTest::mousePress(view.viewport(), Qt::LeftButton, {}, At(p)); }
  void Release(platform::Point p) { QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, At(p)); }
  // Sent as the window sends it (a test's cursor moves reach no window offscreen).
  void Move(platform::Point p) {
    const QPoint at = At(p);
    QMouseEvent event(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
  }
  void RightPress(platform::Point p) { QTest::mousePress(view.viewport(), Qt::RightButton, {}, At(p)); }
  void DoubleClick(platform::Point p) { QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, At(p)); }
  void Key(Qt::Key key) { QTest::keyClick(&view, key); }
  // The pick point of an object of the document's sheet.
  platform::Point PickOf(uint16_t index, int pick = 0) { return doc.GetSheet()->GetObject(index)->PickPoint(pick); }
  SchemaEditor& DocSheet() { return *doc.GetSheet(); }

  platform::ManualSteadyClock clock;
  SchemaEditorDoc doc;
  CountingView view{doc};
};

}  // namespace viewtest
