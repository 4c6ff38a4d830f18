// The sparse block factorisation and its resumable growth of factor space.
//
// How the method is carried out here:
// - Numbering: rows 1..m and columns 1..n of the block. The recommended row
//   order is ip (natural when ip(1) <= 0); of the candidates that pass the
//   threshold test the row earliest in it becomes the pivot. Column k of
//   the factors is column iq(k) of A (k itself when iq(1) <= 0).
// - Work arrays: iw(1..m) holds, for each row, the column of its packed
//   pivot (> 0), -d when it is row d of the dense part (formed after the
//   column loop), else 0; a row met in the column being treated is marked
//   -1 there until the column is done. iw(m+1..m+n) holds the depth-first
//   stack and, from its top down, the columns reached in topological
//   order; iw(m+n+1..m+2n) the scan position of each stack level. A column
//   reached by the search is marked by -1 in its pivot row's entry until
//   the elimination takes it. w(1..m) holds the column being treated,
//   scattered; it is all zero between columns.
// - Depth-first search with an explicit stack, over the L columns of the
//   pivots met, so that a column reaches depth n on a chain without any
//   recursion.
// - Storage: the packed factors fill fact/irnf from position 3, column by
//   column: the U entries in the topological order of the search (a job 2
//   call eliminates in that order), then the pivot entry and the further L
//   entries. The candidate rows of the column being treated are listed in
//   irnf just behind its U entries, inside the m free positions that the
//   storage check keeps. From column NP+1 on the dense part's room, max(MF
//   x NF, MF + NF) positions, is reserved at the back, but nothing is
//   written there: the column loop stores the U entries of the dense
//   columns, and after it the dense block is gathered from A and those U
//   entries straight into its final place behind the packed factors. So a
//   resumed call has nothing at the back to move, and the factors and
//   their positions do not depend on lfact.
// - Storage check before column K: front + reserved + m + 1 <= lfact, and
//   after the last column front + reserved <= lfact. info(4) is the
//   largest of these needs and max(m, ne+2).
// - A packed column without an acceptable pivot keeps its U entries and
//   gets no L entries; its candidate rows stay without a pivot and end in
//   the dense part, which then has more rows than columns.
// - job 2 takes the pivot rows from the stored L columns, the rows of the
//   dense part from the stored full part, refactorises the full part anew
//   and needs the pattern of the job 1 call (entries elsewhere are lost).
//   job 3 is job 1 with the ip given (the earlier pivot order).
// - On return ip(i) is the position of row i: the packed pivot rows in
//   column order, then the rows of the dense part in their stored order.
// - Under switch 109 a shortage moves the rest of the factorisation into a
//   private store, so that info(4) is the exact need; the caller's arrays
//   get nothing beyond lfact.
// - Kept between calls (keepslot > 0): the pattern that passed the
//   repeated-rows check, so that the same pattern again needs only a
//   sequential compare, and the records of a job 1/3 call from column 1
//   (Su25KeptBlock). The order the search finds for column k depends only
//   on the rows of the columns up to k (in the column order) and the pivot
//   rows and L patterns of the columns before k, so the records of the
//   leading columns that are unchanged stay valid on a changed pattern.
//   The L pattern of a column is its candidate list,
//   fixed by what came before, less the pivot and the dropped entries. So
//   while every column so far has chosen the kept pivot row and dropped
//   the kept L entries, the next column takes its kept order; from the
//   first column that differs the search runs (and the records are made
//   anew when the call makes records: on a block met for the first time or
//   on an unchanged pattern). A resumed call, a job 2 call and a call from
//   a later column neither take nor make records.
#include "sim/su25b.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <vector>

#include "core/arith.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "sim/lu_alloc.h"
#include "sim/su25dense.h"

namespace hv {

namespace {

constexpr char kRoutine[] = "SU25BG";
constexpr std::int64_t kLimit = lu::kMaxEntries;

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kRoutine, errmes, cls);
  std::abort();
}

str i8(std::int64_t v) { return str_from_int8(v); }

// Positions of hold area (1) .. (34) used for the working state.
enum HoldSlot : std::size_t {
  kWaiting = 1,
  kColumn = 2,
  kDropFlag = 3,
  kFront = 4,
  kDenseSized = 5,
  kMf = 6,
  kNf = 7,
  kReserve = 8,
  kNpiv = 9,
  kJob = 10,
  kNeed = 33,
  kOldLfact = 34,
};

class Factorisation {
 public:
  Factorisation(std::int32_t m, std::int32_t n, std::int32_t ne, const float* aa, const std::int32_t* irna,
                const std::int32_t* iptra, const Su25Cntl& cntl, const Su25Icntl& icntl, std::int32_t* ip,
                const std::int32_t* iq, std::int32_t np, std::int32_t lfact, float* fact, std::int32_t* irnf,
                std::int32_t* iptrl, std::int32_t* iptru, float* w, std::int32_t* iw, Su25Info& info, float& rinfo,
                std::int32_t ndebg, const std::int32_t* debg, Su25HoldInt& hi, Su25HoldReal& hr, std::string& errmes,
                std::int32_t keepslot)
      : m_(m), n_(n), ne_(ne), aa_(aa), irna_(irna), iptra_(iptra), cntl_(cntl), icntl_(icntl), ip_(ip), iq_(iq),
        np_(np), lfact_(lfact), fact_(fact), irnf_(irnf), iptrl_(iptrl), iptru_(iptru), w_(w), iw_(iw), info_(info),
        rinfo_(rinfo), ndebg_(ndebg), debg_(debg), hi_(hi), hr_(hr), errmes_(errmes), slot_(keepslot) {
    f_ = fact;
    r_ = irnf;
    natural_ = iq[0] <= 0;
    rank_ = ip[0] > 0 ? ip - 1 : nullptr;
    cap_ = lfact;
    Su25Keep& keep = su25_keep();
    keep.reused = 0;
    keep.rows_checked = false;
    if (slot_ > 0) {
      if (keep.blocks.size() < static_cast<std::size_t>(slot_)) keep.blocks.resize(static_cast<std::size_t>(slot_));
      blk_ = &keep.blocks[static_cast<std::size_t>(slot_ - 1)];
      entries_before_ = blk_->entries();
    }
  }
  Factorisation(const Factorisation&) = delete;
  Factorisation& operator=(const Factorisation&) = delete;
  ~Factorisation() {
    Su25Keep& keep = su25_keep();
    keep.reused = reused_;
    if (blk_ != nullptr) keep.held += blk_->entries() - entries_before_;
  }

  void run(std::int32_t job) {
    const std::int32_t waiting = hi_[kWaiting - 1];
    if (waiting != 0 && waiting != 1) stop(errmes_, "E-Unexpected value of HoldInt50B(1)", prog_err_id);
    if (waiting == 1) {
      resume();
    } else if (!start(job)) {
      return;
    }
    if (s_.job == 2) {
      refactorise();
      return;
    }
    factorise();
  }

 private:
  struct State {
    std::int32_t job = 1;
    std::int32_t k = 1;
    std::int32_t drop = 0;
    std::int64_t front = 2;
    std::int32_t dense_sized = 0;
    std::int32_t mf = 0, nf = 0;
    std::int64_t reserve = 0;
    std::int32_t npiv = 0;
    // Working values: pivot multiplier, swap value, largest candidate
    // magnitude, threshold limit, clamped u.
    float pivmul = 0.0f, swapval = 0.0f, amax = 0.0f, limit = 0.0f, u = 0.0f;
  };

  // ---- access, positions from 1 ----------------------------------------
  float& F(std::int64_t p) { return f_[p - 1]; }
  std::int32_t& R(std::int64_t p) { return r_[p - 1]; }
  std::int32_t& rowpiv(std::int32_t r) { return iw_[r - 1]; }
  float& W(std::int32_t r) { return w_[r - 1]; }
  std::int64_t lend(std::int32_t j) const { return iptrl_[j - 1]; }
  std::int64_t uend(std::int32_t j) const { return iptru_[j - 1]; }
  // End of column j-1's storage (2 before column 1).
  std::int64_t before(std::int32_t j) const { return j == 1 ? 2 : lend(j - 1); }
  std::int32_t colof(std::int32_t k) const { return natural_ ? k : iq_[k - 1]; }
  std::int64_t col_first(std::int32_t c) const { return iptra_[c - 1]; }
  std::int64_t col_end(std::int32_t c) const { return c < n_ ? iptra_[c] : static_cast<std::int64_t>(ne_) + 1; }
  bool on(int k) const { return k >= 1 && k <= ndebg_ && debg_[k - 1] != 0; }
  void stored(std::int64_t p, std::int32_t& slot) {
    if (p > kLimit) stop(errmes_, "E-MinMMNZ too large", user_err_id);
    slot = static_cast<std::int32_t>(p);
  }
  void raise_need(std::int64_t need) {
    if (need > info_[3]) stored(need, info_[3]);
  }

  // ---- start, hold and resume ---------------------------------------------
  // Argument checks and the state of a new factorisation; false when the
  // call returns with an error.
  bool start(std::int32_t job) {
    if (m_ < 1 || n_ < 1) return fail(-1);
    if (ne_ < 1) return fail(-2);
    if (job < 1 || job > 3) return fail(-5);
    if (np_ < 0 || np_ > n_) return fail(-7);
    info_[0] = 0;
    for (std::size_t k = 3; k < 7; ++k) info_[k] = 0;
    rinfo_ = 0.0f;
    const std::int64_t least = std::max<std::int64_t>(m_, static_cast<std::int64_t>(ne_) + 2);
    if (lfact_ < least) {
      stored(least, info_[3]);
      return fail(-3);
    }
    info_[3] = static_cast<std::int32_t>(least);
    if (job > 1 && irnf_[0] != 0) return fail(-6);
    const std::int32_t same = blk_ != nullptr ? same_columns() : 0;
    const bool fresh = blk_ != nullptr && !blk_->checked;
    if (same == n_) {
      // Every column as on a call that passed: the check would leave only
      // zeros.
      std::fill(iw_, iw_ + m_, 0);
    } else if (!rows_distinct()) {
      if (blk_ != nullptr) forget();
      return fail(-4);
    } else if (blk_ != nullptr) {
      adopt_pattern(same);
    }
    std::fill(w_, w_ + m_, 0.0f);
    s_ = State{};
    s_.job = job;
    s_.drop = cntl_[2] > 0.0f ? 1 : 0;
    s_.u = std::clamp(cntl_[1], 0.0f, 1.0f);
    F(1) = cntl_[2];
    F(2) = cntl_[3];
    // A repeat call may keep the factors of the first columns.
    std::int32_t k0 = 1;
    if (job > 1 && icntl_[5] >= 1 && icntl_[5] <= n_ - 1) k0 = std::min(n_ - icntl_[5], np_) + 1;
    for (std::int32_t j = 1; j < k0; ++j) {
      if (lend(j) > uend(j)) {
        rowpiv(R(uend(j) + 1)) = j;
        ++s_.npiv;
      }
    }
    s_.k = k0;
    s_.front = before(k0);
    // Records are made on a block met for the first time or on an unchanged
    // pattern (a pattern that changes from call to call gains nothing from
    // them); those of the unchanged leading columns serve in any case.
    if (blk_ != nullptr && blk_->checked && job != 2 && k0 == 1) {
      recording_ = fresh || same == n_;
      reusing_ = blk_->valid > 0;
      if (reusing_) {
        // Nothing dropped now nor in the records taken: a column's record
        // then holds while its pivot row repeats.
        kept_pivot_ = blk_->pivot.data();
        kept_order_ = blk_->order.data();
        kept_order_at_ = blk_->order_at.data();
        reuse_end_ = blk_->valid;
        plain_records_ = s_.drop == 0 && blk_->drop_at[static_cast<std::size_t>(blk_->valid)] == 0;
      }
    }
    return true;
  }

  // No row twice in a column; iw(1..m) is left zero. A column whose rows
  // ascend has none twice; any other is checked by marking its rows with
  // its number.
  bool rows_distinct() {
    su25_keep().rows_checked = true;
    // Bounds and arrays in locals: the marks written through iw may not be
    // taken to change them.
    std::int32_t* const mark = iw_ - 1;
    const std::int32_t* const rows = irna_ - 1;
    const std::int32_t m = m_, n = n_;
    std::fill(iw_, iw_ + m, 0);
    if (all_columns_ascend()) return true;
    bool marked = false, distinct = true;
    for (std::int32_t c = 1; c <= n && distinct; ++c) {
      const std::int64_t first = col_first(c), end = col_end(c);
      std::int64_t p = first + 1;
      while (p < end && rows[p - 1] < rows[p]) ++p;
      if (p >= end) continue;
      marked = true;
      for (p = first; p < end; ++p) {
        const std::int32_t r = rows[p];
        if (mark[r] == c) {
          distinct = false;
          break;
        }
        mark[r] = c;
      }
    }
    if (marked) std::fill(iw_, iw_ + m, 0);
    return distinct;
  }

  // No column starts before the one before it. The columns that start
  // earlier are counted (at most n, in 4 bytes so that the loop runs in
  // vector lanes).
  bool starts_ascend() const {
    const std::int32_t* const start = iptra_;
    const std::int32_t n = n_;
    std::int32_t back = 0;
    for (std::int32_t c = 1; c < n; ++c) back += start[c - 1] > start[c] ? 1 : 0;
    return back == 0;
  }

  // Whether the columns follow each other (each start at or after the one
  // before, from position 1 to at most ne+1) and the rows of every column
  // ascend; false leaves the answer to the column-by-column check. Of the
  // positions from the first start on, those where the row is not above
  // the one before are counted, and those among them where a column with
  // entries starts are taken away: the rest are rows out of order.
  bool all_columns_ascend() const {
    const std::int32_t* const rows = irna_ - 1;
    const std::int32_t* const start = iptra_;
    const std::int32_t n = n_;
    const std::int64_t ne = ne_;
    if (start[0] < 1 || static_cast<std::int64_t>(start[n - 1]) > ne + 1 || !starts_ascend()) return false;
    const std::int64_t s = start[0];
    // A count of at most ne, in 4 bytes so that the loop runs in vector
    // lanes.
    const std::int32_t* const from = rows + s;
    const std::int64_t pairs = ne - s;
    std::int32_t descents = 0;
    for (std::int64_t i = 0; i < pairs; ++i) descents += from[i] >= from[i + 1] ? 1 : 0;
    for (std::int32_t c = 2; c <= n; ++c) {
      const std::int64_t f = start[c - 1], e = c < n ? start[c] : ne + 1;
      if (f > s && f < e) descents -= rows[f - 1] >= rows[f] ? 1 : 0;
    }
    return descents == 0;
  }

  // ---- what a block keeps between calls --------------------------------------
  bool natural_columns() const { return natural_; }

  // The number of leading columns in the column order that are the kept
  // block's: the same column with the same rows in the same order.
  std::int32_t same_columns() const {
    const Su25KeptBlock& b = *blk_;
    if (!b.checked || b.m != m_ || b.n != n_ || natural_columns() != b.iq.empty()) return 0;
    if (whole_pattern_same()) return n_;
    const std::int32_t n = n_;
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t c = colof(k);
      if (!b.iq.empty() && b.iq[static_cast<std::size_t>(k - 1)] != c) return k - 1;
      const std::int64_t first = col_first(c), len = col_end(c) - first;
      const std::int64_t kept_first = b.iptra[static_cast<std::size_t>(c - 1)];
      const std::int64_t kept_end = c < n ? b.iptra[static_cast<std::size_t>(c)] : static_cast<std::int64_t>(b.ne) + 1;
      if (len < 0 || kept_end - kept_first != len) return k - 1;
      const std::int32_t* const rows = irna_ + (first - 1);
      if (!std::equal(rows, rows + len, b.irna.begin() + (kept_first - 1))) return k - 1;
    }
    return n;
  }

  // The common case of an unchanged pattern in one compare of each array:
  // the same column order, the same starts, no column ending before its
  // start and the same rows from the first start to the last entry. False
  // leaves the answer to the compare column by column.
  bool whole_pattern_same() const {
    const Su25KeptBlock& b = *blk_;
    const std::int32_t n = n_;
    if (b.ne != ne_ || static_cast<std::int64_t>(b.irna.size()) != ne_) return false;
    if (!b.iq.empty() && !std::equal(iq_, iq_ + n, b.iq.begin())) return false;
    if (!std::equal(iptra_, iptra_ + n, b.iptra.begin())) return false;
    const std::int32_t first = iptra_[0];
    if (first < 1 || !b.ordered) return false;
    return std::equal(irna_ + (first - 1), irna_ + ne_, b.irna.begin() + (first - 1));
  }

  void forget() {
    Su25KeptBlock none;
    std::swap(*blk_, none);
  }

  // A pattern that passed the check, kept (when it fits in the bound) with
  // the records of its first `same` columns, which the search of those
  // columns on the new pattern would make alike.
  void adopt_pattern(std::int32_t same) {
    Su25KeptBlock& b = *blk_;
    if (same == 0) {
      forget();
    } else {
      b.valid = std::min(b.valid, same);
      b.order.resize(static_cast<std::size_t>(b.order_at[static_cast<std::size_t>(b.valid)]));
      b.drops.resize(static_cast<std::size_t>(b.drop_at[static_cast<std::size_t>(b.valid)]));
    }
    const std::int64_t pattern = static_cast<std::int64_t>(ne_) + 4 * static_cast<std::int64_t>(n_) + 2;
    const Su25Keep& keep = su25_keep();
    if (keep.held - entries_before_ + pattern + static_cast<std::int64_t>(b.order.size() + b.drops.size()) >
        kept_bound()) {
      forget();
      return;
    }
    b.m = m_;
    b.n = n_;
    b.ne = ne_;
    b.iptra.assign(iptra_, iptra_ + n_);
    b.ordered = static_cast<std::int64_t>(iptra_[n_ - 1]) <= static_cast<std::int64_t>(ne_) + 1 && starts_ascend();
    b.irna.assign(irna_, irna_ + ne_);
    if (!natural_columns()) b.iq.assign(iq_, iq_ + n_);
    if (same == 0) {
      b.pivot.assign(static_cast<std::size_t>(n_), 0);
      b.order_at.assign(static_cast<std::size_t>(n_) + 1, 0);
      b.drop_at.assign(static_cast<std::size_t>(n_) + 1, 0);
    }
    b.checked = true;
  }

  // The bound on kept entries in all blocks; within it a block's record
  // starts fit in 4 bytes.
  static std::int64_t kept_bound() {
    return std::min<std::int64_t>(su25_keep().bound, std::numeric_limits<std::int32_t>::max());
  }

  // Room for `more` entries within the bound.
  bool keep_fits(std::int64_t more) const {
    const Su25Keep& keep = su25_keep();
    return keep.held + (blk_->entries() - entries_before_) + more <= kept_bound();
  }

  // The order column k found by its search, kept; records from k on are
  // made anew.
  void keep_order(std::int32_t k, const std::int32_t* ord, std::int32_t cnt) {
    Su25KeptBlock& b = *blk_;
    const std::size_t at = static_cast<std::size_t>(k - 1);
    b.valid = std::min(b.valid, k - 1);
    b.order.resize(static_cast<std::size_t>(b.order_at[at]));
    b.drops.resize(static_cast<std::size_t>(b.drop_at[at]));
    if (!keep_fits(cnt)) {
      recording_ = false;
      return;
    }
    b.order.insert(b.order.end(), ord, ord + cnt);
    b.order_at[at + 1] = static_cast<std::int32_t>(b.order.size());
  }

  // Column k's pivot row and dropped L entries: compared with the kept ones
  // when it took its kept order (the later columns search when they
  // differ), and kept when recording.
  void keep_column(std::int32_t k, bool took, std::int32_t prow) {
    Su25KeptBlock& b = *blk_;
    const std::size_t at = static_cast<std::size_t>(k - 1);
    if (took) {
      const auto first = b.drops.begin() + b.drop_at[at], last = b.drops.begin() + b.drop_at[at + 1];
      if (b.pivot[at] == prow && std::equal(first, last, col_drops_.begin(), col_drops_.end())) return;
      reusing_ = false;
      if (!recording_) return;
      b.valid = k - 1;
      b.order.resize(static_cast<std::size_t>(b.order_at[at + 1]));
      b.drops.resize(static_cast<std::size_t>(b.drop_at[at]));
    }
    if (!keep_fits(static_cast<std::int64_t>(col_drops_.size()))) {
      b.valid = k - 1;
      recording_ = false;
      return;
    }
    b.pivot[at] = prow;
    b.drops.insert(b.drops.end(), col_drops_.begin(), col_drops_.end());
    b.drop_at[at + 1] = static_cast<std::int32_t>(b.drops.size());
    b.valid = k;
  }

  bool fail(std::int32_t code) {
    info_[0] = code;
    return false;
  }

  void save(std::int64_t need) {
    hi_.fill(0);
    hi_[kColumn - 1] = s_.k;
    hi_[kDropFlag - 1] = s_.drop;
    hi_[kFront - 1] = static_cast<std::int32_t>(s_.front);
    hi_[kDenseSized - 1] = s_.dense_sized;
    hi_[kMf - 1] = s_.mf;
    hi_[kNf - 1] = s_.nf;
    hi_[kReserve - 1] = static_cast<std::int32_t>(s_.reserve);
    hi_[kNpiv - 1] = s_.npiv;
    hi_[kJob - 1] = s_.job;
    hi_[kNeed - 1] = static_cast<std::int32_t>(need);
    hi_[kOldLfact - 1] = lfact_;
    hi_[kWaiting - 1] = 1;
    hr_ = {s_.pivmul, s_.swapval, s_.amax, s_.limit, s_.u};
  }

  void resume() {
    info_[0] = 0;
    const std::int32_t drop = hi_[kDropFlag - 1];
    if (drop != 0 && drop != 1) stop(errmes_, "E-Unexpected HoldInt50B(3) value", prog_err_id);
    s_.k = hi_[kColumn - 1];
    s_.drop = drop;
    s_.front = hi_[kFront - 1];
    s_.dense_sized = hi_[kDenseSized - 1];
    s_.mf = hi_[kMf - 1];
    s_.nf = hi_[kNf - 1];
    s_.reserve = hi_[kReserve - 1];
    s_.npiv = hi_[kNpiv - 1];
    s_.job = hi_[kJob - 1];
    s_.pivmul = hr_[0];
    s_.swapval = hr_[1];
    s_.amax = hr_[2];
    s_.limit = hr_[3];
    s_.u = hr_[4];
    hi_[kWaiting - 1] = 0;
    const std::int32_t previous = hi_[kOldLfact - 1];
    const std::int64_t extra = static_cast<std::int64_t>(lfact_) - previous;
    if (extra < 1) {
      hv_to_out('t', 0, "\\\\n [SU25BG. LFACT=", str_from_int(lfact_), ", PreviousLFACT=", str_from_int(previous),
                ".]");
      stop(errmes_, "E-Expect LFACTExtra > 0", prog_err_id);
    }
    // The back of fact and irnf holds nothing until the dense block is
    // formed after the column loop, so there is nothing to move up.
    resuming_ = true;
  }

  // ---- storage --------------------------------------------------------------
  // Whether `need` positions fit; false after saving the state for a
  // resumed call (or when a resumed call still lacks room: a stop).
  bool room(std::int64_t need) {
    if (need > kLimit) {
      hv_to_out('t', 0,
                "\\\\n It seems that there has been integer overflow when \\\\n  calculating minimum size of MMNZ for LU "
                "decomposition.");
      hv_to_out('t', 0, " Sorry, that means that you cannot access enough memory\\\\n  to complete the LU decomposition.");
      manreftt("hvd9.4.1.1", "[See section 4.1.1 of HVD-9.]", errmes_);
      hv_to_out('t', 0, " [Current value of LFACT is ", str_from_int(lfact_), ". Now need to add ", i8(need - lfact_),
                " to it.]");
      stop(errmes_, "E-MinMMNZ too large", user_err_id);
    }
    raise_need(need);
    const bool was_resuming = resuming_;
    resuming_ = false;
    if (need <= cap_) return true;
    if (was_resuming) stop(errmes_, "E-Reallocation does not solve problem", prog_err_id);
    if (on(109)) {
      into_private_store(need);
      return true;
    }
    save(need);
    info_[0] = 11;
    return false;
  }

  // Switch 109: the rest runs in a store of our own, only to find the need.
  void into_private_store(std::int64_t need) {
    const std::int64_t want = std::min(kLimit, std::max(need, 2 * cap_));
    if (!short_) {
      own_f_.assign(f_, f_ + s_.front);
      own_r_.assign(r_, r_ + s_.front);
      short_ = true;
    }
    own_f_.resize(static_cast<std::size_t>(want));
    own_r_.resize(static_cast<std::size_t>(want));
    f_ = own_f_.data();
    r_ = own_r_.data();
    cap_ = want;
  }

  // MF x NF checked where the dense part is sized or moved (position p).
  void check_dense_size(std::int32_t p) {
    hvintop('*', s_.mf, s_.nf);
    const std::int64_t reserve =
        std::max(static_cast<std::int64_t>(s_.mf) * s_.nf, static_cast<std::int64_t>(s_.mf) + s_.nf);
    if (!hvbas1().intarithproblem && reserve <= kLimit) return;
    hv_to_out('t', 0, " Integer overflow calculating MF*NF since\\\\n    MF=", str_from_int(s_.mf),
              ", NF=", str_from_int(s_.nf), " (in pos ", str_from_int(p), ").");
    hv_to_out('t', 0, " This occurs because wanted to swith to full matrix processing\\\\n  for a submatrix with ",
              str_from_int(s_.mf), " rows in a diagonal block with ", str_from_int(m_), " rows.");
    hv_to_out('t', 0,
              " At present, this software cannot handle such a large full\\\\n  submatrix since it would have more "
              "than 2^31 entries\\\\n   so must stop with an error.");
    stop(errmes_, "E-Integer overflow calculating MF*NF, pos " + std::to_string(p), user_err_id);
  }

  void size_dense(std::int32_t p) {
    s_.mf = m_ - s_.npiv;
    s_.nf = n_ - np_;
    check_dense_size(p);
    s_.reserve = std::max(static_cast<std::int64_t>(s_.mf) * s_.nf, static_cast<std::int64_t>(s_.mf) + s_.nf);
    s_.dense_sized = 1;
  }

  // ---- job 1 and 3 ----------------------------------------------------------
  void factorise() {
    const bool trace = on(20);
    trace_pivots_ = on(27);
    // Runs of packed columns go the lean way when nothing can drop and no
    // trace is asked for.
    const bool lean = s_.drop == 0 && !trace && !trace_pivots_;
    while (s_.k <= n_) {
      if (lean && !resuming_ && s_.k <= np_) {
        if (reusing_ && s_.k <= reuse_end_) {
          if (plain_records_ && lean_run<true>()) continue;
        } else if (!recording_ && lean_run<false>()) {
          continue;
        }
      }
      const std::int32_t k = s_.k;
      if (k == np_ + 1 && s_.dense_sized == 0) size_dense(1);
      // The common case of room(): it fits, no more than the need so far.
      const std::int64_t need = s_.front + s_.reserve + m_ + 1;
      if (resuming_ || need > info_[3] || need > cap_ || need > kLimit) {
        if (!room(need)) return;
      }
      if (trace && k % 50 == 0)
        hv_to_out('t', 0, "SU25BG. When K=", str_from_int(k), ", INFO(4)=", str_from_int(info_[3]));
      column(k);
      ++s_.k;
    }
    if (s_.dense_sized == 0) size_dense(2);
    if (!room(s_.front + s_.reserve)) return;
    check_dense_size(3);
    gather_dense();
    finish();
  }

  // Columns reached from the pivots in column c's rows: topological order
  // in xi[top .. n-1]; returns top. A column is marked as reached by -1 in
  // its pivot row's iw entry (set back as the elimination takes it), so
  // that one look-up tells a column to visit. The scan position of the
  // column on top of the stack is held in a local, stored at its level only
  // when a deeper column is pushed. The arrays and bounds are taken into
  // locals (views from 1), so that the marks written on the way are not
  // taken to change them.
  std::int32_t reach(std::int32_t c) {
    const std::int32_t n = n_;
    std::int32_t* const xi = iw_ + m_;
    std::int32_t* const scan = iw_ + m_ + n;
    std::int32_t* const rp = iw_ - 1;
    const std::int32_t* const pl = iptrl_ - 1;
    const std::int32_t* const pu = iptru_ - 1;
    const std::int32_t* const rn = r_ - 1;
    const std::int32_t* const rows = irna_ - 1;
    std::int32_t top = n;
    const std::int64_t pend = col_end(c);
    for (std::int64_t p = col_first(c); p < pend; ++p) {
      const std::int32_t start = rp[rows[p]];
      if (start <= 0) continue;
      rp[rows[p]] = -1;
      std::int32_t head = 0;
      xi[0] = start;
      std::int64_t q = static_cast<std::int64_t>(pu[start]) + 2;
      for (;;) {
        const std::int32_t j = xi[head];
        const std::int64_t end = pl[j];
        std::int32_t next = 0;
        for (; q <= end; ++q) {
          next = rp[rn[q]];
          if (next > 0) break;
        }
        if (q <= end) {
          rp[rn[q]] = -1;
          scan[head] = static_cast<std::int32_t>(q + 1);
          xi[++head] = next;
          q = static_cast<std::int64_t>(pu[next]) + 2;
          continue;
        }
        xi[--top] = j;
        if (--head < 0) break;
        q = scan[head];
      }
    }
    return top;
  }

  // Column j's part in the elimination of the column scattered in w: the
  // entry in j's pivot row times j's pivot multiplier, taken out of w (the
  // U entry, returned), and j's further L entries updated by it (none
  // when it is zero) and met as candidates; the operations added to ops.
  // With set_back the search's mark of the pivot row is set back to j.
  template <class Meet>
  [[gnu::always_inline]] static float eliminate(std::int32_t j, bool set_back, const float* const f,
                                                const std::int32_t* const rn, float* const w, std::int32_t* const rp,
                                                const std::int32_t* const pl, const std::int32_t* const pu,
                                                std::int64_t& ops, Meet& meet) {
    const std::int64_t piv = static_cast<std::int64_t>(pu[j]) + 1;
    const std::int32_t prow = rn[piv];
    if (set_back) rp[prow] = j;
    const float y = w[prow] * f[piv];
    w[prow] = 0.0f;
    const std::int64_t end = pl[j];
    if (y != 0.0f) {
      ops += 1 + 2 * (end - piv);
      for (std::int64_t q = piv + 1; q <= end; ++q) {
        const std::int32_t r = rn[q];
        w[r] -= f[q] * y;
        meet(r);
      }
    } else {
      for (std::int64_t q = piv + 1; q <= end; ++q) meet(rn[q]);
    }
    return y;
  }

  // Lists the rows it meets as candidates from irnf(list+1) on, each once:
  // a row not met yet and without a pivot (mark 0) is marked -1.
  struct Candidates {
    std::int32_t* rp;
    std::int32_t* rn;
    std::int64_t end;
    [[gnu::always_inline]] void operator()(std::int32_t r) {
      if (rp[r] != 0) return;
      rp[r] = -1;
      rn[++end] = r;
    }
  };

  // The entries pfirst .. pend-1 of a column scattered into w and their
  // rows met as candidates.
  template <class Meet>
  [[gnu::always_inline]] static void scatter(std::int64_t pfirst, std::int64_t pend, const std::int32_t* const rows,
                                             const float* const vals, float* const w, Meet& meet) {
    for (std::int64_t p = pfirst; p < pend; ++p) {
      const std::int32_t r = rows[p];
      w[r] = vals[p];
      meet(r);
    }
  }

  // The pivot, found at irnf(best), moved to the head of the candidates
  // irnf(list+1), taken out of w, its row marked with column k and stored
  // after position pos as its reciprocal (mul); returns the pivot row.
  [[gnu::always_inline]] static std::int32_t place_pivot(std::int64_t list, std::int64_t best, std::int32_t k,
                                                         std::int64_t& pos, float& mul, float* const f,
                                                         std::int32_t* const rn, float* const w,
                                                         std::int32_t* const rp) {
    // The pivot row and its value, taken before the swap moves the row.
    const std::int32_t prow = rn[best];
    const float v = w[prow];
    rn[best] = rn[list + 1];
    rn[list + 1] = prow;
    w[prow] = 0.0f;
    rp[prow] = k;
    mul = 1.0f / v;
    ++pos;
    rn[pos] = prow;
    f[pos] = mul;
    return prow;
  }

  // The candidates irnf(from .. to) stored as L entries after position
  // pos, each taken out of w and unmarked; returns the last position.
  [[gnu::always_inline]] static std::int64_t store_l(std::int64_t from, std::int64_t to, std::int64_t pos,
                                                     float* const f, std::int32_t* const rn, float* const w,
                                                     std::int32_t* const rp) {
    for (std::int64_t q = from; q <= to; ++q) {
      const std::int32_t r = rn[q];
      const float x = w[r];
      w[r] = 0.0f;
      rp[r] = 0;
      ++pos;
      rn[pos] = r;
      f[pos] = x;
    }
    return pos;
  }

  void column(std::int32_t k) {
    const std::int32_t c = colof(k);
    const float droptol = cntl_[2];
    const bool drop = s_.drop != 0;
    const std::int32_t n = n_;
    float* const f = f_ - 1;
    std::int32_t* const rn = r_ - 1;
    std::int32_t* const rp = iw_ - 1;
    float* const w = w_ - 1;
    const std::int32_t* const pl = iptrl_ - 1;
    const std::int32_t* const pu = iptru_ - 1;
    const std::int32_t* const rows = irna_ - 1;
    const float* const vals = aa_ - 1;
    const std::int64_t pfirst = col_first(c), pend = col_end(c);
    // The columns to eliminate with, in order: ord[0 .. cnt-1].
    const std::int32_t* ord;
    std::int32_t cnt;
    const bool took = reusing_ && k <= reuse_end_;
    if (took) {
      const std::int32_t from = kept_order_at_[k - 1];
      ord = kept_order_ + from;
      cnt = kept_order_at_[k] - from;
      ++reused_;
    } else {
      const std::int32_t top = reach(c);
      ord = iw_ + m_ + top;
      cnt = n - top;
      reusing_ = false;
      if (recording_) keep_order(k, ord, cnt);
    }
    const std::int64_t list = s_.front + cnt;
    Candidates meet{rp, rn, list};
    // Column c scattered into w and its rows listed (the search reads
    // neither).
    scatter(pfirst, pend, rows, vals, w, meet);
    // Elimination in topological order. No column later in that order
    // has an entry in the pivot row of one before it, so each U entry is
    // final once its column is reached: it is stored (at most cnt
    // positions, all before the candidate list) and its row cleared there.
    std::int64_t ops = 0;
    std::int64_t pos = s_.front;
    std::int32_t dropped = 0;
    for (std::int32_t t = 0; t < cnt; ++t) {
      const std::int32_t j = ord[t];
      // The search's mark set back (a kept order made none).
      const float y = eliminate(j, !took, f, rn, w, rp, pl, pu, ops, meet);
      if (drop && std::fabs(y) < droptol) {
        ++dropped;
        continue;
      }
      ++pos;
      rn[pos] = j;
      f[pos] = y;
    }
    if (dropped != 0) info_[5] += dropped;
    const std::int64_t list_end = meet.end;
    stored(pos, iptru_[k - 1]);
    std::int64_t best = 0;
    if (k <= np_) best = choose_pivot(list, list_end);
    const bool note_drops = drop && (took || recording_);
    col_drops_.clear();
    std::int32_t prow_kept = 0;
    if (best != 0) {
      // The pivot first, then the further L entries; entries only move
      // towards the front.
      const std::int32_t prow = place_pivot(list, best, k, pos, s_.pivmul, f, rn, w, rp);
      prow_kept = prow;
      ++s_.npiv;
      // The further L entries, each taken out of w and unmarked.
      dropped = 0;
      for (std::int64_t q = list + 2; q <= list_end; ++q) {
        const std::int32_t r = rn[q];
        const float x = w[r];
        w[r] = 0.0f;
        rp[r] = 0;
        if (drop && std::fabs(x) < droptol) {
          ++dropped;
          if (note_drops) col_drops_.push_back(static_cast<std::int32_t>(q - list));
          continue;
        }
        ++pos;
        rn[pos] = r;
        f[pos] = x;
      }
      if (dropped != 0) info_[5] += dropped;
      if (trace_pivots_ && prow != k)
        hv_to_out('t', 0, " [SU25BG. Recommended pivot number ", str_from_int(k), " changed to be in row ",
                  str_from_int(prow), ".]");
    } else {
      for (std::int64_t q = list + 1; q <= list_end; ++q) {
        w[rn[q]] = 0.0f;
        rp[rn[q]] = 0;
      }
    }
    stored(pos, iptrl_[k - 1]);
    s_.front = pos;
    rinfo_ += static_cast<float>(ops);
    if (took && plain_records_ && kept_pivot_[k - 1] == prow_kept) return;
    if (took || recording_) keep_column(k, took, prow_kept);
  }

  // A run of columns from s_.k on, each as column() treats it, with the
  // state of the column loop held in locals (written back on leaving);
  // only where nothing can drop and no trace is asked for. With `kept` the
  // columns take their kept orders while each chooses its kept pivot row:
  // the run ends after the first column whose pivot row differs from its
  // record, handed to keep_column as the column loop would. Without, the
  // columns search for their orders and no records are made. The storage
  // check of each column is the column loop's where it fits; the run stops
  // before a column that does not fit, and at NP, where the column loop
  // sizes the dense part. False when it treated no column.
  template <bool kept>
  [[gnu::noinline]] bool lean_run() {
    const std::int32_t n = n_, m = m_;
    const std::int64_t last = kept ? std::min<std::int64_t>(reuse_end_, np_) : np_;
    const std::int64_t ne1 = static_cast<std::int64_t>(ne_) + 1;
    // A column's need is its front + slack; it fits while its front is
    // at most front_cap.
    const std::int64_t slack = s_.reserve + m + 1;
    const std::int64_t front_cap = std::min<std::int64_t>(cap_, kLimit) - slack;
    float* const f = f_ - 1;
    std::int32_t* const rn = r_ - 1;
    std::int32_t* const rp = iw_ - 1;
    float* const w = w_ - 1;
    std::int32_t* const pl = iptrl_ - 1;
    std::int32_t* const pu = iptru_ - 1;
    const std::int32_t* const rows = irna_ - 1;
    const float* const vals = aa_ - 1;
    const std::int32_t* const start = iptra_ - 1;
    const std::int32_t* const colq = natural_ ? nullptr : iq_ - 1;
    // The kept records (views from 1), held only where they are read.
    const std::int32_t* const kept_order = kept ? kept_order_ : nullptr;
    const std::int32_t* const kept_at = kept ? kept_order_at_ - 1 : nullptr;
    const std::int32_t* const kept_pivot = kept ? kept_pivot_ - 1 : nullptr;
    const std::int32_t* const found = iw_ + m;
    std::int64_t k = s_.k;
    const std::int64_t k0 = k;
    std::int64_t front = s_.front;
    // The front of the last column that fitted (the fronts only grow, so
    // its need is the largest); below 0 while none did.
    std::int64_t front_fitted = -1;
    std::int32_t npiv = s_.npiv;
    float pivmul = s_.pivmul;
    float rinfo = rinfo_;
    bool differs = false;
    std::int32_t prow_kept = 0;
    if (!kept) reusing_ = false;
    for (; k <= last; ++k) {
      if (front > front_cap) break;
      front_fitted = front;
      const std::int32_t c = colq == nullptr ? static_cast<std::int32_t>(k) : colq[k];
      // The columns to eliminate with, in order: ord[0 .. cnt-1].
      const std::int32_t* ord;
      std::int32_t cnt;
      if constexpr (kept) {
        const std::int32_t from = kept_at[k];
        ord = kept_order + from;
        cnt = kept_at[k + 1] - from;
      } else {
        const std::int32_t top = reach(c);
        ord = found + top;
        cnt = n - top;
      }
      const std::int64_t pfirst = start[c], pend = c < n ? start[c + 1] : ne1;
      const std::int64_t list = front + cnt;
      Candidates meet{rp, rn, list};
      scatter(pfirst, pend, rows, vals, w, meet);
      std::int64_t ops = 0;
      std::int64_t pos = front;
      for (std::int32_t t = 0; t < cnt; ++t) {
        const std::int32_t j = ord[t];
        // The search's mark set back (a kept order made none).
        const float y = eliminate(j, !kept, f, rn, w, rp, pl, pu, ops, meet);
        ++pos;
        rn[pos] = j;
        f[pos] = y;
      }
      const std::int64_t list_end = meet.end;
      // Within the storage check, so within the 4-byte range.
      pu[k] = static_cast<std::int32_t>(pos);
      const std::int64_t best = choose_pivot(list, list_end);
      prow_kept = 0;
      if (best != 0) {
        prow_kept = place_pivot(list, best, static_cast<std::int32_t>(k), pos, pivmul, f, rn, w, rp);
        ++npiv;
        pos = store_l(list + 2, list_end, pos, f, rn, w, rp);
      } else {
        for (std::int64_t q = list + 1; q <= list_end; ++q) {
          w[rn[q]] = 0.0f;
          rp[rn[q]] = 0;
        }
      }
      pl[k] = static_cast<std::int32_t>(pos);
      front = pos;
      rinfo += static_cast<float>(ops);
      if (kept && kept_pivot[k] != prow_kept) {
        differs = true;
        break;
      }
    }
    const std::int32_t done = static_cast<std::int32_t>(k - k0) + (differs ? 1 : 0);
    if (front_fitted >= 0) info_[3] = static_cast<std::int32_t>(std::max<std::int64_t>(info_[3], front_fitted + slack));
    s_.front = front;
    s_.npiv = npiv;
    s_.pivmul = pivmul;
    rinfo_ = rinfo;
    s_.k = static_cast<std::int32_t>(k0) + done;
    if (kept) reused_ += done;
    if (differs) {
      col_drops_.clear();
      keep_column(static_cast<std::int32_t>(k), true, prow_kept);
    }
    return done > 0;
  }

  // Position in the candidate list irnf(list+1 .. list_end) of the pivot:
  // of the candidates within the threshold, the row earliest in the
  // recommended order; 0 for none. One pass takes the largest magnitude
  // and the earliest row within the threshold of the magnitudes met so far,
  // a wider set than the one of the final threshold; when the row found
  // is also within the final threshold it is the pivot, else a second pass
  // looks again against the final threshold.
  std::int64_t choose_pivot(std::int64_t list, std::int64_t list_end) {
    const std::int32_t* const rn = r_ - 1;
    const float* const w = w_ - 1;
    const float u = s_.u, tol = cntl_[3];
    const std::int32_t* const rank = rank_;
    float amax = 0.0f, best_v = 0.0f;
    std::int64_t best = 0;
    // Wider than any rank until a candidate is taken, so that the first
    // one to pass is taken by the rank test alone.
    std::int64_t best_rank = std::numeric_limits<std::int64_t>::max();
    // A candidate passes when it is not below the threshold of the
    // magnitudes so far and above the pivot tolerance and zero (v is not
    // negative, so both are one test against the larger of the two).
    const float least = std::max(tol, 0.0f);
    auto pass = [&](auto ranked) {
      for (std::int64_t q = list + 1; q <= list_end; ++q) {
        const std::int32_t r = rn[q];
        const float v = std::fabs(w[r]);
        amax = std::max(amax, v);
        const std::int32_t rk = ranked ? rank[r] : r;
        const bool take = !(v < u * amax) & (v > least) & (rk < best_rank);
        best = take ? q : best;
        best_rank = take ? rk : best_rank;
        best_v = take ? v : best_v;
      }
    };
    if (rank != nullptr) {
      pass(std::true_type{});
    } else {
      pass(std::false_type{});
    }
    const float limit = u * amax;
    s_.amax = amax;
    s_.limit = limit;
    if (best != 0 && best_v < limit) {
      best = 0;
      for (std::int64_t q = list + 1; q <= list_end; ++q) {
        const std::int32_t r = rn[q];
        const float v = std::fabs(w[r]);
        if (v < limit || !(v > tol) || v == 0.0f) continue;
        const std::int32_t rk = rank != nullptr ? rank[r] : r;
        if (best == 0 || rk < best_rank) {
          best = q;
          best_rank = rk;
        }
      }
    }
    if (best != 0) s_.swapval = w[rn[best]];
    return best;
  }

  // The dense block behind the packed factors: row numbers, the values of
  // the dense columns on the rows without a packed pivot, then the kernel.
  void gather_dense() {
    const std::int64_t if1 = s_.front + 1;
    {
      // Bounds and arrays in locals: the stores through iw and irnf may not
      // be taken to change them.
      std::int32_t* const rp = iw_ - 1;
      std::int32_t* const rn = r_ + (if1 - 1) - 1;
      const std::int32_t m = m_;
      std::int32_t d = 0;
      for (std::int32_t r = 1; r <= m; ++r)
        if (rp[r] == 0) {
          rp[r] = -(++d);
          rn[d] = r;
        }
    }
    const std::int32_t mf = s_.mf;
    const std::int32_t nf = s_.nf;
    for (std::int32_t c = 1; c <= nf; ++c) {
      const std::int32_t k = np_ + c;
      const std::int64_t base = dense_column_base(if1, c, false);
      // Arrays in locals (views from 1): the stores of the column may not
      // be taken to change them.
      float* const f = f_ - 1;
      const std::int32_t* const rn = r_ - 1;
      const std::int32_t* const rowp = iw_ - 1;
      const std::int32_t* const pl = iptrl_ - 1;
      const std::int32_t* const pu = iptru_ - 1;
      const std::int32_t* const rows = irna_ - 1;
      const float* const vals = aa_ - 1;
      for (std::int32_t d = 1; d <= mf; ++d) f[base + d - 1] = 0.0f;
      const std::int32_t col = colof(k);
      const std::int64_t pend = col_end(col);
      for (std::int64_t p = col_first(col); p < pend; ++p) {
        const std::int32_t rp = rowp[rows[p]];
        if (rp < 0) f[base - rp - 1] = vals[p];
      }
      std::int64_t ops = 0;
      const std::int64_t qend = pu[k];
      for (std::int64_t q = before(k) + 1; q <= qend; ++q) {
        const float u = f[q];
        if (u == 0.0f) continue;
        const std::int32_t j = rn[q];
        const std::int64_t end = pl[j];
        for (std::int64_t qq = static_cast<std::int64_t>(pu[j]) + 2; qq <= end; ++qq) {
          const std::int32_t rp = rowp[rn[qq]];
          if (rp >= 0) continue;
          f[base - rp - 1] -= f[qq] * u;
          ops += 2;
        }
      }
      rinfo_ += static_cast<float>(ops);
    }
    // The part of the room one of the two arrays does not use is cleared,
    // so that every position up to the end of the factors is written.
    const std::int64_t last = if1 - 1 + s_.reserve;
    for (std::int64_t p = if1 + static_cast<std::int64_t>(mf) * s_.nf; p <= last; ++p) F(p) = 0.0f;
    for (std::int64_t p = if1 + static_cast<std::int64_t>(mf) + s_.nf; p <= last; ++p) R(p) = 0;
    dense_kernel(if1);
  }

  // First position of dense column c; stops when it does not fit.
  std::int64_t dense_column_base(std::int64_t if1, std::int32_t c, bool job2) {
    const std::int64_t if2 = if1 - 1 + static_cast<std::int64_t>(c - 1) * s_.mf;
    if (cap_ < if2 + s_.mf) {
      hv_to_out('t', 0, "\\\\n %% IF2=", i8(if2), ", MF=", str_from_int(s_.mf), " so LFACT=",
                str_from_re(static_cast<float>(lfact_)), job2 ? " is too small. [JOB=2]" : " is too small.");
      stop(errmes_, job2 ? "E-LFACT too small. Full column case [JOB=2]" : "E-LFACT too small. Full column case",
           prog_err_id);
    }
    return if2 + 1;
  }

  void dense_kernel(std::int64_t if1) {
    const std::int32_t mf = s_.mf, nf = s_.nf;
    std::int32_t rank = 0;
    if (nf > 0) su25_dense(icntl_[4], mf, nf, &F(if1), std::max(mf, 1), cntl_[3], &R(if1 + mf), rank);
    double ops = 0.0;
    for (std::int32_t k = 1; k <= rank; ++k)
      ops += static_cast<double>(mf - k) + 2.0 * static_cast<double>(mf - k) * static_cast<double>(nf - k);
    rinfo_ += static_cast<float>(ops);
    s_.front = if1 - 1;
    info_[4] = s_.npiv + rank;
  }

  // Heads of the factors, the pivot order in ip and the status.
  void finish() {
    fact_[0] = cntl_[2];
    fact_[1] = cntl_[3];
    irnf_[0] = info_[5];
    irnf_[1] = s_.mf;
    F(1) = cntl_[2];
    F(2) = cntl_[3];
    R(1) = info_[5];
    R(2) = s_.mf;
    info_[6] = s_.mf;
    if (s_.npiv == np_) {
      // Every packed column has its pivot, so the pivot row of column j
      // takes position j and row d of the dense part position NP + d: each
      // row's iw entry gives it (j, or -d), in one pass over the rows in
      // place of a walk through the factors. A row with neither keeps its
      // entry, as below.
      std::int32_t* const pos = ip_;
      const std::int32_t* const mark = iw_;
      const std::int32_t m = m_, np = np_;
      for (std::int32_t r = 0; r < m; ++r) {
        const std::int32_t v = mark[r];
        pos[r] = v > 0 ? v : v < 0 ? np - v : pos[r];
      }
    } else {
      std::int32_t at = 0;
      {
        // Bounds and arrays in locals, as the stores through ip may not be
        // taken to change them.
        std::int32_t* const pos = ip_ - 1;
        const std::int32_t* const rn = r_ - 1;
        const std::int32_t* const pl = iptrl_ - 1;
        const std::int32_t* const pu = iptru_ - 1;
        const std::int32_t np = np_;
        for (std::int32_t j = 1; j <= np; ++j)
          if (pl[j] > pu[j]) pos[rn[static_cast<std::int64_t>(pu[j]) + 1]] = ++at;
      }
      const std::int64_t if1 = lend(n_) + 1;
      for (std::int32_t d = 1; d <= s_.mf; ++d) ip_[R(if1 + d - 1) - 1] = ++at;
    }
    if (short_) {
      info_[0] = -3;
      return;
    }
    if (info_[4] < std::min(m_, n_)) info_[0] = 1;
  }

  // ---- job 2 ------------------------------------------------------------------
  void refactorise() {
    std::fill(iw_, iw_ + m_, 0);
    s_.npiv = 0;
    for (std::int32_t j = 1; j <= np_; ++j)
      if (lend(j) > uend(j)) {
        rowpiv(R(uend(j) + 1)) = j;
        ++s_.npiv;
      }
    s_.mf = R(2);
    s_.nf = n_ - np_;
    const std::int64_t if1 = lend(n_) + 1;
    s_.reserve = std::max(static_cast<std::int64_t>(s_.mf) * s_.nf, static_cast<std::int64_t>(s_.mf) + s_.nf);
    raise_need(if1 - 1 + s_.reserve);
    if (if1 - 1 + s_.mf + s_.nf > lfact_) {
      info_[0] = -3;
      return;
    }
    for (std::int32_t d = 1; d <= s_.mf; ++d) rowpiv(R(if1 + d - 1)) = -d;
    for (std::int32_t k = s_.k; k <= n_; ++k) {
      const std::int32_t c = colof(k);
      for (std::int64_t p = col_first(c); p < col_end(c); ++p) W(irna_[p - 1]) = aa_[p - 1];
      std::int64_t ops = 0;
      for (std::int64_t q = before(k) + 1; q <= uend(k); ++q) {
        const std::int32_t j = R(q);
        const std::int64_t pl = uend(j) + 1;
        const std::int32_t prow = R(pl);
        const float y = W(prow) * F(pl);
        W(prow) = 0.0f;
        F(q) = y;
        if (y == 0.0f) continue;
        const std::int64_t end = lend(j);
        ops += 1 + 2 * (end - pl);
        for (std::int64_t qq = pl + 1; qq <= end; ++qq) W(R(qq)) -= F(qq) * y;
      }
      rinfo_ += static_cast<float>(ops);
      bool pivot_ok = true;
      if (k <= np_) {
        if (lend(k) > uend(k)) {
          const std::int64_t pl = uend(k) + 1;
          const float v = W(R(pl));
          pivot_ok = std::fabs(v) > cntl_[3] && v != 0.0f;
          if (pivot_ok) F(pl) = 1.0f / v;
          W(R(pl)) = 0.0f;
          for (std::int64_t q = pl + 1; q <= lend(k); ++q) {
            F(q) = W(R(q));
            W(R(q)) = 0.0f;
          }
        } else {
          // No pivot here in the first factorisation: its rows met are
          // cleared from the L columns it used.
          for (std::int64_t q = before(k) + 1; q <= uend(k); ++q) {
            const std::int32_t j = R(q);
            for (std::int64_t qq = uend(j) + 2; qq <= lend(j); ++qq) W(R(qq)) = 0.0f;
          }
        }
      } else {
        const std::int64_t base = dense_column_base(if1, k - np_, true);
        for (std::int32_t d = 1; d <= s_.mf; ++d) {
          const std::int32_t r = R(if1 + d - 1);
          F(base + d - 1) = W(r);
          W(r) = 0.0f;
        }
      }
      for (std::int64_t p = col_first(c); p < col_end(c); ++p) W(irna_[p - 1]) = 0.0f;
      if (!pivot_ok) {
        info_[0] = -(7 + k);
        return;
      }
    }
    dense_kernel(if1);
    finish();
  }

  std::int32_t m_, n_, ne_;
  // Taken once from the first entries of iq and ip (the call changes ip
  // only at its end): columns in natural order, and the rank of each row in
  // the recommended order seen from 1 (null for the natural order).
  bool natural_ = true;
  const std::int32_t* rank_ = nullptr;
  const float* aa_;
  const std::int32_t* irna_;
  const std::int32_t* iptra_;
  const Su25Cntl& cntl_;
  const Su25Icntl& icntl_;
  std::int32_t* ip_;
  const std::int32_t* iq_;
  std::int32_t np_, lfact_;
  float* fact_;
  std::int32_t* irnf_;
  std::int32_t* iptrl_;
  std::int32_t* iptru_;
  float* w_;
  std::int32_t* iw_;
  Su25Info& info_;
  float& rinfo_;
  std::int32_t ndebg_;
  const std::int32_t* debg_;
  Su25HoldInt& hi_;
  Su25HoldReal& hr_;
  std::string& errmes_;

  State s_;
  float* f_ = nullptr;
  std::int32_t* r_ = nullptr;
  std::int64_t cap_ = 0;
  bool resuming_ = false;
  bool short_ = false;
  // Making records for the next call, and taking the kept orders (while
  // every column so far has matched its record).
  std::int32_t slot_ = 0;
  Su25KeptBlock* blk_ = nullptr;
  std::int64_t entries_before_ = 0;
  bool recording_ = false;
  bool reusing_ = false;
  std::int32_t reused_ = 0;
  // While reusing: the kept records, which the call does not reallocate
  // then, and the last column with one (held wide, so that the stores of
  // the column loop are not taken to change it).
  const std::int32_t* kept_pivot_ = nullptr;
  const std::int32_t* kept_order_ = nullptr;
  const std::int32_t* kept_order_at_ = nullptr;
  std::int64_t reuse_end_ = 0;
  bool plain_records_ = false;
  bool trace_pivots_ = false;
  std::vector<std::int32_t> col_drops_;
  std::vector<float> own_f_;
  std::vector<std::int32_t> own_r_;
};

}  // namespace

void su25bg(std::int32_t m, std::int32_t n, std::int32_t ne, std::int32_t job, const float* aa,
            const std::int32_t* irna, const std::int32_t* iptra, const Su25Cntl& cntl, const Su25Icntl& icntl,
            std::int32_t* ip, const std::int32_t* iq, std::int32_t np, std::int32_t lfact, float* fact,
            std::int32_t* irnf, std::int32_t* iptrl, std::int32_t* iptru, float* w, std::int32_t* iw, Su25Info& info,
            float& rinfo, std::int32_t ndebg, const std::int32_t* debg, Su25HoldInt& holdint50b,
            Su25HoldReal& holdreal50b, std::string& errmes, std::int32_t keepslot) {
  Factorisation f(m, n, ne, aa, irna, iptra, cntl, icntl, ip, iq, np, lfact, fact, irnf, iptrl, iptru, w, iw, info,
                  rinfo, ndebg, debg, holdint50b, holdreal50b, errmes, keepslot);
  f.run(job);
}

Su25Keep& su25_keep() {
  static Su25Keep s;
  return s;
}

void su25_keep_clear() {
  Su25Keep& k = su25_keep();
  std::vector<Su25KeptBlock>().swap(k.blocks);
  k.held = 0;
  k.reused = 0;
  k.rows_checked = false;
}

}  // namespace hv
