// A coefficient written as GAMS data (`mgwrig`): a PARAMETER statement (a
// SCALAR statement for a coefficient without index) with one line per
// non-zero component, each labelled with the quoted names of its elements
// joined by ".", the value in the form E20.12:
//
//   (empty line)
//   PARAMETER COST(COM,REG)   /
//   (one blank)
//   "food"."USA"    0.100000000000E+01
//   (empty line)
//   /;
//
// A statement always has a line: when every value is zero, the last
// component is written. With `wrsets`, a GAMS SET statement goes first for
// each index set not yet written to the file (`setdn` "n" becomes "w").
// Set names, sizes and element names come from the model tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The values, one array of the kind `dattp` names: "r" 4-byte reals, "d"
// 8-byte reals, "i" integers (written as reals). `dims` are the declared
// sizes (first index fastest).
struct GamsValues {
  char dattp = 'r';
  std::array<std::int64_t, 7> dims{1, 1, 1, 1, 1, 1, 1};
  std::span<const float> arr;
  std::span<const double> darr;
  std::span<const std::int32_t> iarr;
};

// `stn`: the set of each index 1 .. csdim (7 entries); `setdn`: the
// set-written marks, `mmnst2` of them; `gmshsa`: the set list after the
// name; `gmdesc`: the description.
void mgwrig(std::int32_t actun, const GamsValues& values, std::int32_t csdim, std::string_view csname,
            std::span<const std::int32_t> stn, bool report, bool wrsets, std::int32_t mmnst2, std::span<char> setdn,
            bool gmshsa, std::string_view gmdesc, std::string& errmes);

}  // namespace hv
