// Allocators and value vectors of the coefficient tables.
#include "model/coef_tables.h"

#include <algorithm>
#include <memory>

#include "core/callstack.h"
#include "model/array_sizes.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

// Sizes the per-coefficient tables and manages the value vectors that belong to them. allcs sets
// up the tables through mqmgalcs; all1dxvec later gives one coefficient its vector and, through
// set_cs_extents, the extents and multipliers csarrpos needs to turn arguments into a position.
// The tables are shared through mqmgcom1, and their two-dimensional fields are laid out by the
// capacity mmncs, so a position computed with another capacity would hit the wrong entry.
Mgincf& mgincf() {
  static Mgincf m;
  return m;
}

void mqmgalcs(std::string_view action, std::int32_t desval, std::string& errmes) {
  CallName cn("MQMGALCS");
  Mqmgcom1& m = mqmgcom1();
  const TableAction act = table_action(action);
  // Must be read before grow_table changes mmncs. Growing from 100 to 150 with grow_keep resets
  // CSOW from index 100 on; other actions reset it from 0.
  const std::int32_t old = m.mmncs;
  grow_table("MQMGALCS", action, desval, 0, m.mmncs, m.cs_held, errmes, m.csnam, m.cslb, m.cstp, m.csnind,
             m.csstnp, m.cschlen, m.csiufm, m.csvodurar, m.csmpdm, m.csmpcd, m.csmptp, m.csas, m.csvrp, m.csdif,
             m.csow, m.csvpqtype);
  // CSOW starts false in every entry the old ones do not fill again.
  const std::size_t from = act == TableAction::grow_keep ? static_cast<std::size_t>(std::max(old, 0)) : 0;
  for (std::size_t c = from; c < m.csow.size(); ++c) m.csow[c] = false;
  pad_columns(12, m.csnam);
  pad_columns(80, m.cslb);
  pad_columns(2, m.csmptp);
}

void mqalcs(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALCS");
  (void)minval;  // the compiler-only arrays follow the capacity just set
  mqmgalcs(action, desval, errmes);
  Mqmgcom1& m = mqmgcom1();
  // mmncs already holds the new capacity here, so the old size of these arrays is taken from one
  // of them.
  std::int32_t held_size = static_cast<std::int32_t>(m.cslsbn.size());
  grow_table("MQALCS", action, m.mmncs, 0, held_size, m.csc_held, errmes, m.cslsbn, m.cslmdn, m.cssm);
}

void allcs(std::int32_t n, std::string& errmes) {
  CallName cn("ALLCS");
  Mqmgcom1& m = mqmgcom1();
  mqmgalcs("p", n, errmes);
  const std::int32_t cap = m.mmncs;
  std::int32_t c1 = 0;
  obtain_table("ALLCS", cap, c1, m.csp_held, errmes, m.csisallocated, m.csucisallocated, m.cssize, m.dwkpos,
               m.cschwkst, m.cssmch, m.cscalc, m.csnud, m.csrangecheckedthisstep, m.dxsinglevectargetarr,
               m.dxucsinglevectargetarr, m.dxdoublevectargetarr, m.dxucdoublevectargetarr, m.dxintvectargetarr,
               m.dxcharvectargetarr, m.dxvec_held);
  try {
    m.ucwkst.assign(static_cast<std::size_t>(std::max(cap, 0)) + 1, 0);
    // Seven columns of cap entries each, the layout at7 indexes.
    m.csdim.assign(static_cast<std::size_t>(std::max(cap, 0)) * 7, 0);
    m.csmult.assign(static_cast<std::size_t>(std::max(cap, 0)) * 7, 0);
  } catch (const std::bad_alloc&) {
    error_stop("ALLCS", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  // -1 stands until all1dxvec stores the real size.
  std::fill(m.cssize.begin(), m.cssize.end(), -1);
}

// Sizes 3, 4 and 5 give multipliers 1, 3 and 12, with 12 repeated for positions 4 to 7. The
// argument sets must already have their sizes in ssz.
void set_cs_extents(Mqmgcom1& m, std::int32_t c) {
  const std::int32_t nind = m.csnind[static_cast<std::size_t>(c - 1)];
  const std::int32_t p = m.csstnp[static_cast<std::size_t>(c - 1)];
  std::int64_t mult = 1;
  for (std::int32_t k = 1; k <= 7; ++k) {
    if (k <= nind) {
      const std::int32_t set = m.csstn[static_cast<std::size_t>(p + k - 2)];
      const std::int32_t size = m.ssz[static_cast<std::size_t>(set - 1)];
      if (k > 1) mult *= m.csdim[at7(m.mmncs, c, k - 1)];
      m.csdim[at7(m.mmncs, c, k)] = size;
      m.csmult[at7(m.mmncs, c, k)] = mult;
    } else {
      m.csdim[at7(m.mmncs, c, k)] = 1;
      m.csmult[at7(m.mmncs, c, k)] = mult;
    }
  }
}

// Action 'd' releases the old vector and then carries on into the allocation part, so together
// with doalloc it replaces the vector; 'p' skips the release.
void all1dxvec(std::string_view action, bool doalloc, bool doinit, std::int32_t csno, std::string& errmes) {
  CallName cn("ALL1DXVEC");
  Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  const bool dbl = mgbas1().usedoublec;
  const char tp = m.cstp[c];
  if (!action.empty() && action[0] == 'd') {
    if (m.csisallocated[c]) {
      if (tp != 'r' && tp != 'i' && tp != 's') {
        error_stop("ALL1DXVec", errmes, dealloc_err_id, -1);
        return;
      }
      if (!m.dxvec_held[c]) {
        error_stop("ALL1DXVec", errmes, dealloc_err_id, kTableDeallocStatus);
        return;
      }
      // All four vectors are emptied, so the release does not depend on the type or precision in
      // force.
      m.dxdoublevectargetarr[c] = {};
      m.dxsinglevectargetarr[c] = {};
      m.dxintvectargetarr[c] = {};
      m.dxcharvectargetarr[c] = {};
      m.dxvec_held[c] = false;
    }
    m.csisallocated[c] = false;
  } else if (action.empty() || action[0] != 'p') {
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected ACTION: " + std::string(action));
    error_stop("ALL1DXVec", msg, prog_err_id);
    return;
  }
  // Fills only when both the caller and the Command file ask for it. Integers take the value cut
  // towards zero, so 2.7 becomes 2.
  auto init = [&]() {
    if (!doinit || !mgincf().incflg) return;
    const float v = mgincf().incfrl;
    if (tp == 'r' && dbl) std::fill(m.dxdoublevectargetarr[c].begin(), m.dxdoublevectargetarr[c].end(), v);
    if (tp == 'r' && !dbl) std::fill(m.dxsinglevectargetarr[c].begin(), m.dxsinglevectargetarr[c].end(), v);
    if (tp == 'i')
      std::fill(m.dxintvectargetarr[c].begin(), m.dxintvectargetarr[c].end(), static_cast<std::int32_t>(v));
  };
  if (!doalloc) {
    if (!m.csisallocated[c]) {
      std::string msg = errmes;
      tf_set_message(msg, "E-Expect ThisCSNO to be allocated");
      error_stop("ALL1DXVec", msg, prog_err_id);
      return;
    }
    init();
    return;
  }
  // An existing vector keeps its values; not even the initial value is applied again.
  if (m.csisallocated[c]) return;
  const std::int64_t s = mgcvsizi8("cs", csno, errmes);
  try {
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(s, 0));
    // An oversized request is thrown as bad_alloc so that it ends in the same error as a real
    // allocation failure.
    if (!request_fits(n, tp == 'r' && dbl ? sizeof(double) : sizeof(float))) throw std::bad_alloc();
    if (tp == 'r' && dbl) m.dxdoublevectargetarr[c].assign(n, 0.0);
    if (tp == 'r' && !dbl) m.dxsinglevectargetarr[c].assign(n, 0.0f);
    if (tp == 'i') m.dxintvectargetarr[c].assign(n, 0);
  } catch (const std::bad_alloc&) {
    error_stop("ALL1DXVec", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  // A string coefficient gets no vector here and its allocated flag stays false, yet its extents
  // are still set below.
  if (tp == 'r' || tp == 'i') m.dxvec_held[c] = true;
  init();
  if (tp == 'r' || tp == 'i') {
    m.csisallocated[c] = true;
    m.cssize[c] = s;
  }
  set_cs_extents(m, csno);
}

// Positions count from 1 and a scalar is at 1. With extents 3, 4, 5 the arguments (2, 3, 4) give 2
// + 2*3 + 3*12 = 44. The arguments are not range-checked, and the multipliers must have been set
// before.
std::int64_t csarrpos(std::int32_t csno, std::span<const std::int32_t> args, std::string& errmes) {
  (void)errmes;
  const Mqmgcom1& m = mqmgcom1();
  const std::int32_t nind = m.csnind[static_cast<std::size_t>(csno - 1)];
  if (nind == 0) return 1;
  std::int64_t pos = args[0];
  for (std::int32_t k = 2; k <= nind; ++k)
    pos += static_cast<std::int64_t>(args[static_cast<std::size_t>(k - 1)] - 1) * m.csmult[at7(m.mmncs, csno, k)];
  return pos;
}

}  // namespace hv
