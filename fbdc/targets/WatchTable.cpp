/*
 * Prints the table as assembler text onto the caller's stream, in one pass and with no state of
 * its own. WriteWatchTable puts down the section, the alignment and the global label, hands the
 * entries in list order to WriteEntry, and closes with the end mark. Indented text goes through
 * Line, which adds no line ending, so a format carries its own line feed or the caller follows it
 * with PutLineEnd.
 */
#include "fbdc/targets/WatchTable.h"

#include <string>

#include "commons/streams/kQC_Stream.h"
#include "commons/text/typ1131.h"
#include "fbdc/targets/Thumb2Conventions.h"
#include "platform/Format.h"

namespace {

constexpr int kTabs = 3;
constexpr const char* kRule = "#-----------------------------------------------";

std::string LowerCase(const kQC_String& text) {
  kQC_String lower(text);
  lower.ToLower();
  return lower.GetSafeString();
}

template <class... A>
void Line(kQC_Stream& out, std::string_view format, const A&... args) {
  out.PutTabs(kTabs);
  out.PutText(platform::Format(format, args...).c_str());
}

void WriteEntry(kQC_Stream& out, const WitConstEntry& entry) {
  // One array feeds both the .extern and the .word lines, so its order is the order of the three
  // addresses in the table.
  const std::string labels[] = {Thumb2PropertyPointerLabel(entry.sheetNumber, entry.instanceNumber),
                                Thumb2DataPointerLabel(entry.sheetNumber, entry.instanceNumber),
                                Thumb2HookLabel(LowerCase(entry.className).c_str(), LowerCase(entry.tag).c_str(),
                                                entry.sheetNumber, entry.instanceNumber)};
  Line(out, "# sheet=%d inst=%d wuc=%d class=%s ref=%s tag=%s dt=%s\n", entry.sheetNumber, entry.instanceNumber,
       entry.wuc, entry.className.GetSafeString(), entry.reference.GetSafeString(), entry.tag.GetSafeString(),
       Typ1131::GetWatchTypeName(entry.dataType));
  for (const std::string& label : labels) Line(out, ".extern %s\n", label);
  // Both numbers go out low byte first: sheet 300, which is 0x12C, gives 0x2C,0x01.
  Line(out, ".byte 0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X\n", entry.sheetNumber & 0xFF, entry.sheetNumber >> 8,
       entry.instanceNumber & 0xFF, entry.instanceNumber >> 8, entry.wuc, 0);
  for (const std::string& label : labels) Line(out, ".word %s\n", label);
}

}  // namespace

void WriteWatchTable(kQC_Stream& out, const kQT_ClassPtrList<WitConstEntry>* entries) {
  out.PutLineEnd();
  Line(out, ".text\n");
  Line(out, ".align 2\n");
  Line(out, kRule);
  out.PutLineEnd();
  Line(out, "# Const Watch Info Table (WIT)");
  out.PutLineEnd();
  Line(out, kRule);
  out.PutLineEnd();
  Line(out, ".global __wit_const__");
  out.PutLineEnd();
  out.PutText("__wit_const__:");
  out.PutLineEnd();
  // A null list fails the test before GetCount is reached, and a null element is passed over.
  for (int i = 0; entries && i < entries->GetCount(); ++i) {
    if (const WitConstEntry* entry = entries->Get(i)) WriteEntry(out, *entry);
  }
  Line(out, "# Last Entry Sentinel\n");
  Line(out, ".byte 0xFF,0xFF,0xFF,0xFF\n");
  out.PutLineEnd().PutLineEnd();
  Line(out, ".end\n");
  out.PutLineEnd().PutLineEnd().PutLineEnd();
}
