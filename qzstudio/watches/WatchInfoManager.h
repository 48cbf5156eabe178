// The IDE's watch information: the watches part, whose entries the watch window
// shows, and the animation part, whose entries the debug diagram animates. Each part
// is uploaded to the controller as a watch information table; while the controller
// runs, the live-control thread reads the packets the tables describe.
//
// The uploaded layouts and the packets read are shared between the live-control
// thread and the user interface; the packets are kept under a lock and handed out
// as copies.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "commons/vars/WatchManager.h"

class WatchInfoManager {
 public:
  WatchManager& GetWatchManager() { return watches_; }
  WatchManager& GetAnimationManager() { return animation_; }
  // The part of the animation flag: 0 watches, else animation.
  WatchManager& GetPart(int animation) { return animation ? animation_ : watches_; }
  const WatchManager& GetPart(int animation) const { return animation ? animation_ : watches_; }

  // Empties both parts.
  void RemoveAll();
  // The sheet frees the component: no entry of either part keeps it, nor the field of
  // its data that shows an animated value. The entries stay.
  void ForgetComponent(const void* component);

  // Whether the controller holds the part's table as the part's entries lay it out
  // now (an entry added or a table built since then makes it stale).
  bool IsUploaded(int animation) const;
  // Marks the part's current table as the controller's, or the controller as
  // holding none.
  void SetUploaded(int animation, bool uploaded);

  // The last animation packet read from the controller.
  void StoreAnimationPacket(const std::vector<uint8_t>& packet);
  std::vector<uint8_t> AnimationPacket() const;

 private:
  WatchManager watches_;
  WatchManager animation_;
  mutable std::mutex packetMutex_;
  std::vector<uint8_t> animationPacket_;
};

WatchInfoManager& GetWatchInfoManager();

// The sheet's rename hook: the watch of that sheet and instance takes the component's
// new reference text. 1.
int WatchHook_RenameComponent(int16_t sheet, uint16_t instance, const char* reference);

// The numeric format code of an entry (kept in its owner word).
uint32_t WatchEntryFormat(const WatchEntry& entry);
void SetWatchEntryFormat(WatchEntry& entry, uint32_t format);
