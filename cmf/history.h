// History lines of the result files of a simulating run (`mgwhs`): which
// kind of file it is, when and by which program it was made, how the
// simulation was solved and which Command file drove the run. Written as
// the history header of a Header Array file, or as comment lines of a text
// file of updated data.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr std::int32_t mmhist = 20;  // capacity of the history

// The history lines (each 60 characters) for file kind `ftype` ("header",
// "text", "eq4", "slc" or "sl4"), with the time-and-date text `tdc`.
std::vector<std::string> history_lines(std::string_view ftype, std::string_view prognv, std::string_view tdc,
                                       std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl,
                                       std::string_view method, std::string& errmes);

// Writes the history to the file on `lunit`. `dmstsl` is not used.
void mgwhs(std::int32_t lunit, std::string_view ftype, std::string_view prognv, std::int32_t dmstsl,
           std::int32_t nmstsl, const std::array<std::int32_t, 3>& mstsl, std::string_view method,
           std::string& errmes);

}  // namespace hv
