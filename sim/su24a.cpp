// The analyse phase with pivot reuse, a driver over its phases, each
// taking the module's record (`su24mod`) and the call in hand: argument
// checks, the pattern in hand, column sort, transversal, block triangular
// form, merged blocks, the blocks' values, HVLU per block, the result kept
// from the last analysis, KEEP's assembly and the record kept for reuse.
// - The same pattern: reuse on and M, NE, ICNTL(6), IRN and JCN those of
//   the last complete analysis. The transversal and block form then fit
//   as they did, so neither the sort nor their checks run again; each
//   block is handed to HVLU with the pattern it had then, under the same
//   layout number (so its replay record needs no compare).
// - Slots: the blocks' values lie block after block (the last block
//   first), each block's column by column as HVLU is given them. Each slot
//   is set by the first entry of its pair and takes the pair's repeats in
//   entry order, as the column sort sums them, so the values gathered on
//   the same pattern are those a fresh sort would give.
// - When every block ends as it did, KEEP, IRN, JCN, INFO and RINFO are
//   the ones kept; else KEEP is assembled again from the column sort (the
//   one kept, on the same pattern).
#include "sim/su24a.h"

#include <algorithm>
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

// Entry k's source in each slot of the blocks' values, from the slots of
// the last complete analysis.
void set_gather(Su24Gather& g, const std::vector<std::int32_t>& slot, std::int32_t nslots) {
  g.src.assign(static_cast<std::size_t>(nslots), 0);
  g.rep.clear();
  for (std::size_t k = 0; k < slot.size(); ++k) {
    const std::int32_t sl = slot[k];
    if (sl > 0) {
      g.src[static_cast<std::size_t>(sl - 1)] = static_cast<std::int32_t>(k);
    } else if (sl < 0) {
      g.rep.emplace_back(-sl - 1, static_cast<std::int32_t>(k));
    }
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
    const bool single = first == last;
    if (!out.empty()) {
      Merged& prev = out.back();
      const bool prev_small = !prev.triangular && prev.last - prev.first + 1 < smallest;
      if ((single && prev.triangular) || prev_small) {
        prev.last = last;
        prev.triangular = prev.triangular && single;
        continue;
      }
    }
    out.push_back({first, last, single});
  }
  return out;
}

// One analysis in hand: its arguments and what its phases hand on.
struct Call {
  std::int32_t m, n, ne, job, la;
  float* a;
  std::int32_t* irn;
  std::int32_t* jcn;
  std::span<std::int32_t> keep;
  const Su24Cntl& cntl;
  const Su24Icntl& icntl;
  Su24Info& info;
  float& rinfo;
  IArr& lindepj;
  hvlu::MSu25flo& hs;
  // The pattern of the last complete analysis again, its pivots wanted.
  bool same = false;
  Sorted s{};  // this analysis's column sort (none on the same pattern)
  std::vector<Merged> blocks{};
  std::int64_t nbl = 0, keep_len = 0;  // NBLOCK and the length of KEEP used
  // Positions before (rowpos, colat) and after (frow, fcol) the blocks'
  // pivot orders: rowpos(i) the position of row i, colat(p) the column at
  // position p.
  IArr rowpos{}, colat{}, frow{}, fcol{};
  IArr qslot{};  // slot of each kept entry
  IArr npiv{};   // pivot count of each block
  // Every block ended as in the last complete analysis.
  bool ended_as_before = false;
  bool saved_switch = false;  // `attempt_reuse` before the blocks
  bool reuse_kept = true;
  // Every entry is its own kept entry (the entries came sorted by column,
  // none repeated or out of range).
  bool in_order = false;
  IArr qpos{};  // place of each kept entry in the entries' storage

  std::int32_t& keep_at(std::int64_t pos) { return keep[static_cast<std::size_t>(pos - 1)]; }
};

// 1. Argument checks; the outputs reset. False: INFO(1) tells the error.
bool check_arguments(Call& c) {
  if (c.m < 1 || c.n < 1) {
    c.info[0] = -1;
    return false;
  }
  if (c.ne < 1) {
    c.info[0] = -2;
    return false;
  }
  const std::int64_t two_ne = 2 * static_cast<std::int64_t>(c.ne);
  lu::check_workspace_entries(two_ne, kRoutine);
  if (c.la < two_ne) {
    c.info[0] = -3;
    c.info[2] = static_cast<std::int32_t>(two_ne);
    return false;
  }
  if (c.job < 1 || c.job > 3) {
    c.info[0] = -6;
    return false;
  }
  if (c.m != c.n) error_stop(kRoutine, "E-Expect M = N", prog_err_id);
  const std::int64_t keep_most = static_cast<std::int64_t>(c.m) + 8 * static_cast<std::int64_t>(c.n) + 2;
  lu::check_workspace_entries(keep_most, kRoutine);
  if (static_cast<std::int64_t>(c.keep.size()) < static_cast<std::int64_t>(c.m) + c.n)
    error_stop(kRoutine, "E-KEEP too short", prog_err_id);
  c.info.fill(0);
  c.info[2] = static_cast<std::int32_t>(two_ne);
  c.info[3] = c.ne;
  c.info[9] = std::min(c.m, c.n);
  c.rinfo = 0.0f;
  return true;
}

// Whether the entries are those of the last complete analysis, its pivots
// wanted: the saved transversal and block form then fit them as they did.
// A new pattern is kept as the one in hand.
void note_pattern(Su24mod& mod, Call& c) {
  Su24Reuse& last = mod.last;
  const auto ne = static_cast<std::size_t>(c.ne);
  c.same = c.hs.attempt_reuse && last.valid && last.m == c.m && last.ne == c.ne && last.smallest == c.icntl[5] &&
           mod.diag_perm.size() == c.n && mod.strong_perm.size() == c.n && last.irn_in.equals(c.irn, ne) &&
           last.jcn_in.equals(c.jcn, ne);
  if (!c.same) {
    last.valid = false;
    last.path = 0;
    last.irn_in.assign(c.irn, ne);
    last.jcn_in.assign(c.jcn, ne);
  }
}

// 2. Column sort, repeated and out-of-range entries.
void sort_columns(const Su24mod& mod, Call& c) {
  if (c.same) {
    c.info[10] = mod.last.info[10];
    c.info[11] = mod.last.info[11];
    return;
  }
  sort_entries(c.m, c.n, c.ne, c.a, c.irn, c.jcn, c.s);
  c.info[10] = c.s.ndup;
  c.info[11] = c.s.nout;
}

// 3. Transversal, and 4. the unmatched rows and columns of a structurally
// singular matrix. False: the matrix is structurally singular.
bool find_transversal(Su24mod& mod, Call& c) {
  const std::int32_t n = c.n;
  std::int32_t rank = 0;
  if (c.same || (c.hs.attempt_reuse && transversal_fits(c.s, n, mod.diag_perm))) {
    hv_to_out('t', 0, " Reusing permutations for zero free diagonal");
    rank = n;
  } else {
    IArr iperm;
    alloc(iperm, n);
    sx11a_interface(n, c.s.urow.data(), c.s.nu, c.s.cstart.data(), nullptr, iperm.data(), rank);
    if (mod.diag_perm.size() != n) mod.diag_perm.release();
    if (!mod.diag_perm.allocated()) alloc(mod.diag_perm, n);
    std::copy(iperm.data(), iperm.data() + n, mod.diag_perm.data());
  }
  c.info[9] = rank;
  if (rank == n) return true;
  const IArr& dp = mod.diag_perm;
  IArr matched;
  alloc(matched, n);
  std::int32_t listed = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (dp(i) == 0) {
      c.keep_at(++listed) = i;
    } else {
      matched(dp(i)) = 1;
    }
  }
  listed = 0;
  for (std::int32_t j = 1; j <= n; ++j)
    if (matched(j) == 0) c.keep_at(c.m + ++listed) = j;
  c.info[0] = -4;
  return false;
}

// 5. Block triangular form of the matrix whose k-th column is the column
// matched to row k: the saved one where it fits, else made afresh (and
// the blocks then analysed without reuse).
void block_triangular_form(Su24mod& mod, Call& c) {
  const std::int32_t n = c.n;
  const IArr& dp = mod.diag_perm;
  const bool had_form = mod.strong_perm.allocated();
  if (c.same || (had_form && c.hs.attempt_reuse && block_form_fits(c.s, n, dp, mod))) {
    hv_to_out('t', 0, " Reusing strong connect permutations");
    return;
  }
  if (had_form && c.hs.attempt_reuse)
    hv_to_out('t', 0, " Failed reusing strong connect permutation: recomputing pivot structure");
  c.hs.attempt_reuse = false;
  IArr ipb, lenr, ior, ib, iw;
  alloc(ipb, n);
  alloc(lenr, n);
  alloc(ior, n);
  alloc(ib, n);
  alloc(iw, 3 * static_cast<std::int64_t>(n));
  for (std::int32_t k = 1; k <= n; ++k) {
    ipb(k) = c.s.cstart(dp(k));
    lenr(k) = c.s.cstart(dp(k) + 1) - c.s.cstart(dp(k));
  }
  std::int32_t num = 0;
  sx03d(n, c.s.urow.data(), c.s.nu, ipb.data(), lenr.data(), ior.data(), ib.data(), num, iw.data());
  if (mod.strong_perm.size() != n) mod.strong_perm.release();
  if (!mod.strong_perm.allocated()) alloc(mod.strong_perm, n);
  std::copy(ior.data(), ior.data() + n, mod.strong_perm.data());
  mod.block_starts.release();
  alloc(mod.block_starts, num);
  std::copy(ib.data(), ib.data() + num, mod.block_starts.data());
  mod.nblock_save = num;
  hvlu::reallocate_pivs(num);
}

// Positions from..to in the block form, into frow and fcol, and with
// `before` into rowpos and colat too.
void set_positions(const Su24mod& mod, Call& c, bool before, std::int32_t from, std::int32_t to) {
  const IArr& dp = mod.diag_perm;
  for (std::int32_t p = from; p <= to; ++p) {
    const std::int32_t t = mod.strong_perm(p);
    c.frow(t) = p;
    c.fcol(p) = dp(t);
    if (before) {
      c.rowpos(t) = p;
      c.colat(p) = dp(t);
    }
  }
}

void alloc_positions(Call& c, bool before) {
  alloc_work(c.frow, c.m);
  alloc_work(c.fcol, c.n);
  if (before) {
    alloc_work(c.rowpos, c.m);
    alloc_work(c.colat, c.n);
  }
}

// 6. Merged blocks, and on a new pattern the positions before the pivot
// orders. On the same pattern the blocks are set up already and the
// orders after them are wanted only when some block ends otherwise: they
// are made then, from the orders every block gave.
void merge_and_place(const Su24mod& mod, Call& c) {
  c.blocks = merge_blocks(mod, c.n, c.icntl[5]);
  const auto nb = static_cast<std::int32_t>(c.blocks.size());
  c.nbl = c.m + 5 * static_cast<std::int64_t>(c.n);
  c.keep_len = c.nbl + 2 + 3 * static_cast<std::int64_t>(nb);
  if (static_cast<std::int64_t>(c.keep.size()) < c.keep_len) error_stop(kRoutine, "E-KEEP too short", prog_err_id);
  if (!c.same) {
    alloc_positions(c, true);
    set_positions(mod, c, true, 1, c.n);
  }
}

// The blocks' values: on the same pattern gathered by the saved slots,
// else taken from the sorted entries as each block is set up (the saved
// blocks are cleared for that).
void gather_values(Su24mod& mod, Call& c) {
  std::vector<float>& values = mod.values;
  if (c.same) {
    // Each slot takes the entry that sets it, then each repeat adds to its
    // slot in entry order.
    values.resize(static_cast<std::size_t>(mod.last.nslots));
    const std::int32_t* const src = mod.gather.src.data();
    const float* const a = c.a;
    float* const g = values.data();
    const std::size_t ns = values.size();
    for (std::size_t t = 0; t < ns; ++t) g[t] = a[src[t]];
    for (const auto& [sl, k] : mod.gather.rep) g[sl] += a[k];
  } else {
    mod.layout = ++mod.layouts_made;
    values.clear();
    mod.last.blocks.clear();
    mod.held_orders.clear();
    mod.last.nslots = 0;
    alloc(c.qslot, std::max(c.s.nu, 1));
  }
  c.ended_as_before = c.same;
}

// A block met on a new pattern: its pattern in block-local numbering and
// its values, each kept entry's slot noted.
Su24Reuse::Block set_up_block(Su24mod& mod, Call& c, std::int32_t jb, const Merged& blk) {
  const std::int32_t j1 = blk.first, nc = blk.last - blk.first + 1;
  std::vector<float>& values = mod.values;
  Su24Reuse::Block sb;
  sb.jb = jb;
  sb.nc = nc;
  sb.first_slot = mod.last.nslots;
  sb.bstart.resize(static_cast<std::size_t>(nc));
  for (std::int32_t p = j1; p <= blk.last; ++p) {
    const std::int32_t col = c.colat(p);
    sb.bstart[static_cast<std::size_t>(p - j1)] = static_cast<std::int32_t>(sb.brow.size()) + 1;
    for (std::int32_t q = c.s.cstart(col); q < c.s.cstart(col + 1); ++q) {
      const std::int32_t rp = c.rowpos(c.s.urow(q));
      if (rp < j1) continue;
      sb.brow.push_back(rp - j1 + 1);
      values.push_back(c.s.uval(q));
      c.qslot(q) = static_cast<std::int32_t>(values.size());
    }
  }
  sb.nzb = static_cast<std::int32_t>(sb.brow.size());
  mod.last.nslots += sb.nzb;
  return sb;
}

// Sets what HVLU is told of the block in hand for one call, and clears it
// after the call however it ends.
struct ReplayHint {
  hvlu::ReplayState& rs;
  ReplayHint(hvlu::ReplayState& state, std::uint64_t layout, std::uint64_t held) : rs(state) {
    rs.layout = layout;
    rs.held = held;
  }
  ReplayHint(const ReplayHint&) = delete;
  ReplayHint& operator=(const ReplayHint&) = delete;
  ~ReplayHint() {
    rs.layout = 0;
    rs.held = 0;
  }
};

// What one block's analysis by HVLU gave.
struct BlockResult {
  std::int32_t np = 0;
  std::array<std::int32_t, 7> info{};
  float rinfo = 0.0f;
};

// The block's INFO into INFO as the published analysis combines them.
void combine_info(Call& c, const BlockResult& r, std::int32_t nc) {
  Su24Info& info = c.info;
  const std::int32_t b1 = r.info[0];
  if (b1 == 1 && (info[0] == 0 || info[0] == 4)) info[0] += 2;
  if (b1 == 2 && (info[0] == 0 || info[0] == 2)) info[0] += 4;
  if (b1 == 3 && info[0] >= 0) info[0] = 6;
  if (b1 == -3) info[0] = -3;
  info[1] += r.info[1];
  info[2] = std::max(info[2], r.info[2]);
  info[4] += r.info[4];
  info[5] += r.info[5];
  c.rinfo += r.rinfo;
  info[6] = std::max(info[6], nc);
  info[7] += nc;
}

// HVLU on saved block bi (block jb of the merged list), its pivot order
// compared with the one it gave last time and kept when it differs.
void analyse_block(Su24mod& mod, Call& c, std::size_t bi, std::int32_t jb, bool& converted) {
  if (mod.held_orders.size() <= bi) mod.held_orders.resize(bi + 1, 0);
  Su24Reuse::Block& sb = mod.last.blocks[bi];
  const std::int32_t nc = sb.nc, j1 = c.blocks[static_cast<std::size_t>(jb - 1)].first;
  IArr bip, biq;
  alloc_work(bip, nc);
  alloc_work(biq, nc);
  std::copy(sb.bstart.begin(), sb.bstart.end(), biq.data());
  BlockResult r;
  hvlu::ReplayState& rs = hvlu::replay_state();
  {
    // The order the block gave last time, when it is a record's.
    const ReplayHint hint(rs, mod.layout, c.same ? mod.held_orders[bi] : 0);
    hvlu::su24interface(nc, nc, sb.nzb, sb.nzb, mod.values.data() + sb.first_slot, sb.brow.data(), biq.data(),
                        c.cntl.data(), c.icntl.data(), bip.data(), r.np, r.info.data(), r.rinfo, jb, c.lindepj);
  }
  // An order left in place is the one held.
  const bool order_left = rs.order_left;
  const bool as_before = r.np == sb.np && r.info == sb.info &&
                         (order_left || (std::equal(bip.data(), bip.data() + nc, sb.ip.begin()) &&
                                         std::equal(biq.data(), biq.data() + nc, sb.iq.begin())));
  c.ended_as_before = c.ended_as_before && as_before;
  if (!as_before) {
    if (!order_left) {
      sb.ip.assign(bip.data(), bip.data() + nc);
      sb.iq.assign(biq.data(), biq.data() + nc);
    }
    sb.np = r.np;
    sb.info = r.info;
  }
  mod.held_orders[bi] = rs.gave;
  // LINDEPJ from the first singular block, when the caller gave none.
  if (r.info[4] < nc && !converted && c.lindepj.allocated()) {
    for (std::int32_t q = 1; q <= c.lindepj.size(); ++q)
      c.lindepj(q) = mod.diag_perm(mod.strong_perm(j1 - 1 + c.lindepj(q)));
    converted = true;
  }
  combine_info(c, r, nc);
  c.npiv(jb) = r.np;
}

// 7. HVLU for each block that is not triangular, from the last; and 8. the
// reuse summary.
void analyse_blocks(Su24mod& mod, Call& c) {
  c.saved_switch = c.hs.attempt_reuse;
  c.reuse_kept = true;
  // A LINDEPJ the caller gave is left alone.
  bool converted = c.lindepj.allocated();
  const auto nb = static_cast<std::int32_t>(c.blocks.size());
  alloc(c.npiv, std::max(nb, 1));
  std::int64_t nzb_total = 0;
  std::size_t bi = 0;  // the saved block in hand
  for (std::int32_t jb = nb; jb >= 1; --jb) {
    c.hs.attempt_reuse = c.saved_switch;
    const Merged& blk = c.blocks[static_cast<std::size_t>(jb - 1)];
    if (blk.triangular) {
      c.info[4] += blk.last - blk.first + 1;
      continue;
    }
    if (!c.same) mod.last.blocks.push_back(set_up_block(mod, c, jb, blk));
    analyse_block(mod, c, bi, jb, converted);
    nzb_total += mod.last.blocks[bi].nzb;
    ++bi;
    c.reuse_kept = c.reuse_kept && c.hs.attempt_reuse;
  }
  c.info[8] = static_cast<std::int32_t>(std::min<std::int64_t>(nzb_total, lu::kMaxEntries));

  c.hs.attempt_reuse = c.saved_switch;
  if (c.hs.attempt_reuse)
    hv_to_out('t', 0,
              c.reuse_kept ? " ReUse of pivots successful" : " Only part of previous pivots have been reused");
}

// Every block as last time: KEEP, IRN, JCN, INFO and RINFO are those kept.
// False when they must be made.
bool take_kept_result(Su24mod& mod, Call& c) {
  Su24Reuse& last = mod.last;
  if (!c.ended_as_before || !last.held) return false;
  const std::size_t nperm = last.keep_perm.size(), nzero = 2 * static_cast<std::size_t>(c.n);
  last.keep_perm.copy_to(c.keep.data());
  std::fill_n(c.keep.data() + nperm, nzero, 0);
  last.keep_rest.copy_to(c.keep.data() + nperm + nzero);
  last.irn_out.copy_to(c.irn);
  last.jcn_out.copy_to(c.jcn);
  c.info = last.info;
  c.rinfo = last.rinfo;
  last.path = 2;
  return true;
}

// The rows and columns of each block in its pivot order. On the same
// pattern the positions of a block that is not triangular are all set
// from its order, so only the triangular blocks' are set as they come.
void order_positions(const Su24mod& mod, Call& c) {
  if (c.same) {
    alloc_positions(c, false);
    for (const Merged& b : c.blocks)
      if (b.triangular) set_positions(mod, c, false, b.first, b.last);
  }
  for (const Su24Reuse::Block& sb : mod.last.blocks) {
    const std::int32_t j1 = c.blocks[static_cast<std::size_t>(sb.jb - 1)].first;
    for (std::int32_t i = 1; i <= sb.nc; ++i)
      c.frow(mod.strong_perm(j1 - 1 + i)) = j1 - 1 + sb.ip[static_cast<std::size_t>(i - 1)];
    for (std::int32_t k = 1; k <= sb.nc; ++k)
      c.fcol(j1 - 1 + k) = mod.diag_perm(mod.strong_perm(j1 - 1 + sb.iq[static_cast<std::size_t>(k - 1)]));
  }
}

// The column sort KEEP is assembled from: this analysis's, or on the same
// pattern the one kept. Positions from 1: cs[c] the first kept entry of
// column c, ur[q] the row of kept entry q, emap[k] the kept entry of entry
// k (0: out of range).
struct SortView {
  const std::int32_t* cs;
  const std::int32_t* ur;
  const std::int32_t* emap;
  std::int32_t nu, ndup, nout;
};

SortView sort_view(const Su24mod& mod, const Call& c) {
  const Su24KeptSort& ks = mod.sort;
  if (c.same) return {ks.cstart.data() - 1, ks.urow.data() - 1, ks.map.data() - 1, ks.nu, ks.ndup, ks.nout};
  return {c.s.cstart.data() - 1, c.s.urow.data() - 1, c.s.map.data() - 1, c.s.nu, c.s.ndup, c.s.nout};
}

// Each column's count of entries in rows of its own block: counted on a
// fresh column sort, else the one kept.
void count_in_block(Su24mod& mod, const Call& c, const SortView& v) {
  std::vector<std::int32_t>& in_block = mod.sort.in_block;
  if (c.same && in_block.size() == static_cast<std::size_t>(c.n) + 1) return;
  in_block.resize(static_cast<std::size_t>(c.n) + 1);
  const std::int32_t* const fpos = c.frow.data() - 1;  // fpos[i]: position of row i
  for (const Merged& b : c.blocks)
    for (std::int32_t p = b.first; p <= b.last; ++p) {
      const std::int32_t col = c.fcol(p);
      std::int32_t nin = 0;
      for (std::int32_t q = v.cs[col], end = v.cs[col + 1]; q < end; ++q) nin += fpos[v.ur[q]] >= b.first ? 1 : 0;
      in_block[static_cast<std::size_t>(col)] = nin;
    }
}

using PosEntry = std::pair<std::int32_t, std::int32_t>;  // row position, kept entry

// A part of a column by ascending position; its entries are met mostly in
// order, so a short part is sorted by insertion.
void sort_part(PosEntry* v, std::int32_t len) {
  if (len > 16) {
    if (!std::is_sorted(v, v + len)) std::sort(v, v + len);
    return;
  }
  for (std::int32_t t = 1; t < len; ++t) {
    const PosEntry x = v[t];
    std::int32_t u = t;
    for (; u > 0 && v[u - 1].first > x.first; --u) v[u] = v[u - 1];
    v[u] = x;
  }
}

// Writes a part of a column into IRN from `start` on, and each entry's
// place into qp; its entries in ascending position go to `hint` on (the
// order the next assembly starts from). With diag set, the entry of that
// position comes first and the smaller ones after it.
void place_part(PosEntry* v, std::int32_t len, std::int32_t start, std::int32_t diag, std::int32_t*& hint,
                std::int32_t* irn, std::int32_t* qp) {
  sort_part(v, len);
  for (std::int32_t t = 0; t < len; ++t) *hint++ = v[t].second;
  if (diag != 0)
    for (std::int32_t t = 0; t < len; ++t)
      if (v[t].first == diag) {
        std::rotate(v, v + t, v + t + 1);
        break;
      }
  std::int32_t place = start;
  for (std::int32_t t = 0; t < len; ++t) {
    irn[place - 1] = v[t].first;
    qp[v[t].second] = place++;
  }
}

// The permutations of KEEP, and its factor pointers zero.
void write_permutations(Call& c) {
  const std::int32_t m = c.m, n = c.n;
  const std::int64_t iptrl = m + static_cast<std::int64_t>(n), iptru = iptrl + n;
  for (std::int32_t i = 1; i <= m; ++i) c.keep_at(i) = c.frow(i);
  for (std::int32_t p = 1; p <= n; ++p) {
    c.keep_at(m + p) = c.fcol(p);
    c.keep_at(iptrl + p) = 0;
    c.keep_at(iptru + p) = 0;
  }
}

// Where each position's two parts start: the diagonal-block parts fill
// IRN from 1 in position order, the parts in rows of earlier blocks follow
// them. Into KEEP's pointers, and into the work record by column of A.
void part_starts(Su24mod& mod, Call& c, const SortView& v) {
  const std::int32_t n = c.n;
  const std::int64_t iptrd = c.m + 3 * static_cast<std::int64_t>(n), iptro = iptrd + n + 1;
  Su24KeepWork& w = mod.keep_work;
  const auto nz = static_cast<std::size_t>(n);
  if (w.part.size() < nz + 1) w.part.resize(nz + 1);
  if (w.dbuf.size() < nz) w.dbuf.resize(nz);
  if (w.obuf.size() < nz) w.obuf.resize(nz);
  count_in_block(mod, c, v);
  const std::int32_t* const in_block = mod.sort.in_block.data();
  std::int32_t nd = 0;
  for (std::int32_t col = 1; col <= n; ++col) nd += in_block[col];
  std::int32_t dstart = 1, ostart = nd + 1;
  for (const Merged& b : c.blocks)
    for (std::int32_t p = b.first; p <= b.last; ++p) {
      const std::int32_t col = c.fcol(p);
      const std::int32_t dc = in_block[col], oc = v.cs[col + 1] - v.cs[col] - dc;
      w.part[static_cast<std::size_t>(col)] = Su24KeepWork::Part{b.first, b.triangular ? p : 0, dstart, ostart};
      c.keep_at(iptrd + p) = dstart;
      c.keep_at(iptro + p) = ostart;
      dstart += dc;
      ostart += oc;
    }
  c.keep_at(iptrd + n + 1) = nd + 1;
  c.keep_at(iptro + n + 1) = v.nu + 1;
}

// The entries in block form: IRN(1..NU) the permuted rows, qp the place of
// each kept entry. Each position's entries are its column's, in its two
// parts, each by ascending row position (in a triangular block the
// diagonal first).
void place_columns(Su24mod& mod, Call& c, const SortView& v, std::int32_t* qp) {
  const std::int32_t n = c.n;
  // The kept entries of each column in the order last placed; a fresh
  // column sort starts from its own order.
  std::vector<std::int32_t>& placed_v = mod.sort.placed;
  if (!c.same || placed_v.size() != static_cast<std::size_t>(v.nu) + 1) {
    placed_v.resize(static_cast<std::size_t>(v.nu) + 1);
    for (std::int32_t q = 0; q <= v.nu; ++q) placed_v[static_cast<std::size_t>(q)] = q;
  }
  std::int32_t* const placed = placed_v.data();
  const std::int32_t* const fpos = c.frow.data() - 1;  // fpos[i]: position of row i
  Su24KeepWork& w = mod.keep_work;
  PosEntry* const dbuf = w.dbuf.data();
  PosEntry* const obuf = w.obuf.data();
  // Columns in the order of A, so that the entries and their places in qp
  // are met in storage order.
  for (std::int32_t col = 1; col <= n; ++col) {
    const Su24KeepWork::Part& pp = w.part[static_cast<std::size_t>(col)];
    const std::int32_t first = v.cs[col], end = v.cs[col + 1];
    std::int32_t nin = 0, nabove = 0;
    for (std::int32_t t = first; t < end; ++t) {
      const std::int32_t q = placed[t];
      const std::int32_t fr = fpos[v.ur[q]];
      if (fr >= pp.lo) {
        dbuf[nin++] = PosEntry{fr, q};
      } else {
        obuf[nabove++] = PosEntry{fr, q};
      }
    }
    std::int32_t* hint = placed + first;
    place_part(dbuf, nin, pp.d, pp.diag, hint, c.irn, qp);
    place_part(obuf, nabove, pp.o, 0, hint, c.irn, qp);
  }
}

// On a new pattern, each entry's slot in the blocks' values; later repeats
// of a pair add to its first.
void note_slots(Su24mod& mod, const Call& c, const SortView& v) {
  Su24Reuse& last = mod.last;
  last.slot.assign(static_cast<std::size_t>(c.ne), 0);
  IArr seen;
  alloc(seen, std::max(v.nu, 1));
  for (std::int32_t k = 1; k <= c.ne; ++k) {
    const std::int32_t q = v.emap[k];
    if (q == 0 || c.qslot(q) == 0) continue;
    last.slot[static_cast<std::size_t>(k - 1)] = seen(q) != 0 ? -c.qslot(q) : c.qslot(q);
    seen(q) = 1;
  }
  set_gather(mod.gather, last.slot, last.nslots);
}

// 9. Lengths: HVLU gives no estimate of the factors. 10. KEEP:
// permutations, pointers, the entries in block form, and INFO.
void assemble_keep(Su24mod& mod, Call& c) {
  const std::int32_t ne = c.ne;
  c.info[3] = ne;
  c.info[2] = std::max(c.info[2], c.info[3]);
  const SortView v = sort_view(mod, c);
  // Entries that came sorted by column, none repeated or out of range, are
  // their own kept entries: their places are written straight into JCN
  // (nothing reads JCN's input from here on), else into qpos.
  c.in_order = c.same ? mod.sort.in_order : entries_in_order(c.s, ne);
  if (!c.in_order) alloc_work(c.qpos, std::max(v.nu, 1));
  std::int32_t* const qp = c.in_order ? c.jcn - 1 : c.qpos.data() - 1;
  write_permutations(c);
  part_starts(mod, c, v);
  place_columns(mod, c, v, qp);
  if (!c.same) note_slots(mod, c, v);
  // JCN(k): the place of entry k's kept entry (there already for entries
  // in order); out-of-range entries get places after the kept ones.
  std::int32_t tail = v.nu;
  for (std::int32_t k = 1; k <= ne; ++k) c.jcn[k - 1] = v.emap[k] != 0 ? qp[v.emap[k]] : ++tail;
  const auto nb = static_cast<std::int32_t>(c.blocks.size());
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    const Merged& b = c.blocks[static_cast<std::size_t>(jb - 1)];
    c.keep_at(c.nbl + 3 * jb) = b.last - b.first + 1;
    c.keep_at(c.nbl + 1 + 3 * jb) = b.triangular ? -1 : c.npiv(jb);
    c.keep_at(c.nbl + 2 + 3 * jb) = 0;
  }
  c.keep_at(c.nbl + 2 + 3) = nb;
  Su24Info& info = c.info;
  if (v.ndup > 0) {
    c.jcn[0] = -c.jcn[0];
    info[0] += 1;
  } else if (v.nout > 0) {
    info[0] += 1;
  }
  if (info[9] < info[4]) {
    info[4] = info[9];
    if (info[0] >= 0 && (info[0] & 2) == 0) info[0] += 2;
  }
}

// What the next analysis of this pattern may take over.
void keep_for_reuse(Su24mod& mod, const Call& c) {
  Su24Reuse& last = mod.last;
  last.valid = true;
  last.m = c.m;
  last.n = c.n;
  last.ne = c.ne;
  last.smallest = c.icntl[5];
  // The copies are taken after a fresh pattern, after blocks that end as
  // before, and on the first analysis whose blocks end otherwise; after a
  // second one running they would only be replaced unread.
  last.held = !c.same || c.ended_as_before || last.path != 1;
  if (last.held) {
    // The factor pointers between are zero, as set by the assembly.
    const std::int64_t iptrl = c.m + static_cast<std::int64_t>(c.n), iptrd = iptrl + 2 * static_cast<std::int64_t>(c.n);
    last.keep_perm.assign(c.keep.data(), static_cast<std::size_t>(iptrl));
    last.keep_rest.assign(c.keep.data() + iptrd, static_cast<std::size_t>(c.keep_len - iptrd));
    last.irn_out.assign(c.irn, static_cast<std::size_t>(sort_view(mod, c).nu));
    last.jcn_out.assign(c.jcn, static_cast<std::size_t>(c.ne));
  }
  last.info = c.info;
  last.rinfo = c.rinfo;
  last.path = !c.same ? 0 : c.ended_as_before ? 2 : 1;
  if (!c.same) {
    Su24KeptSort& ks = mod.sort;
    ks.cstart.assign(c.s.cstart.data(), c.s.cstart.data() + c.n + 1);
    ks.urow.assign(c.s.urow.data(), c.s.urow.data() + std::max(c.s.nu, 1));
    ks.map.assign(c.s.map.data(), c.s.map.data() + c.ne);
    ks.nu = c.s.nu;
    ks.ndup = c.s.ndup;
    ks.nout = c.s.nout;
    ks.in_order = c.in_order;
  }
}

}  // namespace

Su24mod& su24mod() {
  static Su24mod m;
  return m;
}

void reset_su24mod() {
  Su24mod& mod = su24mod();
  const std::uint64_t made = mod.layouts_made;
  mod = Su24mod{};
  mod.layouts_made = made;
}

void su24a_clean(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, std::int32_t la, float* a,
                 std::int32_t* irn, std::int32_t* jcn, std::span<std::int32_t> keep, const Su24Cntl& cntl,
                 const Su24Icntl& icntl, Su24Info& info, float& rinfo, lu::LuArray<std::int32_t>& lindepj) {
  Su24mod& mod = su24mod();
  Call c{m, n, ne, job, la, a, irn, jcn, keep, cntl, icntl, info, rinfo, lindepj, hvlu::m_su25flo()};
  if (!check_arguments(c)) return;
  note_pattern(mod, c);
  sort_columns(mod, c);
  if (!find_transversal(mod, c)) return;
  block_triangular_form(mod, c);
  merge_and_place(mod, c);
  gather_values(mod, c);
  analyse_blocks(mod, c);
  if (!take_kept_result(mod, c)) {
    order_positions(mod, c);
    assemble_keep(mod, c);
    keep_for_reuse(mod, c);
  }
  // 11. The next analysis tries what this one found.
  c.hs.attempt_reuse = true;
}

}  // namespace hv
