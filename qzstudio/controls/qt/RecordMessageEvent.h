// A posted message that carries its own copy of a record: lParam is the address
// of that copy, valid while the event is handled, so a notification can never be
// overwritten by the next one before its receiver reads it.
#pragma once

#include <cstdint>

#include "platform/qt/QtMessageSink.h"

template <class Record>
struct RecordHolder {
  Record record;
};

// The record first, so that it exists before the message that points at it.
template <class Record>
class RecordMessageEvent : private RecordHolder<Record>, public platform::PostedMessageEvent {
 public:
  RecordMessageEvent(uint32_t message, uintptr_t wParam, const Record& record)
      : RecordHolder<Record>{record},
        platform::PostedMessageEvent(platform::PostedMessage{
            message, wParam, reinterpret_cast<intptr_t>(&this->RecordHolder<Record>::record)}) {}
  const Record& Carried() const { return this->RecordHolder<Record>::record; }

  // The record a received message of this kind carries.
  static const Record& Of(const platform::PostedMessage& message) {
    return *reinterpret_cast<const Record*>(message.lParam);
  }
};
