// For the document tests: the observer of the documents' item states for the life
// of the object, keeping every state reported.
#pragma once

#include <cstdint>
#include <vector>

#include "qzstudio/docbase/QZ3BaseDoc.h"

namespace qztest {

class ItemStateRecorder : public DocumentItemObserver {
 public:
  ItemStateRecorder() : previous_(SetDocumentItemObserver(this)) {}
  ~ItemStateRecorder() override { SetDocumentItemObserver(previous_); }
  ItemStateRecorder(const ItemStateRecorder&) = delete;
  ItemStateRecorder& operator=(const ItemStateRecorder&) = delete;
  bool DocumentItemStateChanged(uint16_t, int32_t state) override {
    states.push_back(state);
    return true;
  }
  std::vector<int32_t> states;

 private:
  DocumentItemObserver* previous_;
};

}  // namespace qztest
