// Allocators and lookup of the set-mapping tables.
#include "model/mapping_tables.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/mqmgcom1.h"
#include "model/table_alloc.h"

namespace hv {

// Obtains and regrows the set-mapping tables and looks mappings up in them. With an action other
// than prepare, `mqalmf` returns at once if the tables already have room for desval. `mgallmf`
// must call it first, because the skip positions are sized by the `mmnmf` it leaves behind.
// `mgallmfval` manages the values list on its own, and `findmfnumber` searches the first `nummf`
// mappings.
void mqalmf(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes) {
  CallName cn("MQALMF");
  Mqmgcom1& m = mqmgcom1();
  if (table_action(action) != TableAction::prepare && desval <= m.mmnmf) return;
  grow_table("MQALMF", action, desval, minval, m.mmnmf, m.mf_held, errmes, m.mfdomain, m.mfcodomain,
             m.mfneededformgordx, m.mfneededhere, m.mfvodurar, m.mfvalueschecked);
}

void mgallmf(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("MGALLMF");
  Mqmgcom1& m = mqmgcom1();
  n = std::max(n, 1);
  mqalmf(action, n, n, errmes);
  const TableAction act = table_action(action);
  if (act == TableAction::grow_keep) {
    // Growing releases the old array first, so one that is not held is a deallocation error.
    if (!m.mfp_held) {
      error_stop("MGALLMF", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    m.mfskippos.clear();
    m.mfp_held = false;
  } else if (act != TableAction::prepare) {
    table_bad_action("MGALLMF", errmes);
    return;
  }
  // A local takes the size here, as `mmnmf` already belongs to the tables of `mqalmf`.
  std::int32_t cap = 0;
  obtain_table("MGALLMF", m.mmnmf, cap, m.mfp_held, errmes, m.mfskippos);
  // Skip positions are not carried over: growing resets them all to -1 too.
  std::fill(m.mfskippos.begin(), m.mfskippos.end(), -1);
}

void mgallmfval(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("MGALLMFVAL");
  Mqmgcom1& m = mqmgcom1();
  const TableAction act = table_action(action);
  std::vector<std::int32_t> saved;
  if (act == TableAction::grow_keep) {
    if (!m.mfval_held) {
      error_stop("MGALLMFVAL", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    // Only the entries that fit the new size are kept.
    const auto keep = static_cast<std::size_t>(std::clamp(m.topmfvaluesarray, 0, std::max(n, 1)));
    // With 30 entries in use and n 20, the first 20 are saved.
    saved.assign(m.mfvaluesarray.begin(), m.mfvaluesarray.begin() + static_cast<std::ptrdiff_t>(keep));
    m.mfvaluesarray.clear();
    m.mfval_held = false;
  } else if (act != TableAction::prepare) {
    table_bad_action("MGALLMFVAL", errmes);
    return;
  }
  obtain_table("MGALLMFVAL", std::max(n, 1), m.dimmfvaluesarray, m.mfval_held, errmes, m.mfvaluesarray);
  // The fill has to come before the saved entries are copied back, or it would wipe them out.
  std::fill(m.mfvaluesarray.begin(), m.mfvaluesarray.end(), -1);
  if (act == TableAction::prepare) {
    m.topmfvaluesarray = 0;
  } else {
    std::copy(saved.begin(), saved.end(), m.mfvaluesarray.begin());
  }
}

void findmfnumber(std::int32_t domain, std::int32_t codomain, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, std::string& errmes) {
  (void)errmes;
  const Mqmgcom1& m = mqmgcom1();
  found = false;
  mfno = 0;
  const std::string_view rest = neededfor.size() > 1 ? neededfor.substr(1) : std::string_view();
  // Only blanks may follow the code letter: "m  " is looked up as 'm', while "mx" is reported as
  // not found.
  if (rest.find_first_not_of(' ') != std::string_view::npos) return;
  const char code = neededfor.empty() ? ' ' : neededfor[0];
  // The lowest matching number wins; mfno counts from 1 and stays 0 when nothing matches.
  for (std::int32_t k = 1; k <= m.nummf; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    if (m.mfdomain[i] == domain && m.mfcodomain[i] == codomain && m.mfneededformgordx[i] == code) {
      found = true;
      mfno = k;
      return;
    }
  }
}

}  // namespace hv
