// The checks that hold the generated standard library to the runtime and the
// compiler: every routine a symbol's code reaches is defined in the runtime archive,
// every runtime block family has its symbol with the family's record shape, every
// source is one the compiler's tree walk starts from, the
// library file holds the description's symbols, the compiler sizes each data
// record as the runtime lays it out and reads each output of a block through the
// block's accessor where it has one, and the code of each built-in operator reads
// the operands its symbol gives. Each failed check adds one line to Faults().
#pragma once

#include <set>
#include <string>
#include <vector>

#include "stdlib/SymbolDescription.h"

class LibraryV200;

class LibraryCheck {
 public:
  explicit LibraryCheck(const LibraryDescription& description) : description_(description) {}

  // The runtime routines the code of a symbol reaches: its body, init, accessors and
  // watch hooks, the called operators, and the routines the description names.
  static std::vector<std::string> RuntimeTargets(const SymbolDescription& symbol);
  // `defined`: the global symbols of the runtime archive.
  void CheckRuntime(const std::set<std::string>& defined);
  void CheckFamilies();
  // Every symbol marked as a source is one the compiler's tree walk starts from.
  void CheckSources();
  void CheckLibrary(LibraryV200& library);
  // Binds the library to the compiler and compares its data-record sizes.
  void CheckDataSizes(LibraryV200& library);
  // Every built-in operator reads no operand the symbol does not give (its inputs, then
  // its parameters, from r0 on): its in-line lines read no register beyond them, and a
  // called one takes exactly as many as the compiler loads before the call.
  void CheckOperands();
  // Every output of a block that has an accessor for it (`defined`: the runtime's
  // routines; a block with state has one for each output) is read through that accessor
  // by the compiler's tree walk: the block alone on a sheet, each output ending a tree.
  void CheckOutputAccessors(LibraryV200& library, const std::set<std::string>& defined);

  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  const SymbolDescription* Find(const std::string& name) const;
  // The routines the compiler's code calls ("__<name>[_<member>]") for the block alone
  // on a sheet, each output ending a tree.
  static std::set<std::string> CompiledCalls(const SymbolDescription& symbol);
  void Fault(const std::string& text) { faults_.push_back(text); }

  const LibraryDescription& description_;
  std::vector<std::string> faults_;
};
