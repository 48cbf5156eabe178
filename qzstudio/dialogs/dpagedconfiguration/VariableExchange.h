// Moving the variables table to and from files: the comma-separated export line and
// file, the form an import reads by the file's extension, and the merge of what an
// import read into the working list, asking the user through VariableImportQuestions
// when the list is not empty or names collide.
#pragma once

#include <cstdint>
#include <string>

#include "commons/vars/AliasVariable.h"

class VariablesTable;

// One exported line: "position,name,type,address,class,comment" ended by CR LF.
std::string VariableExportLine(int position, const AliasVariable& variable);
// Writes every variable's line in place of the file; false (the old file kept) when
// it cannot be written.
bool ExportVariablesText(const std::string& path, const AliasVariableList& variables);
// The XML form of the variables; false when it cannot be written.
bool ExportVariablesXml(const std::string& path, const AliasVariableList& variables);

enum class VariableFileKind { kNone, kXml, kText, kSheet };
// By the extension (case-insensitive): "xml", "txt", "fbd"; kNone for any other.
VariableFileKind VariableFileKindOf(const std::string& extension);
// Reads the file of that kind into `imported` (emptied first): 1 with the count, 0
// when it cannot be read (an unknown kind reads nothing).
int ImportVariablesFile(VariableFileKind kind, const std::string& path, AliasVariableList& imported, uint32_t* count);

// The user's answers while an import merges.
class VariableImportQuestions {
 public:
  virtual ~VariableImportQuestions() = default;
  // 1 replace the table, 2 keep it and add; 0 cancelled.
  virtual int AskImportOption() = 0;
  // 0 numbered suffixes, 1 edit the names; -1 cancelled.
  virtual int AskDuplicateOption() = 0;
  // Lets the user rename the colliding names of `imported` (a copy); false cancelled.
  virtual bool AlterTagNames(const AliasVariableList& existing, AliasVariableList& imported) = 0;
};

// Merges `imported` into the table's list as the user chooses; true when it merged,
// false when the user cancelled (the list as it was, or emptied by option 1).
bool MergeImport(VariablesTable& table, AliasVariableList& working, const AliasVariableList& imported,
                 VariableImportQuestions& questions);

// The conflicts of an import whose names the user edits: pairs (existing i, imported
// j) of equal names, case-sensitive; the pair shown is the last one found.
class TagNameConflicts {
 public:
  TagNameConflicts(const AliasVariableList& existing, AliasVariableList& imported)
      : existing_(existing), imported_(imported) {
    Find();
  }

  // Counts the conflicts again; the count.
  int Find();
  int Count() const { return count_; }
  // The names of the pair shown; empty without conflicts.
  std::string ExistingName() const;
  std::string ImportedName() const;

  enum class Verdict { kGood, kDuplicated, kInvalid, kDone };
  // What the typed name would do, and the status text the dialog shows.
  Verdict Check(const std::string& typed) const;
  std::string StatusText(Verdict verdict) const;
  // The shown imported variable takes the typed name; then the conflicts are found again.
  void Apply(const std::string& typed);

 private:
  const AliasVariableList& existing_;
  AliasVariableList& imported_;
  int count_ = 0;
  int existingIndex_ = -1;
  int importedIndex_ = -1;
};
