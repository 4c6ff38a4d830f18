// Growth of the equation and LU workspace arrays in place (module `mgmnz`,
// sim/mgmnz.h): `mgsvramnz` grows the factorisation's arrays to at least a
// required length, probing larger lengths first at the run's growth rate
// and falling back to smaller ones (or, for the analysis, to compression)
// when memory is short; `mgsvramnzxx` adds given numbers of entries;
// `mgsvraeqcol` shortens the column array. The contents wait in a scratch
// file while an array is replaced, so an old and a new array are never
// held at once. The scratch file gets a fresh name created exclusively in
// the folder of the run's work-file name (`mgmnzworkfile`), is deleted
// before the routine returns, and is on the run's termination list for
// deletion should the run stop meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// caller "su24ag" allows the compression fallback; dowhich "fr" (eqrow and
// eqcoef) or "3" (all three arrays); trymore false makes one try at exactly
// newminvalue. reallocnotdone: compression was turned on instead.
void mgsvramnz(std::string_view caller, std::string_view dowhich, bool trymore, std::int32_t newminvalue,
               bool& reallocnotdone, std::string& errmes);
void mgsvramnzxx(std::int32_t coefextra, std::int32_t rowextra, std::int32_t colextra, std::string& errmes);
void mgsvraeqcol(std::int32_t newvalue, std::string& errmes);

}  // namespace hv
