// The accuracy "face" numbers of an extrapolated simulation and the
// end-of-run accuracy warnings.
//
// `mgface` turns the two histograms of accurate figures (variable
// components, updated data values) into face numbers 0 to 10, prints them,
// holds the run to the least faces asked for on the command line and acts
// on low accuracy: it stops at once, or lets the run finish and stops it at
// the very end (the flag `programaccuracytoolow` of the run loops, which the
// end of the run hands back to `mgface` with "veryend"). `wkrens` sums up
// the warnings that equations were not satisfied very accurately, `mgwmve`
// lists the components with convergence problems.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `whencalled` "endint" (end of a subinterval), "end" (end of the
// simulation) or "veryend" (last action of a run whose accuracy was too
// low); `kase` "b" both faces, "v" the variable face, "d" the data face.
// `vnpfig` and `dnpfig` hold entries 0..`mmfig`: entry k counts the results
// accurate to k figures. Does nothing unless `nmstsl` is 3.
void mgface(std::string_view whencalled, std::string_view kase, std::int32_t nmstsl, bool autacc,
            std::int32_t ksint, std::int32_t nsint, std::int32_t mmfig, std::span<const std::int32_t> dnpfig,
            std::span<const std::int32_t> vnpfig, std::string& errmes);

// The error texts that `wkrens` returns.
inline constexpr std::string_view kWkrensTooMany = "E-Too many equations not well satisfied";
inline constexpr std::string_view kWkrensExpectZero = "E-Expect NWENSAllOKSubint=0";

// `nwens` warnings in the whole run, `nwensalloksubint` of them in
// subintervals that were kept (not redone). Returns an error in `errmes`
// (after the error-return lines) instead of stopping: `kWkrensTooMany` when
// more than 100 count, `kWkrensExpectZero` for a count of kept subintervals
// without automatic accuracy. No other simulation size is needed.
void wkrens(std::int32_t nwens, bool autacc, std::int32_t nwensalloksubint, std::string& errmes);

// `numbvc` condensed and backsolved variables with `bvcncp` components
// each, `tbcol` components in all; `mvsint`(i) the subinterval in which a
// convergence problem was reported for component i (0 for none). Lists each
// such component and then returns "W-Convergence problems" in `errmes`;
// otherwise leaves it unchanged. The change arrays beside `mvsint` are not
// needed.
void mgwmve(std::int32_t numbvc, std::span<const std::int32_t> bvcncp, std::int32_t tbcol,
            std::span<const std::int32_t> mvsint, std::string& errmes);

}  // namespace hv
