// The model description carried by an Equations file (and the set headers
// of a BCV file), in both file layouts: read style "ha" (a Header Array
// file, headers found through its index) and "4b" (the older sequential
// layout, a record with the 4-character header name followed by blocked
// data records).
//
// `rdneq` gives the counts and availability flags of the whole
// description; `rdneqsl` its set, variable and subset part; `rdvars` the
// variable names and component counts; `rdsts` the set names, sizes and
// labels; `rdste2` the element statuses, element positions and element
// names. A count whose header is absent is -1. When `knowreadtype` is
// false each reader asks the file for its style (XXWT). All readers leave
// the file open where the last read left it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The counts of an Equations file's model description.
struct EquationsCounts {
  std::int32_t nvar = 0, nvarstn = 0, maxncp = 0;
  std::int32_t numeq = 0, neqstn = 0, nequat = 0, eqnz = 0, numcol = 0;
  bool stav = false;
  std::int32_t numst = 0, numstel = 0;
  bool stelav = false, vcalav = false, eqalav = false, ssinav = false;
  std::int32_t numss = 0;
  std::int32_t nssmp = 0;  // kept when the file has no subsets
};

void rdneq(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, EquationsCounts& c, std::string& errmes);
// The set, variable and subset counts of `c` (not the equation ones). A
// "4b" file whose component counts and names differ in number returns the
// coded error "E 2 110" in `errmes`.
void rdneqsl(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, EquationsCounts& c,
             std::string& errmes);

// `var` holds strings of the caller's length (15 on a Header Array file),
// room for `mmvnme` in `var` and `vectle`. `mmaxle` is 0 without variables.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, std::span<std::string> var,
            std::span<std::int32_t> vectle, std::string& errmes);

// Set names (12 characters), sizes and labels (80 characters), room for
// `mmnst` (named `dname`). `avail` is false when a "4b" file lacks one.
void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, std::span<std::string> stnam,
           std::span<std::int32_t> stsz, std::span<std::string> stlb, std::string& errmes);

// Element statuses ("k" or "u"), element positions (read from "ELAD" or
// worked out from the sizes) and the element names (12 characters, room
// `mmel` named `dname2`), from one "STEL" or per set from "E001"...
void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, std::span<char> stelst, std::int32_t mmel,
            std::string_view dname2, std::span<std::string> stel, std::int32_t& sizestel, std::string& errmes);

// A value of a BCV file outside the range its use allows: the line
// " Header '<header>' on the BCV file: entry <i> is <value>, outside <low>
// to <high>." and the stop "E-Bad BCV file".
[[noreturn]] void bad_bcv_entry(std::string_view routine, std::string_view header, std::int64_t entry,
                                std::int64_t value, std::int64_t low, std::int64_t high);

}  // namespace hv
