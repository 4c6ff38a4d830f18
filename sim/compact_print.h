// Compact printing of component numbers: `prcmp` prints a stretch of a
// number array as items "a - b" (runs of three or more numbers each one
// above the last) and single numbers, separated by ", ", on as many lines as
// the width needs; `prcmpc` fills one line, `prseqc` places one run on it.
//
// Arrays are spans of 4-byte integers; positions in the arguments count
// from 1 as in the callers' lists (`nignor` entries are passed over first).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Longest line held by the compact printers.
inline constexpr std::int32_t kCompactLineMax = 200;

// Prints comp(nignor+1 .. nignor+total) in mode "u" on `unit`, each line one
// blank and at most `maxwid` (at most 200) columns. A width that cannot hold
// one item stops the run with "E-No room to write next part".
void prcmp(std::int32_t unit, std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total,
           std::int32_t nignor, std::int32_t maxwid, std::string& errmes);

// Fills `line` (200 characters) with the leading numbers of
// comp(nignor+1 .. nignor+total) that fit; `actwid` is the width used and
// `ndone` the count of numbers placed.
void prcmpc(std::int32_t ndim, std::span<const std::int32_t> comp, std::int32_t total, std::int32_t nignor,
            std::int32_t maxwid, std::string& line, std::int32_t& actwid, std::int32_t& ndone, std::string& errmes);

// Places the run comp(stseq..endseq) on a line of `width` columns with
// `chleft` free; `newdn` counts the numbers placed and `isroom` turns false
// when the line became full.
void prseqc(std::span<const std::int32_t> comp, std::int32_t stseq, std::int32_t endseq, std::int32_t width,
            std::int32_t& chleft, std::string& line, std::int32_t& newdn, bool& isroom, std::string& errmes);

}  // namespace hv
