/*
 * Parses procedure prototypes with a small word scanner and keeps the results in the template list
 * of the current compilation. AddPrototype loads the text into the table's own SourceReader,
 * primes it with one Next, then takes words in a fixed order: return type, name, open parenthesis,
 * then type, name and separator for each argument. A record joins the list only after its closing
 * parenthesis, so a refusal leaves the list as it was.
 */
#include "briobasic/sources/TemplateList.h"

#include <vector>

#include "briobasic/sources/BasicMessages.h"
#include "briobasic/sources/BasicTables.h"
#include "briobasic/sources/Compilation.h"
#include "briobasic/sources/RegisterSet.h"
#include "briobasic/sources/SourceReader.h"

namespace brio {
namespace {

enum Word : uint32_t { kWordNone = 0, kWordName = 4, kWordOpen = 64, kWordClose = 128, kWordComma = 256 };

TemplateTable& GetTemplates() { return CurrentCompilation().templates; }

void SkipPrototypeBlanks(SourceReader& reader) {
  char c = reader.Current();
  if (c != ' ' && c != '\t') return;
  do {
    c = reader.Next();
  } while ((c == ' ' || c == '\t' || c == '\r' || c == '\n') && !reader.AtEnd());
}

Word ReadWord(SourceReader& reader, std::string& out) {
  out.clear();
  SkipPrototypeBlanks(reader);
  char c = reader.Current();
  if (IsLetter(c)) {
    for (; IsLetter(c); c = reader.Next()) out += c;
    return kWordName;
  }
  // A recognised word is consumed, so the next call starts right behind it. An unknown character
  // or the end of the text gives kWordNone and stays current.
  const Word word = c == '(' ? kWordOpen : c == ')' ? kWordClose : c == ',' ? kWordComma : kWordNone;
  if (word != kWordNone) {
    out = c;
    reader.Next();
  }
  return word;
}

int32_t Refuse() {
  RaiseBasicError(kInternalErrorCode, "templates", __LINE__);
  return 0;
}

}  // namespace

void ResetTemplates() { GetTemplates().list.clear(); }

int32_t AddPrototype(const char* prototype) {
  SourceReader& reader = GetTemplates().reader;
  reader.SetText(prototype);
  reader.Next();
  TemplateRecord record;
  std::string word;
  ReadWord(reader, word);
  record.returnType = TypeIdByName(word.c_str());
  if (record.returnType == 0) return Refuse();
  ReadWord(reader, record.name);
  if (ReadWord(reader, word) != kWordOpen) return Refuse();
  RegisterSet registers;
  registers.ResetFromTable();
  Word separator = kWordNone;
  // For "Boolean Sleep(ULong ms)" one pass reads ULong, ms and the closing parenthesis. The body
  // runs at least once, so an empty argument list is refused.
  do {
    std::string typeName;
    ArgRecord arg;
    ReadWord(reader, typeName);
    ReadWord(reader, arg.name);
    separator = ReadWord(reader, word);
    if (separator != kWordClose && separator != kWordComma) return Refuse();
    arg.typeId = TypeIdByName(typeName.c_str());
    if (arg.typeId == 0) return Refuse();
    arg.reg =
        registers.Allocate(TypeMetric(static_cast<uint16_t>(arg.typeId)), kContentArgument, 0, kRegArgument, kMindBusy);
    record.args.push_back(arg);
  } while (separator == kWordComma);
  GetTemplates().list.push_back(std::move(record));
  return 1;
}

const TemplateRecord* FindTemplate(const char* name) {
  for (const TemplateRecord& record : GetTemplates().list) {
    if (name && record.name == name) return &record;
  }
  return nullptr;
}

std::size_t TemplateCount() { return GetTemplates().list.size(); }

}  // namespace brio
