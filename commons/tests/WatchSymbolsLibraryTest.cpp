// Resolving watch symbols against the real symbol library, through the lookup
// interface the IDE fills with its library and variables mapping.
#include <gtest/gtest.h>

#include "VarsTestSupport.h"
#include "commons/vars/dynwatch.h"
#include "symengine/libraryv200/LibraryV200.h"
#include "symengine/libraryv200/SymbolV200.h"

namespace {

class LibraryResolver : public WatchSymbolResolver {
 public:
  explicit LibraryResolver(const LibraryV200& library) : library_(library) {}
  SymbolV200* GetSymbolByName(const char* name) override { return library_.GetSymbolByName(name, nullptr); }
  // Direct addresses only: the project has no variables here.
  int MapItem(DirectAddress* address, SymbolV200* symbol, const char* reference) override {
    mappedFor = symbol;
    return reference[0] == '%' ? Typ1131Parser().ParseDirectAddress(reference, address, 8) : 0;
  }
  SymbolV200* mappedFor = nullptr;

 private:
  const LibraryV200& library_;
};

TEST(WatchSymbolsInLibrary, KnownSymbolsResolve) {
  LibraryV200 library;
  library.AppendNewSymbol()->SetName("CTU");
  SymbolV200* timer = library.AppendNewSymbol();
  timer->SetName("TON");

  WatchManager manager;
  for (const char* component : {"TON", "TOF"}) {
    WatchEntry entry;
    entry.componentName = component;
    entry.reference = "%MX4.10";
    manager.AddEntry(&entry);
  }
  LibraryResolver resolver(library);
  varstest::RaisedErrors errors;
  EXPECT_EQ(ResolveWatchSymbols(manager, resolver), 1);
  EXPECT_EQ(resolver.mappedFor, timer);

  DirectAddress expected;
  ASSERT_EQ(Typ1131Parser().ParseDirectAddress("%MX4.10", &expected, 8), 1);
  const WatchEntry* resolved = manager.GetEntries().Get(0);
  EXPECT_EQ(resolved->mappedByteOffset, expected.byteOffset);
  EXPECT_EQ(resolved->mappedBit, expected.bitInByte);
  EXPECT_EQ(manager.GetEntries().Get(1)->mappedByteOffset, 0);
  EXPECT_EQ(errors.codes(), std::vector<int>{-5});  // "TOF" is not in the library
}

}  // namespace
