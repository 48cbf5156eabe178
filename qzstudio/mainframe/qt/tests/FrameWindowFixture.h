// The frame fixture in a real window: what the X server shows of the frame, a
// sample's sheet opened in it. Shared by the frame's real-window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"
#include "qzstudio/sheeteditor/SchemaEditorDoc.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorFrame.h"
#include "qzstudio/sheeteditor/qt/SchemaEditorView.h"
#include "qzstudio/workspace/WorkspaceManager.h"

namespace qztest {

class FrameWindowFixture : public FrameFixture {
 protected:
  // What the screen shows of the frame, once the splash window has gone (every window
  // but the frame and `beside`) and the frame's paints have reached the X server.
  QImage ScreenShot(const QWidget* beside = nullptr) {
    const auto framesAlone = [this, beside] {
      for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window != frame_ && window != beside && window->isVisible()) return false;
      }
      return true;
    };
    EXPECT_TRUE(PumpUntil(framesAlone));
    return platform::testing::ScreenOf(*frame_);
  }
  // The sample's first sheet opened from its workspace item and painted; null when it
  // did not open.
  SchemaEditorDoc* OpenFirstSheet(const char* sample) {
    if (OpenSample(sample).empty()) return nullptr;
    WorkspaceItem* item = GetWorkspaceManager().GetItemByType(WSITEM_SHEET);
    auto* document =
        item != nullptr ? dynamic_cast<SchemaEditorDoc*>(frame_->OpenItemDocumentById(item->documentId)) : nullptr;
    if (document == nullptr || !qztest::PumpUntil([&] { return View(*document).IsPainted(); })) return nullptr;
    return document;
  }
  SchemaEditorView& View(SchemaEditorDoc& document) const {
    return static_cast<SchemaEditorFrame*>(frame_->GetDocumentFrame(&document))->GetView();
  }
  // The window's point of a view's device point.
  QPoint InFrame(SchemaEditorView& view, platform::Point device) const {
    return view.viewport()->mapTo(frame_, QPoint(device.x, device.y));
  }
};

}  // namespace qztest
