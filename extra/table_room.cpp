// Growing the model tables for extra statements.
#include "extra/table_room.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "model/table_alloc.h"

namespace hv {

namespace {

// The new capacity for entry `need` of a table of `cap` entries: half as
// large again, at least `need`.
std::int32_t grown(std::int32_t cap, std::int32_t need) {
  // The step is at least 8, so small tables do not grow one entry at a time. A table of 10 that
  // needs 11 gets 18, one of 100 that needs 101 gets 150, and one of 100 that needs 400 gets 400.
  return std::max(need, cap + std::max(cap / 2, 8));
}

// Resizes one column to `n` entries, new ones `fill`.
template <class T, class F>
void extend(std::vector<T>& col, std::size_t n, const F& fill) {
  // Never shrinks a column: one that is already longer than `n` keeps its size and its entries.
  if (col.size() < n) col.resize(n, fill);
}

// A column-major table of 7 entries per object laid out for `cap` objects.
void relayout7(std::vector<std::int32_t>& col, std::int32_t old_cap, std::int32_t cap) {
  // Argument k of object n is stored at n + k * capacity, so a new capacity moves every argument
  // but the first, and a plain resize would mix them up. Going from 10 to 18 objects, n = 2 and k
  // = 1 moves from place 12 to place 20.
  std::vector<std::int32_t> out(static_cast<std::size_t>(cap) * 7, 0);
  for (std::int32_t k = 0; k < 7; ++k)
    for (std::int32_t n = 0; n < old_cap; ++n) {
      const auto from = static_cast<std::size_t>(n + k * old_cap);
      // A column shorter than 7 * `old_cap`, such as an empty one, has no entry to copy here, and
      // the new place keeps its 0.
      if (from < col.size()) out[static_cast<std::size_t>(n + k * cap)] = col[from];
    }
  // The old column is replaced only once the copy is complete, so a failed allocation above leaves
  // it as it was.
  col.swap(out);
}

// Runs `grow`, turning a failed allocation into the allocator's stop.
template <class G>
void guarded(const char* routine, std::string& errmes, const G& grow) {
  // Only std::bad_alloc is turned into the stop; any other exception passes through to the caller.
  try {
    grow();
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
  }
}

}  // namespace

void room_for_groups(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  // A `need` that already fits returns at once, so a caller can ask before every entry it adds.
  if (need <= m.mmnig) return;
  CallName cn("ALLIG");
  const std::int32_t cap = grown(m.mmnig, need);
  const auto n = static_cast<std::size_t>(cap);
  guarded("ALLIG", errmes, [&] {
    extend(m.ncsrig, n, 0);
    extend(m.igtp, n, std::string(2, ' '));
    extend(m.doig, n, ' ');
    extend(m.igvodurar, n, ' ');
    extend(m.iglno, n, 0);
    extend(m.igcno, n, 0);
    extend(m.igtbn, n, 0);
    extend(m.igdone, n, false);
  });
  // The capacity rises only after every column has been extended, so it does not promise entries
  // that a column lacks. The other routines that set their capacity themselves keep the same
  // order.
  m.mmnig = cap;
}

void room_for_csrig(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.dcsrig) return;
  CallName cn("ALLRIG");
  const std::int32_t cap = grown(m.dcsrig, need);
  guarded("ALLRIG", errmes, [&] { extend(m.csrig, static_cast<std::size_t>(cap), 0); });
  m.dcsrig = cap;
}

void room_for_files(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmnfl) return;
  CallName cn("ALLFL");
  const std::int32_t cap = grown(m.mmnfl, need);
  const auto n = static_cast<std::size_t>(cap);
  guarded("ALLFL ", errmes, [&] {
    extend(m.fllnam, n, std::string(20, ' '));
    extend(m.fltyp, n, std::string(3, ' '));
    extend(m.flstat, n, ' ');
    extend(m.flanam, n, std::string(40, ' '));
    extend(m.flfm, n, ' ');
    extend(m.flrls, n, 0);
    extend(m.flsm, n, false);
    extend(m.fludst, n, ' ');
    // These two hold kFileSlots entries for each file. The resize leaves old entries at their old
    // index, so the place of a slot must not depend on the capacity, unlike in the tables of
    // relayout7.
    extend(m.afn_, n * kFileSlots, std::string(512, ' '));
    extend(m.afs_, n * kFileSlots, ' ');
    extend(m.flntru, n, 0);
    extend(m.fltempcopy, n, 'n');
    extend(m.fltoo, n, std::string(3, ' '));
    extend(m.flspsp, n, ' ');
    extend(m.fllb, n, std::string(80, ' '));
    extend(m.fludh1, n, std::string(4, ' '));
  });
  m.mmnfl = cap;
}

void room_for_sets(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmnst) return;
  CallName cn("ALLST");
  const std::int32_t cap = grown(m.mmnst, need);
  mqalst("d", cap, need, errmes);
  // MMNST is not set in this routine. It is read back after mqalst, so the columns extended here
  // follow the capacity now in force rather than the one asked for.
  const auto n = static_cast<std::size_t>(m.mmnst);
  guarded("ALLST", errmes, [&] {
    extend(m.ssz, n, -1);
    extend(m.stist, n, 0);
    extend(m.stelstorig, n, ' ');
  });
  // The per-set counts of the set expressions.
  const Mgbas1& b = mgbas1();
  // The counts are resized only when both tables are held; otherwise this step is left out.
  if (b.ntermssetexp_held && b.numsetsingleton_held) mgrantermnsing(m.mmnst, errmes);
}

void room_for_subsets(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmnss) return;
  CallName cn("ALLSS");
  const std::int32_t cap = grown(m.mmnss, need);
  mqalss("d", cap, need, errmes);
  const auto n = static_cast<std::size_t>(m.mmnss);
  guarded("ALLSS", errmes, [&] {
    extend(m.ssios, n, kUnsetSubsetMap);
    // The map starts keep their last entry, one past the subsets, at the
    // end.
    if (m.ssmpst.size() < n + 1) {
      const std::int64_t last = m.ssmpst.empty() ? 0 : m.ssmpst.back();
      if (!m.ssmpst.empty()) m.ssmpst.back() = kUnsetSubsetMap;
      m.ssmpst.resize(n + 1, kUnsetSubsetMap);
      m.ssmpst.back() = last;
    }
  });
}

void room_for_transfers(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmntr) return;
  CallName cn("MQALTR");
  const std::int32_t cap = grown(m.mmntr, need);
  const auto n = static_cast<std::size_t>(cap);
  guarded("MQALTR", errmes, [&] {
    extend(m.trhd, n, std::string(4, ' '));
    extend(m.trfln1, n, 0);
    extend(m.trfln2, n, 0);
    extend(m.trifheaderexists, n, ' ');
  });
  m.mmntr = cap;
}

void room_for_writes(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmnwr) return;
  CallName cn("MQMGALWR");
  const std::int32_t cap = grown(m.mmnwr, need);
  const auto n = static_cast<std::size_t>(cap);
  guarded("MQMGALWR", errmes, [&] {
    extend(m.wrlb, n, std::string(80, ' '));
    extend(m.wrhd, n, std::string(4, ' '));
    extend(m.wrln, n, std::string(70, ' '));
    extend(m.wrcsn, n, 0);
    extend(m.wrfln, n, 0);
    extend(m.numcvwritetable, n, 0);
    extend(m.wrvltp, n, ' ');
    extend(m.wrtp, n, ' ');
    extend(m.wrmaptp, n, ' ');
    extend(m.wrtabletype, n, ' ');
    extend(m.wrvar, n, false);
    // Both calls need the old capacity to find the old entries, so MMNWR must not change before
    // they are done.
    relayout7(m.wrarg, m.mmnwr, cap);
    relayout7(m.wrseteltisin, m.mmnwr, cap);
  });
  m.mmnwr = cap;
}

void room_for_displays(std::int32_t need, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (need <= m.mmnds) return;
  CallName cn("MGALDS");
  const std::int32_t cap = grown(m.mmnds, need);
  const auto n = static_cast<std::size_t>(cap);
  guarded("MGALDS", errmes, [&] {
    extend(m.dslb, n, std::string(80, ' '));
    extend(m.dscsn, n, 0);
    // As for the WRITE tables, MMNDS must still be the old capacity here.
    relayout7(m.dsarg, m.mmnds, cap);
    relayout7(m.dsseteltisin, m.mmnds, cap);
  });
  m.mmnds = cap;
}

}  // namespace hv
