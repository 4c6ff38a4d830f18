// Element names of a set product (`mgelpr`): element k = i + (j - 1) *
// size1 pairs element i of the first set with element j of the second (the
// first set runs fastest). Short names join the two short names with "_"
// within 12 characters, shortening one or both sets' names to compact forms
// (the set's initial, the element number, the name) when both do not fit;
// long names join the full names with ".". Names come from and go to the
// element tables (`eltun` 0: `stel` and `dxinc3().longstel`), or the
// element file on `eltun` (12-character records, short names only).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// On a clash of two compact names of one set nothing is written, `doneok`
// is false and the `prb...`/`origprobelt...` outputs describe the clash
// (`probsetno` 1 or 2) for the caller's report. The caller has made room
// for size1 * size2 names from `stelt3` on.
void mgelpr(std::int32_t eltun, std::int64_t mmel, std::span<std::string> stel, std::string_view stnam1,
            std::string_view stnam2, std::string_view stnam3, std::int64_t stelt1, std::int64_t stelt2,
            std::int64_t stelt3, std::int64_t size1, std::int64_t size2, bool& doneok, std::string& prbel1,
            std::string& prbel2, std::int64_t& prben1, std::int64_t& prben2, std::int32_t& probsetno,
            std::string& origprobelt1, std::string& origprobelt2, std::string& errmes);

}  // namespace hv
