// The frame fixture in a real window: what the X server shows of the frame. Shared
// by the frame's real-window tests.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "platform/qt/tests/QtTestSupport.h"
#include "qzstudio/mainframe/qt/tests/FrameFixture.h"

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
};

}  // namespace qztest
