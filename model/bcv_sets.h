// Set, subset and element tables taken from a BCV file, for a run that
// starts from existing Equations and BCV files: `mgrtb1` checks the file's
// release ("VRNO" 6) and reads the set and subset tables and the subset
// maps, `mgszub` checks the model's set sizes against the file's size
// bounds and makes the sizes the bounds, `mgrtb2` reads the element
// statuses, positions and names. The main program grows the tables to the
// file's counts before `mgrtb1` and the element table before `mgrtb2`.
//
// Values that later index the tables (subset-map starts and entries,
// small and big sets, intertemporal offsets) are checked against the
// file's own counts before they are stored; a bad one stops the run with
// "E-Bad BCV file".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `tempszub` receives the file's size bounds (room `MMNST`); `neltf` the
// number of element names that the sets of status "k" need.
void mgrtb1(std::int32_t bcvun, std::int32_t numstf, std::span<std::int32_t> tempszub, bool echo1,
            std::int32_t& neltf, std::string& errmes);

// Action "e": every bound becomes the set's size; "o": only those of the
// sets beyond the model's first `numst`. `numst` becomes `numstf`.
void mgszub(std::string_view action, std::int32_t mmnst, std::int32_t& numst, std::int32_t numstf,
            std::span<const std::int32_t> ssz, std::span<std::int32_t> szub, std::span<const std::int32_t> szubf,
            std::string& errmes);

void mgrtb2(std::int32_t bcvun, std::int32_t mmnst, std::int32_t numst, std::span<const std::int32_t> ssz,
            std::span<const std::int32_t> szub, std::span<std::int32_t> elad, std::span<char> stelst,
            std::int32_t mmel, std::span<std::string> stel, bool echo1, std::string& errmes);

}  // namespace hv
