// Writers of particular contents of text data files: the comment banner at
// the top of a new file (`txtbgf`, action "top"), a character array as a
// how-much-data statement for strings followed by one line per string
// (`txwcar`), and a set mapping as integers (style "i") or as the names of
// the mapped-to elements (style "c"), each value followed by a comment
// saying which element maps to which (`wrmptx`).
//
//   2 strings length 12 header "REG"  longname
//   "Regions" ;
//   eu
//   usa
//
// `txwcar` and `wrmptx` write through the output channel to the caller's
// unit (the terminal for 0); `txtbgf` writes its lines to the unit
// directly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void txtbgf(std::string_view action, std::int32_t outun, std::string& errmes);

// Strings `arrst` .. `arrst` + `nput` - 1 of `arr` (1-based), their first
// `chl` characters each; the statement names the header and long name
// when `wrhdln`.
void txwcar(std::int32_t unit, std::span<const std::string> arr, std::int32_t dimarr, std::int32_t arrst,
            std::int32_t nput, std::int32_t chl, bool wrhdln, std::string_view header, std::string_view lname,
            std::string& errmes);

// The mapping from set `domstn` to set `codstn` whose value for domain
// element k is mapint(mapisk + k). Set tables: sizes `ssz`, names `stnam`,
// first element-name positions `elad` (0: the set has no names in `stel`).
void wrmptx(std::string_view wrtp, std::int32_t outun, std::string_view mapnam, std::int32_t dmapi,
            std::span<const std::int32_t> mapint, std::int32_t mapisk, std::int32_t domstn, std::int32_t codstn,
            std::int32_t mmnst, std::span<const std::int32_t> ssz, std::span<const std::string> stnam,
            std::span<const std::int32_t> elad, std::int32_t mmel, std::span<const std::string> stel,
            std::string& errmes);

}  // namespace hv
