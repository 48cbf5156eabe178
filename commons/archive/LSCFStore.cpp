/*
 * Offers a flat 32-bit byte address space that can be larger than the memory holding it. Read and
 * Write go through Transfer, which cuts a range at page borders; Locate and GetPage then bring
 * each page into one of a fixed set of buffers. When no buffer is left, EvictPage writes a page to
 * the swap file, at the offset of its table slot, and its buffer is reused. A pointer into a page
 * therefore holds only until another page is asked for.
 */
#include "commons/archive/LSCFStore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kEmpty = 'E';
constexpr int32_t kResident = 'M';
constexpr int32_t kSwapped = 'F';
constexpr uint8_t kUnwritten = 0xFF;
constexpr char kSignature[4] = {'L', 'S', 'C', 'F'};

}  // namespace

LSCFStore::~LSCFStore() { Destroy(); }

int32_t LSCFStore::Create(int32_t pageSlots, int32_t buffers, const char* swapFileName) {
  Destroy();
  if (pageSlots <= 0 || buffers <= 0) return kNoMemory;
  try {
    swapFileName_ = swapFileName ? swapFileName : "";
    pages_.assign(static_cast<size_t>(pageSlots), LSCFPageEntry{});
    buffers_.reserve(static_cast<size_t>(buffers));
    for (int32_t i = 0; i < buffers; ++i) {
      buffers_.emplace_back(new uint8_t[kPageSize]);
      std::memset(buffers_.back().get(), kUnwritten, kPageSize);
      ++buffersAllocated_;
    }
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
  // Set only once all memory is there: while slotCount_ is 0, OccupyNewSlot refuses every page.
  // The signature write below needs it.
  bufferCount_ = buffers;
  slotCount_ = pageSlots;
  const int32_t signature = Allocate(sizeof kSignature);
  return Write(signature, kSignature, sizeof kSignature) == sizeof kSignature ? kOk : kNoMemory;
}

// Only moves the top of the address space. Page slots are taken at first access, so a later
// transfer can still fail. The signature fills addresses 0 to 3, so the next block starts at 4.
int32_t LSCFStore::Allocate(int32_t length) {
  if (length < 0 || top_ > INT32_MAX - length) return -1;
  const int32_t at = top_;
  top_ += length;
  return at;
}

// Answers the full length or 0, though chunks before a failure have already been copied. A long
// range starting 10 bytes before a page border is copied as 10 bytes, then page by page.
template <class Copy>
int32_t LSCFStore::Transfer(int32_t address, int32_t length, Copy copy) {
  if (length < 0) return 0;
  int32_t done = 0;
  while (done < length) {
    if (address > INT32_MAX - done) return 0;
    int32_t chunk = length - done;
    uint8_t* at = Locate(address + done, chunk);
    if (!at) return 0;
    copy(at, done, chunk);
    done += chunk;
  }
  return length;
}

int32_t LSCFStore::Write(int32_t address, const void* source, int32_t length) {
  const auto* from = static_cast<const uint8_t*>(source);
  return Transfer(address, length, [from](uint8_t* at, int32_t done, int32_t chunk) {
    std::memcpy(at, from + done, static_cast<size_t>(chunk));
  });
}

int32_t LSCFStore::Read(int32_t address, void* destination, int32_t length) {
  auto* to = static_cast<uint8_t*>(destination);
  return Transfer(address, length, [to](uint8_t* at, int32_t done, int32_t chunk) {
    std::memcpy(to + done, at, static_cast<size_t>(chunk));
  });
}

uint8_t* LSCFStore::Locate(int32_t address, int32_t& length) {
  if (address < 0) return nullptr;
  uint8_t* page = GetPage(address / kPageSize);
  if (!page) return nullptr;
  const int32_t offset = address % kPageSize;
  length = std::min(length, kPageSize - offset);
  return page + offset;
}

uint8_t* LSCFStore::GetPage(int32_t page) {
  if (page < 0 || pages_.empty()) return nullptr;
  if (page == currentPage_) return currentBuffer_;
  const int32_t slot = FindSlot(page);
  if (slot < 0) return OccupyNewSlot(page);
  if (pages_[static_cast<size_t>(slot)].state == kResident) {
    // EvictPage starts at the slot after the hand, so the page just reached becomes the last
    // candidate.
    hand_ = slot;
    return MakeCurrent(page, slot);
  }
  return SwapIn(slot);
}

int32_t LSCFStore::FindSlot(int32_t page) const {
  // Slots are filled in order and stay with their page until Destroy, so the ones in use come
  // first.
  for (int32_t slot = 0; slot < pagesInUse_; ++slot) {
    if (pages_[static_cast<size_t>(slot)].page == page) return slot;
  }
  return -1;
}

uint8_t* LSCFStore::MakeCurrent(int32_t page, int32_t slot) {
  currentPage_ = page;
  currentBuffer_ = Buffer(pages_[static_cast<size_t>(slot)].buffer);
  return currentBuffer_;
}

uint8_t* LSCFStore::SwapIn(int32_t slot) {
  LSCFPageEntry& entry = pages_[static_cast<size_t>(slot)];
  const int32_t buffer = TakeBuffer();
  if (buffer < 0) return nullptr;
  uint8_t* into = Buffer(buffer);
  if (swapFile_.Seek(int64_t{slot} * kPageSize, platform::SeekOrigin::Begin) < 0 ||
      swapFile_.Read(into, kPageSize) != kPageSize) {
    // No page owns this buffer now, so it is kept for TakeBuffer; the slot stays swapped and can
    // be tried again.
    spareBuffers_.push_back(buffer);
    return nullptr;
  }
  entry.buffer = buffer;
  entry.state = kResident;
  return MakeCurrent(entry.page, slot);
}

uint8_t* LSCFStore::OccupyNewSlot(int32_t page) {
  if (pagesInUse_ >= slotCount_) return nullptr;
  const int32_t buffer = TakeBuffer();
  if (buffer < 0) return nullptr;
  // A reused buffer still holds the evicted page's bytes.
  std::memset(Buffer(buffer), kUnwritten, kPageSize);
  const int32_t slot = pagesInUse_++;
  pages_[static_cast<size_t>(slot)] = LSCFPageEntry{kResident, page, buffer};
  return MakeCurrent(page, slot);
}

// Buffers not yet used go first, then those left by a failed read, and only then is a page
// evicted. The victim's entry still names its buffer.
int32_t LSCFStore::TakeBuffer() {
  if (buffersInUse_ < buffersAllocated_) return buffersInUse_++;
  if (!spareBuffers_.empty()) {
    const int32_t buffer = spareBuffers_.back();
    spareBuffers_.pop_back();
    return buffer;
  }
  int32_t victim = 0;
  if (EvictPage(victim) != kOk) return -1;
  return pages_[static_cast<size_t>(victim)].buffer;
}

int32_t LSCFStore::EvictPage(int32_t& victim) {
  // The file is made at the first eviction, so a store whose pages fit its buffers never creates
  // one.
  if (!swapFile_.IsOpen() &&
      !swapFile_.Open(swapFileName_, platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways)) {
    return kSwapCreateFailed;
  }
  if (slotCount_ <= 0) return kNoResidentPage;
  for (int32_t step = 0; step <= slotCount_; ++step) {
    hand_ = (hand_ + 1) % slotCount_;
    LSCFPageEntry& entry = pages_[static_cast<size_t>(hand_)];
    if (entry.state != kResident) continue;
    // The state changes only after a full write, so a failure leaves the page resident.
    if (swapFile_.Seek(int64_t{hand_} * kPageSize, platform::SeekOrigin::Begin) < 0 ||
        swapFile_.Write(Buffer(entry.buffer), kPageSize) != kPageSize) {
      return kSwapWriteFailed;
    }
    entry.state = kSwapped;
    // Otherwise GetPage's shortcut would return a buffer that now belongs to another page.
    if (entry.page == currentPage_) currentPage_ = -1;
    victim = hand_;
    return kOk;
  }
  return kNoResidentPage;
}

int32_t LSCFStore::Destroy() {
  if (swapFile_.IsOpen()) {
    swapFile_.Close();
    platform::RemoveFile(swapFileName_);
  }
  pages_.clear();
  buffers_.clear();
  spareBuffers_.clear();
  swapFileName_.clear();
  buffersAllocated_ = buffersInUse_ = pagesInUse_ = bufferCount_ = slotCount_ = 0;
  currentPage_ = -1;
  currentBuffer_ = nullptr;
  top_ = 0;
  hand_ = 0;
  return kOk;
}
