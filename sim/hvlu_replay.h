// Replay of an HVLU block analysis whose saved pivots all serve again.
//
// A list elimination that ends with every column placed (no zero step, no
// step without an admissible pivot) and never drops a fill product as
// exactly zero leaves a record of its block: the pattern it ran on, its
// pivots, the step at which each other column went to the dense part, and
// its row and column order. The next analysis of the block on the same
// pattern, with the same saved pivots and dense-column settings, is first
// decided on flat arrays (`replay_analysis`): each column is eliminated on
// its own in pivot order, left-looking, with the very updates the lists
// would give it in the same order, so every value is the lists' value to
// the bit. When every kept pivot passes the stability test for certain and
// no fill product is zero, the lists would take the record's path, and the
// record's order is the result; otherwise nothing is touched and the lists
// run as ever.
//
// The list elimination feeds the record through the `replay_note_*`
// hooks; `replay_record` keeps (or drops) the block's record after a list
// pass.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/su24_reuse.h"

namespace hv::hvlu {

// What one block's qualifying list pass did.
struct ReplayRecord {
  bool valid = false;
  bool pattern_kept = false;  // irn and starts hold a checked pattern of m, n, ne
  std::uint64_t serial = 0;   // which record this is, from 1
  std::uint64_t layout = 0;   // the caller's layout the pattern was last checked under, 0 none
  std::int32_t m = 0, n = 0, ne = 0, np = 0;
  float eps_col = 0.0f;
  std::int32_t max_col_dense = 0;
  std::vector<std::int32_t> irn, starts;    // the pattern as given
  PackedInts piv_row, piv_col;  // pivot p at p-1
  // The columns in the order a replay forms them: the pivot columns by
  // step, then the others by number. Rows are numbered as the steps take
  // them (the row of step p is p-1, the rows without a pivot follow), so
  // that a replay walks its rows in order. Rows are kept in rows16 (m at
  // most 2^16) or rows32: first the row of each place of the pattern (a
  // pivot column is read where the pattern has it), then the other
  // columns' entries by row, other column c (from np on) at
  // other_start[c-np]..other_start[c-np+1]-1, entry t from place
  // other_at[t-ne], updated by the steps up to other_last[c-np].
  bool narrow = false;
  std::vector<std::uint16_t> rows16;
  std::vector<std::int32_t> rows32;
  std::vector<std::int32_t> other_start;
  std::vector<std::int32_t> other_at;
  std::vector<std::int32_t> other_last;
  std::vector<std::int32_t> ip, iq;    // the order the pass gave
  std::int64_t bytes() const;
};

// Notes of the list pass in hand.
struct ReplayNotes {
  std::int32_t step = 0;                // pivots taken so far
  std::vector<std::int32_t> moved_at;   // n: step at which column j went dense, 0 if not
  std::int64_t zero_fills = 0;          // fill products dropped as zero
  bool no_pivot = false;                // ended for want of an admissible pivot
};

struct ReplayState {
  bool enabled = true;  // off: every analysis runs on the lists
  // Set by a caller for the call in hand: the block's pattern is the one
  // it gave under this layout before (the same rows and column starts),
  // so a record checked under it needs no compare. 0: nothing known.
  std::uint64_t layout = 0;
  // Set by a caller for the call in hand: it holds the order of the record
  // with this serial from an earlier call (0: none), so a replay of that
  // record leaves ip and iq as they came.
  std::uint64_t held = 0;
  // After a call: the serial of the record whose order the call gave (a
  // replay taken, or a list pass kept as a record; 0: none), and whether
  // ip and iq were left as they came for the caller's held order.
  std::uint64_t gave = 0;
  bool order_left = false;
  std::vector<ReplayRecord> blocks;  // block iblock at iblock-1
  std::int64_t bytes_left = 0;
  ReplayNotes notes;
  // Work of one replay, kept from one call to the next: row r (numbered
  // as in the record) of the column in hand at rows[r], its value and
  // whether it is present, and the pivot columns.
  struct Row {
    float x = 0.0f;
    std::uint32_t mark = 0;  // present when equal to epoch
  };
  struct Entry {
    std::int32_t row;  // numbered as in the record
    float val;
  };
  std::vector<Row> rows;
  std::uint64_t serials = 0;      // records made
  std::uint32_t epoch = 0;
  std::vector<std::int32_t> present, heap;
  // Pivot column p's live entries at start(p-1)..start(p)-1, start(q)
  // being vstart[q], or ~vstart[q] where negative: a pivot column whose
  // vstart[p-1] is negative stands as it came in and is read from the
  // record and the values (it has no entries stored here).
  std::vector<std::int32_t> vstart;
  std::vector<Entry> ventries;  // in use up to nvent (below 2^31)
  std::size_t nvent = 0;
  std::vector<float> pivval;
  // Work of a record, kept likewise: each row's step less one (-1 for a
  // row no pivot takes), each column's last update.
  std::vector<std::int32_t> record_rows, record_last;
  // Outcomes, for tests and traces.
  std::int64_t taken = 0, refused = 0;
};
ReplayState& replay_state();
// Test aid: no records, counters zero, replay on.
void reset_replay();
// Gives back the records and the work.
void release_replay_records();

// Hooks of the list elimination.
void replay_pass_begin(std::int32_t n);
inline void replay_note_step(std::int32_t p) { replay_state().notes.step = p; }
void replay_note_moved(std::int32_t j);
inline void replay_note_no_pivot() { replay_state().notes.no_pivot = true; }
inline void replay_note_zero_fill() { ++replay_state().notes.zero_fills; }

// Decides the analysis of block iblock (see above); iq holds the column
// starts on entry. True: ip, iq and np are set as the lists would set them
// and every saved pivot served (the module's reuse flags as after such a
// pass); ip and iq stay as they came when the record's serial is the one
// `held`. False: nothing is changed but HVLUPivotReuseU's default.
bool replay_analysis(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
                     std::int32_t* iq, std::int32_t* ip, std::int32_t& np, std::int32_t iblock, float u);

// After a list pass of block iblock on the pattern (irn, starts): keeps a
// record of it when it qualifies, else drops the block's record.
void replay_record(std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* irn,
                   const std::int32_t* starts, std::int32_t iblock, std::int32_t np, std::int32_t nnum_sing,
                   const std::int32_t* ip, const std::int32_t* iq);

}  // namespace hv::hvlu
