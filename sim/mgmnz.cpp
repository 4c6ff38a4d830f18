// Allocation of the equation and LU workspace arrays and of their per-thread
// copies.
#include "sim/mgmnz.h"

#include <algorithm>
#include <cstdlib>

#include "core/arith.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"

namespace hv {

namespace {

// Manages the memory of the equation arrays and of the smaller per-thread sets, keeping the
// recorded lengths in step with what is allocated. The main arrays can be replaced at given
// lengths or with a margin, and their old contents are not kept. A thread copy can instead be
// resized with its entries preserved. Everything lives in one shared Mgmnz object, and the number
// of thread copies comes from a hook that has to be set before the copies are made. A failure that
// cannot be retried ends the run through stop.
[[noreturn]] void stop(std::string_view routine, std::string_view message, std::int32_t cls,
                       std::optional<std::int32_t> status = std::nullopt) {
  error_stop(routine, message, cls, status);
  std::abort();
}

// Single-precision product truncated toward zero, formed wide so that it
// never wraps; the caller checks it against the 4-byte limit.
std::int64_t real_times(float f, std::int32_t n) {
  return static_cast<std::int64_t>(f * static_cast<float>(n));
}

// hvpitc's negative-value stop for a length.
void check_non_negative(std::int32_t n, std::string& errmes) {
  std::string ch(12, ' ');
  std::int32_t len = 0;
  hvpitc(n, ch, len, errmes);
}

}  // namespace

Mgmnz& mgmnz() {
  static Mgmnz m;
  return m;
}

// The hook starts out empty, so callers test it before calling and otherwise count one thread.
MgmnzHooks& mgmnz_hooks() {
  static MgmnzHooks h;
  return h;
}

void reset_mgmnz() {
  Mgmnz& m = mgmnz();
  m.eqrow.release();
  m.eqcoef.release();
  m.eqcol.release();
  for (EqnzThreadCopy& t : m.th) {
    t.eqrow.release();
    t.eqcoef.release();
    t.eqcol.release();
    t.eqnz = 0;
    t.mmnz = 0;
  }
  m.eqnz = m.mmnz = m.mmnz1 = m.mmnz2 = m.mmnz48 = m.minmmnz = 0;
  m.numnwalnz = m.numtry1fails = m.numtry2fails = m.numtry3fails = 0;
}

void set_mgmnz_minima() {
  Mgmnz& m = mgmnz();
  // mmnz48 has to be set first because the second minimum builds on it. Lengths 100, 150 and 120
  // give 100 for both.
  m.mmnz48 = std::min(m.mmnz, m.mmnz1);
  m.minmmnz = std::min(m.mmnz48, m.mmnz2);
}

void allmnz2(std::string_view action, std::int32_t n1, std::int32_t n2, std::int32_t n3, std::string& errmes) {
  static constexpr char kName[] = "ALLMNZ2";
  Mgmnz& m = mgmnz();
  const bool grow = action == "e";
  if (action == "d" || grow) {
    // The old arrays go before new ones are requested, so their memory can be reused.
    if (m.eqrow.release() != 0 || m.eqcol.release() != 0 || m.eqcoef.release() != 0) {
      stop(kName, errmes, dealloc_err_id, 1);
    }
  } else if (action != "p") {
    stop(kName, "E-Unexpected ACTION", prog_err_id);
  }
  check_non_negative(n3, errmes);
  // The row array may not be longer than the value array.
  if (n1 > n2) stop(kName, "E-MMNZ/MMNZ1 problem", prog_err_id);

  // The arguments come as row, value and column lengths, but the column array is allocated before
  // the value array. The first failure ends the sequence and its status is returned.
  auto allocate_three = [&](std::int64_t a, std::int64_t b, std::int64_t c) -> int {
    int st = m.eqrow.allocate(a);
    if (st == 0) st = m.eqcol.allocate(c);
    if (st == 0) st = m.eqcoef.allocate(b);
    return st;
  };
  // Also used after a failed attempt, when some of the three may already be held and would take
  // memory from the next try.
  auto release_three = [&] {
    m.eqrow.release();
    m.eqcol.release();
    m.eqcoef.release();
  };

  bool done = false;
  if (grow) {
    static constexpr float kMargins[3] = {1.2f, 1.1f, 1.05f};
    Hvbas1Variables& bas = hvbas1();
    // Each try first proves that the full margin can be had, then gives it back and keeps about
    // half of it, leaving memory free for other uses. For 1000 entries the first try tests 1200
    // and keeps about 1100.
    for (int itry = 1; itry <= 3 && !done; ++itry) {
      const float f = kMargins[itry - 1];
      // Cleared on every try, or an overflow at a larger factor would also rule out the smaller
      // ones. An overflowing product moves on to the next factor.
      bas.intarithproblem = false;
      const std::int32_t p1 = hvrintop('*', f, n1, errmes);
      if (bas.intarithproblem) continue;
      const std::int32_t p2 = hvrintop('*', f, n2, errmes);
      if (bas.intarithproblem) continue;
      const std::int32_t p3 = hvrintop('*', f, n3, errmes);
      if (bas.intarithproblem) continue;
      m.mmnz = p1;
      m.mmnz1 = p2;
      m.mmnz2 = p3;
      if (allocate_three(p1, p2, p3) != 0) {
        release_three();
        hv_to_out('t', 0, "(ALLMNZ2 - TRY ", str_from_int(itry), " did not work)");
        continue;
      }
      release_three();
      const float g = (1.0f + f) * 0.5f;
      const std::int64_t k1 = real_times(g, n1), k2 = real_times(g, n2), k3 = real_times(g, n3);
      // The largest product is checked while still 64 bits wide, before the casts below narrow it.
      lu::check_workspace_entries(std::max({k1, k2, k3}), kName);
      m.mmnz = static_cast<std::int32_t>(k1);
      m.mmnz1 = static_cast<std::int32_t>(k2);
      m.mmnz2 = static_cast<std::int32_t>(k3);
      const int st = allocate_three(k1, k2, k3);
      if (st != 0) {
        hv_to_out('t', 0, "\\\\n ** Reallocation failed.");
        stop(kName, errmes, alloc_err_id, st);
      }
      done = true;
    }
  }
  // Reached for "p" and "d", and for "e" when none of the three margins worked; the lengths asked
  // for are then used without any margin.
  if (!done) {
    m.mmnz = n1;
    m.mmnz1 = n2;
    m.mmnz2 = n3;
    const int st = allocate_three(n1, n2, n3);
    if (st != 0) stop(kName, errmes, alloc_err_id, st);
  }
  // The marker fills the whole value array, so this has to follow the setting of mmnz1.
  std::fill_n(m.eqcoef.data(), m.mmnz1, kEqcoefFreshMarker);
  set_mgmnz_minima();
}

void allmnz(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes) {
  // The column array gets the same length as the value array.
  allmnz2(action, n1, n2, n2, errmes);
}

void all1eqnzth(std::string_view action, std::int32_t threadnum, std::int32_t newsize, std::string& errmes) {
  static constexpr char kName[] = "ALL1EQNZTH";
  if (threadnum > kEqnzThreads) stop(kName, "E-Unexpected ThreadNum", prog_err_id);
  const bool prepare = action == "p";
  if (!prepare && action != "d") stop(kName, "E-Unexpected ACTION: " + std::string(action), prog_err_id);
  // Numbers below 1 have no copy and are passed over quietly, but only after the action has been
  // checked.
  if (threadnum < 1) return;
  EqnzThreadCopy& t = mgmnz().th[static_cast<std::size_t>(threadnum - 1)];
  auto allocate_three = [&](EqnzThreadCopy& c, std::int64_t n) {
    int st = c.eqcoef.allocate(n);
    if (st == 0) st = c.eqrow.allocate(n);
    if (st == 0) st = c.eqcol.allocate(n);
    if (st != 0) stop(kName, errmes, alloc_err_id, st);
  };
  if (prepare) {
    allocate_three(t, newsize);
    t.mmnz = newsize;
    t.eqnz = 0;
    return;
  }
  const std::int32_t k = t.eqnz;
  // The entries held must fit the new size: they are copied back whole.
  if (newsize < k) stop(kName, "E-NewSize below EQNZ_TH", prog_err_id);
  // The entries in use wait in a temporary set while the old arrays are released, so old and new
  // arrays are never held together. With 40 entries and a new size of 100, 40 are copied out and
  // back. The length is at least 1 so that an empty copy does not request zero entries.
  EqnzThreadCopy keep;
  allocate_three(keep, std::max(k, 1));
  std::copy_n(t.eqcoef.data(), k, keep.eqcoef.data());
  std::copy_n(t.eqrow.data(), k, keep.eqrow.data());
  std::copy_n(t.eqcol.data(), k, keep.eqcol.data());
  if (t.eqcoef.release() != 0 || t.eqrow.release() != 0 || t.eqcol.release() != 0) {
    stop(kName, errmes, dealloc_err_id, 1);
  }
  allocate_three(t, newsize);
  // Only the capacity changes; eqnz stays, as the same entries are still in use.
  t.mmnz = newsize;
  std::copy_n(keep.eqcoef.data(), k, t.eqcoef.data());
  std::copy_n(keep.eqrow.data(), k, t.eqrow.data());
  std::copy_n(keep.eqcol.data(), k, t.eqcol.data());
}

void alleqnzth(std::int32_t newsize, std::string& errmes) {
  const MgmnzHooks& h = mgmnz_hooks();
  const std::int32_t nthreads = h.numthreadsforsm ? h.numthreadsforsm() : 1;
  // One copy fewer than there are threads: four threads get copies 1 to 3, and a single thread
  // gets none.
  for (std::int32_t t = 1; t <= nthreads - 1; ++t) all1eqnzth("p", t, newsize, errmes);
}

void dall1eqnzth(std::int32_t threadnum, std::string& errmes) {
  static constexpr char kName[] = "DALL1EQNZTH";
  if (threadnum > kEqnzThreads) stop(kName, "E-Unexpected ThreadNum", prog_err_id);
  if (threadnum < 1) return;
  EqnzThreadCopy& t = mgmnz().th[static_cast<std::size_t>(threadnum - 1)];
  if (t.eqcoef.release() != 0 || t.eqrow.release() != 0 || t.eqcol.release() != 0) {
    stop(kName, errmes, dealloc_err_id, 1);
  }
  // A capacity of 0 records that this thread no longer holds arrays.
  t.mmnz = 0;
}

void dalleqnzth(std::string& errmes) {
  const MgmnzHooks& h = mgmnz_hooks();
  // The count is asked for again, so it must not have dropped since alleqnzth ran, or the highest
  // copies would stay allocated.
  const std::int32_t nthreads = h.numthreadsforsm ? h.numthreadsforsm() : 1;
  for (std::int32_t t = 1; t <= nthreads - 1; ++t) dall1eqnzth(t, errmes);
}

}  // namespace hv
