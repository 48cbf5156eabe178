/*
 * Creates the address, value and bit-box controls that register windows share and turns their
 * contents into 16-bit numbers or a masked write request. Controls are registered under ids with
 * the caller's DialogControls, and the readers later find them through the same ids, so the Add
 * functions have to run first. Text is cut to 15 characters and parsed; a parse result of 0 is
 * shown as a warning and stops the caller. Requests end up in the shared write list with the sink
 * that receives the answer.
 */
#include "qzstudio/dialogs/qt/RegisterControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <string>

#include "platform/MessageBox.h"
#include "qzstudio/controls/qt/kQC_EditEx.h"
#include "qzstudio/controls/qt/kQC_SpinCtrl.h"
#include "qzstudio/dialogs/qt/PageWidgets.h"
#include "qzstudio/docview/qt/DialogControls.h"

// Indexed by word, then by bit, so the first id of a row is bit 0: in word 0, id 840 stands for 1
// and id 188 for 32768. Three of the rows have no constant step between ids, so an id has to be
// looked up, not computed.
const std::array<BitBoxIds, kRegisterMaskWords> kRegisterMaskIds{{
    {840, 638, 839, 640, 838, 642, 644, 837, 676, 836, 185, 835, 187, 834, 833, 188},
    {856, 855, 854, 853, 852, 851, 850, 849, 848, 847, 846, 845, 844, 843, 842, 841},
    {133, 127, 222, 196, 868, 867, 866, 865, 864, 863, 862, 861, 860, 859, 858, 857},
    {230, 229, 228, 224, 154, 153, 152, 160, 159, 151, 150, 149, 148, 147, 146, 141},
}};

namespace {

constexpr int kBoxPitch = 20;
constexpr int kMaxTextRead = 15;

bool Refused(int parsed, const std::string& error) {
  if (parsed != 0) return false;
  platform::ShowMessage("", error, platform::MessageButtons::Ok, platform::MessageIcon::Warning);
  return true;
}

std::string TextOf(const DialogControls& controls, int id) {
  std::string text;
  controls.GetControlText(id, text);
  return text;
}

}  // namespace

void AddRegisterAddress(QWidget* window, DialogControls& controls, int editId, int spinId, const QRect& rect,
                        int limit) {
  auto* edit = new ide::kQC_EditEx(window, editId);
  edit->setGeometry(rect);
  edit->SetAllowedChars("0123456789.");
  if (limit > 0) edit->setMaxLength(limit);
  auto* spin = new kQC_SpinCtrl(window, spinId);
  spin->setGeometry(rect.right() + 2, rect.top(), 18, rect.height());
  controls.AddControl(editId, edit);
  controls.AddControl(spinId, spin);
  spin->SetRange(kRegisterLastAddress, 0, 1);
  spin->SetDecimals(0);
  spin->SetBuddyControl(editId, &controls);
  edit->SetSpinBuddyId(spinId);
  spin->SetValue(kRegisterStartAddress);
}

void AddBitBoxes(QWidget* window, DialogControls& controls, const BitBoxIds& ids, int x, int y, bool headings) {
  for (int bit = 15; bit >= 0; --bit) {
    // Bit 15 lands at x and bit 0 at x + 300; with x = 50, bit 3 sits at 50 + 12 * 20 = 290.
    const int left = x + (15 - bit) * kBoxPitch;
    if (headings) MakeLabel(window, std::to_string(bit).c_str(), QRect(left, y - 16, kBoxPitch, 14));
    auto* box = new QCheckBox(window);
    box->setGeometry(left, y, 18, 18);
    controls.AddControl(ids[static_cast<std::size_t>(bit)], box);
  }
}

uint16_t ReadBitBoxes(const DialogControls& controls, const BitBoxIds& ids) {
  uint16_t value = 0;
  for (std::size_t bit = 0; bit < ids.size(); ++bit) {
    // Boxes 0 and 2 checked give 1 | 4 = 5; a check state other than 1 counts as 0.
    if (controls.GetCheck(ids[bit]) == 1) value = static_cast<uint16_t>(value | (1u << bit));
  }
  return value;
}

void SetBitBoxes(DialogControls& controls, const BitBoxIds& ids, uint16_t value) {
  for (std::size_t bit = 0; bit < ids.size(); ++bit) controls.SetCheck(ids[bit], (value >> bit) & 1);
}

bool ReadRegisterAddress(const DialogControls& controls, int editId, uint16_t& address) {
  std::string error;
  // Refused takes the error by reference and reads it in its body, after the parser has run, so
  // the order in which the arguments are evaluated does not matter.
  return !Refused(RegisterAddress_Parse(TextOf(controls, editId).substr(0, kMaxTextRead), address, error), error);
}

bool ReadRegisterValue(const DialogControls& controls, int editId, uint16_t& value) {
  std::string error;
  return !Refused(RegisterValue_Parse(TextOf(controls, editId).substr(0, kMaxTextRead), value, error), error);
}

void AddMaskGrid(QWidget* window, DialogControls& controls, int x, int y) {
  // Made before the fields because Qt stacks later siblings on top; a group made last would cover
  // them and take their clicks.
  MakeGroup(window, " Mask ", QRect(x, y, 470, 150));
  for (std::size_t word = 0; word < kRegisterMaskWords; ++word) {
    // Rows are 28 pixels apart: with y = 76 they start at 112, 140, 168 and 196. Row 0 alone gets
    // headings, which serve the columns below.
    const int top = y + 36 + static_cast<int>(word) * 28;
    MakeLabel(window, ("Word#" + std::to_string(word + 1)).c_str(), QRect(x + 10, top, 50, 18));
    auto* edit = new ide::kQC_EditEx(window, kRegisterWordEditIds[word]);
    edit->setGeometry(x + 60, top - 2, 60, 22);
    edit->SetAllowedChars("0123456789");
    controls.AddControl(kRegisterWordEditIds[word], edit);
    AddBitBoxes(window, controls, kRegisterMaskIds[word], x + 90 + 40, top, word == 0);
    SetBitBoxes(controls, kRegisterMaskIds[word], 0xFFFF);
  }
}

std::optional<RegisterWriteRequest> ReadMaskRequest(const DialogControls& controls) {
  uint16_t address = 0;
  if (!ReadRegisterAddress(controls, kIdRegisterAddress, address)) return std::nullopt;
  std::array<std::optional<uint16_t>, kRegisterMaskWords> words;
  std::array<uint16_t, kRegisterMaskWords> masks{};
  for (std::size_t word = 0; word < kRegisterMaskWords; ++word) {
    masks[word] = ReadBitBoxes(controls, kRegisterMaskIds[word]);
    // An empty edit leaves its word unset instead of being parsed, while its mask is still passed
    // on. A refused number in another edit drops the whole request.
    if (TextOf(controls, kRegisterWordEditIds[word]).empty()) continue;
    uint16_t value = 0;
    if (!ReadRegisterValue(controls, kRegisterWordEditIds[word], value)) return std::nullopt;
    words[word] = value;
  }
  return RegisterRequest_WriteMask(address, words, masks);
}

void QueueRegisterRequest(RegisterWriteRequest request, platform::MessageSink* requester) {
  request.requester = requester;
  GetRegisterWriteList().Append(request);
}
