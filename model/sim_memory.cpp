// Elements and work positions of a simulation's coefficients and variables.
#include "model/sim_memory.h"

#include <algorithm>
#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/mqmgcom1.h"
#include "model/size_checks.h"
#include "model/table_queries.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {
// Totals the elements a simulation needs, reports them, then lays out the work positions. The
// first passes over the mqmgcom1 tables give 64-bit totals; when runtcs is set, later passes over
// the same tables assign positions and 4-byte counts, and the sums are compared with the first
// ones. Results leave through sizes and through the position arrays in the tables.
constexpr char kName[] = "MGAPR3";

// Builds the message in a copy, so errmes keeps its text; the abort upholds noreturn should
// error_stop come back.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(kName, msg, prog_err_id);
  std::abort();
}

// Turns a 1-based table number into an index; n must be at least 1.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Case matters: 'b' and 'B' both count as results, but step 7 leaves 'B' out of cbcomp and
// rowsplusb.
bool in_simulation(char st) { return st == 'c' || st == 'b' || st == 'B'; }

str i8(std::int64_t n) { return str_from_int8(n); }
}  // namespace

void mgapr3(std::string_view caller, bool didpre, bool runtcs, bool simulates, bool ucshm, std::int32_t xmnrow,
            SimMemorySizes& sizes, std::string& errmes) {
  CallName cn(kName);
  sizes = SimMemorySizes();
  if (!simulates) return;
  Mqmgcom1& m = mqmgcom1();
  const bool interpreter = caller.substr(0, 2) == "dx";

  // 1. Coefficients needed during the simulation, and the updated ones.
  std::int64_t drcmem = 0, dicmem = 0, ucmem = 0;
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    // Step 6 has no such exclusion, so an updated coefficient skipped here makes the totals differ
    // and stops the run there.
    if (m.csvodurar[at(c)] == 'y') continue;
    const std::int64_t n = mgcvsizi8("cs", c, errmes);
    // The two tests are independent: a coefficient both needed and updated counts in both totals.
    // String coefficients add nothing to the real and integer ones.
    if (m.cssmch[at(c)] == 'y') {
      const char tp = m.cstp[at(c)];
      if (tp == 'r') drcmem += n;
      else if (tp == 'i') dicmem += n;
      else if (tp != 's') stop(errmes, std::string("E-Unexpected CSTP: ") + tp);
    }
    if (m.csiufm[at(c)] == 'y') {
      ucmem += n;
      if (ucshm) stop(errmes, "E-Expect UCSHM to be false");
    }
  }

  // 2. The simulation results.
  std::int64_t smres = 0;
  for (std::int32_t v = 1; v <= m.numvc; ++v)
    if (in_simulation(m.vcstat[at(v)])) smres += mgcvsizi8("vc", v, errmes);
  const std::int64_t tmem = drcmem + dicmem + ucmem + smres;
  sizes.ucmem = ucmem;
  sizes.smres = smres;

  // 3. What they come to.
  if (mgdebg().on(97)) {
    hv_to_out('t', 0, " DRCMEM=", i8(drcmem), ", DICMEM=", i8(dicmem));
    hv_to_out('t', 0, " DUCMEMI8=", i8(ucmem), ", XSMRESI8=", i8(smres));
    hv_to_out('t', 0, " TMEM=", i8(tmem));
  }
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  if (isrpt) {
    hv_to_out('f', rptun, "TPRCM = ", i8(drcmem));
    hv_to_out('f', rptun, "TPICM = ", i8(dicmem));
    hv_to_out('f', rptun, "TPUCM = ", i8(ucmem));
    hv_to_out('f', rptun, "XSMRES = ", i8(smres));
    hv_to_out('f', rptun, "TMEM = ", i8(tmem));
  }

  // 4. The caller must be the program it says it is.
  std::string prname(8, ' ');
  hvprn(prname);
  // Only callers starting with "dx" or "mg" are tested.
  if ((interpreter && !tf_equal(prname, "DORPAX")) || (caller.substr(0, 2) == "mg" && !tf_equal(prname, "MGPROG")))
    stop(errmes, "E-Unexpected PRNAME " + std::string(tf_trim(prname)));

  // 5. Work positions are settled only when the coefficient sizes are.
  if (!interpreter && !runtcs) return;
  if (!didpre) stop(errmes, "E-Expect DIDPRE to be true here");
  if (!runtcs) return;

  // 6. Starts of the simulation variables and of the updated coefficients.
  setupvcwkst(errmes);
  std::int64_t records = 0, updated = 0;
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    if (m.csiufm[at(c)] != 'y') {
      m.dwkpos[at(c)] = 0;
      continue;
    }
    // Starts are 1-based, and 0 marks a coefficient that is not updated. If the first updated one
    // takes 3 records, it starts at 1 and the next at 4.
    m.dwkpos[at(c)] = records + 1;
    records += mgcsmr(c, errmes);
    const std::int64_t n = mgcvsizi8("cs", c, errmes);
    updated += n;
    sizes.largestuc = std::max(sizes.largestuc, n);
  }
  if (updated != ucmem) stop(errmes, "E-Expect TPUCMI8=XUCMEM");

  // 7. The counts of the condensed system, as 4-byte integers.
  std::int32_t cb = 0, rowsplusb = xmnrow, results = 0;
  for (std::int32_t v = 1; v <= m.numvc; ++v) {
    const char st = m.vcstat[at(v)];
    if (!in_simulation(st)) continue;
    const std::int64_t n = mgcvsizi8("vc", v, errmes);
    if (st == 'c' || st == 'b') cb = plus_i4(cb, n);
    if (st == 'b') rowsplusb = plus_i4(rowsplusb, n);
    results = plus_i4(results, n);
  }
  sizes.cbcomp = cb;
  sizes.rowsplusb = rowsplusb;
  // The 4-byte sum wraps past 2147483647 and then differs from the 64-bit smres, so this also
  // catches results too many for 4-byte counts.
  if (interpreter && results != smres) stop(errmes, "E-XXSMRS problem");
}

}  // namespace hv
