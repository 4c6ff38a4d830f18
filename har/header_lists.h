// Header lists and header metadata of the data file interface that the
// header-file checks use: the list of a unit's header names
// (`lsthd2`), and the type, dimensions and number of values of a header
// of a Header Array file (`hahmdv3`, `hahmd7`, `hahmd1`, `hahmd0`).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/str.h"
#include "har/metadata.h"
#include "har/sequential_headers.h"  // psfils

namespace hv {

// The number of headers on the unit and, unless `counto`, their names in
// file order into `head` (each entry keeps its length, at least 40).
void lsthd2(std::int32_t unit, bool counto, bool ishafile, std::int32_t mmhead, std::string_view dname,
            std::span<std::string> head, std::int32_t& nhead, std::string& errmes);

// Metadata of a header's "DATA" sub-header without reading its data.
// `findheaderfirst` and `backspaceatend` are not used.
void hahmdv3(std::int32_t thisunit, const str& header, bool findheaderfirst, bool backspaceatend, bool knowtp,
             char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int64_t, 15>& dimsz,
             std::int64_t& totalhere, tphabasicinfo& thishabasicinfo, std::int32_t& lenstrings, std::string& errmes);
// The same in 4-byte sizes; a found type 'd' is given as 'r'.
void hahmd7(std::int32_t thisunit, const str& header, bool findheaderfirst, bool backspaceatend, bool knowtp,
            char exdatatp1, char& founddatatp1, std::int32_t& numdim, std::array<std::int32_t, 15>& dimsz,
            std::int32_t& totalhere, std::string& errmes);
// The number of values of a header.
void hahmd1(std::int32_t unit, const str& header, std::int32_t& ndata, std::string& errmes);
void hahmd0(std::int32_t thisunit, const str& thisheader, std::int32_t& ndata, std::string& errmes);

// The echo of a header read ("r") or written ("w") when header echoes are
// on: type ("r", "s", "d", "i", "c"), sizes and, with `rphead`, the name.
// The line is written whole, however it compares with `linwid`.
void rprwhsv3(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int64_t> size,
              std::int32_t stringlength, bool rphead, std::string_view header, std::int32_t linwid,
              std::string& errmes);
// The same for 4-byte extents of a real ("r") or integer ("i") array.
void rprwhs(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int32_t> size,
            bool rphead, std::string_view header, std::int32_t linwid, std::string& errmes);

}  // namespace hv
