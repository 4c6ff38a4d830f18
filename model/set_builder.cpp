// The set builder: pass selection, classification and the size of a set.
#include "model/set_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

#include "cmf/data_files.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/header_lists.h"
#include "har/metadata.h"
#include "har/record_checks.h"
#include "model/aux_header_table.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/setexp_eval.h"
#include "model/subset_map_store.h"
#include "sys/run_files.h"

namespace hv {

namespace {

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Whether this pass builds a set of the statement group's VoduRar code.
bool pass_builds(char vodurar) {
  const Dxinc1& d = dxinc1();
  const bool first = mgrun1().fstpas;
  if (vodurar == 'n') return first ? !d.didpre : d.prelim;
  if (vodurar == 'y') return psimmod1().vodurarpass2 && !(first && d.didpre);
  return !(first && d.didpre);
}

// The first value of integer coefficient csno.
std::int32_t int_coef_value(std::int32_t csno, std::string& errmes) {
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  mgctp(csno, cp, rp, dp, ip, errmes);
  const auto rank = static_cast<std::size_t>(std::max(mqmgcom1().csnind[at(csno)], 1) - 1);
  return ip.pivalues[rank].data[0];
}

// A set size worked out from other sizes or from values: one past 4-byte
// sizes is a set no memory can hold, and stops as a request memory cannot
// meet.
std::int32_t checked_size(std::int64_t n, std::string& errmes) {
  if (n > std::numeric_limits<std::int32_t>::max() || n < std::numeric_limits<std::int32_t>::min()) {
    error_stop("MGST", errmes, alloc_err_id, 5014);
    std::abort();
  }
  return static_cast<std::int32_t>(n);
}

void stop_no_size_rule(char tp, char szst, char elst, std::string& errmes) {
  hv_to_out('t', 0, "TYPE=\"", std::string(1, tp), "\", SZST=\"", std::string(1, szst), "\"");
  hv_to_out('t', 0, "ELST=\"", std::string(1, elst), "\"");
  mgst_stop(errmes, "E-Unexpected TYPE, SZST and/or ELST", prog_err_id);
}

// Opens the data file of the set's names when another one is open, and
// counts the names at its header.
std::int32_t count_file_names(std::int32_t setno, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Mgrun1& run = mgrun1();
  const std::int32_t elfn = m.stelfn[at(setno)];
  if (run.lfnord != elfn) {
    mgcfn(m, elfn, run.rdfsno, errmes);
    std::string msg = errmes;
    mgcofl(m.afn(elfn, run.rdfsno), run.rdun, run.lfnord, ' ', 'r', 'h', elfn, run.rdfsno, m, 0, msg);
    if (tf_trim(msg) == "E-New file not opened") mgst_stop(msg, msg, user_err_id);
  }
  std::int32_t nread = 0;
  const str header(tf_trim(m.stelhd[at(setno)]));
  hahmd1(run.rdun, header, nread, errmes);
  // A count the header's records cannot hold as names is damage of the
  // file, refused before anything is sized from it.
  if (!names_fit_records(run.rdun, header.view(), nread)) {
    set_error_info(run.rdun, header.view());
    report_corrupt("MGST", 0, "more element names than the header's records can hold");
  }
  return nread;
}

// The condition set: counts the entries that hold and compacts the map of
// the subset into the positions of the big set's elements kept.
void condition_set(SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  Dxinc6& d6 = dxinc6();
  const std::int32_t big = m.stisin[at(b.setno)];
  const std::int64_t n = m.ssz[at(big)];
  const std::int64_t s = m.ssmpst[at(m.stiein[at(b.setno)])];
  auto ssmp = [&](std::int64_t pos) -> std::int64_t& { return d6.ssmp[static_cast<std::size_t>(pos - 1)]; };
  if (s < 1) mgst_stop(errmes, "E-Subset map of the condition not set up", prog_err_id);
  // Entries of the region that lie beyond the store hold no outcome.
  const std::int64_t inside = std::clamp<std::int64_t>(d6.dssmp - s + 1, 0, n);
  std::int32_t count = 0;
  for (std::int64_t l = 1; l <= inside; ++l)
    if (ssmp(s + l - 1) == 1) ++count;
  m.ssz[at(b.setno)] = count;
  std::int32_t j = 0;
  for (std::int64_t l = 1; l <= inside; ++l) {
    if (ssmp(s + l - 1) == 1) {
      ++j;
      ssmp(s + j - 1) = l;
    }
  }
  if (count != j) mgst_stop(errmes, "E-ELPOS problem", prog_err_id);
  // The tail beyond the kept entries is cleared only where it lies in the
  // store.
  if (s + n - 1 <= d6.dssmp)
    for (std::int64_t k = count + 1; k <= n; ++k) ssmp(s + k - 1) = 0;
  const Dxinc1& d = dxinc1();
  d6.nssmp += ((d.prelim || psimmod1().vodurarpass2) && d.runtss) ? count : b.szub0;
}

void expression_set(SetBuild& b, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const Mgbas1& bas = mgbas1();
  const std::int32_t setno = b.setno;
  std::int32_t skip = 0;
  inttot(bas.dimntermssetexp, setno - 1, bas.ntermssetexp, skip, errmes);
  const auto term = [&](std::int32_t k) { return bas.setexparray[static_cast<std::size_t>(skip + k - 1)]; };
  if (bas.ntermssetexp[at(setno)] == 3 && term(1) > 0 && term(3) > 0 && term(2) == -6 &&
      m.stelst[at(term(3))] == 'u' && m.stelst[at(term(1))] != 'u') {
    const std::int32_t big = term(1), lit = term(3);
    if (m.stelst[at(setno)] != 'u') {
      hv_to_out('t', 0, "BIGSETNO=", std::to_string(big), ", LITSETNO=", std::to_string(lit),
                ",\\\\n STELST(BIGSETNO)=", std::string(1, m.stelst[at(big)]),
                ", STELST(LITSETNO)=", std::string(1, m.stelst[at(lit)]));
      hv_to_out('t', 0, "STELST(SETNO)=", std::string(1, m.stelst[at(setno)]), ", SETNO=",
                std::to_string(setno));
      mgst_stop(errmes, "E-Expect stelstUnknown", prog_err_id);
    }
    if (m.sttp[at(big)] != 'n' || m.sttp[at(lit)] != 'n')
      mgst_stop(errmes, "E-Expect Non-Intertemporal sets", prog_err_id);
    m.ssz[at(setno)] = m.ssz[at(big)] - m.ssz[at(lit)];
    // The elements stay unknown: no names are made.
    b.elst = ' ';
    return;
  }
  bool doneok = false;
  std::string errortype(20, ' ');
  mgstexp("mg", setno, 0, true, false, 0, MqStatementContext{}, doneok, errortype, b.thissetsize, b.neweltstart,
          errmes);
  if (!doneok) mgst_stop(errmes, "E-Expect DoneOK true [1]", prog_err_id);
  m.ssz[at(setno)] = b.thissetsize;
}

}  // namespace

bool names_fit_records(std::int32_t unit, std::string_view header, std::int32_t nread) {
  if (nread <= 0) return true;
  const std::int64_t bytes = header_data_bytes(unit, str(header));
  return bytes < 0 || nread <= bytes / 5;
}

void mgst_stop(std::string& errmes, std::string_view text, std::int32_t error_type) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGST", msg, error_type);
  std::abort();
}

void mgst(std::string_view caller, std::int32_t igno, bool sertab, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  if (m.igtp[at(igno)] != "st") mgst_stop(errmes, "E-Expect set here", prog_err_id);
  SetBuild b;
  b.caller = caller;
  b.sertab = sertab;
  b.setno = m.igtbn[at(igno)];
  const std::size_t s = at(b.setno);
  const char tp = m.sttp[s];
  const char szst = m.stszst[s];
  b.elst = m.stelstorig[s];
  b.szub0 = m.stszub[s];

  // 2. The construction.
  const std::int32_t iscn = m.stiscn[s], iecn = m.stiecn[s];
  if (iscn == iecn) {
    switch (iscn) {
      case derived_set::equal: b.stcui = '='; break;
      case derived_set::product: b.stcui = 'p'; break;
      case derived_set::condition: b.setcnd = true; break;
      case derived_set::ranked: b.stcui = 'r'; break;
      case derived_set::expression: b.stcui = 'e'; break;
      case derived_set::complement:
        if (m.stelst[s] != 'u' || tp != 'n') mgst_stop(errmes, "E-Expected simple KU set complement", prog_err_id);
        b.stcui = 'e';
        break;
      default: break;
    }
  }
  if (b.setcnd && tp != 'n') mgst_stop(errmes, "E-Unexpected ISCOMP/SETCND,TYPE", prog_err_id);
  if (b.stcui != ' ' && tp != 'n' && b.stcui != '=') mgst_stop(errmes, "E-Unexpected ISCOMP/SETCND,TYPE", prog_err_id);

  // 3. Is this the pass that builds it?
  if (!pass_builds(m.igvodurar[at(igno)])) return;

  // 4.
  b.oldssz = m.ssz[s];
  hv_to_out('t', 0, "Set '", tf_trim(m.stnam[s]), "'");

  // 5. The size.
  const std::int32_t other = m.stisin[s];
  if (b.stcui == '=' || b.stcui == 'r') {
    m.ssz[s] = m.ssz[at(other)];
  } else if (b.stcui == 'p') {
    m.ssz[s] = checked_size(std::int64_t{m.ssz[at(other)]} * m.ssz[at(m.stiein[s])], errmes);
  } else if (b.setcnd) {
    condition_set(b, errmes);
  } else if (b.stcui == 'e') {
    expression_set(b, errmes);
  } else if (tp == 'n') {
    if (szst == 'f') {
      m.ssz[s] = b.szub0;
    } else if (szst == 'c') {
      if (m.stszcn[s] < 1) mgst_stop(errmes, "E-Unexpected SZCN", prog_err_id);
      m.ssz[s] = int_coef_value(m.stszcn[s], errmes);
    } else if (szst != 'e') {
      stop_no_size_rule(tp, szst, b.elst, errmes);
    }
  } else if (tp == 'i') {
    if (b.elst == 'f') {
      m.ssz[s] = b.szub0;
    } else if (b.elst == 'i') {
      // Indices moved by coefficient values are worked out in 8 bytes: an
      // index or a size past 4-byte figures names no set memory can hold.
      std::int64_t firstix = m.stisin[s], lastix = m.stiein[s];
      if (iscn > 0) firstix += int_coef_value(iscn, errmes);
      if (iecn > 0) lastix += int_coef_value(iecn, errmes);
      b.first = checked_size(firstix, errmes);
      checked_size(lastix, errmes);
      m.ssz[s] = checked_size(std::max<std::int64_t>(lastix - firstix + 1, 0), errmes);
      if (szst == 'f' && m.ssz[s] != b.szub0) mgst_stop(errmes, "E-Size and Max size expected equal", prog_err_id);
    } else {
      stop_no_size_rule(tp, szst, b.elst, errmes);
    }
  } else {
    stop_no_size_rule(tp, szst, b.elst, errmes);
  }

  // 6. The element file.
  if (tp == 'n' && b.elst == 'r') {
    b.nread = count_file_names(b.setno, errmes);
    if (szst == 'e') {
      if (b.nread > b.szub0 && !dxinc1().runtsz) {
        hv_to_out('t', 0, "\\\\n  At header '", tf_trim(m.stelhd[s]), "' expected at most ", std::to_string(b.szub0),
                  " names but found ", std::to_string(b.nread), ".");
        mgst_stop(errmes, "E-Too many names", user_err_id);
      }
      m.ssz[s] = b.nread;
    }
  }

  // 9. Equality across set types.
  if (b.stcui == '=') {
    const char otp = m.sttp[at(other)];
    if (tp == otp) {
    } else if (tp == 'i' && otp == 'n') {
      hv_to_out('t', 0, "  [Converting non-intertemporal set to intertemporal]");
    } else if (tp == 'n' && otp == 'i') {
      hv_to_out('t', 0, "  [Converting intertemporal set to non-intertemporal]");
    } else {
      mgst_stop(errmes, "E-Unexpected STTP combination in Set Equality case", prog_err_id);
    }
  }

  // 10.
  mgst_place(b, errmes);
  mgst_names(b, errmes);
  mgst_final(b, errmes);
}

}  // namespace hv
