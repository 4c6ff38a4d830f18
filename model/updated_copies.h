// Copies of a coefficient's values as a whole: its updated values into its
// current ones (`mgutca`, whole or over a READ's part; `mgutcall` for
// every coefficient with updated values at the start of a pass), and the
// current or updated values of a coefficient or variable into a caller's
// flat arrays with or without gaps (`mgccuvv`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/coef_write.h"

namespace hv {

void mgutca(std::int32_t csno, bool useargininfo, std::span<const std::int32_t> argsetno,
            std::span<const std::int32_t> argeltno, bool ignorevodurarss, std::int32_t numsstouse,
            std::string& errmes);

void mgutcall(std::string& errmes);

// writeto "arr-gaps" or "arr-nogaps"; the whole array, no subsets.
void mgccuvv(std::string_view csvctp, std::int32_t csvcno, bool writeupdatedvalues, std::string_view writeto,
             bool writereal, const OutArrays& out, std::string& errmes);

}  // namespace hv
