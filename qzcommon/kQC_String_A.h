// kQC_String_A: the string class under the second name that qzcommon exports, with
// the same members and behaviour as kQC_String.
#pragma once

#include "commons/text/kQC_String.h"
#include "qzcommon/qzcommon_api.h"

class QZCOMMON_API kQC_String_A : public kQC_String {
 public:
  using kQC_String::kQC_String;
  using kQC_String::operator=;
  kQC_String_A() = default;
};
