// The controls the register windows share: the word address edit with its spin, the
// rows of 16 bit boxes (bit 15 on the left, each column headed by its bit number),
// the four rows of mask boxes with their word edits, and the queueing of a request
// from a window. Typed numbers that are out of range are refused with a box.
#pragma once

#include <QRect>
#include <array>
#include <cstdint>
#include <optional>

#include "qzstudio/core/RegisterWriteRequest.h"
#include "qzstudio/dialogs/RegisterRequests.h"

class DialogControls;
class QWidget;

using BitBoxIds = std::array<int, 16>;  // bit 0 to bit 15

// The mask boxes of the four words, and their value edits.
extern const std::array<BitBoxIds, kRegisterMaskWords> kRegisterMaskIds;
inline constexpr std::array<int, kRegisterMaskWords> kRegisterWordEditIds{637, 189, 190, 191};
inline constexpr int kIdRegisterAddress = 595;
inline constexpr int kIdRegisterSpin = 913;
inline constexpr int kIdRegisterWrite = 231;

// The address edit (digits and a point; `limit` characters at most, 0 for no limit)
// and its spin: 0 to 7999 by 1, no decimals, at 400.
void AddRegisterAddress(QWidget* window, DialogControls& controls, int editId, int spinId, const QRect& rect,
                        int limit);
// A row of boxes from bit 15 on the left, 20 pixels apart, from (x, y); with
// `headings`, the bit numbers above it.
void AddBitBoxes(QWidget* window, DialogControls& controls, const BitBoxIds& ids, int x, int y, bool headings);
uint16_t ReadBitBoxes(const DialogControls& controls, const BitBoxIds& ids);
void SetBitBoxes(DialogControls& controls, const BitBoxIds& ids, uint16_t value);

// The word address of the edit: false after the refusal's box.
bool ReadRegisterAddress(const DialogControls& controls, int editId, uint16_t& address);
// The value of the edit (digits, at most 15 characters read): false after the
// refusal's box.
bool ReadRegisterValue(const DialogControls& controls, int editId, uint16_t& value);

// The " Mask " group of the four words with their edits "Word#1" to "Word#4"; every
// box checked.
void AddMaskGrid(QWidget* window, DialogControls& controls, int x, int y);
// The Write of the mask windows: the request of the four words under their masks, or
// none after a refusal's box.
std::optional<RegisterWriteRequest> ReadMaskRequest(const DialogControls& controls);

// Appends a copy of the request, answered to `requester`.
void QueueRegisterRequest(RegisterWriteRequest request, platform::MessageSink* requester);
