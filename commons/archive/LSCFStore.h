// A small paged virtual memory: a flat space of 32-bit store addresses, allocated by
// bumping a top pointer and held in pages of 2048 bytes, of which only a few are
// resident at a time. The other pages live in a swap file and come back on demand.
//
// Address 0 holds the signature "LSCF", so the first allocation is 4 and 0 can mean
// "no address" to the users of the store. Space is never reclaimed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/File.h"

// One page slot. State: 'E' empty, 'M' resident in buffer `buffer`, 'F' in the swap file.
struct LSCFPageEntry {
  int32_t state = 'E';
  int32_t page = 0;
  int32_t buffer = 0;
};

class LSCFStore {
 public:
  static constexpr int32_t kPageSize = 2048;

  // Results of Create and EvictPage.
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kSwapCreateFailed = 2;
  static constexpr int32_t kSwapWriteFailed = 3;
  static constexpr int32_t kNoResidentPage = 998;
  static constexpr int32_t kNoMemory = 999;

  LSCFStore() = default;
  ~LSCFStore();
  LSCFStore(const LSCFStore&) = delete;
  LSCFStore& operator=(const LSCFStore&) = delete;

  // Sets up `pageSlots` page entries and `buffers` resident buffers and writes the
  // signature. 0, or kNoMemory (the store must then be destroyed).
  int32_t Create(int32_t pageSlots, int32_t buffers, const char* swapFileName);
  // The current top, advanced by `length`; -1 (nothing allocated) for a negative
  // length or when the 32-bit space would overflow.
  int32_t Allocate(int32_t length);
  // Copy bytes in or out, page by page: `length`, or 0 when a page
  // cannot be obtained.
  int32_t Write(int32_t address, const void* source, int32_t length);
  int32_t Read(int32_t address, void* destination, int32_t length);
  // The address inside its resident page; `length` is shortened to the end of the page.
  uint8_t* Locate(int32_t address, int32_t& length);
  // The buffer holding page `page`, made resident when needed; null on failure.
  uint8_t* GetPage(int32_t page);
  // Writes one resident page to the swap file and frees its buffer: 0 and the
  // victim slot, kSwapCreateFailed, kSwapWriteFailed (the page stays resident) or
  // kNoResidentPage.
  int32_t EvictPage(int32_t& victim);
  // Closes and deletes the swap file and frees everything. 0.
  int32_t Destroy();

  int32_t Top() const { return top_; }
  const std::string& SwapFileName() const { return swapFileName_; }

 private:
  template <class Copy>
  int32_t Transfer(int32_t address, int32_t length, Copy copy);
  int32_t FindSlot(int32_t page) const;
  uint8_t* MakeCurrent(int32_t page, int32_t slot);
  uint8_t* SwapIn(int32_t slot);
  uint8_t* OccupyNewSlot(int32_t page);
  // A buffer for a page about to become resident: never used, spare or evicted;
  // -1 on failure.
  int32_t TakeBuffer();
  uint8_t* Buffer(int32_t index) { return buffers_[static_cast<size_t>(index)].get(); }

  std::vector<LSCFPageEntry> pages_;
  std::vector<std::unique_ptr<uint8_t[]>> buffers_;
  int32_t buffersAllocated_ = 0;
  int32_t buffersInUse_ = 0;
  int32_t pagesInUse_ = 0;
  int32_t bufferCount_ = 0;
  int32_t slotCount_ = 0;
  std::string swapFileName_;
  platform::File swapFile_;
  int32_t currentPage_ = -1;
  uint8_t* currentBuffer_ = nullptr;
  int32_t top_ = 0;
  int32_t hand_ = 0;
  // Buffers freed by an eviction whose page could not be read back.
  std::vector<int32_t> spareBuffers_;
};
