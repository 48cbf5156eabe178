/*
 * Keeps one process-wide request layer and the helpers around it. Callers get the installed layer,
 * or a built-in default while none is installed. Requests are filled in from that layer, and the
 * result of a request becomes the shared online state.
 */
#include "qzstudio/watches/PlcRequestLayer.h"

#include <atomic>
#include <cstring>

#include "qzlang/MessageCodes.h"
#include "qzstudio/core/GlobalObjects.h"
#include "qzstudio/core/OutputChannels.h"

namespace {

// The layer in force before the program installs its own: every request fails.
class NoLayer : public PlcRequestLayer {
 public:
  char GetDeviceLetter(int) override { return 'F'; }
  uint8_t GetPortKind() override { return 0; }
  uint16_t GetStation() override { return 0; }
  int Control(tagPLCLINK&, tagDEVICE_INFO*, void*) override { return codes::kNoAnswer; }
  int SendDebuggerRequest(PLCStr&) override { return codes::kNoAnswer; }
  int Connect() override { return codes::kNoAnswer; }
  int Disconnect() override { return codes::kNoAnswer; }
  int ReadStatus(char&, uint8_t&) override { return codes::kNoAnswer; }
  int ReadCycleStatistics(tagPLCSTATUS& status) override {
    // Zeroed so that the caller does not read leftover figures.
    std::memset(&status, 0, sizeof status);
    return 1;
  }
  int Synchronize(ProjectInfoRecord&, ProjectInfoRecord&) override { return codes::kNoAnswer; }
  int Download() override { return codes::kNoAnswer; }
  int Run() override { return 0; }
  int Stop() override { return 0; }
  int ReadMemory(const uint8_t*, uint8_t*, uint8_t*, uint16_t) override { return codes::kNoAnswer; }
};

NoLayer noLayer;
std::atomic<PlcRequestLayer*> installed{nullptr};

}  // namespace

// Returns the layer replaced, or null if the default was in force, so a caller can put it back.
// Ownership stays with the caller.
PlcRequestLayer* SetPlcRequestLayer(PlcRequestLayer* layer) { return installed.exchange(layer); }

PlcRequestLayer& GetPlcRequestLayer() {
  // Loaded once, so the test and the use see the same pointer even if another thread swaps layers
  // in between.
  PlcRequestLayer* layer = installed.load();
  return layer ? *layer : noLayer;
}

tagPLCLINK MakePlcRequest(uint8_t command) {
  PlcRequestLayer& layer = GetPlcRequestLayer();
  tagPLCLINK request{};
  request.command = command;
  request.device = layer.GetDeviceLetter(1);
  request.portKind = layer.GetPortKind();
  request.station = layer.GetStation();
  return request;
}

void TrackCommunicationErrors(int result, const char* source, int line) {
  if (result != 0) {
    TraceFormat('B', "TrackCommunicationErrors: Code=%d, File=%s, Line+%d\n", result, source ? source : "", line);
  }
  PLCStatus& status = GetPLCStatus();
  // Must come before the next line, or the previous state would be lost.
  status.previousOnline = status.online.load();
  status.online = result == 0 ? 1 : 0;
}
