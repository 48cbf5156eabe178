// Test equipment: the online control's request layer straight over the controller
// link's exports, talking to a simulated controller ('G' frames over UDP on the
// loopback address, or 'F' frames over a pseudo-terminal), and a fixture that owns
// that controller.
#pragma once

#include <memory>
#include <string>

#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "qzstudio/watches/PlcRequestLayer.h"

class LinkRequestLayer : public PlcRequestLayer {
 public:
  // 'G' or 'F'.
  explicit LinkRequestLayer(char device) : device_(device) {}

  void SetHexPath(const std::string& path) { hexPath_ = path; }
  void SetPiaFilePath(const std::string& path) { piaPath_ = path; }

  char GetDeviceLetter(int sendAddress) override;
  uint8_t GetPortKind() override { return device_ == 'G' ? 3 : 1; }
  uint16_t GetStation() override { return 1; }
  int Control(tagPLCLINK& request, tagDEVICE_INFO* device, void* owner) override;
  int SendDebuggerRequest(PLCStr& request) override;
  int Connect() override;
  int Disconnect() override;
  int ReadStatusChar(char& state) override;
  int ReadCycleStatistics(tagPLCSTATUS& status) override;
  int Synchronize(uint8_t* controllerInfo, uint8_t* projectInfo, const char* infoFile) override;
  int Download() override;
  int Run() override;
  int Stop() override;
  int ReadMemory(const uint8_t* request, uint8_t* reply, uint8_t* data, uint16_t units) override;
  const char* GetPiaFilePath() override { return piaPath_.c_str(); }

 private:
  int Send(uint8_t command);

  char device_;
  std::string hexPath_;
  std::string piaPath_;
};

// Copies the HEX image `source` into `folder` and has the link write its program
// information block into the downloaded image beside it, as the build leaves it;
// the copy's path.
std::string PrepareDownloadImage(const std::string& folder, const std::string& source);

// A simulated controller served on a loopback port or a pty, the link pointed at it
// and a request layer over that link installed for the test's life.
class PlcsimConnection {
 public:
  explicit PlcsimConnection(char device);
  ~PlcsimConnection();

  plcsim::Simulator sim;
  plcsim::LinkServer server{sim};
  LinkRequestLayer layer;

  // Sets a word of the controller's word table while the server holds still.
  void SetWord(uint32_t number, uint16_t value);
  // Ends the simulated controller (it answers nothing more).
  void Kill();

 private:
  bool killed_ = false;
};
