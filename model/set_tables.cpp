// Allocators of the set, subset and element tables.
#include "model/set_tables.h"

#include <algorithm>
#include <memory>

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

// Holds the element-name and work-array records, each created on first use, and sizes the set,
// subset and element tables on request. The "mq" routines grow the compiler-side arrays, while
// allst and allss call them first and then give the program-side arrays the same capacity. In
// allst, allss, allel and allcow a "d" action empties the program-side arrays before obtaining
// them again, so their old contents are lost. Such a request needs arrays already obtained with
// "p".
Dxinc3& dxinc3() {
  static const std::unique_ptr<Dxinc3> d = std::make_unique<Dxinc3>();
  return *d;
}

Dxinc8& dxinc8() {
  static const std::unique_ptr<Dxinc8> d = std::make_unique<Dxinc8>();
  return *d;
}

void reset_set_neighbours() {
  // The records are overwritten in place, so references to them stay good, but their vectors
  // become empty and their held flags false; the next request must be a "p".
  dxinc3() = Dxinc3();
  dxinc8() = Dxinc8();
}

namespace {
// A grow-only request that asks for no more room returns at once.
bool nothing_to_grow(std::string_view action, std::int32_t desval, std::int32_t cap) {
  return table_action(action) != TableAction::prepare && desval <= cap;
}

// The program-side arrays of `allst`/`allss`: "p" obtains, "d" releases and
// obtains again; other letters stop.
template <class... V>
bool program_side(std::string_view routine, std::string_view action, std::int32_t n, std::int32_t& cap, bool& held,
                  std::string& errmes, V&... arrays) {
  const TableAction act = table_action(action);
  // Actions that start with "dnc" fall through to the refusal below, since these arrays are
  // rebuilt and their contents cannot be kept.
  if (act == TableAction::grow_keep && action.substr(0, 3) != "dnc") {
    if (!held) {
      error_stop(routine, errmes, dealloc_err_id, kTableDeallocStatus);
      return false;
    }
    ((arrays = V{}), ...);
    held = false;
  } else if (act != TableAction::prepare) {
    table_bad_action(routine, errmes);
    return false;
  }
  // A local copy is passed, so the capacity settled by the compiler-side routine is not changed
  // through this call.
  std::int32_t c = cap;
  obtain_table(routine, n, c, held, errmes, arrays...);
  return true;
}
}  // namespace

void mqalst(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALST");
  Mqmgcom1& m = mqmgcom1();
  if (nothing_to_grow(action, desval, m.mmnst)) return;
  // Taken before grow_table changes mmnst, because it marks where the new entries begin.
  const std::int32_t old = m.mmnst;
  grow_table("MQALST", action, desval, minval, m.mmnst, m.st_held, errmes, m.stnam, m.stszub, m.stnamedby,
             m.stszst, m.stadd, m.stelst, m.stszcn, m.stelfn, m.stelhd, m.sttp, m.stvodurar, m.stiscn, m.stiecn,
             m.stisin, m.stiein, m.stistm, m.stlb);
  pad_columns(12, m.stnam);
  pad_columns(4, m.stelhd);
  pad_columns(6, m.stistm);
  pad_columns(80, m.stlb);
  // When a table of 100 sets grows to 150 with its contents kept, 'u' goes into entries 101 to 150
  // and the first 100 keep their marks. Otherwise the marking starts at the first entry.
  const std::size_t from = table_action(action) == TableAction::grow_keep ? static_cast<std::size_t>(old) : 0;
  for (std::size_t s = from; s < m.stnamedby.size(); ++s) m.stnamedby[s] = 'u';
}

void allst(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("ALLST");
  Mqmgcom1& m = mqmgcom1();
  n = std::max(n, 1);
  mqalst(action, n, n, errmes);
  // mmnst may exceed n when the table was already larger, so the program-side arrays follow the
  // capacity and not the request.
  std::int32_t cap = m.mmnst;
  if (!program_side("ALLST", action, m.mmnst, cap, m.stp_held, errmes, m.ssz, m.stist, m.stelstorig)) return;
  std::fill(m.ssz.begin(), m.ssz.end(), -1);
}

void mqalss(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALSS");
  Mqmgcom1& m = mqmgcom1();
  if (nothing_to_grow(action, desval, m.mmnss)) return;
  grow_table("MQALSS", action, desval, minval, m.mmnss, m.ss_held, errmes, m.ssltsn, m.ssbgsn, m.ssenfn, m.ssenhd,
             m.sstp, m.ssvodurar);
  pad_columns(4, m.ssenhd);
}

void allss(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("ALLSS");
  Mqmgcom1& m = mqmgcom1();
  n = std::max(n, 1);
  mqalss(action, n, n, errmes);
  std::int32_t cap = m.mmnss;
  if (!program_side("ALLSS", action, m.mmnss, cap, m.ssp_held, errmes, m.ssios)) return;
  // The map starts have one entry more than there are subsets.
  try {
    m.ssmpst.assign(static_cast<std::size_t>(m.mmnss) + 1, 0);
  } catch (const std::bad_alloc&) {
    error_stop("ALLSS", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  std::fill(m.ssios.begin(), m.ssios.end(), kUnsetSubsetMap);
  // The extra last entry stays 0. With room for three subsets, entries 1 to 3 get the unset mark
  // and entry 4 does not.
  std::fill(m.ssmpst.begin(), m.ssmpst.end() - 1, kUnsetSubsetMap);
}

void allel(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("ALLEL");
  Dxinc3& d = dxinc3();
  const TableAction act = table_action(action);
  if (act == TableAction::grow_keep && action.substr(0, 3) != "dnc") {
    if (!d.el_held) {
      error_stop("ALLEL", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    d.stel.clear();
    d.longstel.clear();
    d.el_held = false;
  } else if (act != TableAction::prepare) {
    table_bad_action("ALLEL", errmes);
    return;
  }
  n = std::max(n, 1);
  obtain_table("ALLEL", n, d.mmel, d.el_held, errmes, d.stel, d.longstel);
  // The 64-bit copy of the capacity must follow mmel whenever this routine changes it.
  d.mmeli8 = d.mmel;
  pad_columns(12, d.stel);
  pad_columns(40, d.longstel);
}

// Passes the request straight to grow_table; unlike mqalst and mqalss, it has no early return of
// its own for a request that fits.
void mgaiinsvsk(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MGAIINSVSK");
  Dxinc3& d = dxinc3();
  grow_table("MQAIINSVSK", action, desval, minval, d.dim_iins_values_stack, d.iins_held, errmes,
             d.iins_values_stack);
}

// Works as allel does for its table, except that n is passed on as given, without being raised to
// 1.
void allcow(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("ALLCOW");
  Dxinc8& d = dxinc8();
  const TableAction act = table_action(action);
  if (act == TableAction::grow_keep && action.substr(0, 3) != "dnc") {
    if (!d.held) {
      error_stop("ALLCOW", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    d.rcow.clear();
    d.held = false;
  } else if (act != TableAction::prepare) {
    table_bad_action("ALLCOW", errmes);
    return;
  }
  obtain_table("ALLCOW", n, d.drcow, d.held, errmes, d.rcow);
}

}  // namespace hv
