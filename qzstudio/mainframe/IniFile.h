// Reads values of an INI text: "[section]" lines and "key=value" lines below them.
// Section and key names compare without regard to case; lines may end in CR LF;
// blanks around names and values are dropped, and so are quotes around a value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class IniFile {
 public:
  // The longest value a read gives back; longer ones are cut.
  static constexpr std::size_t kMaxValue = 511;

  explicit IniFile(std::string text) : text_(std::move(text)) {}

  // The value of the key in the section, or `def` when either is missing.
  std::string Read(std::string_view section, std::string_view key, std::string_view def) const;

 private:
  std::string text_;
};
