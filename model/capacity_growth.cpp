// Capacity growth of the element-name table, the index value stack and the
// subset-map store.
#include "model/capacity_growth.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"

namespace hv {

namespace {

// Enlarges a table by copying its used entries aside, allocating it anew, copying the entries back
// and only then recording the new capacity. The index value stack is instead handed to its own
// allocator in one call. This helper can return to its caller, so each use of it ends the calling
// function.
void stop_problem(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
}

}  // namespace

void mgincp(std::int32_t minsiz, std::int32_t curval, std::string_view dname, std::string& errmes) {
  CallName cn("MGINCP");
  if (curval >= minsiz) return;
  if (dname == "MMEL") {
    Dxinc3& d = dxinc3();
    // curval also says how many entries to save from both name columns, so it has to agree with
    // the table's capacity.
    if (curval != d.mmel) return stop_problem("MGINCP", errmes, "E-curval/MMEL problem");
    // 3/2 of the capacity in 4-byte arithmetic, wrapping as it does.
    const auto triple = static_cast<std::int32_t>(3u * static_cast<std::uint32_t>(curval));
    // From 1000 with a need of 1200 this gives 1500; with a need of 2000 it gives 2000. At
    // 1000000000 the tripled value wraps to a negative number and the need wins.
    const std::int32_t newcap = std::max(minsiz, triple / 2);
    std::vector<std::string> stel, longstel;
    try {
      stel.assign(d.stel.begin(), d.stel.begin() + curval);
      longstel.assign(d.longstel.begin(), d.longstel.begin() + curval);
    } catch (const std::bad_alloc&) {
      error_stop("MGINCP", errmes, alloc_err_id);
      return;
    }
    allel(d.el_held ? "d" : "p", newcap, errmes);
    std::copy(stel.begin(), stel.end(), d.stel.begin());
    std::copy(longstel.begin(), longstel.end(), d.longstel.begin());
    d.mmel = newcap;
    d.mmeli8 = newcap;
    return;
  }
  if (dname == "Dim_IINS_Values_Stack") {
    Dxinc3& d = dxinc3();
    if (curval != d.dim_iins_values_stack)
      return stop_problem("MGINCP", errmes, "E-curval/Dim_IINS_Values_Stack problem");
    // For a need of 300 this passes 600 and 300.
    mgaiinsvsk("d", 2 * minsiz, minsiz, errmes);
    return;
  }
  stop_problem("MGINCP", errmes, "E-Unexpected DNAME '" + std::string(dname) + "'");
}

void mgincpi8(std::int64_t minsiz, std::int64_t curval, std::string_view dname, std::string& errmes) {
  CallName cn("MGINCPI8");
  if (curval >= minsiz) return;
  if (dname != "DSSMP") return stop_problem("MGINCPI8", errmes, "E-Unexpected DNAME '" + std::string(dname) + "'");
  Dxinc6& d = dxinc6();
  if (curval != d.dssmp) return stop_problem("MGINCPI8", errmes, "E-curval/DSSMP problem");
  // Multiplying as unsigned makes an overflow wrap, where signed arithmetic would be undefined.
  // The maximum below then still yields at least the need.
  const auto triple = static_cast<std::int64_t>(3u * static_cast<std::uint64_t>(curval));
  const std::int64_t newcap = std::max(minsiz, triple / 2);
  std::vector<std::int64_t> kept;
  try {
    kept.assign(d.ssmp.begin(), d.ssmp.begin() + curval);
  } catch (const std::bad_alloc&) {
    error_stop("MGINCPI8", errmes, alloc_err_id);
    return;
  }
  allssm(d.held ? "d" : "p", newcap, errmes);
  std::copy(kept.begin(), kept.end(), d.ssmp.begin());
  d.dssmp = newcap;
}

}  // namespace hv
