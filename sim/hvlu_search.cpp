// Markowitz search, column update and list building of the HVLU analysis.
#include "sim/hvlu_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sim/hvlu_replay.h"
#include "sim/lu_pools.h"

namespace hv::hvlu {

namespace {

// The row marks by row number, taken once before a loop over a list.
const std::uint8_t* used_rows() { return su25flo_types().used_row.data() - 1; }
bool row_used(std::int32_t r) { return used_rows()[r] != 0; }

// Row count of a row as the searches weigh it.
std::int32_t row_count(const IvecP& row) { return row.nelement + row.nscreened_rows; }

// Positions in `bas` of the ascending targets: pos[k] = p (from 1) and
// rout(p) += rin(k) * fac on a match. With only_unset, targets that
// already have a position are left alone. A binary search from the last
// match when the targets are at most a tenth of the base, else one walk.
void intersect_lists_2_a(const std::int32_t* tar, std::int32_t ntar, const float* rin, float fac,
                         const std::int32_t* bas, std::int32_t nbas, float* rout, std::int32_t* pos,
                         bool only_unset) {
  if (nbas <= 0 || ntar <= 0) return;
  const std::int32_t lo = bas[0], hi = bas[nbas - 1];
  if (static_cast<float>(ntar) / static_cast<float>(nbas) <= 0.1f) {
    const std::int32_t* from = bas;
    const std::int32_t* end = bas + nbas;
    for (std::int32_t k = 0; k < ntar; ++k) {
      if (only_unset && pos[k] != 0) continue;
      const std::int32_t t = tar[k];
      if (t < lo || t > hi) continue;
      const std::int32_t* p = std::lower_bound(from, end, t);
      from = p;
      if (p != end && *p == t) {
        const auto idx = static_cast<std::int32_t>(p - bas);
        pos[k] = idx + 1;
        rout[idx] += rin[k] * fac;
        from = p + 1;
      }
    }
    return;
  }
  std::int32_t b = 0;
  for (std::int32_t k = 0; k < ntar && b < nbas; ++k) {
    if (only_unset && pos[k] != 0) continue;
    const std::int32_t t = tar[k];
    while (b < nbas && bas[b] < t) ++b;
    if (b < nbas && bas[b] == t) {
      pos[k] = b + 1;
      rout[b] += rin[k] * fac;
      ++b;
    }
  }
}

}  // namespace

void allocate_lists(HvluLists& l, std::int32_t m, std::int32_t n) {
  l.m = m;
  l.n = n;
  size_up_or_stop(l.row_col_map, m, "SU24INTERFACE");
  size_up_or_stop(l.col_row_map, n, "SU24INTERFACE");
  size_up_or_stop(l.vals, n, "SU24INTERFACE");
  size_up_or_stop(l.pos, n, "SU24INTERFACE");
  size_up_or_stop(l.fill_rows, n, "SU24INTERFACE");
  size_up_or_stop(l.fill_vec, n, "SU24INTERFACE");
  // The first m rows and n columns are set whole by convert_hsl.
}

void free_lists(HvluLists& l) {
  l.row_col_map.release();
  l.col_row_map.release();
  l.vals.release();
  l.pos.release();
  l.fill_rows.release();
  l.fill_vec.release();
  l.rstart.release();
  l.rcol.release();
  l.rnext.release();
  l.rval.release();
}

namespace {

// The largest magnitude of a column, formed when not known.
__attribute__((always_inline)) inline float maxent_of(RvecP& val, const IvecP& col) {
  if (val.max_known) return val.maxent;
  float mx = 0.0f;
  for (std::int32_t k = 0; k < col.vec_len; ++k) mx = std::max(mx, std::fabs(val.rvec[k]));
  if (col.nelement_aug > 0)
    for (std::int32_t k = 0; k < col.vec_len_aug; ++k) mx = std::max(mx, std::fabs(val.rvec_aug[k]));
  val.maxent = mx;
  val.max_known = true;
  return mx;
}

}  // namespace

float get_maxent(RvecP& val, const IvecP& col) { return maxent_of(val, col); }

std::int32_t find_in_ordered(std::int32_t itarget, const std::int32_t* list, std::int32_t istart, std::int32_t iend) {
  if (iend < istart) return 0;
  const std::int32_t* b = list + (istart - 1);
  const std::int32_t* e = list + iend;
  const std::int32_t* p = std::lower_bound(b, e, itarget);
  if (p == e || *p != itarget) return 0;
  return static_cast<std::int32_t>(p - list) + 1;
}

std::int32_t find_in_ordered_row(std::int32_t itarget, const std::int32_t* list, std::int32_t istart,
                                 std::int32_t iend) {
  const std::int32_t p = find_in_ordered(itarget, list, istart, iend);
  return p != 0 && row_used(itarget) ? 0 : p;
}

bool find_pivot_column(IlinkedListP& chain, IlinkedList* el, HvluLists& l, std::int32_t& j, float& cpiv, float rlen,
                       float cntl4, float u, float& pivrat, std::int32_t& ipiv, std::int32_t& jpiv, float& maxent,
                       std::int32_t& isearch, std::int32_t msrch) {
  const std::int32_t old_minc = chain.minc;
  chain.minc = kLargestInt;
  float bound = rlen + 1.0f == 0.0f ? std::numeric_limits<float>::infinity() : cpiv / (rlen + 1.0f);
  const std::int32_t len = chain.len_list;
  std::int32_t e = chain.list;
  for (std::int32_t count = 0; count < len && e != 0; ++count) {
    IlinkedList& elem = el[e];
    const std::int32_t next = elem.next;
    if (bound < static_cast<float>(elem.minc)) {
      chain.minc = std::min(chain.minc, elem.minc);
      move_to_end(el, e, chain);
      e = next;
      continue;
    }
    if (bound == static_cast<float>(elem.minc) && pivrat == 1.0f) {
      chain.minc = std::min(chain.minc, elem.minc);
      e = next;
      continue;
    }
    const std::int32_t c = elem.val;
    elem.minc = kLargestInt;
    j = c;
    const IvecP& col = l.col_row_map(c);
    RvecP& cval = l.vals(c);
    const float mx = maxent_of(cval, col);
    maxent = mx;
    if (mx <= cntl4) return true;
    const float thresh = std::max(cntl4, u * mx);
    // An exact zero is never a pivot, whatever the threshold: an entry is
    // a candidate only when its magnitude is at least the threshold and at
    // least the least positive real (a NaN is not passed over, as
    // before).
    const float least = std::max(thresh, std::numeric_limits<float>::denorm_min());
    const std::uint8_t* const used = used_rows();
    // The base, then the augmentation.
    const std::int32_t* ri = col.ivec;
    const float* rv = cval.rvec;
    std::int32_t nr = col.vec_len;
    const std::int32_t* const aug_i = col.ivec_aug;
    for (bool in_aug = false;; in_aug = true) {
      for (std::int32_t k = 0; k < nr; ++k) {
        const std::int32_t r = ri[k];
        const float v = std::fabs(rv[k]);
        if (used[r] != 0 || v < least) continue;
        const std::int32_t rc = row_count(l.row_col_map(r));
        elem.minc = std::min(elem.minc, rc);
        chain.minc = std::min(chain.minc, elem.minc);
        const float cost = static_cast<float>(rc - 1) * rlen;
        const float ratio = v / mx;
        if (cost < cpiv || (cost == cpiv && ratio > pivrat)) {
          cpiv = cost;
          ipiv = r;
          jpiv = c;
          pivrat = ratio;
          bound = static_cast<float>(rc);
          if (pivrat == 1.0f && chain.minc <= old_minc) return false;
        }
      }
      if (in_aug || aug_i == nullptr) break;
      ri = aug_i;
      rv = cval.rvec_aug;
      nr = col.vec_len_aug;
    }
    ++isearch;
    if (isearch >= msrch && pivrat > 0.0f) return false;
    e = next;
  }
  return false;
}

void find_piv_row_in_j(std::int32_t j, HvluLists& l, float cntl4, float u, std::int32_t& ipiv, std::int32_t& jpiv,
                       float& maxent) {
  const IvecP& col = l.col_row_map(j);
  if (col.nelement <= 0) {
    maxent = 0.0f;
    return;
  }
  maxent = get_maxent(l.vals(j), col);
  if (maxent <= cntl4) return;
  const float thresh = std::max(cntl4, u * maxent);
  float best = std::numeric_limits<float>::max();
  float ratio = 0.0f;
  const float* parts_v[2] = {l.vals(j).rvec, l.vals(j).rvec_aug};
  const std::int32_t* parts_i[2] = {col.ivec, col.ivec_aug};
  const std::int32_t parts_n[2] = {col.vec_len, col.ivec_aug != nullptr ? col.vec_len_aug : 0};
  for (int part = 0; part < 2; ++part) {
    for (std::int32_t k = 0; k < parts_n[part]; ++k) {
      const std::int32_t r = parts_i[part][k];
      const float v = std::fabs(parts_v[part][k]);
      if (row_used(r) || v < thresh) continue;
      const IvecP& row = l.row_col_map(r);
      const float cost = static_cast<float>(row.nelement - 1 + row.nscreened_rows) * static_cast<float>(col.nelement);
      const float rt = v / maxent;
      if (cost < best || (cost == best && rt > ratio)) {
        best = cost;
        ratio = rt;
        ipiv = r;
        jpiv = j;
        if (rt == 1.0f) break;
      }
    }
  }
}

void apply_pivot_to_col(std::int32_t ipiv, const IvecP& pcol, const float* rv_piv, std::int32_t piv_pos,
                        std::int32_t j, HvluLists& l) {
  Su25floTypes& t = su25flo_types();
  const std::uint8_t was_used = t.used_row(ipiv);
  t.used_row(ipiv) = 1;
  apply_pivot_to_marked_col(ipiv, pcol, rv_piv, piv_pos, j, l);
  t.used_row(ipiv) = was_used;
}

namespace {

// Row r of the pivot column without an entry in column j, its product
// prod: fill (at nfill), unless the product is exactly zero.
__attribute__((always_inline)) inline void add_fill(float prod, std::int32_t r, std::int32_t j, HvluLists& l,
                                                    std::int32_t* fill, float* fill_vec, std::int32_t& nfill) {
  if (prod == 0.0f) {
    replay_note_zero_fill();
    return;
  }
  fill[nfill] = r;
  fill_vec[nfill] = prod;
  ++nfill;
  IvecP& row = l.row_col_map(r);
  ++row.nelement;
  row.ivec[row.vec_len++] = j;
}

// The update of a column whose base is not compacted by it, or which has
// an augmentation, or whose base is searched, or whose block it fills.
__attribute__((noinline)) void update_col_apart(std::int32_t ipiv, const IvecP& pcol, const float* rv_piv,
                                                std::int32_t piv_pos, std::int32_t j, HvluLists& l) {
  IvecP& col = l.col_row_map(j);
  RvecP& val = l.vals(j);
  const float piv = rv_piv[piv_pos - 1];
  float amult = 0.0f;
  std::int32_t p = 0;
  if (col.ivec_aug == nullptr) {
    // The first place not below the pivot row, as the ordered search
    // finds it. A block always has room past its base: a row number above
    // every other is put there to end the walk through the base.
    std::int32_t* const bas = col.ivec;
    const std::int32_t nbas = col.vec_len;
    std::int32_t q = 0;
    if (nbas < pow2(col.ipow)) {
      bas[nbas] = kLargestInt;
      while (bas[q] < ipiv) ++q;
    } else {
      while (q < nbas && bas[q] < ipiv) ++q;
    }
    if (q < nbas && bas[q] == ipiv) p = q + 1;
  } else {
    p = find_in_ordered(ipiv, col.ivec, 1, col.vec_len);
  }
  if (p != 0) {
    amult = -val.rvec[p - 1] / piv;
  } else if (col.ivec_aug != nullptr) {
    p = find_in_ordered(ipiv, col.ivec_aug, 1, col.vec_len_aug);
    if (p != 0) {
      amult = -val.rvec_aug[p - 1] / piv;
      if (col.nelement_aug >= 1) --col.nelement_aug;
    }
  }
  const std::int32_t np = pcol.vec_len;
  std::int32_t nfill = 0;
  std::int32_t* fill = l.fill_rows.data();
  float* fill_vec = l.fill_vec.data();
  auto add_fill = [&](std::int32_t k) __attribute__((always_inline)) {
    hvlu::add_fill(rv_piv[k] * amult, pcol.ivec[k], j, l, fill, fill_vec, nfill);
  };
  if (col.ivec_aug == nullptr) {
    // One pass: each pivot-column entry meets its row in the base (found
    // as the intersection finds it) or becomes fill.
    const std::int32_t* tar = pcol.ivec;
    const std::int32_t* bas = col.ivec;
    const std::int32_t nbas = col.vec_len;
    float* rout = val.rvec;
    if (nbas > 0 && np > 0 && static_cast<float>(np) / static_cast<float>(nbas) <= 0.1f) {
      const std::int32_t lo = bas[0], hi = bas[nbas - 1];
      const std::int32_t* from = bas;
      const std::int32_t* end = bas + nbas;
      for (std::int32_t k = 0; k < np; ++k) {
        const std::int32_t t = tar[k];
        if (t >= lo && t <= hi) {
          const std::int32_t* q = std::lower_bound(from, end, t);
          from = q;
          if (q != end && *q == t) {
            rout[q - bas] += rv_piv[k] * amult;
            from = q + 1;
            continue;
          }
        }
        add_fill(k);
      }
    } else {
      std::int32_t b = 0;
      for (std::int32_t k = 0; k < np; ++k) {
        const std::int32_t t = tar[k];
        while (b < nbas && bas[b] < t) ++b;
        if (b < nbas && bas[b] == t) {
          rout[b] += rv_piv[k] * amult;
          ++b;
          continue;
        }
        add_fill(k);
      }
    }
  } else {
    std::int32_t* pos = l.pos.data();
    std::fill(pos, pos + np, 0);
    intersect_lists_2_a(pcol.ivec, np, rv_piv, amult, col.ivec_aug, col.vec_len_aug, val.rvec_aug, pos, false);
    intersect_lists_2_a(pcol.ivec, np, rv_piv, amult, col.ivec, col.vec_len, val.rvec, pos, true);
    for (std::int32_t k = 0; k < np; ++k)
      if (pos[k] == 0) add_fill(k);
  }
  --col.nelement;
  if (nfill > 0) merge_col_val_fill(col, fill, nfill, val, fill_vec);
  if (col.vec_len > 0 &&
      1.0f - static_cast<float>(col.nelement - col.nelement_aug) / static_cast<float>(col.vec_len) > 0.05f)
    merge_col_val_vec(col, val);
}

}  // namespace

void apply_pivot_to_marked_col(std::int32_t ipiv, const IvecP& pcol, const float* rv_piv, std::int32_t piv_pos,
                               std::int32_t j, HvluLists& l) {
  IvecP& col = l.col_row_map(j);
  // Whether the base is compacted after the update: the live count of the
  // base then is the count now less the pivot row's entry, fill or not.
  // Below 20 stored entries, one stale entry is more than 5 percent, and a
  // pivot column of more than a ninth of the base is more than a tenth of
  // it: the quotients need not be formed.
  const std::int32_t nb = col.vec_len;
  const std::int32_t np = pcol.vec_len;
  const std::int32_t live = col.nelement;
  const bool compacts = col.ivec_aug == nullptr && col.nelement_aug == 0 && nb > 0 &&
                        ((nb <= 19 && live <= nb) ||
                         1.0f - static_cast<float>(live - 1) / static_cast<float>(nb) > 0.05f);
  const bool searched = np > 0 && static_cast<std::int64_t>(nb) > 9 * static_cast<std::int64_t>(np) &&
                        static_cast<float>(np) / static_cast<float>(nb) <= 0.1f;
  if (!compacts || searched || nb >= pow2(col.ipow)) {
    update_col_apart(ipiv, pcol, rv_piv, piv_pos, j, l);
    return;
  }
  // A block always has room past its base: an end mark is put there. The
  // pivot row is found first (the first place not below it, as the ordered
  // search finds it), by halving the range. The walk then updates the base
  // and drops its used rows (the pivot row among them) as the compaction
  // after it would.
  RvecP& val = l.vals(j);
  std::int32_t* const bas = col.ivec;
  float* const rout = val.rvec;
  const std::int32_t* const tp = pcol.ivec;
  // The end mark of the walk with the pivot column's end marked is above
  // every row number and above the pivot column's mark when compared
  // unsigned (rows are positive), so that one compare tells a base row from
  // both fill and the end; the other walk's is the largest row number.
  constexpr std::uint32_t kBaseEnd = ~std::uint32_t{0};
  const bool marked = np < pow2(pcol.ipow) && tp[np] == kLargestInt;
  bas[nb] = marked ? static_cast<std::int32_t>(kBaseEnd) : kLargestInt;
  const std::int32_t* q = bas;
  for (std::ptrdiff_t len = nb; len > 1;) {
    const std::ptrdiff_t half = len >> 1;
    q += q[half] < ipiv ? half : 0;
    len -= half;
  }
  q += *q < ipiv ? 1 : 0;
  float amult = 0.0f;
  if (*q == ipiv) amult = -rout[q - bas] / rv_piv[piv_pos - 1];
  std::int32_t nfill = 0;
  std::int32_t* const fill = l.fill_rows.data();
  float* const fill_vec = l.fill_vec.data();
  const std::uint8_t* const used = used_rows();
  // Where the elimination step has put a row number above every other past
  // the pivot column's rows, the base and the pivot column are walked
  // together, a place a turn: a base row below the pivot column's next is
  // kept as it stands, one equal to it takes its product, and a
  // pivot-column row below the base's next is fill. Each kept place is
  // written with its value as it stands, then, at that place where the
  // rows match and else at the unused place past the base, with the sum.
  // Two results are written that nothing keeps: the sum past the base,
  // which nothing reads, and the pivot row's own sum, whose place the next
  // kept row takes. Else the walk goes by the pivot column's entries.
  const std::ptrdiff_t nbd = nb;
  std::ptrdiff_t b = 0, kept = 0, k = 0;
  if (marked) {
    for (;;) {
      const std::int32_t t = tp[k];
      const std::int32_t r = bas[b];
      const float prod = rv_piv[k] * amult;
      if (static_cast<std::uint32_t>(r) > static_cast<std::uint32_t>(t)) {
        if (t == kLargestInt) break;
        add_fill(prod, t, j, l, fill, fill_vec, nfill);
        ++k;
        continue;
      }
      const float vb = rout[b];
      const bool eq = r == t;
      bas[kept] = r;
      rout[kept] = vb;
      rout[eq ? kept : nbd] = vb + prod;
      kept += used[r] == 0 ? 1 : 0;
      ++b;
      k += eq ? 1 : 0;
    }
  } else {
    const std::int32_t* tq = tp;
    const std::int32_t* const tend = tp + np;
    const float* rp = rv_piv;
    for (; tq != tend; ++tq, ++rp) {
      const std::int32_t t = *tq;
      for (; bas[b] < t; ++b) {
        const std::int32_t r = bas[b];
        const float v = rout[b];
        bas[kept] = r;
        rout[kept] = v;
        kept += used[r] == 0 ? 1 : 0;
      }
      const float prod = *rp * amult;
      if (bas[b] == t) {
        float v = rout[b];
        v += prod;
        bas[kept] = t;
        rout[kept] = v;
        kept += used[t] == 0 ? 1 : 0;
        ++b;
        continue;
      }
      add_fill(prod, t, j, l, fill, fill_vec, nfill);
    }
    for (; b < nbd; ++b) {
      const std::int32_t r = bas[b];
      const float v = rout[b];
      bas[kept] = r;
      rout[kept] = v;
      kept += used[r] == 0 ? 1 : 0;
    }
  }
  std::int32_t count = live - 1;
  if (nfill > 0) {
    // The fill goes straight into the compacted base, in the block the
    // fold of an augmentation holding it would give.
    count += nfill;
    col.nelement = count;
    merge_into_base(col, val, static_cast<std::int32_t>(kept), fill, nfill, fill_vec);
  } else {
    col.nelement = count;
  }
  col.vec_len = count;
}

namespace {

// The same pattern as the one `kept` was made from; under the layout it
// was last made or checked under it is, without a compare.
bool same_pattern(HslPattern& kept, std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* row_numbers,
                  const std::int32_t* col_starts, std::uint64_t layout) {
  if (kept.m != m || kept.n != n || kept.ne != ne) return false;
  if (layout != 0 && kept.layout == layout) return true;
  if (!std::equal(row_numbers, row_numbers + ne, kept.irn.begin()) ||
      !std::equal(col_starts, col_starts + n, kept.starts.begin()))
    return false;
  kept.layout = layout;
  return true;
}

// The lists from a kept layout: the blocks taken from the pools in the
// order the whole conversion takes them, the rows copied, the columns'
// rows copied and their values gathered.
void convert_kept(HvluLists& l, const HslPattern& p, std::int32_t m, std::int32_t n, const float* values) {
  // Row i's columns at rcol[rstart[i-1], rstart[i]); each row is set up
  // and filled in one visit (the blocks are taken in the same order).
  IvecP* const rows = l.row_col_map.data();
  const std::int32_t* const rs = p.rstart.data();
  const std::int32_t* const rc = p.rcol.data();
  for (std::int32_t i = 0; i < m; ++i) {
    IvecP& row = rows[i];
    const std::int32_t len = rs[i + 1] - rs[i];
    row = IvecP{};
    row.ipow2 = 0;  // as all bits zero
    row.ipow = pool_class(len);
    row.ivec = get_block(row.ipow);
    row.nelement = row.vec_len = len;
    std::copy(rc + rs[i], rc + rs[i + 1], row.ivec);
  }
  IvecP* const cols = l.col_row_map.data();
  RvecP* const vals = l.vals.data();
  const std::int32_t* const st = p.starts.data();
  const std::int32_t* const crow = p.crow.data();
  const std::int32_t* const srcs = p.src.data();
  for (std::int32_t j = 0; j < n; ++j) {
    IvecP& col = cols[j];
    const std::int32_t first = st[j] - 1;
    const std::int32_t len = (j + 1 < n ? st[j + 1] - 1 : p.ne) - first;
    col = IvecP{};
    RvecP& val = vals[j];
    val = RvecP{};
    col.ipow = pool_class(len);
    col.ivec = get_block(col.ipow);
    val.rvec = get_block_r(col.ipow);
    col.ipow2 = -1;
    std::copy(crow + first, crow + first + len, col.ivec);
    float* const cv = val.rvec;
    const std::int32_t* const src = srcs + first;
    // The largest magnitude taken as the values are gathered.
    float mx = 0.0f;
    for (std::int32_t t = 0; t < len; ++t) {
      const float v = values[src[t]];
      cv[t] = v;
      mx = std::max(mx, std::fabs(v));
    }
    val.maxent = mx;
    val.max_known = true;
    col.nelement = col.vec_len = len;
  }
}

}  // namespace

void convert_hsl(HvluLists& l, std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* row_numbers,
                 const std::int32_t* col_starts, const float* values, HslPattern* kept,
                 std::int64_t* kept_bytes_left) {
  // Transposed twice: the row lists come out ascending by walking the
  // columns in order, the column lists by walking the rows in order.
  lu::LuArray<std::int32_t>& rstart = l.rstart;
  lu::LuArray<std::int32_t>& rcol = l.rcol;
  lu::LuArray<std::int32_t>& rnext = l.rnext;
  lu::LuArray<float>& rval = l.rval;
  size_up_or_stop(rstart, static_cast<std::int64_t>(m) + 1, "SU24INTERFACE");
  size_up_or_stop(rcol, ne, "SU24INTERFACE");
  size_up_or_stop(rval, ne, "SU24INTERFACE");
  size_up_or_stop(rnext, m, "SU24INTERFACE");
  const std::uint64_t layout = replay_state().layout;
  if (kept != nullptr && same_pattern(*kept, m, n, ne, row_numbers, col_starts, layout)) {
    convert_kept(l, *kept, m, n, values);
    return;
  }
  // The layout is kept when there is room for it.
  bool keep = false;
  if (kept != nullptr) {
    const std::int64_t had = kept->bytes();
    *kept = HslPattern{};
    if (kept_bytes_left != nullptr) *kept_bytes_left += had;
    const std::int64_t need = static_cast<std::int64_t>(sizeof(std::int32_t)) *
                              (5 * static_cast<std::int64_t>(ne) + n + m + 1);
    // Only a layout whose columns cover the entries in order can be taken
    // over slot by slot.
    bool ordered = n >= 1 && col_starts[0] == 1;
    for (std::int32_t j = 1; ordered && j < n; ++j) ordered = col_starts[j] >= col_starts[j - 1];
    ordered = ordered && col_starts[n - 1] <= ne + 1;
    keep = ordered && (kept_bytes_left == nullptr || need <= *kept_bytes_left);
    if (keep && kept_bytes_left != nullptr) *kept_bytes_left -= need;
  }
  std::fill(rstart.data(), rstart.data() + m + 1, 0);
  for (std::int32_t k = 1; k <= ne; ++k) ++rstart(row_numbers[k - 1]);
  for (std::int32_t i = 1; i <= m; ++i) {
    IvecP& row = l.row_col_map(i);
    const std::int32_t len = rstart(i);
    row = IvecP{};
    row.ipow2 = 0;  // as all bits zero
    row.ipow = pool_class(len);
    row.ivec = get_block(row.ipow);
    row.nelement = row.vec_len = len;
  }
  std::int32_t run = 1;
  for (std::int32_t i = 1; i <= m; ++i) {
    const std::int32_t len = rstart(i);
    rstart(i) = run;
    rnext(i) = run;
    run += len;
  }
  rstart(m + 1) = run;
  // The entry of each place by rows, for a kept layout.
  std::vector<std::int32_t> rsrc;
  if (keep) rsrc.resize(static_cast<std::size_t>(ne));
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t first = col_starts[j - 1];
    const std::int32_t last = j < n ? col_starts[j] - 1 : ne;
    for (std::int32_t k = first; k <= last; ++k) {
      const std::int32_t r = row_numbers[k - 1];
      const std::int32_t at = rnext(r)++;
      rcol(at) = j;
      rval(at) = values[k - 1];
      if (keep) rsrc[static_cast<std::size_t>(at - 1)] = k - 1;
    }
  }
  for (std::int32_t i = 1; i <= m; ++i) {
    IvecP& row = l.row_col_map(i);
    std::copy(rcol.data() + (rstart(i) - 1), rcol.data() + (rstart(i + 1) - 1), row.ivec);
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    IvecP& col = l.col_row_map(j);
    const std::int32_t len = (j < n ? col_starts[j] : ne + 1) - col_starts[j - 1];
    col = IvecP{};
    l.vals(j) = RvecP{};
    col.ipow = pool_class(len);
    col.ivec = get_block(col.ipow);
    l.vals(j).rvec = get_block_r(col.ipow);
    col.nelement = col.vec_len = 0;
    col.ipow2 = -1;
  }
  for (std::int32_t i = 1; i <= m; ++i) {
    for (std::int32_t k = rstart(i); k < rstart(i + 1); ++k) {
      IvecP& col = l.col_row_map(rcol(k));
      l.vals(rcol(k)).rvec[col.vec_len] = rval(k);
      col.ivec[col.vec_len++] = i;
    }
  }
  for (std::int32_t j = 1; j <= n; ++j) l.col_row_map(j).nelement = l.col_row_map(j).vec_len;
  if (!keep) return;
  HslPattern& p = *kept;
  p.m = m;
  p.n = n;
  p.ne = ne;
  p.layout = layout;
  p.irn.assign(row_numbers, row_numbers + ne);
  p.starts.assign(col_starts, col_starts + n);
  p.rstart.resize(static_cast<std::size_t>(m) + 1);
  for (std::int32_t i = 1; i <= m + 1; ++i) p.rstart[static_cast<std::size_t>(i - 1)] = rstart(i) - 1;
  p.rcol.assign(rcol.data(), rcol.data() + ne);
  p.crow.resize(static_cast<std::size_t>(ne));
  p.src.resize(static_cast<std::size_t>(ne));
  // Column j's slots start where its entries start in the input.
  std::vector<std::int32_t> fill(static_cast<std::size_t>(n));
  for (std::int32_t j = 1; j <= n; ++j) fill[static_cast<std::size_t>(j - 1)] = col_starts[j - 1] - 1;
  for (std::int32_t i = 1; i <= m; ++i) {
    for (std::int32_t k = rstart(i); k < rstart(i + 1); ++k) {
      const auto at = static_cast<std::size_t>(fill[static_cast<std::size_t>(rcol(k) - 1)]++);
      p.crow[at] = i;
      p.src[at] = rsrc[static_cast<std::size_t>(k - 1)];
    }
  }
}

}  // namespace hv::hvlu
