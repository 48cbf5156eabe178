// The enable rules of the build and controller commands (Connect, Disconnect, Sync,
// Compile, Download, Run, Compile-Download-Run, Stop, Compile-Download) over a
// snapshot of what they read: the running-process mask, the controller's status as
// the IDE knows it, the link's port, the workspace and the process queue. One chain
// of processes runs at a time: while a process of the queue is under way, only Stop
// and Disconnect are offered of these commands. Worker threads write most of these
// values; the frame takes the snapshot on the UI thread at every update pass, so a
// stale reading is corrected by the next.
#pragma once

#include <cstdint>

struct ProcessCommandInputs {
  uint32_t runningMask = 0;
  int32_t connectState = 0;          // 1 after a connect, 0 after a disconnect
  int32_t connectionInProgress = 0;  // 1 while a connect request is with the live-control thread
  char runState = 'S';               // 'R' running, 'S' stopped
  int32_t online = 0;                // 1 while the live-control thread has a working link
  bool portOpen = false;
  bool liveControlRequestPending = false;
  bool processUnderWay = false;  // the queue's build runs, or its request awaits an answer
  int8_t workspaceStatus = 0;    // the open project's status byte
  bool workspaceEmpty = true;
};

// 1 when the command may run by its process rule (its row's in the command table),
// else 0 (0 for a command of another rule).
int IsProcessCommandEnabled(uint16_t id, const ProcessCommandInputs& in);
// Compile, Download and Compile-Download-Run as builds: 1 when the workspace holds an
// item, no build runs and the controller does not run; 0 for any other id.
int IsBuildCommandEnabled(uint16_t id, const ProcessCommandInputs& in);
// What the frame enables: the table, except that Compile-Download-Run and
// Compile-Download, whose handlers connect first when there is no connection, are
// also enabled while disconnected whenever Connect and the build could both start.
int IsProcessCommandAvailable(uint16_t id, const ProcessCommandInputs& in);
