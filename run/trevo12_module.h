// The coefficient arrays of the model trevo12 and the model's own routines
// through which the library reaches them by coefficient number:
//   - `ssctp` points the view of a coefficient's type and rank at its array
//     (1 to 4 the integer mappings, rank 1; 5 FLOW, real, rank 2; 6 IRIO4D,
//     real, rank 4); any other number stops the run;
//   - `ssutp`, `ssvtp`: the model keeps no updated values and no variables,
//     so they point nothing;
//   - `ssal1c` allocates a coefficient's array with the extents of its sets
//     (a set of size 0 or less gives an empty extent) and fills it with the
//     Command file's initial value when asked;
//   - `ssda1c` frees it (with the double-precision twin of FLOW and IRIO4D,
//     which this model never allocates) and clears its allocated entry.
//   - `ssalvc`, `ssdauc`: the model has no variables and no updated
//     coefficients, so they do nothing.
// `install_trevo12_module` enters them in the library's callback table;
// `start_trevo12_module` does so for a run and hands the coefficient
// release the run's choice of a CVL file, before the first pass.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/ucx_names.h"

namespace hv::trevo12 {

// One coefficient's array, indexed from 1 in every dimension, the first
// index running fastest.
template <class T, std::size_t Rank>
struct CoefArray {
  bool allocated = false;
  std::array<std::int64_t, Rank> extent{};
  std::vector<T> values;
};

// The model's arrays, one per coefficient, named by coefficient number.
struct Trevo12C1 {
  CoefArray<std::int32_t, 1> c00001, c00002, c00003, c00004;
  CoefArray<float, 2> c00005;
  CoefArray<double, 2> c00005dbl;
  CoefArray<float, 4> c00006;
  CoefArray<double, 4> c00006dbl;
};
Trevo12C1& trevo12_c1();

void ssctp(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, Tpcsvcipointers& cvip,
           std::string& errmes);
void ssutp(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes);
void ssvtp(std::int32_t vcno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes);
// `ssz`: the set sizes, set s at place s - 1.
void ssal1c(bool doalloc, bool doinit, std::int32_t csno, std::span<const std::int32_t> ssz, std::string& errmes);
void ssda1c(std::int32_t csno, std::string& errmes);
void ssalvc(std::string& errmes);
void ssdauc(std::string& errmes);

void install_trevo12_module();
// `wrcvl`: the run writes the CVL file (coefficients released after
// their last use are written to it).
void start_trevo12_module(bool wrcvl);

}  // namespace hv::trevo12
