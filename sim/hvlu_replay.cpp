// Replay of a block analysis with kept pivots on flat arrays, and the
// records of the list passes it replays.
#include "sim/hvlu_replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "sim/hvlu_analyse.h"

namespace hv::hvlu {

namespace {

// An other column's rows from its last update on are marked up to this
// many, else looked up.
constexpr std::ptrdiff_t kMarkedRest = 64;

// Room for the records of all blocks.
constexpr std::int64_t kRecordBytes = std::int64_t{256} << 20;
// Above this many bytes the pivot columns of a replay go back at once.
constexpr std::size_t kKeptColumnBytes = std::size_t{64} << 20;

// The replay's outcome, its pivot columns given back when large.
bool replay_done(ReplayState& rs, bool taken) {
  ++(taken ? rs.taken : rs.refused);
  if (rs.ventries.capacity() * sizeof(ReplayState::Entry) > kKeptColumnBytes) {
    rs.ventries.clear();
    rs.ventries.shrink_to_fit();
    rs.nvent = 0;
  }
  return taken;
}

std::int64_t record_need(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t np) {
  return static_cast<std::int64_t>(sizeof(std::int32_t)) *
         (3 * static_cast<std::int64_t>(ne) + 4 * static_cast<std::int64_t>(n) + static_cast<std::int64_t>(m) +
          2 * static_cast<std::int64_t>(np) + 1);
}

// The pattern as the record keeps it: columns covering the entries in
// order, rows within 1..m and none twice in a column.
bool plain_pattern(std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* irn,
                   const std::int32_t* starts) {
  if (n < 1 || starts[0] != 1) return false;
  for (std::int32_t j = 1; j < n; ++j)
    if (starts[j] < starts[j - 1]) return false;
  if (starts[n - 1] > ne + 1) return false;
  std::vector<std::int32_t> seen(static_cast<std::size_t>(std::max(m, 0)), 0);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t end = j < n ? starts[j] - 1 : ne;
    for (std::int32_t k = starts[j - 1] - 1; k < end; ++k) {
      const std::int32_t r = irn[k];
      if (r < 1 || r > m || seen[static_cast<std::size_t>(r - 1)] == j) return false;
      seen[static_cast<std::size_t>(r - 1)] = j;
    }
  }
  return true;
}

bool same_setting(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// The record of block iblock serves the analysis in hand.
bool record_serves(ReplayRecord& rec, const MSu25flo& s, const PivotSave& ps, std::int32_t m, std::int32_t n,
                   std::int32_t ne, const std::int32_t* irn, const std::int32_t* starts, std::uint64_t layout) {
  if (!rec.valid || rec.m != m || rec.n != n || rec.ne != ne) return false;
  if (!same_setting(rec.eps_col, s.lu_eps_col) || rec.max_col_dense != s.lu_max_col_dense) return false;
  if (ps.ipiv.size() != n || ps.jpiv.size() != n || ps.nselect != rec.np) return false;
  const auto np = static_cast<std::size_t>(rec.np);
  if (rec.piv_row.size() != np || !rec.piv_row.equals(ps.ipiv.data(), np) || !rec.piv_col.equals(ps.jpiv.data(), np))
    return false;
  if (layout != 0 && rec.layout == layout) return true;
  if (!std::equal(starts, starts + n, rec.starts.begin()) || !std::equal(irn, irn + ne, rec.irn.begin()))
    return false;
  rec.layout = layout;
  return true;
}

// Eliminating column c of the record's order by the pivots 1..last that
// reach it goes left-looking: its input entries, then the pivots of the
// rows present in it in step order, each adding its stored column times
// the multiplier to the rows present and bringing in the others as fill,
// exactly as the lists do. The rows present end up in
// rs.present[0..npresent-1]; present and heap hold m entries (no row
// comes in twice, and each has its own step). Row r is pivoted by step
// r+1, so the rows that a pivot before `last` reaches are those below
// `last`.

// A fresh mark for the rows of the column in hand (all marks cleared when
// the count wraps round).
std::uint32_t next_epoch(ReplayState& rs) {
  if (++rs.epoch == 0) {
    for (ReplayState::Row& r : rs.rows) r.mark = 0;
    rs.epoch = 1;
  }
  return rs.epoch;
}

// The record's columns as a replay reads them, rows of type R.
template <typename R>
struct Columns {
  const R* rows;
  const std::int32_t* starts;     // the pattern's column starts
  const std::int32_t* jpiv;       // pivot p's column at p-1
  std::int32_t n, ne, np;
  const std::int32_t* other_start;  // other column c (from np on) at c-np
  const std::int32_t* other_at;     // of the entries from ne on
  // Pivot column c (from 0) at places from..end-1 of the pattern.
  void pivot_range(std::int32_t c, std::int32_t& from, std::int32_t& end) const {
    const std::int32_t j = jpiv[c];
    from = starts[j - 1] - 1;
    end = j < n ? starts[j] - 1 : ne;
  }
};

template <typename R>
Columns<R> columns_of(const ReplayRecord& rec, const R* rows, const std::int32_t* starts, const std::int32_t* jpiv) {
  return {rows, starts, jpiv, rec.n, rec.ne, rec.np, rec.other_start.data(), rec.other_at.data()};
}

// The input entries of pivot column c under a new mark, the rows that a
// pivot reaches on the heap (unordered).
template <typename R>
void take_inputs(ReplayState& rs, const Columns<R>& cs, const float* a, std::int32_t c, std::int32_t last,
                 std::int32_t& npresent, std::int32_t& nheap) {
  const std::uint32_t ep = next_epoch(rs);
  ReplayState::Row* const row = rs.rows.data();
  std::int32_t* const present = rs.present.data();
  std::int32_t* const heap = rs.heap.data();
  std::int32_t np = 0, nh = 0;
  const R* const rows = cs.rows;
  std::int32_t from = 0, end = 0;
  cs.pivot_range(c, from, end);
  for (std::int32_t k = from; k < end; ++k) {
    const std::int32_t r = rows[k];
    ReplayState::Row& w = row[r];
    w.mark = ep;
    w.x = a[k];
    present[np++] = r;
    if (r < last) heap[nh++] = r;
  }
  npresent = np;
  nheap = nh;
}

// The pivots of the rows on the heap, in step order, and the fill they
// bring in. False when a fill product is exactly zero (the lists would
// leave that entry out, and the structure is no longer the record's).
// Rows of the column left unmarked (from `unmarked` to `unmarked_end`,
// by row, none below `last`) are looked up as a pivot reaches them.
template <typename R>
bool apply_pivots(ReplayState& rs, const Columns<R>& cs, const float* a, std::int32_t last, std::int32_t& npresent,
                  std::int32_t nh, const R* unmarked = nullptr, const R* unmarked_end = nullptr) {
  const std::uint32_t ep = rs.epoch;
  ReplayState::Row* const row = rs.rows.data();
  std::int32_t* const present = rs.present.data();
  std::int32_t* const heap = rs.heap.data();
  std::int32_t np = npresent;
  const std::greater<std::int32_t> later;
  if (nh > 1) std::make_heap(heap, heap + nh, later);
  const ReplayState::Entry* ve = rs.ventries.data();
  const std::int32_t* const vstart = rs.vstart.data();
  const float* const pivval = rs.pivval.data();
  const R* const rows = cs.rows;
  // Entry (r, v) of the pivot column times amult into the column in hand:
  // false on a zero fill product.
  const auto update = [&](std::int32_t r, float v, float amult) {
    ReplayState::Row& w = row[r];
    if (w.mark == ep) {
      w.x += v * amult;
      return true;
    }
    if (unmarked != unmarked_end && r >= last && std::binary_search(unmarked, unmarked_end, static_cast<R>(r))) {
      w.mark = ep;  // in the column; its value is never read
      return true;
    }
    const float prod = v * amult;
    if (prod == 0.0f) return false;
    w.mark = ep;
    w.x = prod;
    present[np++] = r;
    if (r < last) {
      heap[nh++] = r;
      std::push_heap(heap, heap + nh, later);
    }
    return true;
  };
  while (nh > 0) {
    std::pop_heap(heap, heap + nh, later);
    const std::int32_t p = heap[--nh];  // the row, and the step less one
    const float amult = -row[p].x / pivval[p];
    const std::int32_t from = vstart[p];
    if (from < 0) {
      // As it came in: the pattern's column of pivot p+1.
      std::int32_t pfrom = 0, to = 0;
      cs.pivot_range(p, pfrom, to);
      for (std::int32_t t = pfrom; t < to; ++t)
        if (!update(rows[t], a[t], amult)) {
          npresent = np;
          return false;
        }
    } else {
      const std::int32_t to = vstart[p + 1] < 0 ? ~vstart[p + 1] : vstart[p + 1];
      for (std::int32_t t = from; t < to; ++t)
        if (!update(ve[t].row, ve[t].val, amult)) {
          npresent = np;
          return false;
        }
    }
  }
  npresent = np;
  return true;
}

// A column that is not a pivot's, eliminated as far as `last`; false on a
// zero fill product. Its entries come by row: only the values of the rows
// below `last` are ever read, and only those rows can bring a pivot in.
// A long rest is not marked but looked up where a pivot reaches it.
template <typename R>
bool eliminate_column(ReplayState& rs, const Columns<R>& cs, const float* a, std::int32_t c, std::int32_t last) {
  const std::int32_t first = cs.other_start[c - cs.np];
  const std::int32_t end = cs.other_start[c - cs.np + 1];
  const R* const rows = cs.rows;
  const auto below = [](R r, std::int32_t v) { return r < v; };
  const std::int32_t split = static_cast<std::int32_t>(std::lower_bound(rows + first, rows + end, last, below) - rows);
  if (split == first) return true;  // no pivot reaches the column
  const std::uint32_t ep = next_epoch(rs);
  ReplayState::Row* const row = rs.rows.data();
  std::int32_t* const heap = rs.heap.data();
  const std::int32_t* const at = cs.other_at;
  const std::int32_t from = cs.ne;
  std::int32_t nh = 0;
  for (std::int32_t t = first; t < split; ++t) {
    ReplayState::Row& w = row[rows[t]];
    w.mark = ep;
    w.x = a[at[t - from]];
    heap[nh++] = rows[t];
  }
  const bool look_up = end - split > kMarkedRest;
  if (!look_up)
    for (std::int32_t t = split; t < end; ++t) row[rows[t]].mark = ep;
  std::int32_t npresent = 0;
  return look_up ? apply_pivots(rs, cs, a, last, npresent, nh, rows + split, rows + end)
                 : apply_pivots(rs, cs, a, last, npresent, nh);
}

// Pivot k of the record, its column stored up to nvent as the lists fold
// it (its rows not pivoted before k) and `mall` the largest magnitude of
// the rows present: false unless the lists' stability test passes for
// certain. The lists divide by the column's largest stored magnitude,
// which lies between that over the live rows and that over every row
// present (stale entries of pivoted rows stay stored until the column is
// compacted); the ratio falls as the divisor grows, so the largest
// divisor decides. Zero, infinite and NaN ratios are left to the lists.
bool pivot_serves(ReplayState& rs, std::int32_t k, float reuse_u, float mall, float piv) {
  rs.vstart[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(rs.nvent);
  rs.pivval[static_cast<std::size_t>(k - 1)] = piv;
  const float stab = std::fabs(piv) / mall;
  return stab >= reuse_u && stab != 0.0f && std::isfinite(stab);
}

// Pivot k's column eliminated and stored, and its test. A column that no
// pivot reaches (every row from the pivot's on) stands as it came in: it
// is stored as it is read, its largest magnitude and its pivot taken on
// the way, no row marked, and read from the record when a later column
// takes it.
template <typename R>
bool keep_pivot(ReplayState& rs, const Columns<R>& cs, const float* a, std::int32_t k, float reuse_u) {
  const std::int32_t is = k - 1;
  std::int32_t first = 0, end = 0;
  cs.pivot_range(k - 1, first, end);
  float mall = 0.0f;
  {
    const R* const rows = cs.rows;
    float piv = 0.0f;
    bool has_pivot = false, reached = false;
    for (std::int32_t t = first; t < end; ++t) {
      const std::int32_t r = rows[t];
      const float x = a[t];
      mall = std::max(mall, std::fabs(x));
      if (r == is) {
        piv = x;
        has_pivot = true;
      }
      reached = reached || r < is;
    }
    if (!reached) {
      if (!has_pivot) return false;
      std::int32_t& start = rs.vstart[static_cast<std::size_t>(is)];
      start = ~start;
      return pivot_serves(rs, k, reuse_u, mall, piv);
    }
  }
  std::int32_t npresent = 0, nh = 0;
  take_inputs(rs, cs, a, k - 1, is, npresent, nh);
  if (!apply_pivots(rs, cs, a, is, npresent, nh)) return false;
  const ReplayState::Row* row = rs.rows.data();
  if (row[is].mark != rs.epoch) return false;
  // Room for every row present, the column's entries stored from nvent on
  // (more than their count holds are left to the lists).
  const std::size_t need = rs.nvent + static_cast<std::size_t>(npresent);
  if (need > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;
  if (need > rs.ventries.size()) rs.ventries.resize(std::max(need, 2 * rs.ventries.size()));
  ReplayState::Entry* out = rs.ventries.data() + rs.nvent;
  mall = 0.0f;
  const std::int32_t* const present = rs.present.data();
  for (std::int32_t t = 0; t < npresent; ++t) {
    const std::int32_t r = present[t];
    const float x = row[r].x;
    mall = std::max(mall, std::fabs(x));
    if (r >= is) *out++ = {r, x};
  }
  rs.nvent = static_cast<std::size_t>(out - rs.ventries.data());
  return pivot_serves(rs, k, reuse_u, mall, row[is].x);
}

// The pivots and the other columns of the record, as the lists would
// take them: false as soon as one would not.
template <typename R>
bool replay_columns(ReplayState& rs, const ReplayRecord& rec, const R* rows, const std::int32_t* starts,
                    const std::int32_t* jpiv, const float* a, float reuse_u) {
  const Columns<R> cs = columns_of(rec, rows, starts, jpiv);
  for (std::int32_t k = 1; k <= rec.np; ++k)
    if (!keep_pivot(rs, cs, a, k, reuse_u)) return false;
  // The other columns decide the dense moves by their counts: none may
  // lose a fill entry.
  const auto nother = static_cast<std::int32_t>(rec.other_last.size());
  for (std::int32_t c = 0; c < nother; ++c)
    if (!eliminate_column(rs, cs, a, rec.np + c, rec.other_last[static_cast<std::size_t>(c)])) return false;
  return true;
}

}  // namespace

std::int64_t ReplayRecord::bytes() const {
  return static_cast<std::int64_t>(sizeof(std::int32_t)) *
             static_cast<std::int64_t>(irn.size() + starts.size() + piv_row.size() + piv_col.size() +
                                       rows32.size() + other_start.size() + other_at.size() +
                                       other_last.size() + ip.size() + iq.size()) +
         static_cast<std::int64_t>(sizeof(std::uint16_t)) * static_cast<std::int64_t>(rows16.size());
}

ReplayState& replay_state() {
  static ReplayState s = [] {
    ReplayState r;
    r.bytes_left = kRecordBytes;
    return r;
  }();
  return s;
}

void reset_replay() {
  // The serials go on counting, so that no order held under an old one is
  // taken for a new record's.
  const std::uint64_t serials = replay_state().serials;
  replay_state() = ReplayState{};
  replay_state().bytes_left = kRecordBytes;
  replay_state().serials = serials;
}

void release_replay_records() {
  ReplayState& rs = replay_state();
  ReplayState fresh;
  fresh.enabled = rs.enabled;
  fresh.taken = rs.taken;
  fresh.refused = rs.refused;
  fresh.serials = rs.serials;
  fresh.bytes_left = kRecordBytes;
  rs = std::move(fresh);
}

void replay_pass_begin(std::int32_t n) {
  ReplayNotes& nt = replay_state().notes;
  nt.step = 0;
  nt.moved_at.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
  nt.zero_fills = 0;
  nt.no_pivot = false;
}

void replay_note_moved(std::int32_t j) {
  ReplayNotes& nt = replay_state().notes;
  const auto at = static_cast<std::size_t>(j - 1);
  if (j >= 1 && at < nt.moved_at.size()) nt.moved_at[at] = nt.step;
}

bool replay_analysis(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
                     std::int32_t* iq, std::int32_t* ip, std::int32_t& np, std::int32_t iblock, float u) {
  ReplayState& rs = replay_state();
  rs.gave = 0;
  rs.order_left = false;
  MSu25flo& s = m_su25flo();
  if (!rs.enabled || !s.attempt_reuse || iblock < 1 || static_cast<std::size_t>(iblock) > rs.blocks.size() ||
      static_cast<std::size_t>(iblock) > s.pivs.size())
    return false;
  ReplayRecord& rec = rs.blocks[static_cast<std::size_t>(iblock - 1)];
  if (!record_serves(rec, s, s.pivs[static_cast<std::size_t>(iblock - 1)], m, n, ne, irn, iq, rs.layout))
    return false;
  if (s.lu_reuse_u < 0.0f) s.lu_reuse_u = u;
  const float reuse_u = s.lu_reuse_u;
  if (rs.rows.size() < static_cast<std::size_t>(m)) {
    rs.rows.assign(static_cast<std::size_t>(m), ReplayState::Row{});
    rs.epoch = 0;
  }
  if (rs.present.size() < static_cast<std::size_t>(m)) rs.present.resize(static_cast<std::size_t>(m));
  if (rs.heap.size() < static_cast<std::size_t>(m)) rs.heap.resize(static_cast<std::size_t>(m));
  // Each entry is written before it is read.
  if (rs.vstart.size() < static_cast<std::size_t>(rec.np) + 1) rs.vstart.resize(static_cast<std::size_t>(rec.np) + 1);
  if (rs.pivval.size() < static_cast<std::size_t>(rec.np)) rs.pivval.resize(static_cast<std::size_t>(rec.np));
  rs.vstart[0] = 0;
  rs.nvent = 0;
  // The pattern is the record's (iq holds its column starts), and so are
  // the saved pivots.
  const std::int32_t* const jpiv = s.pivs[static_cast<std::size_t>(iblock - 1)].jpiv.data();
  const bool served = rec.narrow ? replay_columns(rs, rec, rec.rows16.data(), iq, jpiv, a, reuse_u)
                                 : replay_columns(rs, rec, rec.rows32.data(), iq, jpiv, a, reuse_u);
  if (!served) return replay_done(rs, false);
  if (rs.held != 0 && rs.held == rec.serial) {
    rs.order_left = true;
  } else {
    std::copy(rec.ip.begin(), rec.ip.end(), ip);
    std::copy(rec.iq.begin(), rec.iq.end(), iq);
  }
  rs.gave = rec.serial;
  np = rec.np;
  s.attempt_reuse = true;
  return replay_done(rs, true);
}

void replay_record(std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* irn,
                   const std::int32_t* starts, std::int32_t iblock, std::int32_t np, std::int32_t nnum_sing,
                   const std::int32_t* ip, const std::int32_t* iq) {
  ReplayState& rs = replay_state();
  const MSu25flo& s = m_su25flo();
  rs.gave = 0;
  if (!rs.enabled || iblock < 1) return;
  if (static_cast<std::size_t>(iblock) > rs.blocks.size()) rs.blocks.resize(static_cast<std::size_t>(iblock));
  ReplayRecord& rec = rs.blocks[static_cast<std::size_t>(iblock - 1)];
  rs.bytes_left += rec.bytes();
  // The pattern, checked when it was kept, stays while the block keeps it;
  // under the layout it was last checked under it is the same.
  const bool same = rec.pattern_kept && rec.m == m && rec.n == n && rec.ne == ne &&
                    ((rs.layout != 0 && rec.layout == rs.layout) ||
                     (std::equal(starts, starts + n, rec.starts.begin()) && std::equal(irn, irn + ne, rec.irn.begin())));
  rec.valid = false;
  const ReplayNotes& nt = rs.notes;
  bool keep = nnum_sing == 0 && !nt.no_pivot && nt.zero_fills == 0 && np >= 1 && np <= std::min(m, n) &&
              nt.moved_at.size() == static_cast<std::size_t>(n) && static_cast<std::size_t>(iblock) <= s.pivs.size();
  const PivotSave* ps = keep ? &s.pivs[static_cast<std::size_t>(iblock - 1)] : nullptr;
  keep = keep && ps->ipiv.size() == n && ps->jpiv.size() == n && ps->nselect == np &&
         record_need(m, n, ne, np) <= rs.bytes_left && (same || plain_pattern(m, n, ne, irn, starts));
  if (!keep) {
    rec = ReplayRecord{};
    return;
  }
  rec.m = m;
  rec.n = n;
  rec.ne = ne;
  rec.np = np;
  rec.eps_col = s.lu_eps_col;
  rec.max_col_dense = s.lu_max_col_dense;
  if (!same) {
    rec.irn.assign(irn, irn + ne);
    rec.starts.assign(starts, starts + n);
    rec.pattern_kept = true;
  }
  // Rows numbered by the step that pivots them, the others after; each
  // column's last update: -p for the pivot column of step p (eliminated up
  // to p-1, replayed as pivot p), else the step at which it went dense or
  // the last step.
  rs.record_rows.assign(static_cast<std::size_t>(m), -1);
  rs.record_last.resize(static_cast<std::size_t>(n));
  std::int32_t* const inner = rs.record_rows.data();
  std::int32_t* const last = rs.record_last.data();
  const std::int32_t* const moved_at = nt.moved_at.data();
  for (std::int32_t j = 0; j < n; ++j) last[j] = moved_at[j] != 0 ? moved_at[j] : np;
  const std::int32_t* const ipiv = ps->ipiv.data();
  const std::int32_t* const jpiv = ps->jpiv.data();
  for (std::int32_t p = 0; p < np; ++p) {
    const std::int32_t r = ipiv[p], c = jpiv[p];
    // A pivot outside the block, or a row or column pivoted twice.
    if (r < 1 || r > m || c < 1 || c > n || inner[r - 1] >= 0 || last[c - 1] < 0) {
      rec = ReplayRecord{};
      return;
    }
    inner[r - 1] = p;
    last[c - 1] = -p - 1;
  }
  std::int32_t next = np;
  for (std::int32_t i = 0; i < m; ++i)
    if (inner[i] < 0) inner[i] = next++;
  // Each place's row, in rows16 where m allows, else in rows32; then the
  // other columns' entries sorted by row, with their places. The rows go
  // straight into the array that keeps them; the other one is given back.
  rec.narrow = m <= (std::int32_t{1} << 16);
  if (rec.narrow) {
    rec.rows32.clear();
    rec.rows32.shrink_to_fit();
    rec.rows16.resize(static_cast<std::size_t>(ne));
    std::uint16_t* const rows = rec.rows16.data();
    for (std::int32_t k = 0; k < ne; ++k) rows[k] = static_cast<std::uint16_t>(inner[irn[k] - 1]);
  } else {
    rec.rows16.clear();
    rec.rows16.shrink_to_fit();
    rec.rows32.resize(static_cast<std::size_t>(ne));
    std::int32_t* const rows = rec.rows32.data();
    for (std::int32_t k = 0; k < ne; ++k) rows[k] = inner[irn[k] - 1];
  }
  rec.other_start.clear();
  rec.other_at.clear();
  rec.other_last.clear();
  rec.piv_row.assign(ipiv, static_cast<std::size_t>(np));
  rec.piv_col.assign(jpiv, static_cast<std::size_t>(np));
  // The other columns by row (the order within a column changes no value:
  // every row takes its updates in step order).
  std::int32_t put = ne;
  std::vector<std::pair<std::int32_t, std::int32_t>> col;  // row, place
  for (std::int32_t j = 1; j <= n; ++j)
    if (last[j - 1] >= 0) {
      rec.other_start.push_back(put);
      col.clear();
      const std::int32_t end = j < n ? starts[j] - 1 : ne;
      for (std::int32_t k = starts[j - 1] - 1; k < end; ++k) col.emplace_back(inner[irn[k] - 1], k);
      std::sort(col.begin(), col.end());
      for (const auto& [r, k] : col) {
        if (rec.narrow) {
          rec.rows16.push_back(static_cast<std::uint16_t>(r));
        } else {
          rec.rows32.push_back(r);
        }
        rec.other_at.push_back(k);
      }
      put += static_cast<std::int32_t>(col.size());
      rec.other_last.push_back(last[j - 1]);
    }
  rec.other_start.push_back(put);
  rec.ip.assign(ip, ip + m);
  rec.iq.assign(iq, iq + n);
  rec.valid = true;
  rec.layout = rs.layout;
  rec.serial = ++rs.serials;
  rs.gave = rec.serial;
  rs.bytes_left -= rec.bytes();
}

}  // namespace hv::hvlu
