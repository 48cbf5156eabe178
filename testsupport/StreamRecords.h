// Records written to and read from a library stream over a temporary file or the
// (in-memory) clipboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "commons/streams/LibraryV200Stream.h"
#include "testsupport/ByteFixture.h"

namespace qztest {

// The bytes `write` puts on a storing library stream.
Bytes StoreRecord(const std::function<void(LibraryV200Stream&)>& write);
// Runs `read` on a loading stream of library version `version` over `bytes`;
// answers how many bytes were left unread.
std::size_t LoadRecord(const Bytes& bytes, uint16_t version, const std::function<void(LibraryV200Stream&)>& read);

// Writes through a clipboard stream onto the clipboard.
void CopyThroughClipboard(const std::function<void(LibraryV200Stream&)>& write);
// Reads back through a clipboard stream of library version `version`; answers how
// many bytes were left unread.
std::size_t PasteThroughClipboard(uint16_t version, const std::function<void(LibraryV200Stream&)>& read);
// Runs `read` over raw bytes put on the clipboard.
std::size_t LoadThroughClipboard(const Bytes& bytes, uint16_t version,
                                 const std::function<void(LibraryV200Stream&)>& read);

}  // namespace qztest
