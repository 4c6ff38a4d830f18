// Row lines of printed matrices: the 17-character row label (`wr2drs`, the
// row's number, or its number and element name) and the line of one row's
// numbers (`wr2d1r`), each value right-aligned in a column of `valwid`
// characters and one blank. Reals switch between fixed notation with `ndec`
// decimals and the general form near the limits of the field, and an exact
// zero is marked with "*".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Characters of the row label that begins every row line.
inline constexpr std::int32_t lrowlb = 17;
// A row line is built in a buffer of this many characters.
inline constexpr std::int32_t kRowLineLength = 200;

// True when the elements of set `stn` label rows or columns: `usesei`,
// `stn` > 0, `eln` = 0 and the set's status letter is "k". A set number
// beyond the tables stops the run (internal).
bool wr2d_set_named(bool usesei, std::int32_t stn, std::int32_t eln, std::int32_t mmnst, std::string_view stelst,
                    std::span<const std::int32_t> elad, std::string& errmes);

// Element `k` of set `stn`: `stel`(`elad`(stn) + k - 1); a position outside
// the element-name table stops the run with "E-ROWINT problem" (internal)
// under `caller`.
const std::string& wr2d_element_name(std::int32_t stn, std::int32_t k, std::span<const std::int32_t> elad,
                                     std::int32_t mmel, std::span<const std::string> stel, const char* caller,
                                     std::string& errmes);

// Fills `rowst` with the 17-character label of shown row `rowint`.
void wr2drs(std::string& rowst, std::int32_t rowint, std::int32_t stn1, std::int32_t eln1, bool usesei,
            std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::string& errmes);

// The `valwid` characters of one real or double value as a row line shows
// it, followed by the separating blank (and the zero mark where it falls).
std::string wr2d_real_field(double v, std::int32_t ndec, std::int32_t valwid);

// The row line as `wr2d1r` writes it (trailing blanks removed).
std::string wr2d1r_line(std::string_view dtype, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
                        std::int32_t mmval, std::span<const float> rval, std::span<const std::int64_t> ival,
                        std::span<const double> dval, std::int32_t nval, std::string& errmes);

// Writes the row line: `rowst` and the first `nval` values of `rval`
// ("r"), `ival` ("i") or `dval` ("d") to `lout` (the terminal for 0).
void wr2d1r(std::string_view dtype, std::int32_t lout, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
            std::int32_t mmval, std::span<const float> rval, std::span<const std::int64_t> ival,
            std::span<const double> dval, std::int32_t nval, std::string& errmes);

}  // namespace hv
