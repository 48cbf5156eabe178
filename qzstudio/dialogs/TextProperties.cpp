/*
 * Holds the fixed tables of origin buttons and font sizes and maps between their values and list
 * positions.
 */
#include "qzstudio/dialogs/TextProperties.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr OriginButton kOrigins[] = {{268, 7}, {270, 8}, {247, 9}, {248, 4}, {250, 5},
                                     {251, 6}, {252, 1}, {253, 2}, {254, 3}};
constexpr int32_t kSizes[] = {8, 10, 12, 14, 16, 18, 20, 22, 24};

}  // namespace

std::span<const OriginButton> OriginButtons() { return kOrigins; }

int OriginButtonIndex(uint8_t origin) {
  const auto found = std::find_if(std::begin(kOrigins), std::end(kOrigins),
                                  [origin](const OriginButton& button) { return button.origin == origin; });
  // An origin without a button falls back to index 0, the button of origin 7.
  return found != std::end(kOrigins) ? static_cast<int>(found - std::begin(kOrigins)) : 0;
}

std::span<const int32_t> FontSizeItems() { return kSizes; }

int FontSizeItemIndex(int32_t size) {
  const auto found = std::find(std::begin(kSizes), std::end(kSizes), size);
  return found != std::end(kSizes) ? static_cast<int>(found - std::begin(kSizes)) : -1;
}

int32_t FontSizeOfItem(int index, int32_t kept) {
  // The kept size covers sizes outside the list: 11 has index -1, and passing -1 with 11 kept
  // gives 11 back.
  return index >= 0 && index < static_cast<int>(std::size(kSizes)) ? kSizes[index] : kept;
}
