/*
 * Checks a paged byte store that keeps a few pages in memory and moves the others to a swap file.
 * The fixture gives each test a fresh store of 512 pages with 4 buffers, so touching a fifth page
 * forces an eviction. Reads and writes report the bytes moved, and 0 means the request failed. The
 * last two tests build their own two-buffer stores to make swapping fail, and check that resident
 * data survives.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <vector>

#include "commons/archive/LSCFStore.h"
#include "platform/File.h"
#include "testsupport/TempFile.h"

namespace {

constexpr int32_t kPage = LSCFStore::kPageSize;

class LSCFStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(store_.Create(512, 4, swap_.c_str()), 0); }

  // Fills page `page` with bytes derived from its number.
  void FillPage(int32_t page) {
    // The product is cut to a byte: page 1 gives 8, page 39 gives 274 - 256 = 18. Pages 0 to 39
    // all get different values, so a mixed-up page shows.
    std::vector<uint8_t> bytes(kPage, static_cast<uint8_t>(page * 7 + 1));
    ASSERT_EQ(store_.Write(page * kPage, bytes.data(), kPage), kPage);
  }

  void ExpectPage(int32_t page) {
    std::vector<uint8_t> bytes(kPage);
    ASSERT_EQ(store_.Read(page * kPage, bytes.data(), kPage), kPage);
    EXPECT_EQ(bytes, std::vector<uint8_t>(kPage, static_cast<uint8_t>(page * 7 + 1))) << "page " << page;
  }

  // Declared before the store, so it is destroyed after it.
  qztest::TempFile swap_{"store.swp"};
  LSCFStore store_;
};

TEST_F(LSCFStoreTest, SignatureComesFirstAndUnwrittenBytesReadAsFF) {
  // The signature takes addresses 0 to 3, so the first allocation starts at 4 and the next at 4 +
  // 10 = 14.
  EXPECT_EQ(store_.Allocate(10), 4);
  EXPECT_EQ(store_.Allocate(3), 14);
  char signature[4];
  ASSERT_EQ(store_.Read(0, signature, 4), 4);
  EXPECT_EQ(std::string(signature, 4), "LSCF");
  uint8_t unwritten[10];
  ASSERT_EQ(store_.Read(4, unwritten, 10), 10);
  for (uint8_t b : unwritten) EXPECT_EQ(b, 0xFF);
}

TEST_F(LSCFStoreTest, LocateStopsAtTheEndOfThePage) {
  int32_t length = 3000;
  ASSERT_NE(store_.Locate(1000, length), nullptr);
  // Address 1000 leaves 2048 - 1000 = 1048 bytes in page 0, so the requested 3000 is cut to that.
  EXPECT_EQ(length, 1048);
  length = 1952;
  ASSERT_NE(store_.Locate(2048, length), nullptr);
  EXPECT_EQ(length, 1952);
}

TEST_F(LSCFStoreTest, WriteAcrossPagesReadsBack) {
  std::vector<uint8_t> bytes(3000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  // Covers addresses 1000 to 3999: 1048 bytes in page 0 and 1952 in page 1.
  ASSERT_EQ(store_.Write(1000, bytes.data(), 3000), 3000);
  std::vector<uint8_t> back(3000);
  ASSERT_EQ(store_.Read(1000, back.data(), 3000), 3000);
  EXPECT_EQ(back, bytes);
}

TEST_F(LSCFStoreTest, FifthPageEvictsIntoTheSwapFileAtItsSlotOffset) {
  for (int32_t page = 0; page < 4; ++page) FillPage(page);
  EXPECT_FALSE(platform::PathExists(swap_.path()));
  FillPage(4);
  ASSERT_TRUE(platform::PathExists(swap_.path()));
  // The scan starts after the hand (slot 0, the last resident hit), so the page in
  // slot 1 goes out, at offset 2048.
  platform::File swap;
  ASSERT_TRUE(swap.Open(swap_.path(), platform::FileAccess::Read, platform::FileCreation::OpenExisting));
  // Only one page went out, but at offset 2048, so the file ends at 4096.
  EXPECT_EQ(swap.Size(), 2 * kPage);
  std::vector<uint8_t> image(kPage);
  ASSERT_EQ(swap.Seek(kPage, platform::SeekOrigin::Begin), kPage);
  ASSERT_EQ(swap.Read(image.data(), kPage), kPage);
  EXPECT_EQ(image, std::vector<uint8_t>(kPage, 8));
  swap.Close();
  for (int32_t page = 0; page <= 4; ++page) ExpectPage(page);
}

TEST_F(LSCFStoreTest, ManyMorePagesThanBuffersKeepTheirContents) {
  for (int32_t page = 1; page < 40; ++page) FillPage(page);
  for (int32_t page = 39; page >= 1; --page) ExpectPage(page);
  for (int32_t page = 1; page < 40; page += 3) ExpectPage(page);
}

TEST_F(LSCFStoreTest, PageTableFullRefusesNewPagesButKeepsTheOldOnes) {
  std::vector<uint8_t> bytes(kPage, 0x5A);
  // Page 0 already holds the signature, so these 511 pages use up the table of 512.
  for (int32_t page = 1; page < 512; ++page) {
    ASSERT_EQ(store_.Write(page * kPage, bytes.data(), kPage), kPage) << page;
  }
  EXPECT_EQ(store_.Write(512 * kPage, bytes.data(), 1), 0);
  EXPECT_EQ(store_.Read(512 * kPage + 100, bytes.data(), 1), 0);
  uint8_t probe = 0;
  ASSERT_EQ(store_.Read(511 * kPage + 7, &probe, 1), 1);
  EXPECT_EQ(probe, 0x5A);
  // Page 3 left the 4 buffers long ago and has to come back from the swap file.
  ASSERT_EQ(store_.Read(3 * kPage, &probe, 1), 1);
  EXPECT_EQ(probe, 0x5A);
  ASSERT_EQ(store_.Write(100 * kPage, "x", 1), 1);
}

TEST_F(LSCFStoreTest, DestroyRemovesTheSwapFile) {
  for (int32_t page = 0; page < 6; ++page) FillPage(page);
  ASSERT_TRUE(platform::PathExists(swap_.path()));
  EXPECT_EQ(store_.Destroy(), 0);
  EXPECT_FALSE(platform::PathExists(swap_.path()));
  EXPECT_EQ(store_.Top(), 0);
}

TEST_F(LSCFStoreTest, NegativeAddressesAndOverflowingAllocationsFail) {
  char byte = 0;
  EXPECT_EQ(store_.Read(-1, &byte, 1), 0);
  EXPECT_EQ(store_.Allocate(-5), -1);
  // Top is 4 here, so adding INT32_MAX would overflow the address.
  EXPECT_EQ(store_.Allocate(INT32_MAX), -1);
  EXPECT_EQ(store_.Write(INT32_MAX, "ab", 2), 0);
}

TEST(LSCFStoreSwap, UncreatableSwapFileFailsTheRequestThatNeedsIt) {
  LSCFStore store;
  // Create succeeds with an unusable path because the swap file is first opened when a page must
  // go out.
  ASSERT_EQ(store.Create(512, 2, "/nonexistent-folder/x.swp"), 0);
  ASSERT_EQ(store.Write(kPage, "a", 1), 1);
  EXPECT_EQ(store.Write(2 * kPage, "b", 1), 0);
  int32_t victim = -1;
  EXPECT_EQ(store.EvictPage(victim), LSCFStore::kSwapCreateFailed);
  char back = 0;
  ASSERT_EQ(store.Read(kPage, &back, 1), 1);
  EXPECT_EQ(back, 'a');
}

// The swap file may not grow beyond 1024 bytes: every eviction fails, and the pages
// must stay resident and intact.
TEST(LSCFStoreSwap, FailedSwapWriteKeepsThePageResident) {
  const qztest::TempFile swap("full.swp");
  LSCFStore store;
  ASSERT_EQ(store.Create(512, 2, swap.c_str()), 0);
  ASSERT_EQ(store.Write(kPage, "slot1", 5), 5);
  // Touching page 0 last puts the hand on slot 0, so slot 1 is the next victim.
  ASSERT_EQ(store.Write(0, "LSCF", 4), 4);

  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default SIGXFSZ ends the process; ignored, the oversized write just returns an error.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = previous;
  limited.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  int32_t victim = -1;
  const int32_t result = store.EvictPage(victim);
  const bool wroteAnyway = store.Write(2 * kPage, "c", 1) == 1;
  // Results are only stored until the limit and handler are restored, since a failing ASSERT would
  // return early and leave both in force for later tests.
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(result, LSCFStore::kSwapWriteFailed);
  EXPECT_FALSE(wroteAnyway);
  char back[5] = {};
  ASSERT_EQ(store.Read(kPage, back, 5), 5);
  EXPECT_EQ(std::string(back, 5), "slot1");
  // With room again the same eviction succeeds.
  ASSERT_EQ(store.Write(2 * kPage, "c", 1), 1);
  ASSERT_EQ(store.Read(kPage, back, 5), 5);
  EXPECT_EQ(std::string(back, 5), "slot1");
}

}  // namespace
