// Where a set's elements live: the placement of a run-time set's block in
// the element table, in set order, and the checks that end every build
// (size against the maximum, the size report, long names, and the walk
// that the blocks of the known sets tile the element table).
#include <cstdint>
#include <limits>
#include <string>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_builder.h"
#include "model/set_tables.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

bool places_names(char elst) {
  switch (elst) {
    case '=': case 'E': case 'F': case 'R': case 'i': case 'p': case 'r': return true;
    default: return false;
  }
}

}  // namespace

void mgst_place(const SetBuild& b, std::string& errmes) {
  Dxinc1& d = dxinc1();
  const bool runtime = (d.prelim && d.runtel) || (psimmod1().vodurarpass2 && d.runtel && b.oldssz == -1);
  if (!runtime || !places_names(b.elst)) return;
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::int32_t setno = b.setno;
  m.stadd[at(setno)] = d.tpstel + 1;
  const std::int32_t n = m.ssz[at(setno)];
  if (n < 0) mgst_stop(errmes, "E-SSZ(SETNO) problem", prog_err_id);
  // The names of every set so far past 4-byte positions: a table memory
  // cannot give.
  if (std::int64_t{d.tpstel} + n > std::numeric_limits<std::int32_t>::max()) {
    error_stop("MGST", errmes, alloc_err_id, 5014);
    return;
  }
  d.tpstel += n;
  mgincp(d.tpstel, el.mmel, "MMEL", errmes);
  std::int32_t later = 0;
  for (std::int32_t k = setno + 1; k <= m.numst; ++k) {
    if (m.stadd[at(k)] > 0) {
      later = k;
      break;
    }
  }
  if (later == 0) return;
  m.stadd[at(setno)] = m.stadd[at(later)];
  // From the highest block down, and within a block from its last
  // element down, so that nothing is overwritten before it moves.
  for (std::int32_t st = m.numst; st >= later; --st) {
    const std::int32_t start = m.stadd[at(st)];
    if (start <= 0) continue;
    for (std::int32_t p = start + m.stszub[at(st)] - 1; p >= start; --p) {
      el.stel[at(p + n)] = el.stel[at(p)];
      el.longstel[at(p + n)] = el.longstel[at(p)];
    }
    m.stadd[at(st)] = start + n;
  }
}

void mgst_final(const SetBuild& b, std::string& errmes) {
  Dxinc1& d = dxinc1();
  Mqmgcom1& m = mqmgcom1();
  Dxinc3& el = dxinc3();
  const std::int32_t setno = b.setno;
  const std::size_t s = at(setno);
  const std::int32_t size = m.ssz[s];
  if (!d.runtsz && size > b.szub0) {
    hv_to_out('t', 0, "\\\\n Error in specifying size of set '", tf_trim(m.stnam[s]), "'.");
    hv_to_out('t', 0, " Specified size ", std::to_string(size), " exceeds maximum size ", std::to_string(b.szub0),
              ".");
    mgst_stop(errmes, "E-Unexpected set size", user_err_id);
  }
  if (m.stadd[s] > 0) mgincp(m.stadd[s], el.mmel, "MMEL", errmes);
  hv_to_out('t', 0, "  [Set has size ", std::to_string(size), ".]");
  if (m.stelst[s] != 'u' && size > 0 && m.stadd[s] > 0) {
    for (std::int32_t k = 0; k < size; ++k) {
      const std::size_t p = at(m.stadd[s] + k);
      if (tf_len_trim(el.longstel[p]) == 0) el.longstel[p] = tf_fit(el.stel[p], 40);
    }
  }
  std::int32_t skip = 0;
  for (std::int32_t st = 1; st <= m.numst; ++st) {
    if (m.stelst[at(st)] != 'k') continue;
    const std::int32_t start = m.stadd[at(st)];
    const std::int32_t sz = m.ssz[at(st)];
    if (sz < 0 && start <= 0) continue;
    if (start != skip + 1) {
      hv_to_out('t', 0, "\\\\n %% For set number ", std::to_string(st), ", ELAD is ", std::to_string(start),
                " but it should be ", std::to_string(skip + 1), ".");
      mgst_stop(errmes, "E-ELAD,SSZ,STELST not consistent", prog_err_id);
    }
    skip += sz >= 0 ? sz : m.stszub[at(st)];
  }
  if (d.tpstel != skip) {
    hv_to_out('t', 0, "MGST, end. TPSTEL=", std::to_string(d.tpstel), ", SKIP=", std::to_string(skip));
    mgst_stop(errmes, "E-Expect TPSTEL=SKIP", prog_err_id);
  }
  m.stszub[s] = size;
}

}  // namespace hv
