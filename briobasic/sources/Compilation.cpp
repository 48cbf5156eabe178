#include "briobasic/sources/Compilation.h"

namespace brio {
namespace {

std::unique_ptr<Compilation>& Current() {
  static std::unique_ptr<Compilation> compilation;
  return compilation;
}

}  // namespace

Compilation& CurrentCompilation() {
  std::unique_ptr<Compilation>& current = Current();
  if (!current) current = std::make_unique<Compilation>();
  return *current;
}

void StartCompilation() { Current() = std::make_unique<Compilation>(); }

}  // namespace brio
