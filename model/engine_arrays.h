// Allocators and releases of the simulation engine's array stores
// (`dxinc5`, model/engine_counts.h): one routine per group, taking the size
// n, recording it in the group's size variable and allocating every array
// of the group, in its order, to n entries (or the bound derived from n);
// a size below 1 gives empty arrays that still count as allocated.
//   `all_newterr` NEWTERR;  `all_sim1` the refinement vectors, IWW (9n) and
//   IKEEP1 (DKEEP1 = 10n + 7);  `all_scal` the scaling factors;
//   `all_mstsol` MSTSOL (n x MMSBT+1 x DMSTSL, 0);  `all_lstsol` LSTSOL
//   (n x MMSBT+1, -167.123);  `all_sol1` FULSOL, CPMSOL (0);  `all_levres`;
//   `allmv` the convergence figures (0, letters blank);  `alldatnfga`,
//   `allfga` (c4, c6);  `alllva` the level values (0 when asked);  `allsrw`
//   SIMRW;  `allmnc` the column arrays (COLPTR n + 1, SHENV n x MMSBT+1);
//   `allmnr` CUMCOL;  `allbnc` ENDSOL, PNDSOL (0);  `allmli` the component
//   lists;  `allsh` SHOCK.
// An array of the group already allocated, or memory that cannot be had,
// stops the run under the routine's name (alloc_err_id, status 5014),
// except that `all_sim1`, `all_scal`, `alllva` and `allsrw` first release a
// group that is allocated and so replace it. Where a release finds a later
// array of its group missing, the run stops (dealloc_err_id, status 1).
// Release routines: `dall_newterr`, `dall_lstsol`, `dall_levres`,
// `daldatnfga`, `dalfga` free what is allocated; `dall_mstsol` also sets
// DIM1_MSTSOL to 0; `dall_sol1`, `dallmv`, `dallbnc` do nothing when the
// group's first array is not allocated.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void all_newterr(std::int32_t n, std::string& errmes);
void all_sim1(std::int32_t n, std::string& errmes);
void all_scal(std::int32_t n, std::string& errmes);
void all_mstsol(std::int32_t n, std::string& errmes);
void all_lstsol(std::int32_t n, std::string& errmes);
void all_sol1(std::int32_t n, std::string& errmes);
void all_levres(std::int32_t n, std::string& errmes);
void allmv(std::int32_t n, std::string& errmes);
void alldatnfga(std::int32_t n, std::string& errmes);
void allfga(std::int32_t n, std::string& errmes);
void alllva(std::int32_t n, bool initialise, std::string& errmes);
void allsrw(std::int32_t n, std::string& errmes);
void allmnc(std::int32_t n, std::string& errmes);
void allmnr(std::int32_t n, std::string& errmes);
void allbnc(std::int32_t n, std::string& errmes);
void allmli(std::int32_t n, std::string& errmes);
void allsh(std::int32_t n, std::string& errmes);

void dall_newterr();
void dall_lstsol();
void dall_levres();
void daldatnfga();
void dalfga();
void dall_mstsol();
void dall_sol1(std::string& errmes);
void dallmv(std::string& errmes);
void dallbnc(std::string& errmes);

// The value that fills LSTSOL when it is allocated.
inline constexpr float kLstsolFill = -167.123f;

// Test aid: the stores as at the start of the process.
void reset_engine_arrays();

}  // namespace hv
