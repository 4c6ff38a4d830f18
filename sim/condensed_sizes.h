// The shape of the condensed system of a simulation and the per-pass
// set-up of its variables: block sizes (`mgobsz`), the sizes of the
// condensed system with its capacity checks (`mgpreq`), the lists of
// condensed or backsolved variables (`mgcvc`), their levels flags
// (`mglevc`), the start values (`mgetsp`) and the last statement of a pass
// that writes a new file (`mglssw`). Only runs of models with equations
// reach them; in this build they stop as internal errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgobsz(std::string& errmes);
void mgpreq(std::string& errmes);
// `which`: "c" condensed, "b" backsolved.
void mgcvc(std::string_view which, std::string& errmes);
void mglevc(std::string& errmes);
void mgetsp(std::string& errmes);
// `lsactp` (2 characters) and `lsacno`: the last shock-action code and count.
void mglssw(bool final_levels, std::string& lsactp, std::int32_t& lsacno, bool& flag, std::string& errmes);

}  // namespace hv
