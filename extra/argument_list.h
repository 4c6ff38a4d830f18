// The argument list after the name of a coefficient or variable in a
// WRITE or DISPLAY statement (`mqsga`): "(" argument {"," argument} ")",
// each argument an index of the statement's quantifiers or a quoted
// element name, checked against the name's declaration, with the
// arguments' token records appended to the statement's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "extra/statement_reader.h"
#include "extra/write_parse.h"

namespace hv {

struct ArgList {
  std::int32_t narg = 0;                // arguments read (0: no list)
  std::array<char, 7> isinel{};         // 'i' index, 'e' element
  std::array<std::int32_t, 7> ieint{};  // index number, or element number
  char astp = 's';                      // 'a': the list covers the whole coefficient
  bool eof = false, syer = false;
};

// `igtype` "rd", "wr", "ds" (or a model-statement kind); `cvno` and
// `which` ('c' coefficient, 'v' variable) the name found. `alt_sets`: the
// set of each argument of a list of set names and elements (the
// alternative form; 0 for an element), empty otherwise.
void mqsga(std::string_view igtype, std::int32_t cvno, char which, StatementReader& r, IndexStack& stack,
           TokenArea& tk, std::span<const std::int32_t> alt_sets, ArgList& out);

}  // namespace hv
