// Growing the WRITE and DISPLAY tables for extra statements.
#include "extra/write_room.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

namespace {

// Adds half of the old capacity, at least 8, unless `need` asks for more: capacity 10 with need 11
// gives 18, capacity 40 with need 41 gives 60, and capacity 40 with need 100 gives 100.
std::int32_t grown(std::int32_t cap, std::int32_t need) { return std::max(need, cap + std::max(cap / 2, 8)); }

template <class T>
void extend(std::vector<T>& col, std::size_t n, const T& fill) {
  // A column that is already long enough keeps its length and values; none is ever cut.
  if (col.size() < n) col.resize(n, fill);
}

// A column-major table of 7 entries per object laid out for `cap` objects.
void relayout7(std::vector<std::int32_t>& col, std::int32_t old_cap, std::int32_t cap) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(cap) * 7, 0);
  for (std::int32_t k = 0; k < 7; ++k)
    for (std::int32_t n = 0; n < old_cap; ++n) {
      // The old capacity is the old stride: growing from 2 to 10 moves argument 2 of object 1 from
      // index 2 to index 10. The check skips what a shorter or empty column does not hold, and
      // those places stay 0.
      const auto from = static_cast<std::size_t>(n + k * old_cap);
      if (from < col.size()) out[static_cast<std::size_t>(n + k * cap)] = col[from];
    }
  col.swap(out);
}

template <class G>
void guarded(const char* routine, std::string& errmes, const G& grow) {
  try {
    grow();
  } catch (const std::bad_alloc&) {
    error_stop(routine, errmes, alloc_err_id, kTableAllocStatus);
  }
}

}  // namespace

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
    relayout7(m.wrarg, m.mmnwr, cap);
    relayout7(m.wrseteltisin, m.mmnwr, cap);
  });
  // Set last, because relayout7 needs the old capacity as its stride; from here on the new one is
  // the stride of wrarg and wrseteltisin.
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
    relayout7(m.dsarg, m.mmnds, cap);
    relayout7(m.dsseteltisin, m.mmnds, cap);
  });
  m.mmnds = cap;
}

}  // namespace hv
