// Reading the values of one coefficient, or of the part a READ names
// (subsets and fixed elements per argument), from an open Header Array
// file ("h") or text file ("t") into its current ("cs") or updated ("uc")
// values (`mgrdpcu`); a header's set and element information is checked
// against the model (check-on-read).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgrdpcu(std::int32_t readunit, std::string_view filetype, std::string_view header, std::string_view actp,
             std::int32_t csno, std::span<const std::int32_t> rdargsetno, std::span<const std::int32_t> rdargeltno,
             bool doingvodurar, std::string_view chstel, bool report, std::string& txoo, std::string& errmes);

}  // namespace hv
