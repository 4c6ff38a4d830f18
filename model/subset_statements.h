// SUBSET statements and the services around them: carrying out a
// statement whose small set is ordinary (`mgniss`: by element names, by
// element numbers on a data file, or through a chain of earlier subsets)
// or intertemporal (`mgiss`: one offset), once a run in the pass that
// fills the subset-map store; the reservation of a subset's stretch of the
// store (`mgniss2`); the number of SUBSET statements before a statement
// (`mgnssbf`); and the running numbers of the non-VoduRar items of a list
// (`mgords`).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

void mgniss(std::int32_t igno, std::string& errmes);
void mgiss(std::int32_t igno, std::string& errmes);
void mgniss2(std::int32_t ssno, std::string& errmes);
void mgnssbf(std::int32_t igno, std::int32_t& numssbefore, std::string& errmes);

// ordsetno(i) = 0 where stvodurar(i) is 'y', else the running count of 'n'
// entries, for i = 1 .. numst.
void mgords(std::int32_t mmnst, std::int32_t numst, std::span<const char> stvodurar, std::span<std::int32_t> ordsetno,
            std::string& errmes);

}  // namespace hv
