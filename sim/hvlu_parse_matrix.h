// Debugging aid of the HVLU analysis (`parse_matrix`): reads a matrix from
// the file "mat.dat" in the current folder and builds its row and column
// lists through `convert_hsl`, as the analysis builds them from the
// program's own matrix. The file is unformatted sequential, opened for
// reading on unit 2333: one record with m, n and ne (4-byte integers), then
// one record each of the ne row numbers, the n column starts (4-byte
// integers) and the ne values (4-byte reals), column by column. Nothing in
// the program calls it.
#pragma once

#include <cstdint>

#include "sim/hvlu_search.h"

namespace hv::hvlu {

inline constexpr std::int32_t kParseMatrixUnit = 2333;

// The lists' row, column and value arrays are obtained here at m, n and n
// entries: arrays already held, or memory refused, stop the run as an
// allocation failure. A file that does not open ("E-Unable to open
// mat.dat") or a record that cannot be read (the read-error report) stops
// with the file layer's status; numbers
// that do not describe an m x n matrix of ne entries (a row outside 1..m,
// column starts that do not run from 1 upwards within the entries) stop
// with "E-Matrix file mat.dat is damaged".
void parse_matrix(HvluLists& l, std::int32_t& m, std::int32_t& n, std::int32_t& ne);

}  // namespace hv::hvlu
