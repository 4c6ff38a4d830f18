// The equation and LU workspace arrays (`mgmnz`): row, value and column of
// every entry of the equation system, which the sparse LU then uses in
// place as its factor workspace, with their lengths (the MMNZ figures) and
// counters; plus one smaller set of the same three arrays per worker thread.
// `allmnz2` (and its two-size front `allmnz`) allocates the main arrays,
// `all1eqnzth`, `alleqnzth`, `dall1eqnzth` and `dalleqnzth` the thread
// copies. Every array comes from the sparse LU's allocator (sim/lu_alloc.h).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "sim/lu_alloc.h"

namespace hv {

inline constexpr int kEqnzThreads = 4;
// Markers: a fresh `eqcoef` holds -246.123, the new part of a grown one
// -123.123.
inline constexpr float kEqcoefFreshMarker = -246.123f;
inline constexpr float kEqcoefGrowthMarker = -123.123f;

struct EqnzThreadCopy {
  lu::LuArray<std::int32_t> eqrow;
  lu::LuArray<float> eqcoef;
  lu::LuArray<std::int32_t> eqcol;
  std::int32_t eqnz = 0;
  std::int32_t mmnz = 0;
};

struct Mgmnz {
  lu::LuArray<std::int32_t> eqrow;  // length mmnz
  lu::LuArray<float> eqcoef;        // length mmnz1
  lu::LuArray<std::int32_t> eqcol;  // length mmnz2
  std::int32_t eqnz = 0;
  std::int32_t mmnz = 0;
  std::int32_t mmnz1 = 0;
  std::int32_t mmnz2 = 0;
  std::int32_t mmnz48 = 0;   // min(mmnz, mmnz1)
  std::int32_t minmmnz = 0;  // min(mmnz48, mmnz2)
  std::int32_t numnwalnz = 0;
  std::int32_t numtry1fails = 0;
  std::int32_t numtry2fails = 0;
  std::int32_t numtry3fails = 0;
  std::array<EqnzThreadCopy, kEqnzThreads> th;  // thread t is th[t-1]
};

Mgmnz& mgmnz();

// The thread count of the submatrix phase ("threads =", run control)
// reaches this module through a hook; unset, it is 1.
struct MgmnzHooks {
  std::function<std::int32_t()> numthreadsforsm;
};
MgmnzHooks& mgmnz_hooks();
// Test aid: every array released, every figure 0.
void reset_mgmnz();
// Recomputes mmnz48 and minmmnz from the three lengths.
void set_mgmnz_minima();

// Action "p" allocate, "d" release and allocate at the lengths, "e" release
// and allocate with a margin. Failures stop the run.
void allmnz2(std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3, std::string& errmes);
void allmnz(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes);

// Thread copies: "p" allocate, "d" resize keeping the entries in use.
void all1eqnzth(std::string_view action, std::int32_t threadnum, std::int32_t newsize, std::string& errmes);
void alleqnzth(std::int32_t newsize, std::string& errmes);
void dall1eqnzth(std::int32_t threadnum, std::string& errmes);
void dalleqnzth(std::string& errmes);

}  // namespace hv
