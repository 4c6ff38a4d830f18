// The dispatchers of the extra-statement check: one per statement kind
// that enters its own tables. Each calls the parser of its kind from the
// reading position the check has set, stops the run with "E-EOF error"
// when the statement's text ended early, and, only when the statement had
// no error, completes its table entries, writes its EXS records and sets
// `exsuse`. Statement group NUMIG is the statement's own.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// "xfile": the new file is in use and not updated.
void mgpefl(Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes);
// "xset": the set's size and intertemporal entries, the coefficients its
// group needs, and the groups of the subsets it implies.
void mgpest(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes);
// "xsubset".
void mgpess(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes);
// "xtransfer": a transfer to the updated version of a file that is not
// being updated is refused.
void mgpetr(std::int32_t exsun, bool& exsuse, Hvcm& cm, std::int32_t cmdnum, std::int32_t cmchen, bool extras,
            std::string& errmes);

}  // namespace hv
