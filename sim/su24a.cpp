// The analyse phase with pivot reuse: entry checks and column sort,
// transversal, block triangular form, HVLU per block, KEEP and INFO.
#include "sim/su24a.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "sim/hvlu_analyse.h"
#include "sim/hvlu_replay.h"
#include "sim/sx03d.h"
#include "sim/sx11a.h"

namespace hv {

namespace {

constexpr const char* kRoutine = "SU24A_CLEAN";

using IArr = lu::LuArray<std::int32_t>;

void alloc(IArr& a, std::int64_t n) { lu::allocate_or_stop(a, n, kRoutine); }
// A work array written whole before it is read, its memory kept from call
// to call.
void alloc_work(IArr& a, std::int64_t n) { lu::allocate_unset_or_stop(a, n, kRoutine, lu::LuMemory::kept); }

// Column-ordered pattern of the entries kept, values of repeated pairs
// summed, and the map from each entry to its kept entry (0: out of range).
struct Sorted {
  IArr cstart;  // N+1
  IArr urow;    // nu (at least one element)
  lu::LuArray<float> uval;
  IArr map;  // NE
  std::int32_t nu = 0, ndup = 0, nout = 0;
};

void sort_entries(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
                  const std::int32_t* jcn, Sorted& s) {
  alloc(s.cstart, static_cast<std::int64_t>(n) + 1);
  alloc(s.map, ne);
  IArr next, order, mark, markpos;
  alloc(next, n);
  for (std::int32_t k = 1; k <= ne; ++k) {
    const std::int32_t i = irn[k - 1], j = jcn[k - 1];
    if (i < 1 || i > m || j < 1 || j > n) {
      ++s.nout;
      continue;
    }
    ++s.cstart(j);
  }
  std::int32_t run = 1;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t c = s.cstart(j);
    s.cstart(j) = run;
    next(j) = run;
    run += c;
  }
  s.cstart(n + 1) = run;
  const std::int32_t nin = run - 1;
  alloc(order, std::max(nin, 1));
  for (std::int32_t k = 1; k <= ne; ++k) {
    const std::int32_t i = irn[k - 1], j = jcn[k - 1];
    if (i < 1 || i > m || j < 1 || j > n) continue;
    order(next(j)++) = k;
  }
  alloc(s.urow, std::max(nin, 1));
  lu::allocate_or_stop(s.uval, std::max(nin, 1), kRoutine);
  alloc(mark, m);
  alloc(markpos, m);
  std::int32_t nu = 0;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t first = s.cstart(j), last = s.cstart(j + 1);
    s.cstart(j) = nu + 1;
    for (std::int32_t p = first; p < last; ++p) {
      const std::int32_t k = order(p);
      const std::int32_t i = irn[k - 1];
      if (mark(i) == j) {
        ++s.ndup;
        s.map(k) = markpos(i);
        s.uval(markpos(i)) += a[k - 1];
        continue;
      }
      mark(i) = j;
      ++nu;
      s.urow(nu) = i;
      s.uval(nu) = a[k - 1];
      s.map(k) = nu;
      markpos(i) = nu;
    }
  }
  s.cstart(n + 1) = nu + 1;
  s.nu = nu;
}

// Whether every entry is its own kept entry (the entries sorted by
// column, none repeated or out of range).
bool entries_in_order(const Sorted& s, std::int32_t ne) {
  if (s.nu != ne) return false;
  for (std::int32_t k = 1; k <= ne; ++k)
    if (s.map(k) != k) return false;
  return true;
}

// Whether every matched pair of the saved transversal is still an entry.
bool transversal_fits(const Sorted& s, std::int32_t n, const IArr& diag_perm) {
  if (!diag_perm.allocated() || diag_perm.size() != n) return false;
  std::int32_t found = 0;
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t p = s.cstart(j); p < s.cstart(j + 1); ++p)
      if (diag_perm(s.urow(p)) == j) ++found;
  return found == n;
}

// test_strong_connect: no column has a row in a later block than its own.
bool block_form_fits(const Sorted& s, std::int32_t n, const IArr& diag_perm, const Su24mod& mod) {
  if (mod.strong_perm.size() != n || mod.nblock_save < 1) return false;
  IArr blk;
  alloc(blk, n);
  for (std::int32_t b = 1; b <= mod.nblock_save; ++b) {
    const std::int32_t first = mod.block_starts(b);
    const std::int32_t last = b < mod.nblock_save ? mod.block_starts(b + 1) - 1 : n;
    if (first < 1 || last > n) return false;
    for (std::int32_t p = first; p <= last; ++p) {
      const std::int32_t t = mod.strong_perm(p);
      if (t < 1 || t > n) return false;
      blk(t) = b;
    }
  }
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t c = diag_perm(k);
    for (std::int32_t p = s.cstart(c); p < s.cstart(c + 1); ++p)
      if (blk(s.urow(p)) > blk(k)) return false;
  }
  return true;
}

// The layout of the column sort of the last analysis that got as far as
// KEEP (plain vectors, outside the LU arrays' accounting, the arrays of
// `Sorted` from their entry 1): a later analysis of the same pattern
// whose blocks end otherwise assembles KEEP from it without sorting again.
struct KeptSort {
  std::vector<std::int32_t> cstart, urow, map;
  // Each column's kept entries in the order of their row positions at the
  // last assembly of KEEP (from entry 1): a fresh pivot order mostly keeps
  // a column's rows in that order, so the next assembly finds its parts
  // nearly sorted.
  std::vector<std::int32_t> placed;
  // Each column's count of entries in rows of its own block (from entry
  // 1): the pivot orders move rows and columns only within their blocks,
  // so the count stays while the blocks do.
  std::vector<std::int32_t> in_block;
  std::int32_t nu = 0, ndup = 0, nout = 0;
  // Every entry is its own kept entry, in order (map[k] = k): the entries
  // came sorted by column, none repeated or out of range.
  bool in_order = false;
};
KeptSort& kept_sort() {
  static KeptSort k;
  return k;
}

// The work arrays of KEEP's assembly, kept from call to call (numbered
// from 1; grown, never cleared, as each use sets what it reads).
struct KeepWork {
  std::vector<std::pair<std::int32_t, std::int32_t>> dbuf, obuf;  // one column's parts
  // Per column of A: the first position of its block, its own position
  // when the block is triangular (else 0), and the next places of its two
  // parts.
  struct Part {
    std::int32_t lo, diag, d, o;
  };
  std::vector<Part> part;
  void size_up(std::int32_t n) {
    if (part.size() < static_cast<std::size_t>(n) + 1) part.resize(static_cast<std::size_t>(n) + 1);
    if (dbuf.size() < static_cast<std::size_t>(n)) dbuf.resize(static_cast<std::size_t>(n));
    if (obuf.size() < static_cast<std::size_t>(n)) obuf.resize(static_cast<std::size_t>(n));
  }
};
KeepWork& keep_work() {
  static KeepWork w;
  return w;
}

// Which set-up of the blocks' patterns (the `blocks` of the last
// analysis) is in hand: a new number whenever they are set up afresh, 0
// while none is known. Under one number a block's pattern stays as it was
// given to HVLU, so its replay record needs no compare.
struct BlockLayout {
  std::uint64_t made = 0, current = 0;
};
BlockLayout& block_layout() {
  static BlockLayout b;
  return b;
}

// Per saved block (in the order of `blocks`): the serial of the replay
// record whose order its ip and iq hold, 0 when none is known.
std::vector<std::uint64_t>& held_orders() {
  static std::vector<std::uint64_t> h;
  return h;
}

// The blocks' values of the analysis in hand, their room kept.
std::vector<float>& kept_values() {
  static std::vector<float> v;
  return v;
}

// The slots of the last complete analysis read the other way round: the
// entry that sets each slot, then each repeat's (slot, entry) in entry
// order, so that a gather on the same pattern writes the slots in order
// and each slot still takes its entries in the order they come.
struct KeptGather {
  std::vector<std::int32_t> src;                            // per slot, from 0
  std::vector<std::pair<std::int32_t, std::int32_t>> rep;  // slot and entry, from 0
  bool complete = false;                                    // every slot has an entry that sets it
  // src in 16 bits when every entry number fits (src is then left empty).
  std::vector<std::uint16_t> src16;
  // src as runs of consecutive entries, slot after slot, where the runs
  // are long enough to be worth it (src and src16 are then left empty).
  // A run's len is negative where it is longer than kChunk or kChunk
  // values from its start would pass the entries or the slots.
  static constexpr std::int32_t kChunk = 8;
  struct Run {
    std::int32_t src, len;
  };
  std::vector<Run> runs;
  std::size_t nslots = 0;
  std::size_t size() const { return nslots; }
};
KeptGather& kept_gather() {
  static KeptGather g;
  return g;
}

void set_gather(KeptGather& g, const std::vector<std::int32_t>& slot, std::int32_t nslots) {
  g.src.assign(static_cast<std::size_t>(nslots), -1);
  g.rep.clear();
  for (std::size_t k = 0; k < slot.size(); ++k) {
    const std::int32_t sl = slot[k];
    if (sl > 0) {
      g.src[static_cast<std::size_t>(sl - 1)] = static_cast<std::int32_t>(k);
    } else if (sl < 0) {
      g.rep.emplace_back(-sl - 1, static_cast<std::int32_t>(k));
    }
  }
  g.complete = std::find(g.src.begin(), g.src.end(), -1) == g.src.end();
  g.nslots = g.src.size();
  g.src16.clear();
  g.runs.clear();
  if (g.complete && !g.src.empty()) {
    // Runs of at least four slots on average: fewer bytes than 16-bit
    // entry numbers, and copies in place of single loads.
    std::size_t nruns = 1;
    for (std::size_t t = 1; t < g.src.size(); ++t) nruns += g.src[t] != g.src[t - 1] + 1 ? 1 : 0;
    if (4 * nruns <= g.src.size()) {
      g.runs.reserve(nruns);
      for (std::size_t t = 0; t < g.src.size(); ++t) {
        if (t > 0 && g.src[t] == g.src[t - 1] + 1) {
          ++g.runs.back().len;
        } else {
          g.runs.push_back({g.src[t], 1});
        }
      }
      const auto nsrc = static_cast<std::int64_t>(slot.size()), nsl = static_cast<std::int64_t>(g.src.size());
      std::int64_t at = 0;
      for (KeptGather::Run& r : g.runs) {
        if (r.len > KeptGather::kChunk || r.src + KeptGather::kChunk > nsrc || at + KeptGather::kChunk > nsl)
          r.len = -r.len;
        at += r.len < 0 ? -r.len : r.len;
      }
      g.src.clear();
      return;
    }
  }
  if (g.complete && !g.src.empty() && slot.size() <= std::size_t{1} << 16) {
    g.src16.assign(g.src.begin(), g.src.end());
    g.src.clear();
  }
}

struct Merged {
  std::int32_t first, last;
  bool triangular;
};

std::vector<Merged> merge_blocks(const Su24mod& mod, std::int32_t n, std::int32_t smallest) {
  std::vector<Merged> out;
  for (std::int32_t b = 1; b <= mod.nblock_save; ++b) {
    const std::int32_t first = mod.block_starts(b);
    const std::int32_t last = b < mod.nblock_save ? mod.block_starts(b + 1) - 1 : n;
    const bool one = first == last;
    if (!out.empty()) {
      Merged& prev = out.back();
      const bool prev_small = !prev.triangular && prev.last - prev.first + 1 < smallest;
      if ((one && prev.triangular) || prev_small) {
        prev.last = last;
        prev.triangular = prev.triangular && one;
        continue;
      }
    }
    out.push_back({first, last, one});
  }
  return out;
}

}  // namespace

Su24mod& su24mod() {
  static Su24mod m;
  return m;
}

void reset_su24mod() {
  Su24mod& m = su24mod();
  m.diag_perm.release();
  m.strong_perm.release();
  m.block_starts.release();
  m.nblock_save = 0;
  m.last = Su24Reuse{};
  kept_sort() = KeptSort{};
  kept_gather() = KeptGather{};
  held_orders().clear();
  block_layout().current = 0;
}

void su24a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, float* a,
                 std::int32_t* irn, std::int32_t* jcn, std::span<std::int32_t> keep, const Su24Cntl& cntl,
                 const Su24Icntl& icntl, Su24Info& info, float& rinfo, lu::LuArray<std::int32_t>& lindepj) {
  hvlu::MSu25flo& hs = hvlu::m_su25flo();
  Su24mod& mod = su24mod();
  Su24Reuse& last = mod.last;
  auto K = [&keep](std::int64_t pos) -> std::int32_t& { return keep[static_cast<std::size_t>(pos - 1)]; };

  // 1. Argument checks.
  if (m < 1 || n < 1) {
    info[0] = -1;
    return;
  }
  if (ne < 1) {
    info[0] = -2;
    return;
  }
  const std::int64_t two_ne = 2 * static_cast<std::int64_t>(ne);
  lu::check_workspace_entries(two_ne, kRoutine);
  if (la < two_ne) {
    info[0] = -3;
    info[2] = static_cast<std::int32_t>(two_ne);
    return;
  }
  if (job < 1 || job > 3) {
    info[0] = -6;
    return;
  }
  if (m != n) error_stop(kRoutine, "E-Expect M = N", prog_err_id);
  const std::int64_t keep_most = static_cast<std::int64_t>(m) + 8 * static_cast<std::int64_t>(n) + 2;
  lu::check_workspace_entries(keep_most, kRoutine);
  if (static_cast<std::int64_t>(keep.size()) < static_cast<std::int64_t>(m) + n)
    error_stop(kRoutine, "E-KEEP too short", prog_err_id);
  info.fill(0);
  info[2] = static_cast<std::int32_t>(two_ne);
  info[3] = ne;
  info[9] = std::min(m, n);
  rinfo = 0.0f;

  // The pattern of the last complete analysis again, its pivots wanted:
  // the saved transversal and block form fit it as they did then.
  const bool same = hs.attempt_reuse && last.valid && last.m == m && last.ne == ne && last.smallest == icntl[5] &&
                    mod.diag_perm.size() == n && mod.strong_perm.size() == n &&
                    last.irn_in.equals(irn, static_cast<std::size_t>(ne)) &&
                    last.jcn_in.equals(jcn, static_cast<std::size_t>(ne));
  if (!same) {
    last.valid = false;
    last.path = 0;
    last.irn_in.assign(irn, static_cast<std::size_t>(ne));
    last.jcn_in.assign(jcn, static_cast<std::size_t>(ne));
  }

  // 2. Column sort, repeated and out-of-range entries.
  Sorted s;
  if (same) {
    info[10] = last.info[10];
    info[11] = last.info[11];
  } else {
    sort_entries(m, n, ne, a, irn, jcn, s);
    info[10] = s.ndup;
    info[11] = s.nout;
  }

  // 3. Transversal.
  std::int32_t rank = 0;
  if (same || (hs.attempt_reuse && transversal_fits(s, n, mod.diag_perm))) {
    hv_to_out('t', 0, " Reusing permutations for zero free diagonal");
    rank = n;
  } else {
    IArr iperm;
    alloc(iperm, n);
    sx11a_interface(n, s.urow.data(), s.nu, s.cstart.data(), nullptr, iperm.data(), rank);
    if (mod.diag_perm.size() != n) mod.diag_perm.release();
    if (!mod.diag_perm.allocated()) alloc(mod.diag_perm, n);
    std::copy(iperm.data(), iperm.data() + n, mod.diag_perm.data());
  }
  info[9] = rank;
  const IArr& dp = mod.diag_perm;

  // 4. Structurally singular: the unmatched rows and columns.
  if (rank < n) {
    IArr matched;
    alloc(matched, n);
    std::int32_t q = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      if (dp(i) == 0) {
        K(++q) = i;
      } else {
        matched(dp(i)) = 1;
      }
    }
    q = 0;
    for (std::int32_t j = 1; j <= n; ++j)
      if (matched(j) == 0) K(m + ++q) = j;
    info[0] = -4;
    return;
  }

  // 5. Block triangular form of the matrix whose k-th column is the column
  // matched to row k.
  const bool had_form = mod.strong_perm.allocated();
  if (same || (had_form && hs.attempt_reuse && block_form_fits(s, n, dp, mod))) {
    hv_to_out('t', 0, " Reusing strong connect permutations");
  } else {
    if (had_form && hs.attempt_reuse)
      hv_to_out('t', 0, " Failed reusing strong connect permutation: recomputing pivot structure");
    // Nothing saved fits any more: the blocks are analysed afresh.
    hs.attempt_reuse = false;
    IArr ipb, lenr, ior, ib, iw;
    alloc(ipb, n);
    alloc(lenr, n);
    alloc(ior, n);
    alloc(ib, n);
    alloc(iw, 3 * static_cast<std::int64_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) {
      ipb(k) = s.cstart(dp(k));
      lenr(k) = s.cstart(dp(k) + 1) - s.cstart(dp(k));
    }
    std::int32_t num = 0;
    sx03d(n, s.urow.data(), s.nu, ipb.data(), lenr.data(), ior.data(), ib.data(), num, iw.data());
    if (mod.strong_perm.size() != n) mod.strong_perm.release();
    if (!mod.strong_perm.allocated()) alloc(mod.strong_perm, n);
    std::copy(ior.data(), ior.data() + n, mod.strong_perm.data());
    mod.block_starts.release();
    alloc(mod.block_starts, num);
    std::copy(ib.data(), ib.data() + num, mod.block_starts.data());
    mod.nblock_save = num;
    hvlu::reallocate_pivs(num);
  }

  // 6. Merged blocks, positions before the pivot orders.
  const std::vector<Merged> blocks = merge_blocks(mod, n, icntl[5]);
  const auto nb = static_cast<std::int32_t>(blocks.size());
  const std::int64_t nbl = m + 5 * static_cast<std::int64_t>(n);  // NBLOCK
  const std::int64_t keep_len = nbl + 2 + 3 * static_cast<std::int64_t>(nb);
  if (static_cast<std::int64_t>(keep.size()) < keep_len) error_stop(kRoutine, "E-KEEP too short", prog_err_id);
  // Positions before (rowpos, colat) and after (frow, fcol) the blocks'
  // pivot orders. On the same pattern the blocks are set up already and
  // the orders after them are wanted only when some block ends otherwise:
  // they are made then, from the orders every block gave.
  // With `before`, the positions before the orders too, in the same pass;
  // positions from..to.
  IArr rowpos, colat, frow, fcol;
  auto alloc_positions = [&](bool before) {
    alloc_work(frow, m);
    alloc_work(fcol, n);
    if (before) {
      alloc_work(rowpos, m);
      alloc_work(colat, n);
    }
  };
  auto set_positions = [&](bool before, std::int32_t from, std::int32_t to) {
    for (std::int32_t p = from; p <= to; ++p) {
      const std::int32_t t = mod.strong_perm(p);
      frow(t) = p;
      fcol(p) = dp(t);
      if (before) {
        rowpos(t) = p;
        colat(p) = dp(t);
      }
    }
  };
  if (!same) {
    alloc_positions(true);
    set_positions(true, 1, n);
  }

  // The blocks' values: gathered by the saved slots on the same pattern,
  // else taken from the sorted entries as each block is set up.
  std::vector<float>& gathered = kept_values();
  if (same) {
    // Every slot has one entry that sets it, before any repeat adds to it.
    gathered.resize(static_cast<std::size_t>(last.nslots));
    const KeptGather& kg = kept_gather();
    if (kg.complete && kg.size() == gathered.size()) {
      float* const g = gathered.data();
      const auto ns = static_cast<std::ptrdiff_t>(gathered.size());
      if (!kg.runs.empty()) {
        // A short run is copied as eight values: the copy may write past
        // the run into the slots of the next runs, which set them
        // afterwards. A run marked negative is copied value by value.
        std::ptrdiff_t t = 0;
        for (const KeptGather::Run& r : kg.runs) {
          const float* const from = a + r.src;
          float* const to = g + t;
          if (r.len > 0) {
            std::memcpy(to, from, KeptGather::kChunk * sizeof(float));
            t += r.len;
          } else {
            for (std::int32_t u = 0; u < -r.len; ++u) to[u] = from[u];
            t -= r.len;
          }
        }
      } else if (kg.src16.empty()) {
        const std::int32_t* const src = kg.src.data();
        // Four slots a turn: the loop's own count and test were a third of
        // its instructions.
#pragma GCC unroll 4
        for (std::ptrdiff_t t = 0; t < ns; ++t) g[t] = a[src[t]];
      } else {
        const std::uint16_t* const src = kg.src16.data();
#pragma GCC unroll 4
        for (std::ptrdiff_t t = 0; t < ns; ++t) g[t] = a[src[t]];
      }
      for (const auto& [sl, k] : kg.rep) g[sl] += a[k];
    } else {
      for (std::int32_t k = 0; k < ne; ++k) {
        const std::int32_t sl = last.slot[static_cast<std::size_t>(k)];
        if (sl > 0) {
          gathered[static_cast<std::size_t>(sl - 1)] = a[k];
        } else if (sl < 0) {
          gathered[static_cast<std::size_t>(-sl - 1)] += a[k];
        }
      }
    }
  } else {
    block_layout().current = ++block_layout().made;
    gathered.clear();
    last.blocks.clear();
    held_orders().clear();
    last.nslots = 0;
  }
  IArr qslot;  // slot of each kept entry
  if (!same) alloc(qslot, std::max(s.nu, 1));
  bool ended_as_before = same;

  // 7. HVLU for each block that is not triangular, from the last.
  const bool saved_switch = hs.attempt_reuse;
  bool reuse_kept = true;
  const bool lindepj_given = lindepj.allocated();
  bool converted = false;
  IArr npiv;
  alloc(npiv, std::max(nb, 1));
  std::int64_t nzb_total = 0;
  std::size_t bi = 0;  // the saved block in hand
  for (std::int32_t jb = nb; jb >= 1; --jb) {
    hs.attempt_reuse = saved_switch;
    const Merged& blk = blocks[static_cast<std::size_t>(jb - 1)];
    const std::int32_t j1 = blk.first, nc = blk.last - blk.first + 1;
    if (blk.triangular) {
      info[4] += nc;
      continue;
    }
    if (!same) {
      Su24Reuse::Block sb;
      sb.jb = jb;
      sb.nc = nc;
      sb.first_slot = last.nslots;
      sb.bstart.resize(static_cast<std::size_t>(nc));
      for (std::int32_t p = j1; p <= blk.last; ++p) {
        const std::int32_t c = colat(p);
        sb.bstart[static_cast<std::size_t>(p - j1)] = static_cast<std::int32_t>(sb.brow.size()) + 1;
        for (std::int32_t q = s.cstart(c); q < s.cstart(c + 1); ++q) {
          const std::int32_t rp = rowpos(s.urow(q));
          if (rp < j1) continue;
          sb.brow.push_back(rp - j1 + 1);
          gathered.push_back(s.uval(q));
          qslot(q) = static_cast<std::int32_t>(gathered.size());
        }
      }
      sb.nzb = static_cast<std::int32_t>(sb.brow.size());
      last.nslots += sb.nzb;
      last.blocks.push_back(std::move(sb));
    }
    std::vector<std::uint64_t>& held = held_orders();
    if (held.size() <= bi) held.resize(bi + 1, 0);
    std::uint64_t& held_here = held[bi];
    Su24Reuse::Block& sb = last.blocks[bi++];
    const std::int32_t nzb = sb.nzb;
    IArr bip, biq;
    alloc_work(bip, nc);
    alloc_work(biq, nc);
    std::copy(sb.bstart.begin(), sb.bstart.end(), biq.data());
    std::int32_t bnp = 0;
    std::int32_t binfo[7] = {};
    float brinfo = 0.0f;
    {
      hvlu::ReplayState& rs = hvlu::replay_state();
      struct Layout {
        hvlu::ReplayState& rs;
        ~Layout() {
          rs.layout = 0;
          rs.held = 0;
        }
      } in_hand{rs};
      rs.layout = block_layout().current;
      // The order the block gave last time, when it is a record's.
      rs.held = same ? held_here : 0;
      hvlu::su24interface(nc, nc, nzb, nzb, gathered.data() + sb.first_slot, sb.brow.data(), biq.data(),
                          cntl.data(), icntl.data(), bip.data(), bnp, binfo, brinfo, jb, lindepj);
    }
    // What the block gave back, against what it gave last time; an order
    // left in place is the one held.
    const hvlu::ReplayState& rs = hvlu::replay_state();
    const bool order_left = rs.order_left;
    const bool as_before = bnp == sb.np && std::equal(binfo, binfo + 7, sb.info.begin()) &&
                           (order_left || (std::equal(bip.data(), bip.data() + nc, sb.ip.begin()) &&
                                           std::equal(biq.data(), biq.data() + nc, sb.iq.begin())));
    ended_as_before = ended_as_before && as_before;
    if (!as_before) {
      if (!order_left) {
        sb.ip.assign(bip.data(), bip.data() + nc);
        sb.iq.assign(biq.data(), biq.data() + nc);
      }
      sb.np = bnp;
      std::copy(binfo, binfo + 7, sb.info.begin());
    }
    held_here = rs.gave;
    if (binfo[4] < nc && !converted && !lindepj_given && lindepj.allocated()) {
      for (std::int32_t q = 1; q <= lindepj.size(); ++q) lindepj(q) = dp(mod.strong_perm(j1 - 1 + lindepj(q)));
      converted = true;
    }
    const std::int32_t b1 = binfo[0];
    if (b1 == 1 && (info[0] == 0 || info[0] == 4)) info[0] += 2;
    if (b1 == 2 && (info[0] == 0 || info[0] == 2)) info[0] += 4;
    if (b1 == 3 && info[0] >= 0) info[0] = 6;
    if (b1 == -3) info[0] = -3;
    info[1] += binfo[1];
    info[2] = std::max(info[2], binfo[2]);
    info[4] += binfo[4];
    info[5] += binfo[5];
    rinfo += brinfo;
    info[6] = std::max(info[6], nc);
    info[7] += nc;
    nzb_total += nzb;
    reuse_kept = reuse_kept && hs.attempt_reuse;
    npiv(jb) = bnp;
  }
  info[8] = static_cast<std::int32_t>(std::min<std::int64_t>(nzb_total, lu::kMaxEntries));

  // 8. Reuse summary.
  hs.attempt_reuse = saved_switch;
  if (hs.attempt_reuse) {
    hv_to_out('t', 0, reuse_kept ? " ReUse of pivots successful" : " Only part of previous pivots have been reused");
  }

  // Every block as last time: KEEP and the entries' layout are too.
  if (ended_as_before && last.held) {
    const std::size_t nperm = last.keep_perm.size(), nzero = 2 * static_cast<std::size_t>(n);
    last.keep_perm.copy_to(keep.data());
    std::fill_n(keep.data() + nperm, nzero, 0);
    last.keep_rest.copy_to(keep.data() + nperm + nzero);
    last.irn_out.copy_to(irn);
    last.jcn_out.copy_to(jcn);
    info = last.info;
    rinfo = last.rinfo;
    last.path = 2;
    hs.attempt_reuse = true;
    return;
  }

  // The rows and columns of each block in its pivot order. On the same
  // pattern the positions of a block that is not triangular are all set
  // from its order, so only the triangular blocks' are set as they come.
  if (same) {
    alloc_positions(false);
    for (const Merged& b : blocks)
      if (b.triangular) set_positions(false, b.first, b.last);
  }
  for (const Su24Reuse::Block& sb : last.blocks) {
    const std::int32_t j1 = blocks[static_cast<std::size_t>(sb.jb - 1)].first;
    for (std::int32_t i = 1; i <= sb.nc; ++i)
      frow(mod.strong_perm(j1 - 1 + i)) = j1 - 1 + sb.ip[static_cast<std::size_t>(i - 1)];
    for (std::int32_t k = 1; k <= sb.nc; ++k)
      fcol(j1 - 1 + k) = dp(mod.strong_perm(j1 - 1 + sb.iq[static_cast<std::size_t>(k - 1)]));
  }

  // 9. Lengths: HVLU gives no estimate of the factors.
  info[3] = ne;
  info[2] = std::max(info[2], info[3]);

  // 10. KEEP: permutations, pointers, the entries in block form.
  const std::int64_t iptrl = m + static_cast<std::int64_t>(n), iptru = iptrl + n, iptrd = iptru + n,
                     iptro = iptrd + n + 1;
  for (std::int32_t i = 1; i <= m; ++i) K(i) = frow(i);
  for (std::int32_t p = 1; p <= n; ++p) {
    K(m + p) = fcol(p);
    K(iptrl + p) = 0;
    K(iptru + p) = 0;
  }
  // The column sort: this analysis's, or on the same pattern the one kept.
  KeptSort& ks = kept_sort();
  const std::int32_t nu = same ? ks.nu : s.nu, ndup = same ? ks.ndup : s.ndup, nout = same ? ks.nout : s.nout;
  // cs[c]: first kept entry of column c; ur[q]: row of kept entry q;
  // emap[k]: kept entry of entry k (0: out of range).
  const std::int32_t* const cs = (same ? ks.cstart.data() : s.cstart.data()) - 1;
  const std::int32_t* const ur = (same ? ks.urow.data() : s.urow.data()) - 1;
  const std::int32_t* const emap = (same ? ks.map.data() : s.map.data()) - 1;
  // Entries that came sorted by column, none repeated or out of range,
  // are their own kept entries: each one's place goes straight into JCN
  // (nothing reads JCN's input from here on), else into qpos, which
  // takes every kept entry's place before it is read.
  const bool in_order = same ? ks.in_order : entries_in_order(s, ne);
  IArr qpos;
  if (!in_order) alloc_work(qpos, std::max(nu, 1));
  std::int32_t* const qp = in_order ? jcn - 1 : qpos.data() - 1;
  // Columns are taken in the order of A (so that the entries and their
  // places in qpos are met in storage order), each one's entries placed by
  // their rank in row position, the diagonal-block ones first, where its
  // position's part of IRN starts.
  KeepWork& w = keep_work();
  w.size_up(n);
  const std::int32_t* const fpos = frow.data() - 1;  // fpos[i]: position of row i
  // The count of each column's entries in its own block: counted on a
  // fresh column sort, else the one kept.
  if (!same || ks.in_block.size() != static_cast<std::size_t>(n) + 1) {
    ks.in_block.resize(static_cast<std::size_t>(n) + 1);
    for (const Merged& b : blocks)
      for (std::int32_t p = b.first; p <= b.last; ++p) {
        const std::int32_t c = fcol(p);
        std::int32_t nin = 0;
        for (std::int32_t q = cs[c], end = cs[c + 1]; q < end; ++q) nin += fpos[ur[q]] >= b.first ? 1 : 0;
        ks.in_block[static_cast<std::size_t>(c)] = nin;
      }
  }
  const std::int32_t* const in_block = ks.in_block.data();
  // Records met in no order are fetched this many ahead.
  constexpr std::int32_t kAhead = 4;
  std::int32_t nd = 0;
  for (std::int32_t c = 1; c <= n; ++c) nd += in_block[c];
  // What the assembly reads and writes of a column, in one place; where
  // each position's two parts start.
  KeepWork::Part* const part = w.part.data();
  std::int32_t dat = 1, oat = nd + 1;
  // The columns are met in no order: their starts, counts and records
  // are fetched a few positions ahead.
  for (const Merged& b : blocks)
    for (std::int32_t p = b.first; p <= b.last; ++p) {
      if (p + kAhead <= n) {
        const std::int32_t ca = fcol(p + kAhead);
        __builtin_prefetch(cs + ca);
        __builtin_prefetch(in_block + ca);
        __builtin_prefetch(part + ca, 1);
      }
      const std::int32_t c = fcol(p);
      const std::int32_t dc = in_block[c], oc = cs[c + 1] - cs[c] - dc;
      part[c] = KeepWork::Part{b.first, b.triangular ? p : 0, dat, oat};
      K(iptrd + p) = dat;
      K(iptro + p) = oat;
      dat += dc;
      oat += oc;
    }
  // A column's two parts in buffers of n (row position, kept entry)
  // pairs; the positions in a column differ, so each part is written in
  // ascending position.
  using Entry = std::pair<std::int32_t, std::int32_t>;
  Entry* const dbuf = w.dbuf.data();
  Entry* const obuf = w.obuf.data();
  // The kept entries of each column in the order last placed; a fresh
  // column sort starts from its own order. Each column's entries are taken
  // in this order and written back in the order of this assembly.
  if (!same || ks.placed.size() != static_cast<std::size_t>(nu) + 1) {
    ks.placed.resize(static_cast<std::size_t>(nu) + 1);
    for (std::int32_t q = 0; q <= nu; ++q) ks.placed[static_cast<std::size_t>(q)] = q;
  }
  std::int32_t* const placed = ks.placed.data();
  // Writes a part from `at` on, and its entries by ascending position from
  // `hint` on; with diag set, the entry of that position first and the
  // smaller ones after it.
  auto place = [&](Entry* v, std::int32_t len, std::int32_t at, std::int32_t diag, std::int32_t*& hint) {
    if (len > 16) {
      if (!std::is_sorted(v, v + len)) std::sort(v, v + len);
    } else {
      // A short part, its entries met mostly in order: sorted by insertion.
      for (std::int32_t t = 1; t < len; ++t) {
        const Entry x = v[t];
        std::int32_t u = t;
        for (; u > 0 && v[u - 1].first > x.first; --u) v[u] = v[u - 1];
        v[u] = x;
      }
    }
    for (std::int32_t t = 0; t < len; ++t) *hint++ = v[t].second;
    if (diag != 0)
      for (std::int32_t t = 0; t < len; ++t)
        if (v[t].first == diag) {
          std::rotate(v, v + t, v + t + 1);
          break;
        }
    for (std::int32_t t = 0; t < len; ++t) {
      irn[at - 1] = v[t].first;
      qp[v[t].second] = at++;
    }
  };
  for (std::int32_t c = 1; c <= n; ++c) {
    const KeepWork::Part& pp = part[c];
    const std::int32_t lo = pp.lo;
    // The places in IRN of a column a few ahead, met in no order.
    if (c + kAhead <= n) {
      __builtin_prefetch(irn + part[c + kAhead].d - 1, 1);
      __builtin_prefetch(irn + part[c + kAhead].o - 1, 1);
    }
    const std::int32_t first = cs[c], end = cs[c + 1];
    if (pp.diag == 0) {
      // Written at once while the positions ascend in each part, as they
      // mostly do in the order last placed; the column again in the
      // general way where they do not.
      const std::int32_t dc = in_block[c];
      if (dc == end - first || dc == 0) {
        // All in one part: no test of each entry's part.
        std::int32_t at = dc != 0 ? pp.d : pp.o, prev = 0;
        bool ascending = true;
        for (std::int32_t t = first; t < end; ++t) {
          const std::int32_t q = placed[t];
          const std::int32_t fr = fpos[ur[q]];
          ascending &= fr > prev;
          prev = fr;
          irn[at - 1] = fr;
          qp[q] = at++;
        }
        if (ascending) continue;
      } else {
        std::int32_t dat = pp.d, oat = pp.o, dlast = 0, olast = 0;
        bool ascending = true;
        for (std::int32_t t = first; t < end; ++t) {
          const std::int32_t q = placed[t];
          const std::int32_t fr = fpos[ur[q]];
          if (fr >= lo) {
            ascending = ascending && fr > dlast;
            dlast = fr;
            irn[dat - 1] = fr;
            qp[q] = dat++;
          } else {
            ascending = ascending && fr > olast;
            olast = fr;
            irn[oat - 1] = fr;
            qp[q] = oat++;
          }
        }
        if (ascending) continue;
      }
    }
    std::int32_t nin = 0, nout = 0;
    for (std::int32_t t = first; t < end; ++t) {
      const std::int32_t q = placed[t];
      const std::int32_t fr = fpos[ur[q]];
      if (fr >= lo) {
        dbuf[nin++] = Entry{fr, q};
      } else {
        obuf[nout++] = Entry{fr, q};
      }
    }
    // In a triangular block the diagonal first.
    std::int32_t* hint = placed + first;
    place(dbuf, nin, pp.d, pp.diag, hint);
    place(obuf, nout, pp.o, 0, hint);
  }
  K(iptrd + n + 1) = nd + 1;
  K(iptro + n + 1) = nu + 1;
  if (!same) {
    // Each entry's slot; later repeats of a pair add to its first.
    last.slot.assign(static_cast<std::size_t>(ne), 0);
    IArr seen;
    alloc(seen, std::max(nu, 1));
    for (std::int32_t k = 1; k <= ne; ++k) {
      const std::int32_t q = emap[k];
      if (q == 0 || qslot(q) == 0) continue;
      last.slot[static_cast<std::size_t>(k - 1)] = seen(q) != 0 ? -qslot(q) : qslot(q);
      seen(q) = 1;
    }
    set_gather(kept_gather(), last.slot, last.nslots);
  }
  if (in_order) {
    // JCN holds the places already.
  } else if (nout == 0) {
    // Every entry has its kept entry.
    for (std::int32_t k = 1; k <= ne; ++k) jcn[k - 1] = qp[emap[k]];
  } else {
    std::int32_t tail = nu;
    for (std::int32_t k = 1; k <= ne; ++k) jcn[k - 1] = emap[k] != 0 ? qp[emap[k]] : ++tail;
  }
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const Merged& b = blocks[static_cast<std::size_t>(jb - 1)];
    K(nbl + 3 * jb) = b.last - b.first + 1;
    K(nbl + 1 + 3 * jb) = b.triangular ? -1 : npiv(jb);
    K(nbl + 2 + 3 * jb) = 0;
  }
  K(nbl + 2 + 3) = nb;
  if (ndup > 0) {
    jcn[0] = -jcn[0];
    info[0] += 1;
  } else if (nout > 0) {
    info[0] += 1;
  }
  if (info[9] < info[4]) {
    info[4] = info[9];
    if (info[0] >= 0 && (info[0] & 2) == 0) info[0] += 2;
  }

  // What the next analysis of this pattern may take over.
  last.valid = true;
  last.m = m;
  last.n = n;
  last.ne = ne;
  last.smallest = icntl[5];
  // The copies are taken after a fresh pattern, after blocks that end as
  // before, and on the first analysis whose blocks end otherwise; after a
  // second one running they would only be replaced unread.
  last.held = !same || ended_as_before || last.path != 1;
  if (last.held) {
    // The factor pointers between are zero, as set above.
    last.keep_perm.assign(keep.data(), static_cast<std::size_t>(iptrl));
    last.keep_rest.assign(keep.data() + iptrd, static_cast<std::size_t>(keep_len - iptrd));
    last.irn_out.assign(irn, static_cast<std::size_t>(nu));
    last.jcn_out.assign(jcn, static_cast<std::size_t>(ne));
  }
  last.info = info;
  last.rinfo = rinfo;
  last.path = !same ? 0 : ended_as_before ? 2 : 1;
  if (!same) {
    KeptSort& k = kept_sort();
    k.cstart.assign(s.cstart.data(), s.cstart.data() + n + 1);
    k.urow.assign(s.urow.data(), s.urow.data() + std::max(s.nu, 1));
    k.map.assign(s.map.data(), s.map.data() + ne);
    k.nu = s.nu;
    k.ndup = s.ndup;
    k.nout = s.nout;
    k.in_order = in_order;
  }

  // 11. The next analysis tries what this one found.
  hs.attempt_reuse = true;
}

}  // namespace hv
