/*
 * Holds the two watch parts and the last animation packet in one instance for the whole program,
 * created on first use. Whether a table is on the controller is no flag but a comparison of two
 * layout numbers, so a new layout alone makes it stale.
 */
#include "qzstudio/watches/WatchInfoManager.h"

#include <cstdint>

void WatchInfoManager::RemoveAll() {
  watches_.RemoveAll();
  animation_.RemoveAll();
}

void WatchInfoManager::ForgetComponent(const void* component) {
  for (WatchManager* part : {&watches_, &animation_}) {
    // Each part is locked in turn, so no thread that holds that lock sees a component pointer
    // while it is being cleared.
    const auto lock = part->LockEntries();
    const WatchEntryList& entries = part->GetEntries();
    for (int i = 0; i < entries.GetCount(); ++i) {
      WatchEntry& entry = *entries.Get(i);
      if (entry.component != component) continue;
      entry.component = nullptr;
      entry.shownField = nullptr;
    }
  }
}

bool WatchInfoManager::IsUploaded(int animation) const {
  const WatchManager& part = GetPart(animation);
  return part.GetUploadedLayout() == part.GetLayout();
}

void WatchInfoManager::SetUploaded(int animation, bool uploaded) {
  WatchManager& part = GetPart(animation);
  // Layout 0 stands for a controller that holds no table.
  part.SetUploadedLayout(uploaded ? part.GetLayout() : 0);
}

void WatchInfoManager::StoreAnimationPacket(const std::vector<uint8_t>& packet) {
  std::lock_guard lock(packetMutex_);
  animationPacket_ = packet;
}

std::vector<uint8_t> WatchInfoManager::AnimationPacket() const {
  std::lock_guard lock(packetMutex_);
  return animationPacket_;
}

WatchInfoManager& GetWatchInfoManager() {
  static WatchInfoManager manager;
  return manager;
}

int WatchHook_RenameComponent(int16_t sheet, uint16_t instance, const char* reference) {
  WatchEntry* entry = GetWatchInfoManager().GetWatchManager().FindEntryByKeys(sheet, instance);
  if (entry) entry->reference = reference;
  return 1;
}

uint32_t WatchEntryFormat(const WatchEntry& entry) {
  // The owner field carries the format code itself, such as 0x1000, and must not be followed as a
  // pointer.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry.owner));
}

void SetWatchEntryFormat(WatchEntry& entry, uint32_t format) {
  entry.owner = reinterpret_cast<void*>(static_cast<uintptr_t>(format));
}
