// SUBSET statements, the reservation of subset maps and the count of
// SUBSET statements.
#include "model/subset_statements.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "cmf/data_files.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/map_checks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_checks.h"
#include "model/subset_map_store.h"
#include "model/subset_relation.h"

namespace hv {

namespace {

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

constexpr char kMgniss[] = "MGNISS";
constexpr char kMgiss[] = "MGISS";

// Sets the text and stops with class cls. The abort keeps the noreturn promise even if error_stop
// comes back.
[[noreturn]] void stop(const char* name, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(name, errmes, cls);
  std::abort();
}

std::string trimmed(std::string_view s) { return std::string(tf_trim(s)); }

// Steps shared by both kinds of small set: the once-only guard, the pass
// rule and the message. Returns the subset number, or 0 when the statement
// is not carried out now; the routine's name is pushed when it is.
std::int32_t start_statement(const char* name, std::int32_t igno, std::string& errmes) {
  dict_str_int& checked = map_checks();
  const str key = map_check_key_statement(igno);
  if (dict_str_int_haskey(checked, key)) return 0;
  callinfo_push(name);
  const Mqmgcom1& m = mqmgcom1();
  if (m.igtp[at(igno)] != "ss") stop(name, errmes, "E-Expect subset", prog_err_id);
  const std::int32_t ssno = m.igtbn[at(igno)];
  const Dxinc1& d1 = dxinc1();
  bool doit = true;
  switch (m.igvodurar[at(igno)]) {
    case 'n':
      // In the first pass an ordinary statement runs unless dopre is set without prelim; in a
      // later pass it needs both.
      doit = mgrun1().fstpas ? !(d1.dopre && !d1.prelim) : (d1.prelim && d1.dopre);
      break;
    case 'y':
      doit = psimmod1().vodurarpass2;
      break;
    default:
      break;
  }
  if (!doit) {
    // Popped here because the callers return at once on 0, without a pop of their own.
    callinfo_pop(name);
    return 0;
  }
  // Recorded when the statement is certain to run, so one put off in this pass stays open for a
  // later pass.
  dict_str_int_set(checked, key, 1);
  hv_to_out('t', 0, "'", trimmed(m.stnam[at(m.ssltsn[at(ssno)])]), "' as a subset of '",
            trimmed(m.stnam[at(m.ssbgsn[at(ssno)])]), "'");
  return ssno;
}

// Reserves the stretch of subset ssno at the end of the store: start
// NSSMP+1, room for max(n, 1) entries, n entries taken, all of them 0.
void reserve(std::int32_t ssno, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc6& d6 = dxinc6();
  const std::int64_t n = m.ssz[at(m.ssltsn[at(ssno)])];
  // The small set is built before its SUBSET statement (the Table file's
  // rules see to it for the model's own statements).
  if (n < 0) stop(kMgniss, errmes, "E-Size of the small set not known", prog_err_id);
  const std::int64_t old = d6.nssmp;
  m.ssmpst[at(ssno)] = old + 1;
  // Room for at least one entry keeps the start inside the capacity even for an empty small set.
  // With 5 entries in use and n 0, the start is 6, the capacity at least 6, and the count in use
  // stays 5.
  mgincpi8(old + std::max<std::int64_t>(n, 1), d6.dssmp, "DSSMP", errmes);
  std::fill_n(d6.ssmp.begin() + old, n, 0);
  d6.nssmp = old + n;
}

// The stretch of subset ssno must lie within the entries in use.
std::int64_t checked_skip(const char* name, std::int32_t ssno, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const std::int64_t start = m.ssmpst[at(ssno)];
  const std::int64_t n = m.ssz[at(m.ssltsn[at(ssno)])];
  // A start below 1 means nothing has been reserved. An empty set whose start is one past the
  // entries in use passes: start 6 with n 0 and 5 in use gives 5, which is not above 5.
  if (start < 1 || start - 1 + n > dxinc6().nssmp) stop(name, errmes, "E-SSMPST outside the subset-map store", prog_err_id);
  // The number of entries ahead of the stretch, so that element i is store entry skip + i.
  return start - 1;
}

}  // namespace

// Reserves in the pass that fills this kind of subset: prelim for flag 'n', vodurarpass2 for 'y'.
// A start of 1 or more means the stretch exists already, so calling this again does not take a
// second one.
void mgniss2(std::int32_t ssno, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  const char vr = m.ssvodurar[at(ssno)];
  const bool fills = (dxinc1().prelim && vr == 'n') || (psimmod1().vodurarpass2 && vr == 'y');
  if (!fills || m.ssmpst[at(ssno)] >= 1) return;
  reserve(ssno, errmes);
}

// Reserves the stretch if it is still needed, then fills it in one of three ways chosen by sstp.
// The store may grow during the reservation, so positions in it are worked out afterwards.
void mgniss(std::int32_t igno, std::string& errmes) {
  const std::int32_t ssno = start_statement(kMgniss, igno, errmes);
  if (ssno == 0) return;
  mgniss2(ssno, errmes);
  Mqmgcom1& m = mqmgcom1();
  const char tp = m.sstp[at(ssno)];
  const std::int32_t sn = m.ssltsn[at(ssno)], bn = m.ssbgsn[at(ssno)];
  // Kind "s" is normally filled along a chain of earlier subsets. It goes by names instead when
  // both sets have 'k' in stelst and debug switch 243 is on.
  const bool by_names = tp == 'e' || (tp == 's' && m.stelst[at(sn)] == 'k' && m.stelst[at(bn)] == 'k' && mgdebg().on(243));
  if (tp == 's' && !by_names) {
    std::vector<std::int32_t> chain(200);
    std::int32_t level = 0;
    // The search stops at declaration ssno - 1, so the statement cannot serve as its own proof.
    // For an ordinary subset the VoduRar declarations are left out of the chain.
    const bool yes =
        mqsmis_model(sn, bn, m.ssvodurar[at(ssno)] == 'n', ssno - 1, level, chain, "MSSDEC declared in HVBAS1", errmes);
    if (!yes) stop("MGNISS", errmes, "E-Expect subset in ThisSSTP=\"s\" case", prog_err_id);
    // Level 1 means the same pair was already declared directly by an earlier statement, which
    // kind "s" does not accept.
    if (level == 1) stop("MGNISS", errmes, "E-Expect LEVEL>1 ThisSSTP=\"s\" case", prog_err_id);
    // carry_up_chain indexes the store with these starts, so each map on the chain must have been
    // reserved before.
    for (std::int32_t k = 1; k <= level; ++k)
      if (m.ssmpst[at(chain[at(k)])] <= 0) stop("MGNISS", errmes, "E-Unexpected SSMPST when SSTP=\"s\"", prog_err_id);
    const std::int64_t skip = checked_skip("MGNISS", ssno, errmes);
    Dxinc6& d6 = dxinc6();
    // With A = {e1, e6}, B = {e5, e2, e6, e1} and C = e1 to e6, element 1 of A is at 4 in B and so
    // at 1 in C, and element 2 is at 3 and then 6. The map of A in C becomes 1, 6.
    for (std::int32_t i = 1; i <= m.ssz[at(sn)]; ++i) d6.ssmp[at(skip + i)] = carry_up_chain('n', level, chain, i);
  } else if (by_names || tp == 'n') {
    // Also reserves where mgniss2 held back because the subset's flag did not match the pass.
    if ((dxinc1().prelim || psimmod1().vodurarpass2) && m.ssmpst[at(ssno)] <= 0) reserve(ssno, errmes);
    const std::int64_t skip = checked_skip("MGNISS", ssno, errmes);
    if (by_names) {
      mgssel(sn, bn, skip, errmes);
    } else {
      Mgrun1& r = mgrun1();
      mgssen(m.ssenfn[at(ssno)], r.lfnord, r.rdfsno, r.rdun, m.ssenhd[at(ssno)], m.ssz[at(sn)], m.ssz[at(bn)], skip,
             errmes);
    }
  } else if (tp != 'f') {
    stop("MGNISS", errmes, std::string("E-Unexpected ThisSSTP: ") + tp, prog_err_id);
  }
  callinfo_pop(kMgniss);
}

// An intertemporal subset is an unbroken run of its big set, so one offset gives the place of each
// element. The offset comes from matching names for 'f' and '=', and from the difference of the
// two stist values for 'i'.
void mgiss(std::int32_t igno, std::string& errmes) {
  const std::int32_t ssno = start_statement(kMgiss, igno, errmes);
  if (ssno == 0) return;
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t sn = m.ssltsn[at(ssno)], bn = m.ssbgsn[at(ssno)];
  const std::string s = trimmed(m.stnam[at(sn)]), b = trimmed(m.stnam[at(bn)]);
  const char elst = m.stelstorig[at(sn)];
  if (elst == 'f' || elst == '=') {
    const std::vector<std::string>& stel = dxinc3().stel;
    const std::int32_t a1 = m.stadd[at(sn)], a2 = m.stadd[at(bn)], nb = m.ssz[at(bn)];
    // Position in STEL of a name among the big set's elements, 0 if absent.
    const auto find = [&](const std::string& name) -> std::int64_t {
      // Case is ignored, so "Y2" finds "y2". Positions in STEL count from 1, which leaves 0 free
      // to mean absent.
      for (std::int32_t j = 0; j < nb; ++j)
        if (tf_equal_ic(stel[at(a2 + j)], name)) return a2 + j;
      return 0;
    };
    // An empty small set has no first element and takes the stop below.
    const std::int64_t first = m.ssz[at(sn)] > 0 ? find(stel[at(a1)]) : 0;
    if (first == 0) stop("MGISS", errmes, "E-Element not found", prog_err_id);
    // Counts from 0: with the big set y1 to y4 and the small set y2, y3, the offset is 1, and
    // element k of the small set is element k + 1 of the big one.
    m.ssios[at(ssno)] = first - a2;
    std::int64_t prev = 0;
    for (std::int32_t i = 1; i <= m.ssz[at(sn)]; ++i) {
      const std::int64_t pos = find(stel[at(a1 + i - 1)]);
      if (pos == 0) stop("MGISS", errmes, "E-Expected element not found", prog_err_id);
      // Each element must stand right after the one before it in the big set. For y1, y3 the
      // second position is two further on, which is a gap; the first element has nothing to be
      // compared with.
      if (i >= 2 && pos != prev + 1) {
        hv_to_out('t', 0, "\\\\n Intertemporal set ", s, " is not a subset of intertemporal set ", b, ".");
        hv_to_out('t', 0, " The elements of ", s, " have gaps or do not respect the order of ", b, ".");
        manreftt("hvd2.7.2.1", "[See section 7.2.1 of HVD-2.]", errmes);
        stop("MGISS", errmes, "E-Not an intertemporal subset", user_err_id);
      }
      prev = pos;
    }
  } else if (elst == 'i') {
    // Widened before the subtraction, so the difference of two 4-byte values cannot overflow.
    m.ssios[at(ssno)] = static_cast<std::int64_t>(m.stist[at(sn)]) - m.stist[at(bn)];
    if (m.ssios[at(ssno)] < 0) {
      hv_to_out('t', 0, "\\\\n The first element of '", s, "' is not in '", b, "'.");
      stop("MGISS", errmes, "E-Not a subset", user_err_id);
    }
    // The run must also end inside the big set. Offset 2 with sizes 3 and 5 just fits, while
    // offset 3 would need 6 places.
    if (m.ssios[at(ssno)] + m.ssz[at(sn)] > m.ssz[at(bn)]) {
      hv_to_out('t', 0, "\\\\n The last element of '", s, "' is not in '", b, "'.");
      stop("MGISS", errmes, "E-Not a subset", user_err_id);
    }
  } else {
    stop("MGISS", errmes, std::string("E-Unexpected ELST:") + elst, prog_err_id);
  }
  callinfo_pop(kMgiss);
}

// Counts the statements strictly before igno, so statement igno itself is not included and igno 1
// gives 0.
void mgnssbf(std::int32_t igno, std::int32_t& numssbefore, std::string& /*errmes*/) {
  const Mqmgcom1& m = mqmgcom1();
  numssbefore = 0;
  for (std::int32_t j = 1; j < igno; ++j)
    if (m.igtp[at(j)] == "ss") ++numssbefore;
}

void mgords(std::int32_t /*mmnst*/, std::int32_t numst, std::span<const char> stvodurar, std::span<std::int32_t> ordsetno,
            std::string& errmes) {
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= numst; ++i) {
    const char c = stvodurar[at(i)];
    if (c == 'y') {
      ordsetno[at(i)] = 0;
    } else if (c == 'n') {
      // The count moves on at 'n' entries alone, so the flags n, y, n give 1, 0, 2.
      ordsetno[at(i)] = ++count;
    } else {
      stop("MGORDS", errmes, std::string("E-Unexpected STVODURAR: ") + c, prog_err_id);
    }
  }
}

}  // namespace hv
