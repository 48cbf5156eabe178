// The IDE's side of the controller link to the simulated controller's link program on
// the loopback address: its requests made as the IDE makes them and run through the
// link's command table; a program downloaded as the IDE's build downloads it; words
// written and read; the cycle count the controller tells.
#pragma once

#include <cstdint>
#include <string>

#include "plclink/CommandTable.h"
#include "plclink/Link.h"
#include "plclink/plclink.h"

class IdeLinkClient {
 public:
  explicit IdeLinkClient(uint16_t port);

  tagPLCLINK Request(PlcCommand command) const;
  int Send(tagPLCLINK& r, const tagDEVICE_INFO* info = nullptr) { return plclink::RunCommand(link_, r, info); }
  int Send(PlcCommand command);

  // The program information block put into the image as the IDE's build does, then
  // erase and download; the link's answer.
  int Download(const std::string& hex);

  int WriteWord(uint16_t number, uint16_t value);
  // -1 when the link failed.
  int ReadWord(uint16_t number);

  // The cycles done since the program started and the average cycle rate the
  // controller tells; false when the link failed.
  bool CycleFigures(uint32_t& cycles, uint32_t& average);
  // The cycles done alone; false when the link failed.
  bool Cycles(uint32_t& cycles);

 private:
  plclink::Link link_;
};
