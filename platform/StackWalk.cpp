/*
 * Collects the calling thread's return addresses with backtrace and names the module and function
 * of an address through dladdr.
 */
#include "platform/StackWalk.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

std::vector<uintptr_t> WalkOwnStack(std::size_t maxFrames) {
  // The extra slot holds this function's own frame, which the loop skips: for `maxFrames` 8, up to
  // 9 are fetched and 8 returned.
  std::vector<void*> frames(maxFrames + 1);
  const int n = backtrace(frames.data(), static_cast<int>(frames.size()));
  std::vector<uintptr_t> out;
  for (int i = 1; i < n; ++i) out.push_back(reinterpret_cast<uintptr_t>(frames[static_cast<std::size_t>(i)]));
  return out;
}

bool DescribeCodeAddress(uintptr_t address, CodeAddressInfo& out) {
  out = CodeAddressInfo{};
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0 || info.dli_fname == nullptr) return false;
  const std::string path = info.dli_fname;
  // Without a slash the search gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  out.module = path.substr(path.find_last_of('/') + 1);
  if (info.dli_sname == nullptr) return true;
  int status = 0;
  char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
  // A name that does not demangle, such as a C function's, is kept as it is.
  out.function = status == 0 && demangled ? demangled : info.dli_sname;
  std::free(demangled);
  return true;
}

uint32_t CallingThreadNumber() { return static_cast<uint32_t>(gettid()); }

}  // namespace platform
