// Blocked one-dimensional records of the older sequential header files: a
// one-dimensional real, integer or character array cut into consecutive
// records, each opening with a fill string, the records left, the total
// and the count of values in the record; writers, checked readers, the
// reader of blocked character records on a stream unit, and the skipper of
// whole arrays.
//
// Arrays are 1-based views; `dimarr` is the caller's declared size.
// Character arrays are fixed-length strings of `clen` characters held one
// after another. A failed check ends the run with its code (see the
// coded checks of the error layer): a check of the caller's arguments as an
// internal error, a check of what the file holds as a data error after a
// line naming the file (so are the stream reader's and the skipper's stops
// on the records they read).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "har/array_view.h"

namespace hv {

void wr1r1b(std::int32_t unit, std::int32_t dimarr, array_view<const float> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, std::string& errmes);
void wr1i1b(std::int32_t unit, std::int32_t dimarr, array_view<const std::int32_t> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, std::string& errmes);
void wr1c1b(std::int32_t unit, std::int32_t dimarr, array_view<const char> arr, std::int32_t clen,
            std::int32_t arrst, std::int32_t total, std::int32_t mrecl, std::string_view filpb,
            std::string& errmes);

// Readers: `total` is returned; `tfilpb` is scratch of the fill's length.
void r1r1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<float> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::string& tfilpb,
            std::string& errmes);
void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<std::int32_t> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::string& tfilpb,
            std::string& errmes);
void r1c1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<char> arr,
            std::int32_t clen, std::int32_t arrst, std::int32_t& total, std::string_view filpb,
            std::string& tfilpb, std::string& errmes);
void rd1i1b(std::int32_t unit, std::int32_t dimarr, array_view<std::int32_t> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, std::string& tfilpb, std::string& errmes);

// Blocked character records of strings of `lentor` characters from a
// stream unit, into strings of `clen` characters.
void xmrcbd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<char> arr,
            std::int32_t clen, std::int32_t arrst, std::int32_t lentor, std::int32_t& total,
            std::string_view filpb, std::string& tfilpb, std::string& errmes);

// Passes over the records of `nskip` arrays.
void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, std::string& tfilpb, std::string& errmes);

}  // namespace hv
