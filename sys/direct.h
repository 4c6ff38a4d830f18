// Direct-access files: opened by full path name with a record length worked
// out from the record's characters, integers and reals; no retries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// status "old"/"new", ftype "formatted"/"unformatted" (case-insensitive);
// echoes the opening, reports a failure; the run goes on.
void opdpfn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& openok, std::string& errmes);
// The opening itself (called by opdpfn).
void opdir(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& result, std::string& errmes);
// Record length: numc for "formatted", numc + 4*(numi+numr) for "unformatted".
std::int32_t direct_record_length(bool formatted, std::int32_t numc, std::int32_t numi, std::int32_t numr);

}  // namespace hv
