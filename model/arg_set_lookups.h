// Per-argument look-ups of the model tables for the coefficient routines:
// the sizes of an object's argument sets (`getsizesarray`), and for one
// READ ("rd"), WRITE ("wr") or DISPLAY ("ds") statement, per argument of
// its array, the set over which the argument runs or the element at which
// it is fixed, expressed in the array's own argument set
// (`getrwdseteltargno`). The argument sets themselves are
// `getfullargsetno` (model/full_arg_sets.h). Every error stops the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Entries 1..n: the sizes of the argument sets of coefficient ("cs") or
// variable ("vc") csvcno; the rest 1.
void getsizesarray(std::string_view csvctp, std::int32_t csvcno, std::array<std::int32_t, 15>& sizesarray,
                   std::string& errmes);

// Per argument i of the statement's array: argsetno(i) and argeltno(i),
// argeltno 0 when the argument runs over the whole set argsetno(i), else
// the element's position in argsetno(i); entries beyond the array's
// arguments 0.
void getrwdseteltargno(std::string_view actp, std::string_view csvctp, std::int32_t thistableno,
                       std::array<std::int32_t, 7>& argsetno, std::array<std::int32_t, 7>& argeltno,
                       std::string& errmes);

}  // namespace hv
