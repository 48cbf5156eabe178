// The text of a script file: its lines without their ends. Reading finds the lines
// whatever ends them (CR LF, LF or a lone CR, even mixed); writing ends every line
// but the last with CR LF, so a CR LF file reads and writes back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ScriptText {
  static ScriptText FromBytes(std::string_view bytes);
  // The lines joined with CR LF (the file's form).
  std::string ToBytes() const;
  // The lines joined with LF (the editor's form).
  std::string Joined() const;

  std::vector<std::string> lines{std::string()};
};
