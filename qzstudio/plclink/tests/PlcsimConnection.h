// Test equipment: a simulated controller served as the IDE's communication settings
// name it ('G' frames over UDP on the loopback address, or 'F' frames over a
// pseudo-terminal), with the program's request layer installed for the fixture's
// life, and the image files a build leaves for a project.
#pragma once

#include <cstdint>
#include <string>

#include "plcsim/LinkServer.h"
#include "plcsim/Simulator.h"
#include "testsupport/WholeFile.h"

class PlcsimConnection {
 public:
  static constexpr uint16_t kStation = 3;
  static constexpr uint8_t kSerialPort = 9;

  // 'G' or 'F'.
  explicit PlcsimConnection(char device);
  ~PlcsimConnection();

  plcsim::Simulator sim;
  plcsim::LinkServer server{sim};

  // Sets a word of the controller's word table while the server holds still.
  void SetWord(uint32_t number, uint16_t value);
  // Ends the simulated controller (it answers nothing more).
  void Kill();

 private:
  bool killed_ = false;
};

// Opens the project "<folder>Conveyor.qzw" in the workspace state and leaves what
// its build would: the HEX image `source` in "Out", and the .bin form the link makes
// of it with its program information block (compiled by `compilerVersion`, of kind
// `kind` at `offset`, as the device record names it). The .bin's bytes, and in `crc`
// the CRC the link wrote.
qztest::Bytes PrepareDownloadImage(const std::string& folder, const std::string& source, uint16_t compilerVersion = 300,
                                   const char* kind = "3", const char* offset = "8", uint32_t* crc = nullptr);
