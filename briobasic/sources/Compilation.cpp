#include "briobasic/sources/Compilation.h"

namespace brio {
namespace {

// Reached on every step of a compilation: a plain pointer, made when first asked for.
std::unique_ptr<Compilation> current;

}  // namespace

Compilation& CurrentCompilation() {
  if (!current) current = std::make_unique<Compilation>();
  return *current;
}

void StartCompilation() { current = std::make_unique<Compilation>(); }

}  // namespace brio
