// The main frame in a real window: a sample workspace opened, with the Watches pane
// a tab beside the WorkSpace pane and the Performance pane a tab beside the Library
// pane, as the default layout puts them; what the X server shows. A sample's sheet
// opened from its workspace item, edited with the mouse and the keys and saved for
// the build; its pin help in a balloon window, gone with a key. The mouse over a
// sheet in the status bar, the toolbar's sheet switches, the window list, the
// clock sheet's keys, the colours of the environment settings at once, File > Print
// from its keys, and a script edited through the Edit menu beside a cascade.
#include <gtest/gtest.h>

#include <QCursor>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabBar>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "commons/streams/kQC_Stream.h"
#include "platform/Format.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/tests/ImageCompare.h"
#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/basicscriptlanguageeditor/ParseLine.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorFrame.h"
#include "qzstudio/basicscriptlanguageeditor/qt/BasicScriptEditorView.h"
#include "qzstudio/controls/qt/MultiPurposeButton.h"
#include "qzstudio/controls/qt/kQBalloon2.h"
#include "qzstudio/controls/qt/kQC_ComboBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/core/ActionTable.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/dialogs/DialogIds.h"
#include "qzstudio/dialogs/EnvironmentCopies.h"
#include "qzstudio/dialogs/qt/ConfigurationDialogs.h"
#include "qzstudio/dialogs/qt/DEnvironmentConfig.h"
#include "qzstudio/dialogs/qt/DWindowList.h"
#include "qzstudio/dockingpanes/QZToolBar.h"
#include "qzstudio/docview/qt/DialogTable.h"
#include "qzstudio/librarybar/qt/kQC_LibraryDockBar.h"
#include "qzstudio/librarybar/qt/kQShortcutBar.h"
#include "qzstudio/mainframe/StatusBarTexts.h"
#include "qzstudio/mainframe/qt/MDIClientWindow.h"
#include "qzstudio/mainframe/qt/tests/FrameWindowFixture.h"
#include "qzstudio/report/qt/QtPrintPreview.h"
#include "qzstudio/report/qt/kQClientView.h"
#include "qzstudio/report/qt/kQDialogPrintPreview.h"
#include "qzstudio/schemaeditor/SchemaComponent.h"
#include "qzstudio/sheeteditor/qt/SchemaDebugBar.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "symengine/EngineServices.h"
#include "symengine/ResourcePlugItem.h"
#include "symengine/compnent/ComponentV200.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "testsupport/TempFile.h"

namespace {

using platform::testing::ImageTolerance;
using platform::testing::MatchesGolden;
using platform::testing::TestDataPath;

// The self-holding contact of the start/stop sheet (the output's own state read back
// as an input) and the wire from its output; kNoIndex for what is missing.
struct SelfHolding {
  uint16_t contact = kNoIndex;
  uint16_t wire = kNoIndex;
  platform::Point wireFrom, wireTo;
};

SelfHolding FindSelfHolding(SchemaEditor& sheet) {
  SelfHolding found;
  platform::Rect contact;
  uint16_t index = 0;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    const auto* component = dynamic_cast<const SchemaComponent*>(item->object);
    if (component == nullptr || std::string(component->symbolName.GetSafeString()) != "INPUT" ||
        std::string(component->reference.GetSafeString()) != "%QX80.0")
      continue;
    found.contact = index;
    component->GetExtent(contact, nullptr);
  }
  if (found.contact == kNoIndex) return found;
  for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
       item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    const SchemaObject* o = item->object;
    if (o == nullptr || o->GetType() != kSchemaWire) continue;
    const platform::Point from = o->PickPoint(0);
    if (from.x != contact.right || from.y < contact.top || from.y > contact.bottom) continue;
    found = {found.contact, index, from, o->PickPoint(1)};
  }
  return found;
}

class FrameWindowTest : public ::testing::Test, protected qztest::FrameWindowFixture {
 protected:
  // The tabs of the tab bar that holds `tab`, in alphabetical order.
  QStringList TabsBeside(const QString& tab) const {
    for (const QTabBar* bar : frame_->findChildren<QTabBar*>()) {
      QStringList tabs;
      for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
      tabs.sort();
      if (tabs.contains(tab)) return tabs;
    }
    return {};
  }
  // A mouse event as the window delivers it, at a sheet point of the view.
  static void SendMouse(SchemaEditorView& view, QEvent::Type type, platform::Point sheet, Qt::MouseButtons buttons) {
    const platform::Point d = view.Geometry().SheetToDevice(sheet);
    const QPoint at(d.x, d.y);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
  }
  // A band dragged with the pointer from one sheet corner to the other.
  static void Band(SchemaEditorView& view, platform::Rect area) {
    SendMouse(view, QEvent::MouseButtonPress, {area.left, area.top}, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
      SendMouse(view, QEvent::MouseMove,
                {area.left + (area.right - area.left) * step / 4, area.top + (area.bottom - area.top) * step / 4},
                Qt::LeftButton);
    }
    SendMouse(view, QEvent::MouseButtonRelease, {area.right, area.bottom}, Qt::NoButton);
  }
  // The sheet the build takes for the item: the open document's or the file's.
  static std::unique_ptr<SchemaEditor> BuildCopy(uint16_t id) {
    auto sheet = std::make_unique<SchemaEditor>();
    for (const BuildWorkspaceItem& item : GetWorkspaceManager().Items()) {
      if (item.id == id) {
        EXPECT_EQ(GetWorkspaceManager().LoadItemSheet(*sheet, item), 1);
      }
    }
    return sheet;
  }
  static std::unique_ptr<SchemaEditor> ReadSheet(const std::string& path) {
    auto sheet = std::make_unique<SchemaEditor>();
    sheet->SetLibrary(GetSymbolLibrary());
    kQC_Stream stream;
    EXPECT_TRUE(stream.Open(path.c_str(), kQC_Stream::kRead));
    EXPECT_EQ(sheet->SerializeSheetFile(stream, false), 1);
    return sheet;
  }

  // The screen's pointer moved onto the sheet point, as a user's mouse rests on it; true
  // once the view has taken the move (the status bar's cursor pane tells the point).
  // The toolkit drops a move to where the pointer was last seen in a window: the pointer
  // comes by the view's corner.
  bool RestPointerOn(SchemaEditorView& view, platform::Point sheet) const {
    const auto moveTo = [&](platform::Point device) {
      const platform::Point seen = view.Geometry().DeviceToSheet(device);
      const std::string told =
          platform::Format("X: %d,Y: %d (%s)", seen.x, seen.y, view.Geometry().GetZoneReference(seen).c_str());
      QCursor::setPos(view.viewport()->mapToGlobal(QPoint(device.x, device.y)));
      return qztest::PumpUntil([&] { return frame_->StatusPane(kPaneCursor)->text().toStdString() == told; });
    };
    return moveTo({2, 2}) && moveTo(view.Geometry().SheetToDevice(sheet));
  }

  // The print preview's window of that class below the frame, or null.
  template <class Window>
  Window* PreviewWindow() const {
    for (QWidget* child : frame_->findChildren<QWidget*>()) {
      if (auto* window = dynamic_cast<Window*>(child)) return window;
    }
    return nullptr;
  }
};

TEST_F(FrameWindowTest, ASampleOpensWithTheWatchAndPerformancePanesInTheirTabs) {
  ASSERT_EQ(created_, 0);
  ASSERT_TRUE(initialised_);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());
  EXPECT_EQ(TabsBeside("Watches"), (QStringList{"Watches", "Workspace"}));
  EXPECT_EQ(TabsBeside("Performance Monitor"), (QStringList{"Library", "Performance Monitor"}));
  EXPECT_TRUE(MatchesGolden(ScreenShot(), TestDataPath("frame_counter_sample.png"), ImageTolerance{24, 40}));
}

// The sheet of the start/stop sample opened from its workspace item through the
// sheet template; a band of the mouse selects the self-holding contact and the wire
// from its output, Delete takes them away, Save All writes the sheet; neither the
// file read back nor the build's copy of the sheet (open or closed) has them.
TEST_F(FrameWindowTest, ASheetEditedWithTheMouseIsSavedForTheBuild) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();  // as the program run's one initialisation does
  ASSERT_FALSE(OpenSample("start_stop").empty());
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  const std::string path = item->filePath;
  const uint16_t id = item->documentId;
  auto* document = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(id));
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  EXPECT_TRUE(MatchesGolden(ScreenShot(), TestDataPath("frame_start_stop_sheet.png"), ImageTolerance{24, 40}));

  SchemaEditor& sheet = *document->GetSheet();
  const SelfHolding before = FindSelfHolding(sheet);
  ASSERT_NE(before.contact, kNoIndex);
  ASSERT_NE(before.wire, kNoIndex);
  platform::Rect band;
  sheet.GetObject(before.contact)->GetExtent(band, nullptr);
  band.right = std::max(before.wireFrom.x, before.wireTo.x);
  band.top = std::min(band.top, std::min(before.wireFrom.y, before.wireTo.y));
  band.bottom = std::max(band.bottom, std::max(before.wireFrom.y, before.wireTo.y));
  band = {band.left - 4, band.top - 4, band.right + 4, band.bottom + 4};
  Band(view, band);
  ASSERT_EQ(sheet.GetSelectionCount(), 3);  // with the contact's reference label
  EXPECT_TRUE(sheet.IsSelected(before.contact));
  EXPECT_TRUE(sheet.IsSelected(before.wire));
  QTest::keyClick(&view, Qt::Key_Delete);
  EXPECT_EQ(FindSelfHolding(sheet).contact, kNoIndex);
  EXPECT_TRUE(document->IsModified());
  EXPECT_EQ(item->itemModified, 1);

  ASSERT_EQ(frame_->SaveAllDocuments(), 1);
  EXPECT_FALSE(document->IsModified());
  EXPECT_EQ(item->itemModified, 0);
  const SelfHolding saved = FindSelfHolding(*ReadSheet(path));
  EXPECT_EQ(saved.contact, kNoIndex);
  EXPECT_EQ(saved.wire, kNoIndex);
  const SelfHolding open = FindSelfHolding(*BuildCopy(id));
  EXPECT_EQ(open.contact, kNoIndex);
  EXPECT_EQ(open.wire, kNoIndex);
  frame_->CloseItemDocument(*item);
  ASSERT_EQ(item->document, nullptr);
  const SelfHolding closed = FindSelfHolding(*BuildCopy(id));
  EXPECT_EQ(closed.contact, kNoIndex);
  EXPECT_EQ(closed.wire, kNoIndex);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The pin help of the start/stop sheet: the mouse rests on the first contact's output
// pin and, one idle second later, its help shows in a balloon, a window of its own
// over the frame with its tip at the mouse point (the rulers mark the pointer's place).
TEST_F(FrameWindowTest, PinHelpShowsInABalloonWindowAfterAnIdleSecond) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  frame_->ActivatePaneTab();
  ASSERT_FALSE(OpenSample("start_stop").empty());
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  auto* document = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId));
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  platform::ManualSteadyClock clock;
  view.SetClock(clock);
  GetIDEConfiguration().ideOptions.pinhelp = 1;
  kQBalloon2::SetCountdownInterval(3600 * 1000);  // it stays while it is looked at

  const SelfHolding contact = FindSelfHolding(*document->GetSheet());
  ASSERT_NE(contact.wire, kNoIndex);
  const platform::Point pin = contact.wireFrom;  // the contact's output pin
  const auto balloon = []() -> kQBalloon2* {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* shown = dynamic_cast<kQBalloon2*>(window);
      if (shown != nullptr && shown->isVisible()) return shown;
    }
    return nullptr;
  };
  ASSERT_TRUE(RestPointerOn(view, pin));
  clock.Advance(std::chrono::milliseconds(999));
  // The frame's ticks run, the second has not passed.
  for (int tick = 0; tick < 2; ++tick) frame_->OnTimer();
  platform::testing::Settle();
  EXPECT_EQ(balloon(), nullptr);
  clock.Advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(qztest::PumpUntil([&] { return balloon() != nullptr; }));
  kQBalloon2* shown = balloon();
  EXPECT_TRUE(shown->isWindow());
  const platform::Point device = view.Geometry().SheetToDevice(pin);
  EXPECT_EQ(shown->geometry().topLeft(), view.viewport()->mapToGlobal(QPoint(device.x, device.y)));
  EXPECT_TRUE(frame_->geometry().contains(shown->geometry()));
  EXPECT_TRUE(MatchesGolden(ScreenShot(shown), TestDataPath("frame_pin_help_balloon.png"), ImageTolerance{24, 40}));

  shown->close();
  kQBalloon2::SetCountdownInterval(100);
  GetIDEConfiguration().ideOptions.pinhelp = 0;
  frame_->CloseItemDocument(*item);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// A balloon over a pin does not outlive a Cut typed into the window: the selection
// (the coil) goes to the clipboard and the balloon goes away.
TEST_F(FrameWindowTest, ABalloonGoesWithCut) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  SchemaEditorDoc* document = OpenFirstSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  platform::ManualSteadyClock clock;
  view.SetClock(clock);
  GetIDEConfiguration().ideOptions.pinhelp = 1;
  kQBalloon2::SetCountdownInterval(3600 * 1000);
  SchemaEditor& sheet = *document->GetSheet();
  const SelfHolding contact = FindSelfHolding(sheet);
  ASSERT_NE(contact.wire, kNoIndex);
  const auto coil = [&sheet] {
    uint16_t index = 0;
    for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
      const auto* component = dynamic_cast<const SchemaComponent*>(item->object);
      if (component != nullptr && std::string(component->symbolName.GetSafeString()) == "OUTPUT") return index;
    }
    return kNoIndex;
  };
  const uint16_t other = coil();
  ASSERT_NE(other, kNoIndex);
  platform::Rect band;
  sheet.GetObject(other)->GetExtent(band, nullptr);
  Band(view, {band.left - 4, band.top - 4, band.right + 4, band.bottom + 4});
  ASSERT_TRUE(sheet.IsSelected(other));
  ASSERT_FALSE(sheet.IsSelected(contact.contact));
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  ActivateFrame();
  view.setFocus();
  ASSERT_TRUE(RestPointerOn(view, contact.wireFrom));
  clock.Advance(std::chrono::milliseconds(1000));
  QPointer<QWidget> balloon;
  ASSERT_TRUE(qztest::PumpUntil([&] { return (balloon = view.GetBalloon()) != nullptr && balloon->isVisible(); }));
  QTest::keyClick(frame_->windowHandle(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(coil(), kNoIndex);
  EXPECT_TRUE(balloon.isNull() || !balloon->isVisible());
  kQBalloon2::SetCountdownInterval(100);
  GetIDEConfiguration().ideOptions.pinhelp = 0;
  document->SetModifiedFlag(false);
}

// The property dialog of a component as a script: OK with a longer reference.
int LongerReference(void*, kQC_PropertyDialog*, tagRUNMODALDIALOGDATA* data, unsigned char* values,
                    unsigned short* result, unsigned, int) {
  const ResourcePlugItem* reference = data->parameters->SearchResourceItemByName("REFERENCE");
  if (reference == nullptr) return 0;
  SymEngine_Context_kQC_String_SetText(&SymEngine_Context_StringCell(values, reference->offset)->GetText(),
                                       "%QX80.0 MOTOR RUNNING");
  *result = kDialogResultOk;
  return 1;
}

// A coil double-clicked in the window and given a longer reference in its dialog: the
// screen shows its whole new label at once, as a full repaint draws it.
TEST_F(FrameWindowTest, ACoilsLabelIsDrawnWholeAfterItsDialog) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  SchemaEditorDoc* document = OpenFirstSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  SchemaEditor& sheet = *document->GetSheet();
  // The sheet's coil; a change in its dialog replaces it with the changed copy.
  const auto findCoil = [&sheet]() -> const SchemaComponent* {
    const SchemaComponent* coil = nullptr;
    uint16_t index = 0;
    for (SchemaItem* item = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); item != nullptr;
         item = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
      const auto* component = dynamic_cast<const SchemaComponent*>(item->object);
      if (component != nullptr && std::string(component->symbolName.GetSafeString()) == "OUTPUT") coil = component;
    }
    return coil;
  };
  const SchemaComponent* coil = findCoil();
  ASSERT_NE(coil, nullptr);
  platform::Rect extent;
  coil->GetExtent(extent, nullptr);
  const platform::Point centre{(extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2};
  const QPoint at = InFrame(view, view.Geometry().SheetToDevice(centre));
  const PropertyDialogRunner previous = SymEngine_RegisterDialogEngine(&LongerReference, nullptr);
  // A click selects the coil; once the selection shows, the second click of a double
  // click reaches the widget under the point.
  QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));
  QWidget* under = frame_->childAt(at);
  ASSERT_EQ(under, view.viewport());
  const QPoint local = under->mapFrom(frame_, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, local, under->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(under, &twice);
  QTest::mouseRelease(frame_->windowHandle(), Qt::LeftButton, {}, at);
  SymEngine_RegisterDialogEngine(previous, nullptr);
  coil = findCoil();
  ASSERT_NE(coil, nullptr);
  EXPECT_EQ(std::string(coil->reference.GetSafeString()), "%QX80.0 MOTOR RUNNING");
  const QImage shown = ScreenShot();  // what the dialog's end left on the screen
  view.InvalidateDrawing();
  EXPECT_TRUE(shown == ScreenShot());
  document->SetModifiedFlag(false);
}

// The main road of one placed component: a click on the INPUT cell of the Library
// pane reaches the main frame, whose sheet view takes the place tool; a move and a
// press on the sheet put INPUT at the ghost point. A script beside it shows its
// source coloured.
TEST_F(FrameWindowTest, AComponentPickedInTheLibraryPaneLiesOnTheSheet) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("start_stop").empty());
  WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
  ASSERT_NE(item, nullptr);
  auto* document = dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId));
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.IsPainted(); }));

  kQC_LibraryDockBar& pane = *frame_->GetLibraryPane();
  pane.raise();
  kQShortcutBar& bar = pane.Bar();
  ASSERT_TRUE(qztest::PumpUntil([&bar] { return bar.isVisible() && bar.Model().IsLaidOut(); }));
  ASSERT_NE(GetSymbolLibrary(), nullptr);
  EXPECT_EQ(static_cast<int>(bar.Model().Items().size()), GetSymbolLibrary()->GetNumberOfSymbols());
  const std::optional<platform::Rect> cell = bar.Model().CellRect(bar.Model().FindItem("INPUT"));
  ASSERT_TRUE(cell.has_value());
  QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(cell->left + 4, cell->top + 4));
  ASSERT_TRUE(qztest::PumpUntil([&view] { return view.GetSheetTool() == SchemaEditorView::kPlaceComponent; }));
  EXPECT_EQ(frame_->GetActiveDocument(), document);

  SchemaEditor& sheet = *document->GetSheet();
  const int before = sheet.GetActiveCount();
  const platform::Point at{400, 120};
  SendMouse(view, QEvent::MouseMove, {at.x - 6, at.y - 3}, Qt::NoButton);
  SendMouse(view, QEvent::MouseMove, at, Qt::NoButton);
  const platform::Point ghost = view.GetGhostPoint();
  SendMouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton);
  SendMouse(view, QEvent::MouseButtonRelease, at, Qt::NoButton);
  ASSERT_GT(sheet.GetActiveCount(), before);
  bool placed = false;
  uint16_t index = 0;
  for (SchemaItem* it = sheet.GetFirstItem(index, kMaskInUse, kAtCurrentTime); it != nullptr;
       it = sheet.GetNextItem(index, kMaskInUse, kAtCurrentTime)) {
    const auto* component = dynamic_cast<const SchemaComponent*>(it->object);
    placed = placed || (component != nullptr && std::string(component->symbolName.GetSafeString()) == "INPUT" &&
                        component->PickPoint(0) == ghost);
  }
  EXPECT_TRUE(placed);

  auto* script = dynamic_cast<BasicScriptEditorDoc*>(frame_->CreateDocumentFromTemplate(kScriptTemplate));
  ASSERT_NE(script, nullptr);
  BasicScriptEditorView& editor = static_cast<BasicScriptEditorFrame*>(frame_->GetDocumentFrame(script))->GetView();
  editor.ShowText("' level\nDim Level As Integer // step\nLevel = 0x1F\n");
  editor.setCaretWidth(0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  const auto style = [&editor](int line, int index) {
    return static_cast<int>(
        editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, editor.positionFromLineIndex(line, index)));
  };
  EXPECT_EQ(style(0, 2), kColorString);
  EXPECT_EQ(style(1, 0), kColorKeyword);
  EXPECT_EQ(style(1, 24), kColorComment);
  EXPECT_EQ(style(2, 8), kColorNumber);
  EXPECT_TRUE(MatchesGolden(ScreenShot(), TestDataPath("frame_library_and_script.png"), ImageTolerance{24, 40}));
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The debug diagram's bar at 1,280 x 1,024 pixels with the Library pane open: every
// control of the bar is the window under its own centre, inside the frame; typed as a
// user types, Ctrl+A selects a field's text so that what follows replaces it, and
// Write, clicked where it lies, refuses a word past the controller's word table.
TEST_F(FrameWindowTest, EveryControlOfTheDebugBarIsWithinReachAt1280) {
  frame_->setGeometry(0, 0, 1280, 1024);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());
  frame_->GetLibraryPane()->raise();
  ASSERT_TRUE(qztest::PumpUntil([this] { return frame_->GetLibraryPane()->isVisible(); }));
  ASSERT_EQ(frame_->OpenDebugDocument(ProcessTool::FirstSheetItem()), 1);
  auto* debugFrame = static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(frame_->GetDebugDocument()));
  SchemaDebugBar& bar = *debugFrame->GetDebugBar();
  ASSERT_TRUE(qztest::PumpUntil([&bar] { return bar.WriteButton().isVisible(); }));
  platform::testing::Settle();

  QWidget* const controls[] = {&bar.SheetSelector(), &bar.OverlaySelector(), &bar.FormatSelector(), &bar.CycleDisplay(),
                               &bar.WordNumber(),    &bar.ReadValue(),       &bar.ValueToWrite(),   &bar.WriteButton()};
  const QRect shown = frame_->geometry();
  for (QWidget* control : controls) {
    const QPoint centre = control->mapToGlobal(control->rect().center());
    EXPECT_TRUE(shown.contains(control->mapToGlobal(control->rect().bottomRight())))
        << control->metaObject()->className() << " reaches past the frame";
    QWidget* under = QApplication::widgetAt(centre);
    EXPECT_TRUE(under == control || control->isAncestorOf(under))
        << control->metaObject()->className() << " is covered by "
        << (under != nullptr ? under->metaObject()->className() : "nothing");
  }

  QWindow* window = frame_->windowHandle();
  const auto clickAt = [window](QWidget* widget) {
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(widget->mapToGlobal(widget->rect().center())));
  };
  const auto typeOver = [&](QWidget* field, const char* text) {
    clickAt(field);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const char* c = text; *c != '\0'; ++c) QTest::keyClick(window, *c);
  };
  typeOver(&bar.WordNumber(), "20000");
  EXPECT_EQ(bar.WordNumber().text(), "20000") << "the typing replaced 2000";
  typeOver(&bar.ValueToWrite(), "5");
  clickAt(&bar.WriteButton());
  ASSERT_TRUE(qztest::PumpUntil([this] { return !shown_.empty(); }));
  EXPECT_EQ(shown_, std::vector<std::string>{"The field \"Word Number\" (20000)\nmust be in the range 0 to 19999"});
  shown_.clear();
  typeOver(&bar.WordNumber(), "19999");
  EXPECT_EQ(bar.WordNumber().text(), "19999");
  clickAt(&bar.WriteButton());
  platform::testing::Settle();
  EXPECT_TRUE(shown_.empty()) << "a word of the table is taken";
  frame_->CloseDebugDocument();
}

// The print preview of a sample workspace: kCmdPrintPreview gives the frame's client area to the
// grey preview with the sheet's page and its header lines, the panel at its top right;
// 1427 brings the menu, the document area and the panes back.
TEST_F(FrameWindowTest, ThePrintPreviewCoversTheFrameUntil1427) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());
  SetFixedFileTime(folder_.path() + "counter/counter.dfb");  // the page's header tells it
  qztest::TempFile pdf("preview.pdf");
  platform::SetPdfPrintFile(pdf.path());  // the printer set-up of the preparation asks nothing
  QtPrintPreview::Register();
  const bool libraryShown = frame_->FindPaneById(kLibraryPaneId)->isVisible();
  ASSERT_EQ(frame_->ExecuteCommand(kCmdPrintPreview), 1);
  kQDialogPrintPreview* panel = PreviewWindow<kQDialogPrintPreview>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(qztest::PumpFor(kPrintMs, [panel] { return panel->GetPageText() == "1/1"; })) << panel->GetPageText();
  EXPECT_FALSE(frame_->menuBar()->isVisible());
  EXPECT_FALSE(frame_->FindPaneById(kLibraryPaneId)->isVisible());
  EXPECT_TRUE(MatchesGolden(ScreenShot(panel), TestDataPath("frame_print_preview.png"), ImageTolerance{24, 40}));

  EXPECT_EQ(frame_->Send(USERMSG_PREVIEW_UPDATE, 0, 0), 0);
  EXPECT_FALSE(frame_->Preview().IsInPrintPreview());
  EXPECT_EQ(PreviewWindow<kQClientView>(), nullptr);
  EXPECT_EQ(PreviewWindow<kQDialogPrintPreview>(), nullptr);
  EXPECT_TRUE(frame_->menuBar()->isVisible());
  EXPECT_TRUE(frame_->centralWidget()->isVisible());
  EXPECT_EQ(frame_->FindPaneById(kLibraryPaneId)->isVisible(), libraryShown);
  platform::SetPdfPrintFile("");
  SetPrintPreviewFactory(nullptr);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// The mouse moving over the sheet (delivered by the window system to the widget under
// it) shows its sheet point and frame zone in the status bar's cursor pane at once.
TEST_F(FrameWindowTest, TheCursorPaneFollowsTheMouseOverTheSheet) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  SchemaEditorDoc* document = OpenFirstSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  QLabel* pane = frame_->StatusPane(kPaneCursor);
  for (const platform::Point sheet : {platform::Point{400, 200}, platform::Point{120, 40}}) {
    const platform::Point device = view.Geometry().SheetToDevice(sheet);
    QTest::mouseMove(frame_->windowHandle(), InFrame(view, device));
    const platform::Point seen = view.Geometry().DeviceToSheet(device);
    EXPECT_EQ(pane->text().toStdString(),
              platform::Format("X: %d,Y: %d (%s)", seen.x, seen.y, view.Geometry().GetZoneReference(seen).c_str()));
  }
  EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance(pane->text()));  // the text fits its pane
}

// The two switches between the separators of "Standard & Edit" are what the sheet does
// with them: a click on "Node Numbers" shows the node numbers, on "Pin Help" the pin help.
TEST_F(FrameWindowTest, TheSheetSwitchesOfTheToolbarSayWhatTheyDo) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_NE(OpenFirstSheet("start_stop"), nullptr);
  IdeOptionsSection& options = GetIDEConfiguration().ideOptions;
  QZToolBar* toolbar = frame_->FindToolbar(117);
  const struct {
    uint16_t id;
    const char* text;
    int IdeOptionsSection::*option;
  } cases[] = {{kCmdNodeNumbers, "Node Numbers", &IdeOptionsSection::nodenums},
               {kCmdPinHelp, "Pin Help", &IdeOptionsSection::pinhelp}};
  for (const auto& c : cases) {
    QAction* action = frame_->FindAction(c.id);
    EXPECT_EQ(action->text(), c.text);
    EXPECT_TRUE(action->toolTip().contains(c.text));
    const int before = options.*c.option;
    QWidget* button = toolbar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, button->mapTo(frame_, button->rect().center()));
    EXPECT_NE(options.*c.option, before) << c.text;
    EXPECT_EQ(action->isChecked(), options.*c.option != 0) << c.text;
    QTest::mouseClick(frame_->windowHandle(), Qt::LeftButton, {}, button->mapTo(frame_, button->rect().center()));
    EXPECT_EQ(options.*c.option, before) << c.text;
  }
}

// Window > Windows... lists the open documents, its label's Alt+W going to the list;
// Activate brings the chosen one to the front. Ctrl+Alt+T typed into the window opens
// the clock and timer sheet, and kCmdRtcWeekTimerAlt has its action too.
TEST_F(FrameWindowTest, TheWindowListAndTheClockSheetKeys) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  RegisterConfigurationDialogs();
  SchemaEditorDoc* sheet = OpenFirstSheet("start_stop");
  ASSERT_NE(sheet, nullptr);
  QZ3BaseDoc* script = frame_->CreateDocumentFromTemplate(kScriptTemplate);
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(frame_->GetMDIClient()->activeSubWindow(), frame_->GetDocumentFrame(script));
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->FindAction(kCmdWindowList)->isEnabled());
  QStringList listed;
  {
    ScopedModalScript user([&](QDialog& dialog) {
      auto* list = dynamic_cast<DWindowList&>(dialog).List();
      for (int row = 0; row < list->count(); ++row) listed << list->item(row)->text();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
      // Alt+W, the mnemonic its label shows, takes the focus from a button to the list.
      dialog.activateWindow();
      ASSERT_TRUE(qztest::PumpUntilActive(dialog));
      dynamic_cast<DWindowList&>(dialog).GetControl(DWindowList::kIdClose)->setFocus();
      QTest::keyClick(dialog.windowHandle(), Qt::Key_W, Qt::AltModifier);
      EXPECT_EQ(QApplication::focusWidget(), list);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
      auto* activate =
          static_cast<QPushButton*>(dynamic_cast<DWindowList&>(dialog).GetControl(DWindowList::kIdActivate));
      QTest::mouseClick(activate, Qt::LeftButton);
    });
    EXPECT_EQ(frame_->ExecuteCommand(kCmdWindowList), 1);
  }
  EXPECT_EQ(listed, (QStringList{frame_->GetDocumentFrame(sheet)->windowTitle(),
                                 frame_->GetDocumentFrame(script)->windowTitle()}));
  EXPECT_EQ(frame_->GetMDIClient()->activeSubWindow(), frame_->GetDocumentFrame(sheet));

  int opened = 0;
  ScopedDialog clock(kDialogClockTimers, DialogTable::Runner<ClockTimerSheetRequest>([&](QWidget*, auto&) {
                       ++opened;
                       return QDialog::Accepted;
                     }));
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(opened, 1);
  ASSERT_NE(frame_->FindAction(kCmdRtcWeekTimerAlt), nullptr);
  EXPECT_EQ(frame_->ExecuteCommand(kCmdRtcWeekTimerAlt), 1);
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// OK of the environment settings shows the sheet in the colours chosen at once, as a
// full repaint shows them, without a click on the sheet.
TEST_F(FrameWindowTest, EnvironmentOkRepaintsTheOpenSheet) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  RegisterConfigurationDialogs();
  SchemaEditorDoc* document = OpenFirstSheet("start_stop");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  const QRect sheet(view.viewport()->mapTo(frame_, QPoint(0, 0)), view.viewport()->size());
  const QImage before = ScreenShot().copy(sheet);
  ScopedModalScript user([](QDialog& dialog) {
    auto& environment = dynamic_cast<DEnvironmentConfig&>(dialog);
    environment.ColorsPage().OnPresetChosen(1);  // "70's Workstation"
    environment.OnCommand(kIdSheetOk);
  });
  ASSERT_EQ(frame_->ExecuteCommand(kCmdEnvironment), 1);
  const QImage shown = ScreenShot().copy(sheet);
  view.InvalidateDrawing();
  const QImage repainted = ScreenShot().copy(sheet);
  EXPECT_FALSE(repainted == before);  // the colours changed
  EXPECT_TRUE(shown == repainted);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// Ctrl+P typed into the window starts the preview's print: the sheets go to the
// printer (a PDF file here) without a click on the preview's Print.
TEST_F(FrameWindowTest, CtrlPPrintsTheSheets) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  ASSERT_FALSE(OpenSample("counter").empty());
  qztest::TempFile pdf("printed.pdf");
  platform::SetPdfPrintFile(pdf.path());
  QtPrintPreview::Register();
  frame_->UpdateCommandStates();
  EXPECT_TRUE(frame_->FindAction(kCmdPrint)->isEnabled());
  ActivateFrame();
  QTest::keyClick(frame_->windowHandle(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(frame_->Preview().IsInPrintPreview());
  ASSERT_TRUE(qztest::PumpFor(
      kPrintMs, [&] { return std::filesystem::exists(pdf.path()) && std::filesystem::file_size(pdf.path()) > 0; }));
  kQDialogPrintPreview* panel = PreviewWindow<kQDialogPrintPreview>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(
      qztest::PumpFor(kPrintMs, [panel] { return panel->GetControl(kQDialogPrintPreview::kIdClose)->isEnabled(); }));
  EXPECT_EQ(frame_->Send(USERMSG_PREVIEW_UPDATE, 0, 0), 0);
  EXPECT_FALSE(frame_->Preview().IsInPrintPreview());
  platform::SetPdfPrintFile("");
  SetPrintPreviewFactory(nullptr);
  EXPECT_TRUE(shown_.empty()) << shown_.front();
}

// A script typed into: the Edit menu's Undo, Cut, Copy and Paste follow the editor;
// Cut and Paste through the menu move the text. Window > Cascade leaves every document
// a usable window.
TEST_F(FrameWindowTest, AScriptTakesTheEditMenuAndCascadeKeepsWindowsUsable) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  SchemaEditorDoc* sheet = OpenFirstSheet("start_stop");
  ASSERT_NE(sheet, nullptr);
  auto* script = dynamic_cast<BasicScriptEditorDoc*>(frame_->CreateDocumentFromTemplate(kScriptTemplate));
  ASSERT_NE(script, nullptr);
  BasicScriptEditorView& editor = static_cast<BasicScriptEditorFrame*>(frame_->GetDocumentFrame(script))->GetView();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const auto enabled = [this](uint16_t id) {
    frame_->UpdateCommandStates();
    return frame_->FindAction(id)->isEnabled();
  };
  EXPECT_FALSE(enabled(kCmdUndo));
  EXPECT_FALSE(enabled(kCmdCut));
  ActivateFrame();
  editor.setFocus();
  QTest::keyClicks(&editor, "Dim Level");
  EXPECT_TRUE(enabled(kCmdUndo));
  EXPECT_FALSE(enabled(kCmdCopy));
  editor.selectAll();
  EXPECT_TRUE(enabled(kCmdCut));
  EXPECT_TRUE(enabled(kCmdCopy));
  frame_->FindAction(kCmdCut)->trigger();
  EXPECT_EQ(editor.text(), "");
  EXPECT_TRUE(enabled(kCmdPaste));
  frame_->FindAction(kCmdPaste)->trigger();
  EXPECT_EQ(editor.text(), "Dim Level");
  frame_->FindAction(kCmdUndo)->trigger();
  EXPECT_EQ(editor.text(), "");

  ASSERT_EQ(frame_->ExecuteCommand(kCmdCascade), 1);
  QApplication::processEvents();
  const QSize area = frame_->GetMDIClient()->viewport()->size();
  for (QMdiSubWindow* window : frame_->GetMDIClient()->subWindowList()) {
    EXPECT_TRUE(window->isVisible());
    EXPECT_GE(window->width(), area.width() / 2) << window->windowTitle().toStdString();
    EXPECT_GE(window->height(), area.height() / 2) << window->windowTitle().toStdString();
  }
  script->SetModifiedFlag(false);
}

// The sheet point in the middle of the view as the user sees it, unsnapped.
platform::Point MiddleSeen(SchemaEditorView& view) {
  platform::Point seen;
  view.Geometry().DeviceToSheet(platform::Point{view.viewport()->width() / 2, view.viewport()->height() / 2}, &seen);
  return seen;
}

// "+" and "-" typed into a sheet keep the sheet point the user sees in the middle of
// the view where it is, whatever scrolled the view before: two pages down and one to
// the right with clicks on the scroll bars' tracks, then "+"; the bar's arrow and its
// slider dragged, then "-".
TEST_F(FrameWindowTest, PlusAndMinusAfterScrollingKeepWhatIsSeenInTheMiddle) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame_));
  SchemaEditorDoc* document = OpenFirstSheet("scaling");
  ASSERT_NE(document, nullptr);
  SchemaEditorView& view = ViewOf(document);
  ActivateFrame();
  ASSERT_TRUE(qztest::PumpUntil([&] { return QApplication::focusWidget() == &view; }));
  QWindow* window = frame_->windowHandle();
  const auto typed = [&](Qt::Key key, float zoom, const char* after) {
    const platform::Point seen = MiddleSeen(view);
    QTest::keyClick(window, key);
    EXPECT_NEAR(view.Geometry().GetZoom(), zoom, 1e-4) << after;
    const platform::Point middle = view.Geometry().SheetToDevice(seen);
    EXPECT_NEAR(middle.x, view.viewport()->width() / 2, 2) << after << ": " << seen.x << "," << seen.y;
    EXPECT_NEAR(middle.y, view.viewport()->height() / 2, 2) << after << ": " << seen.x << "," << seen.y;
  };
  QScrollBar& down = *view.verticalScrollBar();
  QScrollBar& across = *view.horizontalScrollBar();
  const platform::Point corner = MiddleSeen(view);
  for (QScrollBar* bar : {&down, &down, &across})
    QTest::mouseClick(window, Qt::LeftButton, {}, OnScrollBar(*bar, QStyle::SC_ScrollBarAddPage));
  const platform::Point paged = MiddleSeen(view);
  EXPECT_NEAR(paged.x - corner.x, across.pageStep(), 1);
  EXPECT_NEAR(paged.y - corner.y, 2 * down.pageStep(), 1);
  typed(Qt::Key_Plus, 1.2f, "pages");

  QTest::mouseClick(window, Qt::LeftButton, {}, OnScrollBar(down, QStyle::SC_ScrollBarAddLine));
  const QPoint grip = OnScrollBar(across, QStyle::SC_ScrollBarSlider);
  QTest::mousePress(window, Qt::LeftButton, {}, grip);
  QTest::mouseMove(window, grip + QPoint(40, 0));
  QTest::mouseRelease(window, Qt::LeftButton, {}, grip + QPoint(40, 0));
  typed(Qt::Key_Minus, 1.0f, "the arrow and the slider");
}

}  // namespace
