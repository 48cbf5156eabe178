// SchemaObjectNode: the base of sheet objects with net nodes (components and wires).
// It holds the index of the node registered last for the object in the sheet's
// node table; the chain of the object's nodes runs back from there.
#pragma once

#include <cstdint>

#include "qzstudio/schemaeditor/SchemaObject.h"

class SchemaObjectNode : public SchemaObject {
 public:
  uint16_t GetFirstNodeIndex() const { return firstNode_; }
  void SetFirstNodeIndex(uint16_t node) { firstNode_ = node; }

 protected:
  explicit SchemaObjectNode(uint8_t type) : SchemaObject(type) {}
  void CopyNodeFrom(const SchemaObjectNode& other) {
    CopyBaseFrom(other);
    firstNode_ = other.firstNode_;
  }

 private:
  uint16_t firstNode_ = kNoIndex;
};
