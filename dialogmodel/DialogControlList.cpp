/*
 * Stores the controls as a count followed by one record each, and rebuilds the list from the same
 * form. Serialize asks the stream for its direction: writing takes its sequence from WriteOrder,
 * so empty places never enter the count, while reading empties the list first and appends the
 * records in stream order.
 */
#include "dialogmodel/DialogControlList.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <vector>

#include "commons/streams/BinaryStreamBase.h"
#include "commons/streams/FieldTransfer.h"
#include "commons/streams/kQC_Stream.h"

namespace {

// The count is read back as a signed 16-bit number.
constexpr std::size_t kMaxControls = INT16_MAX;
constexpr unsigned short kAllocationFailed = 99;

}  // namespace

int DialogControlList::Serialize(LibraryV200Stream& stream) {
  if (FieldTransfer(stream).IsStoring()) {
    Write(stream);
  } else {
    Read(stream);
  }
  return 1;
}

bool DialogControlList::IdsQualifyForOrdering(const std::vector<int>& indexes) const {
  std::bitset<kOrderedIds> seen;
  for (int index : indexes) {
    const uint16_t id = Get(index)->GetUniqueId();
    if (id >= kOrderedIds || seen.test(id)) return false;
    seen.set(id);
  }
  return true;
}

std::vector<int> DialogControlList::WriteOrder() const {
  std::vector<int> order;
  for (int i = 0; i < GetCount(); ++i) {
    if (Get(i) != nullptr) order.push_back(i);
  }
  const auto frames = std::stable_partition(
      order.begin(), order.end(), [this](int index) { return Get(index)->GetControlType() != kControlShade; });
  // The ids of group frames are checked too, though only the part before them is sorted. Controls
  // 7 and 3 with a frame of id 9 are written 3, 7, 9; a frame of id 7 would leave 7 and 3 in list
  // order.
  if (IdsQualifyForOrdering(order)) {
    std::sort(order.begin(), frames, [this](int a, int b) { return Get(a)->GetUniqueId() < Get(b)->GetUniqueId(); });
  }
  return order;
}

void DialogControlList::Write(LibraryV200Stream& stream) {
  const std::vector<int> order = WriteOrder();
  // A count above 32767 would come back negative, and the loop in Read would then take no record.
  if (order.size() > kMaxControls) throw BinaryStreamBaseFileError(BinaryStreamBaseFileError::kWrite);
  uint16_t count = static_cast<uint16_t>(order.size());
  FieldTransfer(stream).Value(count);
  for (int index : order) Get(index)->Serialize(stream);
}

void DialogControlList::Read(LibraryV200Stream& stream) {
  RemoveAllItems();
  int16_t count = 0;
  FieldTransfer(stream).Value(count);
  for (int i = 0; i < count; ++i) {
    auto control = std::make_unique<kQC_DialogControl>();
    control->Serialize(stream);
    // The list owns the control only once AddItem answers 0; until then the unique_ptr frees it
    // when an exception leaves the loop.
    if (AddItem(control.get(), 0) != 0) throw kQC_FileError(kAllocationFailed);
    control.release();
  }
}
