#include "dialogmodel/DialogControlList.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <vector>

#include "commons/BinaryStreamBase.h"
#include "commons/kQC_Stream.h"
#include "dialogmodel/DialogFieldTransfer.h"

namespace {

// The count is read back as a signed 16-bit number.
constexpr std::size_t kMaxControls = INT16_MAX;
constexpr unsigned short kAllocationFailed = 99;

}  // namespace

int DialogControlList::Serialize(LibraryV200Stream& stream) {
  if (DialogFieldTransfer(stream).IsStoring()) {
    Write(stream);
  } else {
    Read(stream);
  }
  return 1;
}

bool DialogControlList::IdsQualifyForOrdering(const std::vector<kQC_DialogControl*>& controls) {
  std::bitset<kOrderedIds> seen;
  for (const kQC_DialogControl* control : controls) {
    const uint16_t id = control->GetUniqueId();
    if (id >= kOrderedIds || seen.test(id)) return false;
    seen.set(id);
  }
  return true;
}

void DialogControlList::Write(LibraryV200Stream& stream) {
  std::vector<kQC_DialogControl*> controls;
  for (int i = 0; i < GetCount(); ++i) {
    if (kQC_DialogControl* control = Get(i)) controls.push_back(control);
  }
  if (controls.size() > kMaxControls) throw BinaryStreamBaseFileError(BinaryStreamBaseFileError::kWrite);
  uint16_t count = static_cast<uint16_t>(controls.size());
  DialogFieldTransfer(stream).Value(count);

  // Group frames go last, in list order.
  const auto frames = std::stable_partition(controls.begin(), controls.end(), [](const kQC_DialogControl* c) {
    return c->GetControlType() != kControlShade;
  });
  if (IdsQualifyForOrdering(controls)) {
    std::sort(controls.begin(), frames, [](const kQC_DialogControl* a, const kQC_DialogControl* b) {
      return a->GetUniqueId() < b->GetUniqueId();
    });
  }
  for (kQC_DialogControl* control : controls) control->Serialize(stream);
}

void DialogControlList::Read(LibraryV200Stream& stream) {
  RemoveAllItems();
  int16_t count = 0;
  DialogFieldTransfer(stream).Value(count);
  for (int i = 0; i < count; ++i) {
    auto control = std::make_unique<kQC_DialogControl>();
    control->Serialize(stream);
    if (AddItem(control.get(), 0) != 0) throw kQC_FileError(kAllocationFailed);
    control.release();
  }
}
