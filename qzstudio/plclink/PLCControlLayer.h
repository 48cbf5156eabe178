// The online control's request layer as the program has it: the PLCControl_
// functions over the controller link, with the communication settings of the IDE
// configuration. InstallPLCControlLayer makes it the layer the online control
// calls (the program's start-up does so once).
#pragma once

#include "qzstudio/watches/PlcRequestLayer.h"

class PLCControlLayer : public PlcRequestLayer {
 public:
  char GetDeviceLetter(int sendAddress) override;
  uint8_t GetPortKind() override;
  uint16_t GetStation() override;
  int Control(tagPLCLINK& request, tagDEVICE_INFO* device, void* owner) override;
  int SendDebuggerRequest(PLCStr& request) override;
  int Connect() override;
  int Disconnect() override;
  int ReadStatus(char& state, uint8_t& stopCause) override;
  int ReadCycleStatistics(tagPLCSTATUS& status) override;
  // Against the open project's prjinfar.xml.
  int Synchronize(ProjectInfoRecord& controller, ProjectInfoRecord& project) override;
  int Download() override;
  int Run() override;
  int Stop() override;
  int ReadMemory(const uint8_t* request, uint8_t* reply, uint8_t* data, uint16_t units) override;
};

// Installs the one PLCControlLayer of the program.
void InstallPLCControlLayer();
