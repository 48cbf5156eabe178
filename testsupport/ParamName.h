// Readable names for the cases of parameterised tests, the same in every run (the
// default, a case's index, becomes its printed bytes in CTest's test names).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace qztest {

// A name made of `text`: its letters and digits, each other run of characters one '_'
// (the names take no other characters); "Case" for a text without any, and an 'N'
// before a leading digit.
inline std::string ParamName(std::string_view text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  if (name.empty()) return "Case";
  if (std::isdigit(static_cast<unsigned char>(name.front())) != 0) name.insert(name.begin(), 'N');
  return name;
}

// The same followed by the case's index, for texts that two cases may share.
inline std::string ParamName(std::string_view text, std::size_t index) {
  return ParamName(text) + "_" + std::to_string(index);
}

// The name generator of cases that are a letter or a text: the case itself.
struct CaseItselfName {
  std::string operator()(const ::testing::TestParamInfo<char>& info) const {
    return ParamName(std::string_view(&info.param, 1));
  }
  std::string operator()(const ::testing::TestParamInfo<const char*>& info) const { return ParamName(info.param); }
};

}  // namespace qztest
