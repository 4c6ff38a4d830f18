// Check-on-read (`mgcse`): the set and element information stored with a
// Header Array header is compared with the coefficient and the READ that
// reads it. The four letters `chstel` govern sets, elements and the
// coefficient name ("f" fatal, "n" off, else warning) and exact checking
// (letter 4 "y"). A fatal mismatch stops the run; a warning is counted,
// leaves "W-Check-on-read warning" in errmes and returns ok false.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "har/metadata.h"

namespace hv {

// rdargsetno, rdargeltno, rssz: the READ's set, fixed element (0: the whole
// set) and number of positions read per argument (7 entries each).
void mgcse(std::string_view chstel, std::string_view header, std::int32_t csno,
           std::span<const std::int32_t> rdargsetno, std::span<const std::int32_t> rdargeltno,
           std::span<const std::int64_t> rssz, const tphasetandeltinfo& readhasetandeltinfo,
           const tphabasicinfo& thishabasicinfo, bool& ok, std::string& errmes);

}  // namespace hv
