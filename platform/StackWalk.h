// The calling thread's own call stack and what is known of a code address: the
// module (shared object or program) that holds it and the function's name. Only the
// calling thread is walked; no other thread's memory is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Return addresses of the calling thread, innermost first; the first is in the
// caller of this function. At most `maxFrames`.
std::vector<uintptr_t> WalkOwnStack(std::size_t maxFrames);

struct CodeAddressInfo {
  std::string module;    // file name without folder
  std::string function;  // demangled where possible; empty when unknown
};

// False when no loaded module holds `address`.
bool DescribeCodeAddress(uintptr_t address, CodeAddressInfo& out);

// The system's number of the calling thread.
uint32_t CallingThreadNumber();

}  // namespace platform
