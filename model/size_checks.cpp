// Coefficient element totals, string-store places and the mapping-value
// store, as the preliminary and VoduRar passes size them.
#include "model/size_checks.h"

#include <algorithm>
#include <cstdlib>

#include "core/callstack.h"
#include "core/max_int.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/array_sizes.h"
#include "model/coef_tables.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/string_store.h"
#include "model/subset_map_store.h"
#include "model/table_alloc.h"

namespace hv {

namespace {
// Sizes the coefficient stores for one of two passes and prepares the store of mapping values.
// With prelim, mgapr1 takes the coefficients whose csvodurar is 'n' and the main string store;
// otherwise those with 'y' and the ps store, each pass having its own totals. A total is kept as
// an integer and as a double, because a 4-byte integer can wrap while the double still shows the
// true magnitude. For the interpreter both are compared with size_limit, and an excess gives a
// warning, not a stop.
constexpr char kName[] = "MGAPR1";

[[noreturn]] void stop(const char* routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, cls);
  std::abort();
}

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// The interpreter's warning that one of its value stores would be larger
// than it can index.
void warn_large_store(std::string_view name, const SizeLimit& lim, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n %% Size of ", name, " exceeds ", str_from_int(lim.maxint),
            ". This is not allowed with DORPAX.");
  manreftt("hvd9.4.1.2", "[See section 4.1.2 of HVD-9.]", errmes);
  hv_to_out('t', 0, "%%WARNING. Important array large for DORPAX");
}

// Room for the values of the set mappings that this kind of program
// computes.
std::int32_t mapping_value_room(bool prelim) {
  const Mqmgcom1& m = mqmgcom1();
  // Leaves the store with a single entry, whatever mappings the tables hold.
  if (m.haveconvertediinstosums) return 1;
  const Mgbas1& b = mgbas1();
  const char letter = (!b.ismgprog && b.isdorpax) ? kMappingForInterpreter : kMappingForModelProgram;
  std::int32_t room = 0;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    if (m.igtp[at(g)].substr(0, 2) != "mf") continue;
    // The preliminary pass leaves out mappings whose igvodurar is not 'n'; the other pass counts
    // those of either kind.
    if (prelim && m.igvodurar[at(g)] != 'n') continue;
    const std::int32_t mf = m.igtbn[at(g)];
    // A mapping needs one value per element of its domain set, so domains of 3 and 4 elements give
    // a room of 7.
    if (m.mfneededformgordx[at(mf)] == letter) room = plus_i4(room, m.ssz[at(m.mfdomain[at(mf)])]);
  }
  return room;
}
}  // namespace

CoefElementTotals& coef_element_totals() {
  static CoefElementTotals r;
  return r;
}

void reset_coef_element_totals() { coef_element_totals() = CoefElementTotals(); }

// Adds in unsigned arithmetic, so overflow wraps instead of being undefined: 2147483647 + 1 gives
// -2147483648. Only the low 32 bits of b count, so adding 4294967296 changes nothing.
std::int32_t plus_i4(std::int32_t a, std::int64_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Wraps in the same way. 65536 * 65536 gives 0, so a result that is not negative does not prove
// that the product fitted.
std::int32_t times_i4(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

SizeLimit size_limit(const char* routine, std::string& errmes) {
  bool isint = false;
  SizeLimit lim;
  lim.maxint = platform_max_int(isint, errmes);
  if (!isint) stop(routine, errmes, "E-Expect integer from max int call", prog_err_id);
  // The margin is 1 percent, worked out in single precision: for a maxint of 2147483647 the
  // threshold is about 2.169e9.
  lim.threshold = static_cast<double>(static_cast<float>(lim.maxint) * 1.01f);
  return lim;
}

void mgapr1(bool prelim, bool& didpre, std::string& errmes) {
  CallName cn(kName);
  Mqmgcom1& m = mqmgcom1();
  CoefElementTotals& t = coef_element_totals();
  ChcsStore& chars = prelim ? string_stores().main : string_stores().ps;
  const bool interpreter = mgbas1().isdorpax;
  const SizeLimit lim = size_limit(kName, errmes);

  didpre = true;
  // Clears only this pass's totals, so those of the other pass survive.
  if (prelim) {
    t.tprcm = 0;
    t.tprcmdouble = 0.0;
    t.tpicm = 0;
    t.tpicmdouble = 0.0;
  } else {
    t.tprcmps = 0;
    t.tprcmpsdouble = 0.0;
    t.tpicmps = 0;
    t.tpicmpsdouble = 0.0;
  }
  chars.tp = 0;

  const char wanted = prelim ? 'n' : 'y';
  for (std::int32_t c = 1; c <= m.numcs; ++c) {
    if (m.csvodurar[at(c)] != wanted) continue;
    set_cs_extents(m, c);
    const std::int64_t n = mgcvsizi8("cs", c, errmes);
    switch (m.cstp[at(c)]) {
      case 'r':
        // The preliminary real total is 64-bit and adds directly; the other totals are 4-byte and
        // go through plus_i4.
        if (prelim) t.tprcm += n;
        else t.tprcmps = plus_i4(t.tprcmps, n);
        (prelim ? t.tprcmdouble : t.tprcmpsdouble) += static_cast<double>(n);
        break;
      case 'i':
        if (prelim) t.tpicm = plus_i4(t.tpicm, n);
        else t.tpicmps = plus_i4(t.tpicmps, n);
        (prelim ? t.tpicmdouble : t.tpicmpsdouble) += static_cast<double>(n);
        break;
      case 's':
        // The start is one past the elements placed so far: string coefficients of 12 and 3
        // elements start at 1 and 13, leaving tp at 15.
        m.cschwkst[at(c)] = static_cast<std::int32_t>(chars.tp + 1);
        chars.tp += n;
        break;
      default:
        stop(kName, errmes, std::string("E-Unexpected CSTP: ") + m.cstp[at(c)], prog_err_id);
    }
    if (!interpreter) continue;
    // The 8-byte real total can only be over by its double.
    const bool real_over = prelim ? t.tprcm < 0 || t.tprcmdouble > lim.threshold
                                  : lim.too_large(t.tprcmps, t.tprcmpsdouble);
    const bool int_over = prelim ? lim.too_large(t.tpicm, t.tpicmdouble) : lim.too_large(t.tpicmps, t.tpicmpsdouble);
    // The running totals are tested after each coefficient, so the warning can repeat. When both
    // are over, the integer store is the one named.
    if (int_over) warn_large_store(prelim ? "ICMEM" : "ICMEMPS", lim, errmes);
    else if (real_over) warn_large_store(prelim ? "RCMEM" : "RCMEMPS", lim, errmes);
  }

  // Closes the list with one past the last used position, so ssmpst needs room for numss + 1
  // entries.
  m.ssmpst[at(m.numss + 1)] = dxinc6().nssmp + 1;

  if (prelim) {
    if (!m.mfval_held) {
      error_stop(kName, errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    // Drops the old store and its held flag before mgallmfval obtains one of the new size.
    m.mfvaluesarray.clear();
    m.mfval_held = false;
    m.dimmfvaluesarray = 0;
  } else if (!psimmod1().vodurarpass1) {
    return;
  }

  const std::int32_t room = mapping_value_room(prelim);
  if (prelim) {
    mgallmfval("p", room, errmes);
    m.topmfvaluesarray = 0;
    // Must follow mgallmfval: before it the values array is empty, and a fill would do nothing.
    std::fill(m.mfvaluesarray.begin(), m.mfvaluesarray.end(), -1);
    std::fill(m.mfskippos.begin(), m.mfskippos.end(), -1);
    // With no mappings there is nothing to compute, so the flag starts out true.
    m.mfalldonefstpas = m.nummf == 0;
  } else {
    // Here the top position, the values and the skip positions are not reset by this routine.
    mgallmfval("d", room, errmes);
  }
}

}  // namespace hv
