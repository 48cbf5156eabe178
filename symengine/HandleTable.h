// HandleTable<T>: objects of the engine named by 32-bit handles, for places that
// store a reference in four bytes (a component data block, a symbol's device
// bitmap). Each object remembers the owner it was made for (any address the caller
// chooses); owned look-ups and releases only reach objects of that owner, so a stale
// or copied handle can never touch another owner's object, and an owner's objects
// can be released together whatever handles it still holds. Handle 0 names nothing.
//
// The table is process-wide and takes a lock per call; the objects themselves are
// not locked.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

template <class T>
class HandleTable {
 public:
  // Takes the object over; its handle, or 0 when there is no room (the object is then
  // destroyed) or no object.
  uint32_t Add(std::unique_ptr<T> object, const void* owner) {
    if (!object) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    try {
      const uint32_t handle = NextFreeHandle();
      const auto owned = byOwner_.emplace(owner, handle);
      try {
        entries_.emplace(handle, Entry{std::move(object), owner});
      } catch (const std::bad_alloc&) {
        byOwner_.erase(owned);
        throw;
      }
      return handle;
    } catch (const std::bad_alloc&) {
      return 0;
    }
  }

  // The object of that handle whatever its owner, or null.
  T* Find(uint32_t handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(handle);
    return it == entries_.end() ? nullptr : it->second.object.get();
  }

  // The object of that handle when it belongs to `owner`, or null.
  T* FindOwned(uint32_t handle, const void* owner) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = entries_.find(handle);
    return it == entries_.end() || it->second.owner != owner ? nullptr : it->second.object.get();
  }

  // Destroys the object when it belongs to `owner`; whether it did.
  bool Release(uint32_t handle, const void* owner) {
    std::unique_ptr<T> released;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto it = entries_.find(handle);
      if (it == entries_.end() || it->second.owner != owner) return false;
      released = std::move(it->second.object);
      entries_.erase(it);
      ForgetOwned(owner, handle);
    }
    return true;
  }

  // Destroys every object of `owner`.
  void ReleaseAll(const void* owner) {
    std::vector<std::unique_ptr<T>> released;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const auto [first, last] = byOwner_.equal_range(owner);
      for (auto it = first; it != last; ++it) {
        const auto entry = entries_.find(it->second);
        released.push_back(std::move(entry->second.object));
        entries_.erase(entry);
      }
      byOwner_.erase(first, last);
    }
  }

  std::size_t Count() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
  }

 private:
  struct Entry {
    std::unique_ptr<T> object;
    const void* owner;
  };

  void ForgetOwned(const void* owner, uint32_t handle) {
    const auto [first, last] = byOwner_.equal_range(owner);
    for (auto it = first; it != last; ++it) {
      if (it->second == handle) {
        byOwner_.erase(it);
        return;
      }
    }
  }

  uint32_t NextFreeHandle() {
    do {
      ++last_;
    } while (last_ == 0 || entries_.contains(last_));
    return last_;
  }

  mutable std::mutex mutex_;
  std::unordered_map<uint32_t, Entry> entries_;
  std::unordered_multimap<const void*, uint32_t> byOwner_;
  uint32_t last_ = 0;
};
