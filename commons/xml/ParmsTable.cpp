/*
 * Turns the parameter list into assembler source in three stages: EncodeParameterEntry makes the
 * bytes of one entry, FormatParmsTable sorts the entries and joins them with an index of their
 * offsets, and WriteParmsTable sends the finished text to the stream. A size of 0 from the
 * encoders means that a text is too long, and it passes up as a failure of the whole table.
 */
#include "commons/xml/ParmsTable.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "commons/streams/RaiseError.h"
#include "commons/streams/kQC_Stream.h"
#include "commons/text/ByteTextFormatter.h"
#include "platform/Format.h"

namespace {

constexpr const char* kTabs = "\t\t\t";
constexpr const char* kRule = "#-----------------------------------------------";

// A text in length-prefixed form (n = characters + 1, the characters, a zero; an
// absent text as two zero bytes), filled to an even size. 0 when it is too long.
int EncodePrefixed(unsigned char* out, const kQC_String& text, int maxCharacters) {
  int size = 0;
  // An absent text gives 0, 0 while an empty one gives 1, 0, so the two stay distinct. Both take
  // two bytes, which leaves a size of 0 free to mean failure.
  if (text.GetBuffer() == nullptr) {
    out[size++] = 0;
    out[size++] = 0;
    return size;
  }
  const std::size_t length = std::strlen(text.GetBuffer());
  if (length > static_cast<std::size_t>(maxCharacters)) return 0;
  out[size++] = static_cast<unsigned char>(length + 1);
  // The copy takes the terminating zero along. "AB" becomes 3, 'A', 'B', 0 and is already even;
  // "ABC" becomes 4, 'A', 'B', 'C', 0 and gets 0xFF as its sixth byte.
  std::memcpy(out + size, text.GetBuffer(), length + 1);
  size += static_cast<int>(length) + 1;
  if (size % 2 != 0) out[size++] = 0xFF;
  return size;
}

void EncodeBigEndian(uint32_t value, unsigned char* out) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

const char* NameOf(const ParameterTableItem& item) {
  return item.name.GetBuffer() != nullptr ? item.name.GetBuffer() : "";
}

}  // namespace

int EncodeParameterEntry(unsigned char* buffer, const ParameterTableItem& item) {
  int size = EncodePrefixed(buffer, item.name, kMaxParameterName);
  if (size == 0) return 0;
  size += ByteTextFormatter::PutU32(buffer + size, static_cast<uint32_t>(item.id));
  switch (item.value.GetType()) {
    case PARM_WORD: EncodeBigEndian(item.value.GetWord(), buffer + size); return size + 4;
    case PARM_DWORD: EncodeBigEndian(item.value.GetDword(), buffer + size); return size + 4;
    case PARM_STRING: {
      const int text = EncodePrefixed(buffer + size, item.value.GetString(), kMaxParameterText);
      return text == 0 ? 0 : size + text;
    }
    // A value of another type adds nothing, so the entry ends after its id.
    default: return size;
  }
}

bool FormatParmsTable(const ParameterTableList& list, std::string& text, std::string& error) {
  std::vector<int> order;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (list.Get(i) != nullptr) order.push_back(i);
  }
  const int count = static_cast<int>(order.size());
  // Sorts positions and leaves the list itself untouched; entries of equal name keep their list
  // order. strcmp makes the order one of byte values, so "Z" comes before "a".
  std::stable_sort(order.begin(), order.end(),
                   [&list](int a, int b) { return std::strcmp(NameOf(*list.Get(a)), NameOf(*list.Get(b))) < 0; });
  text = platform::Format(
      "\r\n%s.text\n%s.align 2\n%s%s\r\n%s# Parms Table\r\n%s%s\r\n%s.global __parms_table__\r\n"
      "__parms_table__:\r\n",
      kTabs, kTabs, kTabs, kRule, kTabs, kTabs, kRule, kTabs);
  ByteTextFormatter formatter;
  std::vector<int> offsets;
  int offset = 0;
  for (int i = 0; i < count; ++i) {
    const ParameterTableItem& item = *list.Get(order[static_cast<std::size_t>(i)]);
    // The largest entry fills this exactly: a name of 61 characters takes 1 + 61 + 1 = 63, filled
    // to 64, the id 4, and a text of 125 characters 127, filled to 128; together 196.
    unsigned char entry[kMaxParameterEntry];
    const int size = EncodeParameterEntry(entry, item);
    if (size == 0) {
      error = platform::Format("Parameters table: the name or text of parameter \"%s\" is too long", NameOf(item));
      return false;
    }
    // Tests where the entry starts, not where it ends: the last entry may run past 0xFFFF, since
    // only its start goes into the index.
    if (offset > 0xFFFF) {
      error = "Parameters table: the table is larger than its 16-bit index can address";
      return false;
    }
    offsets.push_back(offset);
    offset += size;
    text += platform::Format("%s# Entry %d\n", kTabs, i);
    formatter.FormatBytes(text, 8, ".byte", ",", "0x%02X", entry, size, 3);
  }
  text += platform::Format("%s# Indexes\r\n%s.global __parms_table_indexes__\r\n__parms_table_indexes__:\r\n", kTabs,
                           kTabs);
  // The count comes first, then one offset per entry in sorted order, measured from
  // __parms_table__. Two entries of 14 and 10 bytes give 2, 0, 14.
  text += platform::Format("%s.2byte %d\n", kTabs, count);
  for (int entryOffset : offsets) text += platform::Format("%s.2byte %d\n", kTabs, entryOffset);
  return true;
}

int WriteParmsTable(kQC_Stream& out, const ParameterTableList& list) {
  std::string text;
  std::string error;
  try {
    // The whole text is built before the stream is touched, so an entry that cannot be encoded
    // leaves no half table in the output.
    if (!FormatParmsTable(list, text, error)) {
      RaiseError(kInternal, 1, 1, "ParmsTable.cpp", __LINE__, error.c_str());
      return 0;
    }
    out.PutText(text.c_str());
  } catch (const kQC_FileError&) {
    return 0;  // the text could not be written
  } catch (const std::bad_alloc&) {
    return 0;  // no memory for the sort or the text
  }
  return 1;
}
