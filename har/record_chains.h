// One-dimensional arrays kept on an unformatted sequential unit as chains of
// records, so that an array of any length is saved and read back in pieces
// of bounded size: the writers `wr1i1`, `wr1r1`, `wr1c1` write a section of
// an integer, real or character array as one chain; the readers `rd1i1`,
// `rd1r1`, `rd1c1` read one chain back into a section of an array and
// return how many values it held.
//
// Every record of a chain holds the records left (from this one to the
// last), the number of values of the whole chain, the number of values in
// this record, and those values (4-byte integers, 4-byte reals, or strings
// of the array's string length in full). An empty array is the single
// record 1, 0, 0. A record holds at most `mrecl` - 3 numbers, or
// (`mrecl` - 3) div the string length strings; readers need no limit.
//
// The routines never open, position, rewind or close the unit, push no
// name on the call-name stack and keep no state. Positions are 1-based;
// `dimarr` is the caller's declared size and must not exceed the array.
// Character arrays are strings of `clen` characters held one after another.
// A failed count check ends the run as an internal error with its code
// ("E 1 110" ...); I/O failures stop under the routine's own name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

void wr1i1(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes);
void wr1r1(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes);
void wr1c1(std::int32_t unit, std::int32_t dimarr, std::span<const char> arr, std::int32_t clen, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes);

void rd1i1(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst,
           std::int32_t& total, std::string& errmes);
void rd1r1(std::int32_t unit, std::int32_t dimarr, std::span<float> arr, std::int32_t arrst, std::int32_t& total,
           std::string& errmes);
void rd1c1(std::int32_t unit, std::int32_t dimarr, std::span<char> arr, std::int32_t clen, std::int32_t arrst,
           std::int32_t& total, std::string& errmes);

}  // namespace hv
