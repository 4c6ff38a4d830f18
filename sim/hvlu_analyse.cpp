// HVLU analysis of one diagonal block: elimination with pivot reuse and
// dense-column screening, and the search for linearly dependent columns.
#include "sim/hvlu_analyse.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/format.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "sim/hvlu_replay.h"
#include "sim/lu_pools.h"

namespace hv::hvlu {

namespace {

constexpr const char* kRoutine = "SU24INTERFACE";

// A column is screened as dense only from this many live entries on.
constexpr std::int32_t kDenseLeast = 30;

// The lists, chains and marks of one elimination, kept from block to
// block and from one analysis to the next, so that neither a run of many
// small blocks nor a step that analyses the same matrix again takes and
// gives back (and touches afresh) its memory every time.
Elimination& work() {
  static Elimination e;
  return e;
}

// The lists' layout of each block as its last analysis converted it
// (block iblock at iblock-1), and the room left for more.
struct KeptPatterns {
  std::vector<HslPattern> blocks;
  std::int64_t bytes_left = 0;
};
constexpr std::int64_t kKeptPatternBytes = std::int64_t{256} << 20;
KeptPatterns& kept_patterns() {
  static KeptPatterns k{{}, kKeptPatternBytes};
  return k;
}

// Above this many bytes the work of a block goes back at once.
constexpr std::int64_t kKeptWorkBytes = std::int64_t{64} << 20;

std::int64_t work_bytes(const Elimination& e) {
  const Su25floTypes& t = su25flo_types();
  const HvluLists& l = e.l;
  return pool_bytes() +
         static_cast<std::int64_t>(l.row_col_map.bytes() + l.col_row_map.bytes() + l.vals.bytes() + l.pos.bytes() +
                                   l.fill_rows.bytes() + l.fill_vec.bytes() + l.rstart.bytes() + l.rcol.bytes() +
                                   l.rnext.bytes() + l.rval.bytes() + e.col_chains.bytes() + e.celement_v.bytes() +
                                   t.used_row.bytes() + t.used_col.bytes());
}

// Gives back everything the kept work holds.
void release_work(Elimination& e) {
  destroy_pools();
  rdestroy_pools();
  free_lists(e.l);
  e.col_chains.release();
  e.celement_v.release();
  su25flo_types().used_row.release();
  su25flo_types().used_col.release();
}

// The chains and the cleared row and column marks.
void start_elimination(Elimination& e, std::int32_t m, std::int32_t n) {
  Su25floTypes& t = su25flo_types();
  size_up_or_stop(t.used_row, m, kRoutine);
  size_up_or_stop(t.used_col, n, kRoutine);
  std::fill(t.used_row.data(), t.used_row.data() + m, std::uint8_t{0});
  std::fill(t.used_col.data(), t.used_col.data() + n, std::uint8_t{0});
  size_up_or_stop(e.col_chains, static_cast<std::int64_t>(n) + 1, kRoutine);
  std::fill(e.col_chains.data(), e.col_chains.data() + n + 1, IlinkedListP{});
  e.ncol_dense = e.nrow_dense = e.nsing_dense = 0;
  create_col_chains(e);
}

// Every block back to the pools; the arrays stay for the next elimination.
void end_elimination(Elimination& /*e*/) { recycle_pools(); }

bool is_permutation(const std::int32_t* p, std::int32_t n) {
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    if (p[k] < 1 || p[k] > n || seen[static_cast<std::size_t>(p[k])]) return false;
    seen[static_cast<std::size_t>(p[k])] = 1;
  }
  return true;
}

void reuse_failure(std::int32_t iblock, std::int32_t k, std::int32_t nselect, const char* reason) {
  hv_to_out('t', 0, " Failed Reusing pivots in subblock ", str_from_int(iblock), " for pivot ", str_from_int(k),
            " out of ", str_from_int(nselect));
  hv_to_out('t', 0, reason);
}

// The saved pivot k of the block, or false (with its lines) when it no
// longer serves; reuse is then off for the rest of the block.
bool check_reuse(Elimination& e, PivotSave& ps, std::int32_t k, std::int32_t iblock, std::int32_t m, std::int32_t n,
                 std::int32_t& ipiv, std::int32_t& jpiv) {
  MSu25flo& s = m_su25flo();
  Su25floTypes& t = su25flo_types();
  const std::int32_t is = ps.ipiv(k), js = ps.jpiv(k);
  s.attempt_reuse = false;
  if (is < 1 || is > m || js < 1 || js > n) {
    reuse_failure(iblock, k, ps.nselect, "    The pivot element is not part of the matrix anymore");
    return false;
  }
  if (t.used_row(is) != 0 || t.used_col(js) != 0) {
    reuse_failure(iblock, k, ps.nselect, "    The pivot column was marked as dense and filtered");
    return false;
  }
  const IvecP& col = e.l.col_row_map(js);
  RvecP& val = e.l.vals(js);
  const float maxent = get_maxent(val, col);
  if (maxent == 0.0f) return false;
  float stab = 0.0f;
  bool found = false;
  if (const std::int32_t p = find_in_ordered_row(is, col.ivec, 1, col.vec_len); p != 0) {
    stab = std::fabs(val.rvec[p - 1]) / maxent;
    found = true;
  } else if (col.ivec_aug == nullptr) {
    reuse_failure(iblock, k, ps.nselect, "    The pivot element is not part of the matrix anymore");
    return false;
  } else if (const std::int32_t q = find_in_ordered_row(is, col.ivec_aug, 1, col.vec_len_aug); q != 0) {
    stab = std::fabs(val.rvec_aug[q - 1]) / maxent;
    found = true;
  }
  // A pivot that is exactly zero never serves, whatever HVLUPivotReuseU is.
  if (!found || stab < s.lu_reuse_u || stab == 0.0f) {
    const std::string f = fmt::format_real(stab, "F7.5").value_or("*******");
    reuse_failure(iblock, k, ps.nselect,
                  ("    The pivot elements stability of " + f + " is less than HVLUPivotReuseU").c_str());
    return false;
  }
  s.attempt_reuse = true;
  ipiv = is;
  jpiv = js;
  return true;
}

// The Markowitz search of one step over the chains from the lowest
// non-empty one. With skip_by_minc false no chain is passed over on its
// bound (the second try when the bounds hid every pivot). Returns true for
// a zero column (ipiv 0, jpiv that column).
bool search_pivot(Elimination& e, std::int32_t m, std::int32_t n, float u, bool skip_by_minc,
                  std::int32_t& ipiv, std::int32_t& jpiv) {
  const std::int32_t msrch = std::max(1, m_su25flo().lu_max_search);
  float cpiv = static_cast<float>(n) * static_cast<float>(m);
  float pivrat = 0.0f;
  std::int32_t isearch = 0;
  const float cntl4 = 0.0f;
  IlinkedListP* const chains = e.col_chains.data();  // chain c at c
  IlinkedList* const el = e.el();
  std::int32_t c = e.low_chain;
  while (c <= m && chains[c].len_list == 0) ++c;
  e.low_chain = c;
  for (; c <= m; ++c) {
    const float rlen = static_cast<float>(c - 1);
    IlinkedListP& chain = chains[c];
    if (chain.len_list == 0 || (skip_by_minc && cpiv <= static_cast<float>(chain.minc) * rlen)) {
      if (cpiv <= rlen + 1.0f) break;
      continue;
    }
    std::int32_t j = 0;
    float maxent = 0.0f;
    // cpiv is the least cost found so far: a chain whose own least cost
    // cannot beat it is passed over; the examination lowers it.
    float bound = cpiv;
    const bool zero =
        find_pivot_column(chain, el, e.l, j, bound, rlen, cntl4, u, pivrat, ipiv, jpiv, maxent, isearch, msrch);
    cpiv = bound;
    if (zero) {
      ipiv = 0;
      jpiv = j;
      return true;
    }
    if ((isearch >= msrch && pivrat > 0.0f) || cpiv <= rlen + 1.0f) break;
  }
  return false;
}

}  // namespace

MSu25flo& m_su25flo() {
  static MSu25flo s;
  return s;
}

void reset_m_su25flo() { m_su25flo() = MSu25flo{}; }

void reallocate_pivs(std::int32_t nblock) {
  MSu25flo& s = m_su25flo();
  s.pivs.clear();
  s.pivs.resize(static_cast<std::size_t>(std::max(nblock, 0)));
  s.pivs_allocated = true;
}

void create_col_chains(Elimination& e) {
  const std::int32_t n = e.l.n;
  size_up_or_stop(e.celement_v, n, kRoutine);
  std::fill(e.celement_v.data(), e.celement_v.data() + n, IlinkedList{});
  IlinkedList* el = e.el();
  for (std::int32_t j = n; j >= 1; --j) {
    el[j].val = j;
    const IvecP& col = e.l.col_row_map(j);
    RvecP& val = e.l.vals(j);
    // Lists built from a kept layout have it already.
    if (!val.max_known) {
      float mx = 0.0f;
      for (std::int32_t k = 0; k < col.vec_len; ++k) mx = std::max(mx, std::fabs(val.rvec[k]));
      val.maxent = mx;
      val.max_known = true;
    }
    ll_add_element(el, j, e.chain(col.nelement));
  }
}

void screen_dense_columns(Elimination& e, const std::int32_t* col_to_screen, std::int32_t len_cts, float thresh,
                          std::int32_t mat_size) {
  Su25floTypes& t = su25flo_types();
  const MSu25flo& s = m_su25flo();
  const std::int32_t m = e.l.m, n = e.l.n;
  for (std::int32_t q = 0; q < len_cts; ++q) {
    // The cap counts the dense columns moved; a singular column moved out
    // only shares the slots at the end of the order.
    if (e.ncol_dense >= s.lu_max_col_dense) return;
    const std::int32_t j = col_to_screen[q];
    if (t.used_col(j) != 0) continue;
    IvecP& col = e.l.col_row_map(j);
    const std::int32_t len = col.nelement;
    if (len < kDenseLeast || static_cast<float>(len) / static_cast<float>(std::max(mat_size, 1)) <= thresh) continue;
    ++e.ncol_dense;
    e.iq[n - (e.ncol_dense + e.nsing_dense)] = j;
    ll_remove_element(e.el(), j, e.chain(len));
    merge_col_val_vec(col, e.l.vals(j));
    for (std::int32_t k = 0; k < col.vec_len; ++k) {
      const std::int32_t r = col.ivec[k];
      IvecP& row = e.l.row_col_map(r);
      --row.nelement;
      ++row.nscreened_rows;
      if (row.nelement == 0) {
        t.used_row(r) = 1;
        e.ip[r - 1] = m - e.nrow_dense;
        ++e.nrow_dense;
        release_row(row);
      }
    }
    t.used_col(j) = 1;
    replay_note_moved(j);
    release_col(col, e.l.vals(j));
  }
}

void apply_pivot(Elimination& e, std::int32_t ipiv, std::int32_t jpiv, std::int32_t msize, float eps_col) {
  Su25floTypes& t = su25flo_types();
  // The records by number, taken once: no update resizes these arrays.
  IvecP* const cols = e.l.col_row_map.data() - 1;
  IvecP* const rows = e.l.row_col_map.data() - 1;
  RvecP* const vals = e.l.vals.data() - 1;
  IlinkedListP* const chains = e.col_chains.data();  // chain c at c
  IvecP& pcol = cols[jpiv];
  RvecP& pval = vals[jpiv];
  IvecP& prow = rows[ipiv];
  merge_col_val_vec(pcol, pval);
  // A row number above every other put past the pivot column's rows, where
  // its block has room, ends the column updates' walks through them; the
  // value beside it, which those walks read but never use, is a zero.
  if (pcol.vec_len < pow2(pcol.ipow)) {
    pcol.ivec[pcol.vec_len] = kLargestInt;
    pval.rvec[pcol.vec_len] = 0.0f;
  }
  filter_row_col(prow);
  // The pivot row's place in the folded pivot column, whose rows ascend:
  // one past the rows below it.
  std::int32_t piv_pos = 1;
  // Room for the pivot row's other columns in each other row.
  const std::int32_t nadd = prow.nelement - 1;
  const std::int32_t* const prows = pcol.ivec;
  const std::int32_t nprows = pcol.vec_len;
  // The pivot row takes its turn like the others, wherever it sits in
  // its column: its stored length is put below any need meanwhile, so it
  // is never given room, and its length and count are put back after.
  const std::int32_t prow_len = prow.vec_len, prow_count = prow.nelement;
  prow.vec_len = std::numeric_limits<std::int32_t>::min();
  for (std::int32_t k = 0; k < nprows; ++k) {
    const std::int32_t r = prows[k];
    piv_pos += r < ipiv ? 1 : 0;
    IvecP& row = rows[r];
    // A row whose block has room for the pivot row's columns stays: a
    // block of class c (at least 1 for every row) holds 2^(c-1) entries.
    if (static_cast<std::int64_t>(row.vec_len) + nadd >= pow2(row.ipow)) resize_row_vec(row, nadd);
    --row.nelement;
  }
  prow.vec_len = prow_len;
  prow.nelement = prow_count;
  IlinkedList* const el = e.el();
  std::int32_t longest = 0;  // the largest count of an updated column
  std::int32_t low = e.low_chain;
  // The pivot row is marked as each update needs it, once for all.
  t.used_row(ipiv) = 1;
  const std::int32_t* const pcols = prow.ivec;
  const std::int32_t npcols = prow.vec_len;
  const float* const rv_piv = pval.rvec;
  for (std::int32_t k = 0; k < npcols; ++k) {
    const std::int32_t c = pcols[k];
    const std::int32_t before = cols[c].nelement;
    if (c == jpiv) {
      ll_remove_element(el, c, chains[before]);
      continue;
    }
    // The update leaves the chains alone: the column leaves its chain and
    // joins the head of the chain of its new count after it.
    apply_pivot_to_marked_col(ipiv, pcol, rv_piv, piv_pos, c, e.l);
    vals[c].max_known = false;
    const std::int32_t cnt = cols[c].nelement;
    if (cnt == before) {
      ll_move_to_head(el, c, chains[cnt]);
    } else {
      ll_remove_element(el, c, chains[before]);
      ll_add_element(el, c, chains[cnt]);
    }
    el[c].minc = 0;
    low = std::min(low, cnt);
    longest = std::max(longest, cnt);
  }
  e.low_chain = low;
  t.used_row(ipiv) = 1;
  t.used_col(jpiv) = 1;
  // Only an updated column can be screened (the pivot column is used), and
  // none is when all are short.
  if (longest >= kDenseLeast) screen_dense_columns(e, prow.ivec, prow.vec_len, eps_col, msize);
  release_col(pcol, pval);
  release_row(prow);
}

void su25_flo(Elimination& e, std::int32_t m, std::int32_t n, std::int32_t& np, std::int32_t& nnum_sing,
              std::int32_t iblock, float u) {
  MSu25flo& s = m_su25flo();
  Su25floTypes& t = su25flo_types();
  start_elimination(e, m, n);
  const float eps_col = std::clamp(s.lu_eps_col, 0.0f, 1.0f);
  std::fill(e.ip, e.ip + m, 0);
  std::fill(e.iq, e.iq + n, 0);
  np = 0;
  nnum_sing = 0;
  if (s.lu_reuse_u < 0.0f) s.lu_reuse_u = u;
  // A block beyond the saved block form starts with an empty entry.
  if (static_cast<std::size_t>(iblock) > s.pivs.size()) s.pivs.resize(static_cast<std::size_t>(iblock));
  PivotSave& ps = s.pivs[static_cast<std::size_t>(iblock - 1)];
  // Saved pivots of another order cannot serve: the search takes over.
  if (s.attempt_reuse && ps.ipiv.size() != n) s.attempt_reuse = false;
  if (!s.attempt_reuse) {
    ps.ipiv.release();
    ps.jpiv.release();
    lu::allocate_or_stop(ps.ipiv, n, kRoutine);
    lu::allocate_or_stop(ps.jpiv, n, kRoutine);
    ps.nselect = n;
  }
  e.low_chain = 0;
  replay_pass_begin(n);
  for (std::int32_t k = 1; k <= m; ++k) {
    std::int32_t ipiv = 0, jpiv = 0;
    bool zero = false;
    bool taken = s.attempt_reuse && k <= ps.nselect && check_reuse(e, ps, k, iblock, m, n, ipiv, jpiv);
    if (!taken) {
      zero = search_pivot(e, m, n, u, true, ipiv, jpiv);
      if (!zero && ipiv == 0) {
        e.low_chain = 0;
        zero = search_pivot(e, m, n, u, false, ipiv, jpiv);
      }
      // No column offers an admissible entry: the rest is left to the
      // dense part.
      if (!zero && ipiv == 0) {
        replay_note_no_pivot();
        break;
      }
    }
    if (zero) {
      ++nnum_sing;
      screen_dense_columns(e, &jpiv, 1, 0.0f, m - k);
      if (t.used_col(jpiv) != 0) {
        --e.ncol_dense;
        ++e.nsing_dense;
      }
      if (nnum_sing == 1) {
        s.nto_sing = k - 1;
        s.singular_j = jpiv;
      }
    } else {
      const std::int32_t p = np + 1;
      e.ip[ipiv - 1] = p;
      e.iq[p - 1] = jpiv;
      ps.ipiv(p) = ipiv;
      ps.jpiv(p) = jpiv;
      replay_note_step(p);
      apply_pivot(e, ipiv, jpiv, m - k, eps_col);
      ++np;
    }
    if (k + e.ncol_dense >= n) break;
  }
  ps.nselect = np;
  std::int32_t next = np;
  for (std::int32_t j = 1; j <= n; ++j)
    if (t.used_col(j) == 0) e.iq[next++] = j;
  next = np;
  for (std::int32_t i = 1; i <= m; ++i)
    if (t.used_row(i) == 0) e.ip[i - 1] = ++next;
  end_elimination(e);
}

void su24interface(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t /*la*/, const float* a,
                   const std::int32_t* irn, std::int32_t* iq, const float* cntl, const std::int32_t* /*icntl*/,
                   std::int32_t* ip, std::int32_t& np, std::int32_t* info, float& rinfo, std::int32_t iblock,
                   lu::LuArray<std::int32_t>& lindepj) {
  float u = cntl[1];
  u = std::isnan(u) ? 1.0f : std::clamp(u, 0.0f, 1.0f);
  std::int32_t nnum_sing = 0;
  // Kept pivots that serve for certain give the order of the last pass.
  const bool replayed = replay_analysis(m, n, ne, a, irn, iq, ip, np, iblock, u);
  std::vector<std::int32_t> starts;
  Elimination& e = work();
  if (!replayed) {
    starts.assign(iq, iq + n);
    allocate_lists(e.l, m, n);
    KeptPatterns& kp = kept_patterns();
    if (iblock >= 1 && static_cast<std::size_t>(iblock) > kp.blocks.size())
      kp.blocks.resize(static_cast<std::size_t>(iblock));
    convert_hsl(e.l, m, n, ne, irn, starts.data(), a,
                iblock >= 1 ? &kp.blocks[static_cast<std::size_t>(iblock - 1)] : nullptr, &kp.bytes_left);
    e.ip = ip;
    e.iq = iq;
    su25_flo(e, m, n, np, nnum_sing, iblock, u);
  }
  for (int k = 0; k < 7; ++k) info[k] = 0;
  info[2] = ne;
  info[4] = m - nnum_sing;
  info[6] = m - np;
  if (nnum_sing > 0) info[0] = 1;
  rinfo = 10000000.0f;
  if (replayed) return;
  if (!is_permutation(ip, m) || !is_permutation(iq, n))
    error_stop(kRoutine, "E-HVLU pivot order is not a permutation", prog_err_id);
  replay_record(m, n, ne, irn, starts.data(), iblock, np, nnum_sing, ip, iq);
  if (nnum_sing > 0 && !lindepj.allocated()) {
    MSu25flo& s = m_su25flo();
    PivotSave& ps = s.pivs[static_cast<std::size_t>(iblock - 1)];
    std::vector<std::int32_t> wip(static_cast<std::size_t>(m)), wiq(static_cast<std::size_t>(n));
    for (std::int32_t t = 0;; ++t) {
      // Candidates: the singular column first, then the pivots before it.
      std::vector<std::int32_t> cand{s.singular_j};
      for (std::int32_t i = 1; i <= s.nto_sing; ++i) cand.push_back(ps.jpiv(i));
      Elimination& g = work();
      allocate_lists(g.l, m, n);
      convert_hsl(g.l, m, n, ne, irn, starts.data(), a);
      g.ip = wip.data();
      g.iq = wiq.data();
      start_elimination(g, m, n);
      const float cntl4 = 0.00001f;
      std::vector<std::uint8_t> is_cand(static_cast<std::size_t>(n) + 1, 0);
      for (const std::int32_t c : cand) is_cand[static_cast<std::size_t>(c)] = 1;
      for (std::int32_t j = 1; j <= n; ++j)
        if (!is_cand[static_cast<std::size_t>(j)]) screen_dense_columns(g, &j, 1, 0.0f, m - (s.nto_sing + 1));
      for (const std::int32_t c : cand) {
        RvecP& val = g.l.vals(c);
        const IvecP& col = g.l.col_row_map(c);
        if (val.maxent == 0.0f) continue;  // a zero column stays zero
        for (std::int32_t k = 0; k < col.vec_len; ++k) val.rvec[k] /= val.maxent;
        val.maxent = 1.0f;
      }
      bool failed = false;
      for (std::size_t i = 1; i <= cand.size(); ++i) {
        const std::int32_t c = cand[i - 1];
        std::int32_t ipiv = 0, jp = 0;
        float mx = 0.0f;
        find_piv_row_in_j(c, g.l, cntl4, u, ipiv, jp, mx);
        if (mx <= cntl4 || ipiv == 0) {
          s.nto_sing = static_cast<std::int32_t>(i) - 1;
          s.singular_j = c;
          failed = true;
          break;
        }
        ps.ipiv(static_cast<std::int64_t>(i)) = ipiv;
        ps.jpiv(static_cast<std::int64_t>(i)) = c;
        apply_pivot(g, ipiv, c, m - static_cast<std::int32_t>(i), 1.1f);
      }
      end_elimination(g);
      if (t >= s.nto_sing) {
        lu::allocate_or_stop(lindepj, static_cast<std::int64_t>(s.nto_sing) + 1, kRoutine);
        lindepj(1) = s.singular_j;
        for (std::int32_t i = 1; i <= s.nto_sing; ++i) lindepj(i + 1) = ps.jpiv(i);
        break;
      }
      if (!failed) {
        hv_to_out('t', 0, "\\\\n   %%W-Failed to fully analyse singularity due to numerics");
        hv_to_out('t', 0, "   The following output will only contain a subset of the linear dependent system\\\\n");
        lu::allocate_or_stop(lindepj, t, kRoutine);
        for (std::int32_t i = 1; i <= t; ++i) lindepj(i) = ps.jpiv(i);
        break;
      }
    }
  }
  if (work_bytes(e) > kKeptWorkBytes) release_work(e);
}

void release_analysis_work() {
  release_work(work());
  kept_patterns() = KeptPatterns{{}, kKeptPatternBytes};
  release_replay_records();
}

}  // namespace hv::hvlu
