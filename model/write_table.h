// WRITE(TABLE) statements (`mgwrtbl`): several coefficients or variables
// that share their indices written side by side as a comma-separated
// table for spreadsheets, one column per coefficient or variable and one
// row per component (index 1 fastest within index 2), at most two
// indices. Table types: "S" a first column of 12-character element names,
// "L" of 40-character names, "N" no label column. The rows may range over
// subsets of a column's argument set or fix an index at one element; each
// column is read at the row's position in its own argument set.
//
// Records, each written with one blank in front:
//   three records of one blank
//   "  ! Table with <columns> columns of values"
//   "  ! Table has <rows> rows which range over <row range>"
//   one blank
//   the column header: "    <row range>  , " (six blanks for "N"), the
//     names each followed by a comma, two blanks before all but the first,
//     one blank at the end
//   per row: "    <label> ," (five blanks for "N"), then per column two
//     blanks, the cell and a comma
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// igno: the statement group; thiswriteno: the WRITE statement; wrun: the
// unit of the open table file.
void mgwrtbl(std::int32_t igno, std::int32_t thiswriteno, std::int32_t wrun, std::string& errmes);

}  // namespace hv
