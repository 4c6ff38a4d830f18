// Copying a selection of one flat array into another of the same or a
// wider type, in the styles "gaps" and "nogaps": the copy members of 4-byte
// real, 4-byte integer, character and `str` input (the members of 8-byte
// real, logical and 8-byte integer input stand with their data blocks).
// Every member takes the arguments of the shared copy (har/typed_copy.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/str.h"
#include "har/array_view.h"

namespace hv {

// Copies the chosen elements of a flat input, first dimension varying fastest, to `outarray`;
// starting positions count from 1. "nogaps" packs them one after another from `stposoutarray`:
// counts (2,2) from (3,1) of a 5x2 array take elements 3, 4, 8, 9. "gaps" puts each at its own row
// and column in an output shaped by `dimoutarray` and leaves the rest untouched. Trailing blanks
// in the style are accepted, but "GAPS" stops the run with status 4, unless a count is zero: then
// nothing is copied and the style does not matter.
void copy_header_r_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray);
// Widening to 8 bytes is exact, so 1.4f arrives as the double value of 1.4f, not as 1.4.
void copy_header_r_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray);
// `nssmap` holds one entry per dimension: 0 for none, n for n maps applied in turn, -1 for an
// offset. Their identifiers follow each other in `ssdecn`; identifier k has its map in `ssmp` from
// `ssmpst[k]`, or its offset in `ssios[k]`, counted from 1. With maps (4,2) then (1,2,3,4), picks
// 1 and 2 read positions 4 and 2. A mapped dimension must start at 1.
void copy_header_i_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray);
// A float holds 24 significant bits, so larger integers can round: 16777217 arrives as 16777216.
void copy_header_i_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray);
// Exact for every 4-byte integer. A failed argument check here is still reported under the name
// copy_Header_r_r, so that name does not tell which member was called.
void copy_header_i_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray);
// Each element is a single character, so dimensions, counts and positions are in characters:
// "abcd" is four elements.
void copy_header_c_c(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const char> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<char> outarray);
// Elements are whole strings that may differ in length; trailing blanks survive, so "d " stays two
// characters long.
void copy_header_s_s(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const str> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<str> outarray);

}  // namespace hv
