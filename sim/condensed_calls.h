// The main program's calls of the condensed-system routines: each gathers
// its arguments from the model's records and calls the routine of
// sim/condensed_sizes.h. Only runs of models with equations reach them;
// until the simulating run is wired they stop as internal errors.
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
