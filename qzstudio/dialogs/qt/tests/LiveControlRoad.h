// The whole road for a dialog's test: the simulated controller over UDP, the
// live-control thread started for a recording main frame and connected to it, as
// the main frame does; stopped again when the road goes.
#pragma once

#include <gtest/gtest.h>

#include "commons/os/dispatcher.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/MainFrameLink.h"
#include "qzstudio/plclink/tests/PlcsimConnection.h"
#include "qzstudio/threads/LiveControlRequests.h"
#include "qzstudio/threads/LiveControlThread.h"
#include "qzstudio/threads/RunningProcessMask.h"
#include "qzstudio/threads/tests/Recorders.h"

class LiveControlRoad {
 public:
  LiveControlRoad() {
    SetMainFrame(&frame);
    GetDispatcher().Subscribe(SUBSCRIBER_MAINFRAME, nullptr, 20);
    int running = 1;
    StartLiveControlThread(running);
    EXPECT_EQ(running, 0);
    GetPLCStatus().connectionInProgress = 1;
    LiveControl_Push(REQ_LIVECONTROLMSG_PLC_CONNECT, SUBSCRIBER_MAINFRAME);
    online_ = WaitFor([] { return GetPLCStatus().IsOnline() != 0; });
    GetPLCStatus().connectionInProgress = 0;
  }
  ~LiveControlRoad() {
    StopLiveControlThread();
    RunningProcessMask_Remove(RUNNING_LIVECONTROL);
    SetMainFrame(nullptr);
  }
  LiveControlRoad(const LiveControlRoad&) = delete;
  LiveControlRoad& operator=(const LiveControlRoad&) = delete;

  // The controller answered the connection.
  bool IsOnline() const { return online_; }

  PlcsimConnection connection{'G'};
  RecordingFrame frame;

 private:
  bool online_ = false;
};
