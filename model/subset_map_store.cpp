// The subset-map store and its allocator.
#include "model/subset_map_store.h"

#include <new>
#include <stdexcept>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

Dxinc6& dxinc6() {
  static Dxinc6 r;
  return r;
}

void reset_subset_map_store() { dxinc6() = Dxinc6(); }

void allssm(std::string_view action, std::int64_t n, std::string& errmes) {
  CallName cn("ALLSSM");
  Dxinc6& d = dxinc6();
  // The first character alone picks the action. An empty action becomes a blank, which ends in the
  // E-Unexpected ACTION stop.
  const char a = action.empty() ? ' ' : action[0];
  if (a != 'p' && a != 'd') {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("ALLSSM", errmes, prog_err_id);
    return;
  }
  // "d" releases the store and goes on to the allocation below with the new n. It needs a held
  // store, while "p" needs one that is not held.
  if (a == 'd') {
    if (!d.held) {
      error_stop("ALLSSM", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    d.ssmp = {};
    d.held = false;
  } else if (d.held) {
    error_stop("ALLSSM", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  d.dssmp = n;
  try {
    // A refused request is thrown as bad_alloc, so it reaches the same stop as an allocation that
    // fails.
    if (!request_fits(static_cast<std::uint64_t>(n < 0 ? 0 : n), sizeof(std::int64_t))) throw std::bad_alloc();
    d.ssmp.assign(static_cast<std::size_t>(n < 0 ? 0 : n), 0);
  } catch (const std::bad_alloc&) {
    d.ssmp = {};
    error_stop("ALLSSM", errmes, alloc_err_id, kTableAllocStatus);
    return;
  } catch (const std::length_error&) {
    d.ssmp = {};
    error_stop("ALLSSM", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  // Set after the assign has succeeded. A failed "d" therefore leaves the store not held and
  // empty.
  d.held = true;
}

namespace {

// The 4-byte copies, each freed where it is allocated.
void free_copies() {
  Dxinc6& d = dxinc6();
  Mqmgcom1& m = mqmgcom1();
  d.ssmpi4 = {};
  m.ssmpsti4 = {};
  m.ssiosi4 = {};
  d.ssmpi4_held = m.ssmpsti4_held = m.ssiosi4_held = false;
}

// Makes v hold n zeros. A failure comes back as false with v empty, so the caller can stop under
// its own name; n below 1 gives an empty table and counts as success.
bool obtain_i4(std::vector<std::int32_t>& v, std::int64_t n) {
  try {
    v.assign(static_cast<std::size_t>(n < 1 ? 0 : n), 0);
  } catch (const std::bad_alloc&) {
    v = {};
    return false;
  } catch (const std::length_error&) {
    v = {};
    return false;
  }
  return true;
}

}  // namespace

// Frees the old copies and narrows the two counts first, because the narrowed capacity sizes the
// copy of the store. The three tables are then allocated at full size, and the entries in use are
// copied over their zeros.
void setupssi4(std::string& errmes) {
  static constexpr char kName[] = "SetupSSI4";
  CallName cn("SETUPSSI4");
  Dxinc6& d = dxinc6();
  Mqmgcom1& m = mqmgcom1();
  free_copies();
  hvi8toi4(d.dssmp, d.dssmpi4, errmes);
  hvi8toi4(d.nssmp, d.nssmpi4, errmes);
  if (!obtain_i4(d.ssmpi4, d.dssmpi4)) error_stop(kName, errmes, alloc_err_id, kTableAllocStatus);
  d.ssmpi4_held = true;
  // One entry more than there can be subsets, since numss + 1 starts are copied: with two subsets
  // the starts 1, 3, 6 go over, the last being one past map 2.
  if (!obtain_i4(m.ssmpsti4, static_cast<std::int64_t>(m.mmnss) + 1)) {
    error_stop(kName, errmes, alloc_err_id, kTableAllocStatus);
  }
  m.ssmpsti4_held = true;
  if (!obtain_i4(m.ssiosi4, m.mmnss)) error_stop(kName, errmes, alloc_err_id, kTableAllocStatus);
  m.ssiosi4_held = true;
  // Counts beyond the tables they count would copy past their ends.
  const auto numss = static_cast<std::size_t>(m.numss < 0 ? 0 : m.numss);
  const auto nssmp = static_cast<std::size_t>(d.nssmpi4 < 0 ? 0 : d.nssmpi4);
  if (numss + 1 > m.ssmpst.size() || numss + 1 > m.ssmpsti4.size() || numss > m.ssios.size() ||
      numss > m.ssiosi4.size() || nssmp > d.ssmp.size() || nssmp > d.ssmpi4.size()) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Subset-map counts exceed their arrays");
    error_stop(kName, msg, prog_err_id);
  }
  for (std::size_t i = 0; i < numss + 1; ++i) hvi8toi4(m.ssmpst[i], m.ssmpsti4[i], errmes);
  for (std::size_t i = 0; i < numss; ++i) hvi8toi4(m.ssios[i], m.ssiosi4[i], errmes);
  for (std::size_t i = 0; i < nssmp; ++i) hvi8toi4(d.ssmp[i], d.ssmpi4[i], errmes);
}

// Works also when nothing is held, since it just empties the tables and clears their flags.
void deallssi4(std::string& /*errmes*/) {
  CallName cn("DEALLSSI4");
  free_copies();
}

}  // namespace hv
