// Trace lines that always follow each other, written as one line of a writer: the
// formats joined, the indentation of each line after the first held in the format.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "fbdc/driver/TraceFiles.h"
#include "platform/ConstantFormat.h"

// `First`, then each of `Rest` behind `Blanks` blanks: one format.
template <std::size_t Blanks, platform::FormatLiteral First, platform::FormatLiteral... Rest>
inline constexpr platform::FormatLiteral kJoinedLines = [] {
  std::array<char, First.view().size() + ((Blanks + Rest.view().size()) + ... + 0) + 1> text{};
  auto at = std::copy(First.view().begin(), First.view().end(), text.begin());
  for (std::string_view line : {Rest.view()...}) {
    at = std::fill_n(at, Blanks, ' ');
    at = std::copy(line.begin(), line.end(), at);
  }
  return text;
}();

// A line `Upper` with a line `Lower` at the same depth below it: one format, the
// indentation of `Lower` (trace::IndentationOf the depth) an argument behind those of
// `Upper`.
template <platform::FormatLiteral Upper, platform::FormatLiteral Lower>
inline constexpr platform::FormatLiteral kLineAndSameDepth = kJoinedLines<0, Upper, "%s", Lower>;

// A line `Upper` with a line `Lower` one level deeper below it, taking arguments of
// kinds `V` (those of `Upper`, then that of `Lower`): written as one line by a writer
// for each depth a line is written at by the writer of its format (up to
// trace::kShallowIndent levels), and line by line deeper.
template <platform::FormatLiteral Upper, platform::FormatLiteral Lower, class... V>
class LineAndDeeper {
 public:
  template <class U, class L>
  static void Write(int depth, const U& upper, const L& lower) {
    if (static_cast<unsigned>(depth) < kByDepth.size())
      return kByDepth[static_cast<unsigned>(depth)](depth, upper, lower);
    DiagTrace<Upper>(depth, upper);
    DiagTrace<Lower>(depth + 1, lower);
  }

 private:
  // Two blanks a level: `Lower` of a line of `Depth` levels is indented by Depth + 1.
  template <std::size_t... Depth>
  static constexpr std::array<trace::LineWriter<V...>, sizeof...(Depth)> ByDepth(std::index_sequence<Depth...>) {
    return {trace::kLineWriter<kJoinedLines<2 * (Depth + 1), Upper, Lower>>...};
  }
  static constexpr auto kByDepth = ByDepth(std::make_index_sequence<trace::kShallowIndent + 1>());
};
