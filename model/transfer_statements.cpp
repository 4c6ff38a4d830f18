// TRANSFER statements: which run, the report line, the read and write
// channels, and the choice of headers for the unread and unwritten kinds.
#include "model/transfer_statements.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "har/header_transfer.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/table_alloc.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/run_files.h"
#include "sys/units.h"

namespace hv {
namespace {

constexpr char kMgtrhd[] = "MGTRHD";
constexpr char kUnread[] = " % r";
constexpr char kUnwritten[] = " % w";

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(kMgtrhd, errmes, cls);
  std::abort();
}

bool failed(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// A data file that could not be opened (`msg` holds why) ends the run.
void check_opened(const std::string& msg, std::string& errmes, std::string_view otherwise) {
  if (failed(msg)) stop(errmes, tf_trim(msg), user_err_id);
  if (!otherwise.empty()) stop(errmes, otherwise, user_err_id);
}


std::string logical_name(std::int32_t f) { return std::string(tf_trim(mqmgcom1().fllnam[at(f)])); }

// Two header names are the same header: equal ignoring case and trailing
// blanks.
bool same_header(std::string_view a, std::string_view b) { return eq_ic(tf_trim(a), tf_trim(b)); }

// The header is read from file fln by a READ, or holds the elements of a
// set or of a subset read from it.
bool read_from(std::string_view name, std::int32_t fln) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t r = 1; r <= m.numrd; ++r)
    if (m.rdfln[at(r)] == fln && same_header(m.rdhd[at(r)], name)) return true;
  for (std::int32_t s = 1; s <= m.numst; ++s)
    if (m.stelfn[at(s)] == fln && tf_len_trim(m.stelhd[at(s)]) > 0 && same_header(m.stelhd[at(s)], name)) return true;
  for (std::int32_t s = 1; s <= m.numss; ++s)
    if (m.ssenfn[at(s)] == fln && tf_len_trim(m.ssenhd[at(s)]) > 0 && same_header(m.ssenhd[at(s)], name)) return true;
  return false;
}

// A TRANSFER statement names the header for target fln2 (minus the input
// file for its updated version).
bool named_by_transfer(std::string_view name, std::int32_t fln2) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t t = 1; t <= m.numtr; ++t)
    if (m.trfln2[at(t)] == fln2 && same_header(m.trhd[at(t)], name)) return true;
  return false;
}

bool written_to(std::string_view name, std::int32_t fln2) {
  const Mqmgcom1& m = mqmgcom1();
  for (std::int32_t w = 1; w <= m.numwr; ++w)
    if (m.wrfln[at(w)] == fln2 && same_header(m.wrhd[at(w)], name)) return true;
  return false;
}

// Makes file f the current file of a channel, opened for reading ('r') or
// for writing at its end ('w').
void make_current(std::int32_t f, char type, std::int32_t unit, std::int32_t& lfno, char lffo, std::int32_t fsno,
                  std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  mgcfn(m, f, fsno, errmes);
  std::string msg(70, ' ');
  mgcofl(m.afn(f, fsno), unit, lfno, lffo, type, 'h', f, fsno, m, 0, msg);
  check_opened(msg, errmes, "");
}

void report(std::int32_t t, std::int32_t fln1, std::int32_t fln2) {
  const std::string head = std::string(tf_trim(mqmgcom1().trhd[at(t)]));
  const std::string from = logical_name(fln1);
  const bool all = head == tf_trim(kUnread) || head == tf_trim(kUnwritten);
  const std::string what = !all ? "\"" + head + "\"" : head == tf_trim(kUnread) ? "unread" : "unwritten";
  if (fln2 < 1) {
    hv_to_out('t', 0, "Transferring ", what, " from file '", from, "' to updated file");
  } else {
    hv_to_out('t', 0, "Transferring ", what, " from file '", from, "' to file '", logical_name(fln2), "'");
  }
}

}  // namespace

void mgtrhd(std::string_view /*caller*/, std::int32_t igno, bool doud, std::string& errmes) {
  CallName cn(kMgtrhd);
  Mqmgcom1& m = mqmgcom1();
  Mgrun1& run = mgrun1();
  if (m.igtp[at(igno)] != "tr") stop(errmes, "E-Expect transfer here");
  const std::int32_t t = m.igtbn[at(igno)];
  const std::string trhead = tf_fit(m.trhd[at(t)], 4);
  const std::int32_t fln1 = m.trfln1[at(t)];
  const std::int32_t fln2 = m.trfln2[at(t)];
  const bool ifexists = m.trifheaderexists[at(t)] == 'y';
  if (fln1 < 1 || fln1 > m.numfl) stop(errmes, "E-FLN1 problem");
  const bool toupdated = fln2 < 1;
  if (toupdated ? fln2 != -fln1 : fln2 > m.numfl) stop(errmes, "E-FLN2 problem");

  const RunSettings& rs = run_settings();
  const bool approx_only = rs.cpdoap && !rs.cpskac;
  if (!mgrun1().fstpas || approx_only || !(toupdated ? doud : run.dowr)) return;

  if (m.flfm[at(fln1)] != 'h') stop(errmes, "E-FLFM(FLN1) problem");
  if (!toupdated) {
    if (m.flfm[at(fln2)] != 'h') stop(errmes, "E-FLFM(FLN2) problem");
    if (tf_trim(m.fltyp[at(fln2)]) != "new") stop(errmes, "E-FLTYP(FLN2) problem");
  }
  if (tf_trim(m.fltyp[at(fln1)]) != "old") stop(errmes, "E-FLTYP(FLN1) problem");

  const bool unread = trhead == kUnread;
  const bool unwritten = trhead == kUnwritten;
  const bool named = !unread && !unwritten;
  // A blank name is refused only for a transfer to a new file; to the
  // updated file the request goes on to the copy.
  if (named && !toupdated && tf_len_trim(trhead) == 0) stop(errmes, "E-TRHEAD is blank");
  if (dxinc1().echo1) report(t, fln1, fln2);

  if (run.lfnord != fln1) make_current(fln1, 'r', run.rdun, run.lfnord, ' ', run.rdfsno, errmes);

  std::int32_t outun = 0;
  if (toupdated) {
    hvunit("new", outun, errmes);
    bool openok = false;
    std::string msg(70, ' ');
    opflpn(outun, tf_trim(m.afn(fln1, 2)), "WRO", "HEADER", openok, msg);
    if (!openok) check_opened(msg, errmes, "E-Updated file not opened");
    bool endok = false;
    endseq(outun, "header", endok, errmes);
    // Copying at an unknown place could overwrite the file's own headers.
    if (!endok) stop(errmes, "E-ENDSEQ failed");
  } else {
    if (run.lfnowr != fln2) {
      make_current(fln2, 'w', run.wrun, run.lfnowr, run.lffowr, run.wrfsno, errmes);
      run.lffowr = m.flfm[at(fln2)];
    }
    outun = run.wrun;
  }

  const auto copy = [&](std::string_view name) {
    hvtrhd(name, run.rdun, outun, errmes);
    if (toupdated) m.flntru[at(fln1)] += 1;
  };
  if (named) {
    if (!ifexists || file_has_header(run.rdun, str(std::string(tf_trim(trhead))))) {
      copy(trhead);
    } else if (dxinc1().echo1) {
      hv_to_out('t', 0, "[Header \"", tf_trim(trhead), "\" does not exist. Nothing to transfer.]");
    }
  } else {
    std::int32_t nhead = 0;
    lsthd2(run.rdun, true, true, 0, "MMHEAD", {}, nhead, errmes);
    std::vector<std::string> names;
    try {
      names.assign(static_cast<std::size_t>(std::max(nhead, 1)), std::string(40, ' '));
    } catch (const std::bad_alloc&) {
      error_stop(kMgtrhd, errmes, alloc_err_id, kTableAllocStatus);
    }
    const std::int32_t mmhead = static_cast<std::int32_t>(names.size());
    lsthd2(run.rdun, false, true, mmhead, "MMHEAD", names, nhead, errmes);
    for (std::int32_t k = 1; k <= nhead; ++k) {
      const std::string name = upper_ascii(tf_trim(names[at(k)]));
      if (name.rfind("XX", 0) == 0) continue;
      if ((unread || toupdated) && read_from(name, fln1)) continue;
      if (toupdated ? named_by_transfer(name, fln2) : written_to(name, fln2) || named_by_transfer(name, fln2)) continue;
      copy(name);
    }
  }

  if (toupdated) {
    clnwhf(outun, "keep", errmes);
    hvunit("end", outun, errmes);
  } else {
    clnwhf(run.wrun, "keep", errmes);
    run.lfnowr = 0;
    make_current(fln2, 'w', run.wrun, run.lfnowr, run.lffowr, run.wrfsno, errmes);
    run.lffowr = m.flfm[at(fln2)];
  }
}

}  // namespace hv
