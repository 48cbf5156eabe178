// CommandLine: the options of one sheet compilation.
//
//   <netlist> -o<output> -d<listing folder> -S<sheet name> -D<sheet number>
//   -e<selector><text> -t<0|1> -m<0|1|2> -A<archive> -h<text> -a -f<include file>
//
// Values may be quoted. -e decorates the entry and initialisation labels from the
// sheet name and number read before it. An unknown option letter gives 2; a parse
// without -o takes the netlist path with the extension of its file name replaced by
// "c" as output path, and without a netlist word gives 10.
#pragma once

#include <string>

#include "commons/text/kQC_CommandLine.h"

struct CompileOptions;
struct CompilerState;

class CommandLine : public kQC_CommandLine {
 public:
  explicit CommandLine(CompilerState& state) : state_(state) {}

  void Attach(CompileOptions* options) { options_ = options; }
  void Setup() override;
  uint16_t OnOption(char letter) override;
  uint16_t OnEnd() override;

  const std::string& GetOutputPath() const { return outputPath_; }
  const std::string& GetArchiveName() const { return archiveName_; }
  const std::string& GetHelpText() const { return helpText_; }

 private:
  uint16_t ReadSwitch(uint32_t& flag, const char* values);

  CompilerState& state_;
  CompileOptions* options_ = nullptr;
  std::string outputPath_;
  std::string archiveName_;
  std::string helpText_;
};

// The command line of the library's sheet compilations.
CommandLine& GetCommandLine();
