/*
 * Holds the one factory in a function-local static, which is constructed on first use, so start-up
 * code may register it in any order.
 */
#include "qzstudio/report/PrintPreviewEngine.h"

#include <utility>

namespace {

PrintPreviewFactory& Factory() {
  static PrintPreviewFactory factory;
  return factory;
}

}  // namespace

void SetPrintPreviewFactory(PrintPreviewFactory factory) { Factory() = std::move(factory); }

bool HasPrintPreviewFactory() { return static_cast<bool>(Factory()); }

std::unique_ptr<PrintPreviewEngine> CreatePrintPreviewEngine() {
  return HasPrintPreviewFactory() ? Factory()() : nullptr;
}
