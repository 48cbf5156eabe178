/*
 * Forwards the online control's requests to the PLCControl_ functions and returns their results
 * unchanged. The object holds no data, so its calls share only what those functions and the IDE
 * configuration share. GetStation reads the configuration directly, and Synchronize adds the file
 * path its caller doesn't supply.
 */
#include "qzstudio/plclink/PLCControlLayer.h"

#include "commons/xml/IdeGlobals.h"
#include "qzstudio/plclink/PLCControl.h"

char PLCControlLayer::GetDeviceLetter(int sendAddress) { return PLCControl_GetDeviceLetter(sendAddress); }

uint8_t PLCControlLayer::GetPortKind() { return PLCControl_GetPortKind(); }

uint16_t PLCControlLayer::GetStation() { return GetIDEConfiguration().comm.stationAddress; }

// Nothing is filled in here, so the request must arrive complete.
int PLCControlLayer::Control(tagPLCLINK& request, tagDEVICE_INFO* device, void* owner) {
  return __PLC_Control(&request, device, owner);
}

int PLCControlLayer::SendDebuggerRequest(PLCStr& request) { return PLCControl_SendDebuggerRequest(request); }

int PLCControlLayer::Connect() { return PLCControl_Connect(); }

int PLCControlLayer::Disconnect() { return PLCControl_Disconnect(); }

int PLCControlLayer::ReadStatus(char& state, uint8_t& stopCause) { return PLCControl_ReadRunState(state, stopCause); }

int PLCControlLayer::ReadCycleStatistics(tagPLCSTATUS& status) { return PLCControl_ReadCycleStatistics(status); }

int PLCControlLayer::Synchronize(ProjectInfoRecord& controller, ProjectInfoRecord& project) {
  // The temporary path string lives until the call returns, so the pointer stays valid throughout.
  return PLCControl_Synchronize(controller, project, PLCControl_GetPiaFilePath().GetSafeString());
}

int PLCControlLayer::Download() { return PLCControl_Download(); }

int PLCControlLayer::Run() { return PLCControl_Run(); }

int PLCControlLayer::Stop() { return PLCControl_Stop(); }

int PLCControlLayer::ReadMemory(const uint8_t* request, uint8_t* reply, uint8_t* data, uint16_t units) {
  return PLCControl_ReadMemory(request, reply, data, units);
}

void InstallPLCControlLayer() {
  // Static because the installed pointer must outlive this call.
  static PLCControlLayer layer;
  SetPlcRequestLayer(&layer);
}
