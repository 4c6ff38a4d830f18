// Work files between the steps and subintervals of a simulation.
//
// `mgrwcv` writes or reads the coefficient work files, Header Array files
// holding one header per coefficient, named by the coefficient's number in
// four digits ("0012" for coefficient 12):
//   "u" the Update Work file: new on each write, deleted after its read
//       (kept with debug switch 124);
//   "b" the Interval Work file from subinterval 2 on (replaced on each
//       write); at subinterval 1 the pre-simulation values are read from the
//       SLC file instead, the one being written (closed, read and reopened
//       at its end) or an old one;
//   "U" the UC5/6/7 file of a multi-step calculation: the updated values of
//       the coefficients that update formulas change, written once.
//
// `mgceps` carries the end-of-subinterval solution over to the previous
// end-solution file. Both are sequential files of, per column (subtotals
// 1..nsubto, then the total as column 0), a record of four blanks and the
// column number (the previous end-solution file adds the subinterval the
// values belong to, 0 for the zero start) and the column's values as a
// blocked real record chain with the fill text of four blanks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `act` "w" or "r"; `cfhtp` "u", "U" or "b"; `cfhun`, `cfhfil` the work
// file's unit and name (not used for "U"). `uwkop` is set when the Update
// Work file is opened for writing and cleared after its read. With
// `usecsnud` only the coefficients needed by the simulation are handled
// (and, for the Interval Work file, the set mappings).
void mgrwcv(std::string_view act, std::string_view cfhtp, std::int32_t cfhun, std::string_view cfhfil,
            std::int32_t ksint, std::int32_t kmstsl, bool& uwkop, bool usecsnud, std::string& errmes);

// `pndsol` is a work column of `mbncol` values; `tbcol` values a column.
// `accok`: the subinterval just finished (number `ksint`) was accepted.
void mgceps(std::int32_t mbncol, std::span<float> pndsol, std::int32_t ensun, std::int32_t pnsun, bool ensop,
            bool pnsop, std::int32_t tbcol, std::int32_t nsubto, bool autacc, bool accok, std::int32_t ksint,
            std::string& errmes);

}  // namespace hv
