/*
 * Fills a scratch folder with empty files named like devices, lists it and compares the full
 * paths. The folder is removed again, and listing its former path must then give an empty result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/File.h"
#include "platform/SerialPort.h"

namespace {

// The serial devices of a folder: the three kinds in their order, each by number,
// and nothing else of the folder.
TEST(SerialPortTest, ListsTheThreeKindsOfDeviceInTheirOrderByNumber) {
  const char* tmp = std::getenv("TMPDIR");
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/qz_serial_" + std::to_string(::getpid());
  ASSERT_TRUE(platform::MakeDirectory(folder));
  // Ten must follow two, so numbers are compared by value and not as text. The last six names must
  // not be listed.
  const std::vector<std::string> names = {"ttyS10", "ttyACM0", "ttyUSB1", "ttyS2",       "ttyUSB0", "ttyS0",
                                          "ttyS",   "ttySx",   "tty0",    "ttyUSB12345", "console", "ttyAMA0"};
  for (const std::string& name : names) ASSERT_TRUE(platform::OverwriteFile(folder + "/" + name, ""));
  EXPECT_EQ(platform::ListSerialDevices(folder),
            (std::vector<std::string>{folder + "/ttyS0", folder + "/ttyS2", folder + "/ttyS10", folder + "/ttyUSB0",
                                      folder + "/ttyUSB1", folder + "/ttyACM0"}));
  for (const std::string& name : names) platform::RemoveFile(folder + "/" + name);
  ::rmdir(folder.c_str());
  EXPECT_TRUE(platform::ListSerialDevices(folder).empty());
}

}  // namespace
