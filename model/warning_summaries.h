// Range-check and assertion warnings of a run: `mgirwa` sets their counts
// to 0 and their limits to the defaults at set-up, `mgerwa` prints the
// end-of-run summaries. The range tests (model/range_tests.h) count the
// failures of initial, updated and extrapolated values into `mgrcw1`
// (model/range_warnings.h), the assertions theirs into `naswn` of
// `mgbas1`; each reports in full only the first few of a kind.
//
// All the range-check warnings of a run count as one warning; failed
// assertions add none here.
#pragma once

#include <string>

namespace hv {

void mgirwa(std::string& errmes);
void mgerwa(std::string& errmes);

}  // namespace hv
