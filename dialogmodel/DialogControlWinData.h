// The window data of a dialog control: position, size, ids and style, stored as one
// raw 32-byte little-endian block.
//
// The parent window, user id and engine id are written by the dialog engine while
// a dialog runs and are stored with the rest of the block afterwards; they are kept
// here as opaque numbers and never hold a live pointer.
#pragma once

#include <cstddef>
#include <cstdint>

struct DialogControlWinData {
  static constexpr std::size_t kSize = 32;
  static constexpr uint32_t kDefaultStyle = 0x50000000;   // child and visible
  static constexpr uint32_t kComboBoxStyle = 0x50000002;  // drop-down combo box

  uint32_t parentWindow = 0;  // offset 0
  uint16_t controlType = 0;   // offset 4
  int16_t x = 0;              // offset 6, dialog units
  int16_t y = 0;              // offset 8
  int16_t width = 0;          // offset 10
  int16_t height = 0;         // offset 12
  uint16_t userId = 0;        // offset 14
  uint16_t engineId = 0;      // offset 16
  uint16_t commandValue = 0;  // offset 18: what a bitmap button reports
  uint32_t style = 0;         // offset 20
  uint32_t reserved1 = 0;     // offset 24
  uint32_t reserved2 = 0;     // offset 28

  void Store(unsigned char out[kSize]) const;
  void Load(const unsigned char in[kSize]);
};
