// The sample projects, each in a folder of its own named after its sheet:
//   <name>/<name>.dfb  the sheet (SampleSheets)
//   <name>/<name>.bas  its BrioBASIC script, for a sample that has one
//   <name>/<name>.qzw  the workspace: one project named after the sample with the
//                      sheet (and the script, named kScriptName) in its Source Files
//   <name>/<name>.pcf  the project configuration: the Kestrel board with its
//                      connector pins, no variables and no watches
// written through the workspace model and the project configuration file. A project
// of several sheets is written alike, each sheet as <sheet>.dfb.
#pragma once

#include <string>
#include <vector>

#include "data/SampleSheets.h"

class LibraryV200;

class SampleProjects {
 public:
  static constexpr const char* kBoard = "Kestrel";
  // The name a sample's script goes by in its workspace.
  static constexpr const char* kScriptName = "Script";

  static std::string Folder(const std::string& samples, const SampleSheet& sample);
  // The project's file of that extension ("dfb", "bas", "qzw", "pcf").
  static std::string File(const std::string& samples, const SampleSheet& sample, const char* extension);

  // Writes every sample project below `samples`; false at the first failure.
  static bool WriteAll(LibraryV200& library, const std::string& samples);
  // Writes the project `name` of those sheets, in that order, and that script (none
  // when empty) into `folder` (made when missing); false at the first failure.
  static bool WriteProject(LibraryV200& library, const std::string& folder, const std::string& name,
                           const std::vector<SampleSheet>& sheets, const std::string& script);

 private:
  static bool WriteWorkspace(const std::string& folder, const std::string& name, const std::vector<SampleSheet>& sheets,
                             bool script);
  static bool WriteConfiguration(const std::string& folder, const std::string& name);
};
