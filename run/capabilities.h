// What a run of the model program can do (`mqcdpd`): one line per
// capability (the Equations file, DISPLAYs, WRITEs, ASSERTIONs, TRANSFERs,
// multi-step simulations) with its count, and the stop of a run with
// nothing to do when the caller says that this is fatal.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// `unit` 0 writes to the terminal. `neqpg` equation pages (`numeq`
// equations, `tnumce` in the condensed system); `ndspg`, `nwrpg`,
// `naspg`, `ntrpg` the DISPLAYs, WRITEs, ASSERTIONs and TRANSFERs;
// `skpsmd` must be set whenever the Equations file can be made; `pgdsim`
// the run simulates; `nacfat` having no actions is fatal.
void mqcdpd(std::int32_t unit, std::int32_t neqpg, std::int32_t tnumce, std::int32_t numeq, std::int32_t ndspg,
            std::int32_t nwrpg, std::int32_t naspg, std::int32_t ntrpg, bool skpsmd, bool pgdsim, bool nacfat,
            std::string& errmes);

}  // namespace hv
