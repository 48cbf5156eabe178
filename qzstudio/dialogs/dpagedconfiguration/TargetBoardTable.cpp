/*
 * Keeps the fixed list of controller boards and answers searches by exact name or, over a caller's
 * item list, by prefix.
 */
#include "qzstudio/dialogs/dpagedconfiguration/TargetBoardTable.h"

#include "platform/TextCompare.h"

namespace {

constexpr TargetBoardRecord kBoards[] = {
    {"Kestrel",
     "Quenby IV\r\nEmbedded PLC OEM Controller\r\n27 GP I/O(s)\r\n1 x DAC\r\n6 x ADC\r\n1 x PWM\r\nRTC\r\nNVM\r\n",
     967},
    {"Osprey",
     "Quenby IV Development Board\r\nEmbedded PLC OEM Controller\r\n8 Opto-Inputs\r\n8 Relays\r\n1 x "
     "ADC\r\nRTC\r\nNVM\r\n",
     978},
};

}  // namespace

std::span<const TargetBoardRecord> TargetBoardTable() { return kBoards; }

const TargetBoardRecord* TargetBoardTable_Lookup(const std::string& name) {
  for (const TargetBoardRecord& board : kBoards) {
    if (name == board.name) return &board;
  }
  return nullptr;
}

int FindItemByPrefix(const std::vector<std::string>& items, const std::string& text) {
  const int n = static_cast<int>(items.size());
  if (text.empty()) return -1;
  // k runs from 1 to n and k % n wraps, so three items are tried in the order 1, 2, 0. With no
  // items the loop body is skipped, so a modulo by zero is not reached.
  for (int k = 1; k <= n; ++k) {
    const int i = k % n;
    if (items[i].size() >= text.size() &&
        platform::CompareNoCase(items[i].substr(0, text.size()).c_str(), text.c_str()) == 0)
      return i;
  }
  return -1;
}
