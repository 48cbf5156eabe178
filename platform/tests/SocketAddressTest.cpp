/*
 * Runs a table of texts through ParseDottedAddress and turns the accepted ones back with
 * DottedAddress, which must give the same text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/SocketAddress.h"

namespace {

TEST(SocketAddressTest, DottedAddressesParseWithTheFirstOctetHighest) {
  const struct {
    const char* text;
    bool valid;
    uint32_t address;
  } cases[] = {
      {"192.168.1.100", true, 0xC0A80164},
      {"0.0.0.0", true, 0},
      {"255.255.255.255", true, 0xFFFFFFFF},
      {"256.1.1.1", false, 0},
      {"1.2.3", false, 0},
      {"1.2.3.4.5", false, 0},
      {"", false, 0},
      {"a.b.c.d", false, 0},
      {" 1.2.3.4", false, 0},
      {"1.2.3.4 ", false, 0},
      {"-1.2.3.4", false, 0},
  };
  for (const auto& c : cases) {
    // The preset value shows that a rejected text leaves the output untouched; a parser that wrote
    // 0 first would fail the comparison below.
    uint32_t address = 0x12345678;
    EXPECT_EQ(platform::ParseDottedAddress(c.text, address), c.valid) << c.text;
    EXPECT_EQ(address, c.valid ? c.address : 0x12345678u) << c.text;
    if (c.valid) {
      EXPECT_EQ(platform::DottedAddress(address), c.text);
    }
  }
}

}  // namespace
