// The how-much-data statement that introduces every array of a text data
// file: its sizes, data type, value order and optionally a header name, a
// long name and the coefficient it belongs to, free-format over any number
// of lines and ended by ";" (`txhmdf2`, with its front end `txhmdf`).
//
//   2 3 real row_order header "ABCD" longname "Flows" ;
//   5 strings length 12 ;
//   3 4 spreadsheet coefficient FLOWS(REG,COM) ;
//
// Words are separated by blanks, tabs, ";" and ","; keywords are compared
// without regard to case; "!" starts a comment. The statement is read from
// the unit's current position, which is left at the line after the one
// holding the ";". A syntax fault prints the expected format and the line
// and, outside recovery mode, stops the run; in recovery mode the call
// returns with `isok` false.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// The most sizes a statement may give.
inline constexpr std::int32_t maxdimtextfile = 12;

// `dimsz` has 15 entries (those beyond `numdim` come back 1); `dattp` is
// the type letter ("r", "i", "c"; "x" after a fault when not `knowtp`);
// `dftopt` a field of at least 3 characters ("row", "col", "sso"; "xxx"
// after a fault); `header` and `lname` are fields whose lengths bound the
// texts; `arg` and `arge` have 15 entries. With `cfchk` the coefficient's
// argument list is checked against the set names `dsstnm` (the first
// `ndstnm` in use) and the sizes against their set sizes `dssetsize`.
void txhmdf2(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
             std::string& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
             std::string& header, bool& lnfnd, std::string& lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
             std::int32_t ndstnm, std::span<const std::string> dsstnm, std::span<const std::int64_t> dssetsize,
             std::string& csname, bool& argfound, bool& argok, std::int32_t& narg, std::span<std::int32_t> arg,
             std::span<std::string> arge, std::string& argstring, std::string& errmes);

// The same without the coefficient check (a true `cfchk` stops the run).
void txhmdf(std::int32_t actun, std::span<std::int32_t> dimsz, std::int32_t& numdim, bool knowtp, char& dattp,
            std::string& dftopt, bool& imeof, bool& isok, std::int32_t& lengthstrings, bool& hdfnd,
            std::string& header, bool& lnfnd, std::string& lname, bool cfchk, bool& cffnd, std::int32_t mdstnm,
            std::int32_t ndstnm, std::span<const std::string> dsstnm, std::string& csname,
            std::span<std::int32_t> arg, std::span<std::string> arge, std::string& errmes);

}  // namespace hv
