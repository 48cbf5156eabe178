/*
 * Writes the variables list out as text or XML, reads a file back into a separate list, and merges
 * that list into the working one. An import goes from the extension's file kind to
 * ImportVariablesFile and then to MergeImport, which asks its questions before the table takes the
 * names. TagNameConflicts serves the manual renaming: it keeps references to both lists, so they
 * must outlive it, and its count and shown pair hold only until one of them changes, which is why
 * Apply searches again.
 */
#include "qzstudio/dialogs/dpagedconfiguration/VariableExchange.h"

#include <cstring>

#include "commons/streams/ReplaceFile.h"
#include "commons/text/typ1131.h"
#include "commons/vars/variablesmanager.h"
#include "platform/Format.h"
#include "platform/TextCompare.h"
#include "qzstudio/controls/EditExModel.h"
#include "qzstudio/dialogs/dpagedconfiguration/VariablesTable.h"
#include "qzstudio/plctables/VariableAttributeText.h"
#include "qzstudio/variables/VariablesXmlFile.h"

namespace {

// Check and Apply cut the typed text to the same length, so the name judged is the name stored.
constexpr std::size_t kMaxTypedName = 256;

}  // namespace

std::string VariableExportLine(int position, const AliasVariable& v) {
  return platform::Format("%d,%s,%s,%s,%s,%s\r\n", position, v.tagName.GetSafeString(), Iec1131TypeName(v.dataType),
                          v.address.GetSafeString(), VariableExportClassText(v.flags), v.description.GetSafeString());
}

bool ExportVariablesText(const std::string& path, const AliasVariableList& variables) {
  std::string text;
  for (int i = 0; i < variables.GetCount(); ++i) {
    // Positions count from 1 and a null entry keeps its number: with entry 1 null, entries 0 and 2
    // are written as 1 and 3.
    if (variables.Get(i) != nullptr) text += VariableExportLine(i + 1, *variables.Get(i));
  }
  return ReplaceFileContents(path, text);
}

bool ExportVariablesXml(const std::string& path, const AliasVariableList& variables) {
  uint32_t count = 0;
  return VariablesXmlFile().Export(path.c_str(), &count, variables) != 0;
}

VariableFileKind VariableFileKindOf(const std::string& extension) {
  if (platform::CompareNoCase(extension.c_str(), "xml") == 0) return VariableFileKind::kXml;
  if (platform::CompareNoCase(extension.c_str(), "txt") == 0) return VariableFileKind::kText;
  if (platform::CompareNoCase(extension.c_str(), "fbd") == 0) return VariableFileKind::kSheet;
  return VariableFileKind::kNone;
}

int ImportVariablesFile(VariableFileKind kind, const std::string& path, AliasVariableList& imported, uint32_t* count) {
  imported.RemoveAllItems();
  *count = 0;
  VariablesXmlFile file;
  const kQC_String name = path.c_str();
  switch (kind) {
    case VariableFileKind::kXml: return file.Import(count, name, imported);
    case VariableFileKind::kText: return file.ImportText(count, name, imported);
    case VariableFileKind::kSheet: return file.ImportFromSheetFile(count, name, imported);
    case VariableFileKind::kNone: break;
  }
  return 0;
}

bool MergeImport(VariablesTable& table, AliasVariableList& working, const AliasVariableList& imported,
                 VariableImportQuestions& questions) {
  if (working.GetCount() != 0) {
    const int option = questions.AskImportOption();
    if (option == 0) return false;
    // Emptying the list here means the name check below compares against nothing; a list that was
    // empty from the start skips the question.
    if (option == 1) working.RemoveAllItems();
  }
  if (!VariablesTable::HasCommonName(imported, working)) {
    table.MergeImported(imported, false);
    return true;
  }
  const int duplicates = questions.AskDuplicateOption();
  if (duplicates < 0) return false;
  if (duplicates == 0) {
    table.MergeImported(imported, false);
    return true;
  }
  // The renaming writes into its list and `imported` is const, so it works on a copy that is
  // dropped on cancel.
  AliasVariableList edited;
  edited.Copy(&imported);
  if (!questions.AlterTagNames(working, edited)) return false;
  table.MergeImported(edited, false);
  return true;
}

int TagNameConflicts::Find() {
  count_ = 0;
  existingIndex_ = importedIndex_ = -1;
  for (int i = 0; i < existing_.GetCount(); ++i) {
    for (int j = 0; j < imported_.GetCount(); ++j) {
      if (existing_.Get(i) == nullptr || imported_.Get(j) == nullptr) continue;
      if (std::strcmp(existing_.Get(i)->tagName.GetSafeString(), imported_.Get(j)->tagName.GetSafeString()) != 0)
        continue;
      // Pairs are counted, not names: existing A, B against imported A, A gives 2, and the pair
      // left showing is (0, 1).
      ++count_;
      existingIndex_ = i;
      importedIndex_ = j;
    }
  }
  return count_;
}

std::string TagNameConflicts::ExistingName() const {
  return count_ != 0 ? existing_.Get(existingIndex_)->tagName.GetSafeString() : "";
}

std::string TagNameConflicts::ImportedName() const {
  return count_ != 0 ? imported_.Get(importedIndex_)->tagName.GetSafeString() : "";
}

// The tests run in order: no conflicts left, then a malformed name, then a name the existing list
// already has; the first that applies is the verdict.
TagNameConflicts::Verdict TagNameConflicts::Check(const std::string& typed) const {
  if (count_ == 0) return Verdict::kDone;
  const std::string name = typed.substr(0, kMaxTypedName);
  if (!ide::EditExModel::IsValidIdentifier(name)) return Verdict::kInvalid;
  if (VariablesManager::FindByName(existing_, name.c_str()) != nullptr) return Verdict::kDuplicated;
  return Verdict::kGood;
}

std::string TagNameConflicts::StatusText(Verdict verdict) const {
  switch (verdict) {
    case Verdict::kGood:
      return platform::Format("This tag name is OK, press <Apply> to continue, %d tag(s) to fix", count_);
    case Verdict::kDuplicated:
      return platform::Format("WARNING: This tag name is duplicated! %d tag(s) to fix", count_);
    case Verdict::kInvalid: return platform::Format("WARNING: This tag name is invalid! %d tag(s) to fix", count_);
    case Verdict::kDone: break;
  }
  return "No more duplicated ... press OK";
}

void TagNameConflicts::Apply(const std::string& typed) {
  // The name is stored without a Check, so a caller that wants only good names must ask for the
  // verdict first; a name that still collides is counted again by Find.
  if (count_ != 0) imported_.Get(importedIndex_)->tagName = typed.substr(0, kMaxTypedName).c_str();
  Find();
}
