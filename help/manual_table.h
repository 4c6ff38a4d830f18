// The built-in table of the manual's sections (unit `hvref1`): the number of
// rows, the date of the manual edition and the three columns help id,
// section number and title. The five routines hold nothing but values: no
// state, no calls, no file access; every call yields the same values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace hv::manual {

// Widths of the three columns, each left-aligned and blank padded.
inline constexpr std::size_t manref_id_length = 20;
inline constexpr std::size_t manref_sectionno_length = 12;
inline constexpr std::size_t manref_text_length = 70;

using ManrefId = std::array<char, manref_id_length>;
using ManrefSectionNo = std::array<char, manref_sectionno_length>;
using ManrefText = std::array<char, manref_text_length>;

// Sets `n` to the number of rows of the table.
void getnhelpid(std::int32_t& n);

// Sets `d` to the date of the manual edition, yyyymmdd.
void gethelpdate(std::int32_t& d);

// Each fill writes row i of its column into element i (element 0 of the
// span is row 1): the value, then blanks up to the width. They write the
// table's rows whatever `n` holds, and nothing after them; a span shorter
// than the table gets only the rows that fit.
void setmanref_id(std::span<ManrefId> ids, const std::int32_t& n);
void setmanref_sectionno(std::span<ManrefSectionNo> secs, const std::int32_t& n);
void setmanref_text(std::span<ManrefText> titles, const std::int32_t& n);

}  // namespace hv::manual
